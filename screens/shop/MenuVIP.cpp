#include "screens/shop/MenuVIP.h"

namespace ferv {

bool MenuVIP::onInit() {
    loadCCB(kLayoutFile);
    return true;
}

}  // namespace ferv
