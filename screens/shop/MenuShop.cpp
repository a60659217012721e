#include "screens/shop/MenuShop.h"

namespace ferv {

bool MenuShop::onInit() {
    loadCCB(kLayoutFile);
    return true;
}

}  // namespace ferv
