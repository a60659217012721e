#include "screens/shop/MenuFirstCharge.h"

namespace ferv {

bool MenuFirstCharge::onInit() {
    loadCCB(kLayoutFile);
    return true;
}

}  // namespace ferv
