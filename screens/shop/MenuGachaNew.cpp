#include "screens/shop/MenuGachaNew.h"

namespace ferv {

bool MenuGachaNew::onInit() {
    loadCCB(kLayoutFile);
    return true;
}

}  // namespace ferv
