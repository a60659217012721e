#include "screens/shop/MenuShopPlayerPack.h"

namespace ferv {

bool MenuShopPlayerPack::onInit() {
    loadCCB(kLayoutFile);
    return true;
}

}  // namespace ferv
