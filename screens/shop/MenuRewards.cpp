#include "screens/shop/MenuRewards.h"

namespace ferv {

bool MenuRewards::onInit() {
    loadCCB(kLayoutFile);
    return true;
}

}  // namespace ferv
