// The daily sign-in gifts: one row a day, the row due collected with one press.
#pragma once

#include <cstdint>

#include "screens/shop/MenuDayRewardList.h"

namespace ferv {

class MenuSigninReward : public MenuDayRewardList {
public:
    QUORVEL_SCENE_CREATE(MenuSigninReward)
    static constexpr int32_t kTaskId = 2;
    static constexpr int kTitleText = 1438;

    void registerCallBackFuncs() override;

    // Bound to the reward items; they need no action.
    virtual void onCardGoods(engine::Ref* sender, unsigned event);

protected:
    MenuSigninReward() : MenuDayRewardList(kTitleText, kTaskId, false) {}
};

}  // namespace ferv
