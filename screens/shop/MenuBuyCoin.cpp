#include "screens/shop/MenuBuyCoin.h"

namespace ferv {

bool MenuBuyCoin::onInit() {
    loadCCB(kLayoutFile);
    return true;
}

}  // namespace ferv
