#include "screens/shop/MenuSigninReward.h"

namespace ferv {

void MenuSigninReward::registerCallBackFuncs() {
    MenuDayRewardList::registerCallBackFuncs();
    registerControlEventHandle("onCardGoods", &MenuSigninReward::onCardGoods);
}

// The reward items explain themselves; the press has no screen of its own.
void MenuSigninReward::onCardGoods(engine::Ref*, unsigned) {}

}  // namespace ferv
