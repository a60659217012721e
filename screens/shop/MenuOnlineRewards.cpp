#include "screens/shop/MenuOnlineRewards.h"

namespace ferv {

bool MenuOnlineRewards::onInit() {
    loadCCB(kLayoutFile);
    return true;
}

}  // namespace ferv
