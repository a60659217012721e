#include "screens/shop/MenuShopDiamond.h"

namespace ferv {

bool MenuShopDiamond::onInit() {
    loadCCB(kLayoutFile);
    return true;
}

}  // namespace ferv
