#include "screens/shop/MenuFragResult.h"

namespace ferv {

kickvale::structs::structRewards MenuFragResult::s_rewardsData;

void MenuFragResult::registerCallBackFuncs() {
    registerMenuEventHandle("onBack", &MenuFragResult::onBack);
}

}  // namespace ferv
