// The weekly gifts of each VIP level; those above the user's level stay shut.
#pragma once

#include <cstdint>

#include "screens/shop/MenuRewardList.h"

namespace ferv {

class MenuVIPWeeklyGifts : public MenuRewardList {
public:
    QUORVEL_SCENE_CREATE(MenuVIPWeeklyGifts)
    static constexpr int32_t kFirstTask = 257;
    static constexpr int32_t kLastTask = 266;

    void onGetBonus(engine::Ref* sender) override;

    void initGiftsList();
    int getClaimedTask() const { return claimed_; }

protected:
    MenuVIPWeeklyGifts();

    void buildList() override { initGiftsList(); }
    void onClaimReply(HttpResponce* record) override;

private:
    // The task of the row being collected; -1 for none.
    int32_t claimed_ = -1;
};

}  // namespace ferv
