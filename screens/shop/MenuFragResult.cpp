#include "screens/shop/MenuFragResult.h"

namespace ferv {

namespace {

kickvale::structs::structRewards& heldRewards() {
    static kickvale::structs::structRewards rewards;
    return rewards;
}

}  // namespace

void MenuFragResult::setRewards(const kickvale::structs::structRewards& rewards) {
    heldRewards() = rewards;
}

const kickvale::structs::structRewards& MenuFragResult::getRewards() { return heldRewards(); }

bool MenuFragResult::onInit() {
    loadCCB(kLayoutFile);
    setShouldRenderParent(true);
    return true;
}

}  // namespace ferv
