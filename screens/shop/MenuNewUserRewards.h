// The new-user gifts: one row a day, the row due collected with one press.
#pragma once

#include <cstdint>

#include "screens/shop/MenuDayRewardList.h"

namespace ferv {

class MenuNewUserRewards : public MenuDayRewardList {
public:
    QUORVEL_SCENE_CREATE(MenuNewUserRewards)
    static constexpr int32_t kTaskId = 6;
    static constexpr int kTitleText = 1440;

protected:
    // Every day's row is built at once.
    MenuNewUserRewards() : MenuDayRewardList(kTitleText, kTaskId, true) {}
};

}  // namespace ferv
