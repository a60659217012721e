// The rewards for time spent online: one row per step, the current step
// counting down second by second to the moment it can be collected.
#pragma once

#include "screens/shop/MenuRewardList.h"

namespace ferv {

class MenuOnlineRewards : public MenuRewardList {
public:
    QUORVEL_SCENE_CREATE(MenuOnlineRewards)
    static constexpr int kReceiveOnlineRewards = 1306;
    static constexpr int kGetUserVals = 4000;

    void onEnterExt() override;
    void onExitExt() override;
    void solveFinished(HttpResponce* record) override;

    void onGetBonus(engine::Ref* sender) override;

    void initRewardList();
    void scheduleUpdatePreSecond(float dt);

protected:
    MenuOnlineRewards();

    void buildList() override { initRewardList(); }
    void onClaimReply(HttpResponce* record) override;

private:
    void onUserVals(HttpResponce* record);
};

}  // namespace ferv
