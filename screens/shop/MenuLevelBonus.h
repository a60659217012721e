// The gifts for the levels reached, one row per level step.
#pragma once

#include <cstdint>

#include "screens/shop/MenuRewardList.h"

namespace ferv {

class MenuLevelBonus : public MenuRewardList {
public:
    QUORVEL_SCENE_CREATE(MenuLevelBonus)
    static constexpr int32_t kFirstTask = 267;
    static constexpr int32_t kLastTask = 286;

    void onGetBonus(engine::Ref* sender) override;

    void initBonusList();

protected:
    MenuLevelBonus();

    void buildList() override { initBonusList(); }
    void onClaimReply(HttpResponce* record) override;
};

}  // namespace ferv
