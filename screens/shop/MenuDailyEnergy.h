// The two daily energy gifts, each collectable inside its time window.
#pragma once

#include <cstdint>

#include "screens/shop/MenuRewardList.h"

namespace ferv {

class MenuDailyEnergy : public MenuRewardList {
public:
    QUORVEL_SCENE_CREATE(MenuDailyEnergy)

    void onEnterExt() override;
    void onExitExt() override;

    void onGetBonus(engine::Ref* sender) override;

    void initRewardList();
    int getClaimedTask() const { return claimed_; }

protected:
    MenuDailyEnergy();

    void buildList() override { initRewardList(); }
    void onClaimReply(HttpResponce* record) override;

private:
    // The task of the row being collected.
    int32_t claimed_ = 0;
};

}  // namespace ferv
