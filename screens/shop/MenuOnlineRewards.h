// The rewards for time spent online: one row per step, the current step
// counting down second by second to the moment it can be collected.
#pragma once

#include "core/base/MenuCommon.h"
#include "screens/shop/RewardListRows.h"

namespace QuorvelLib {
class ZelkList;
}

namespace ferv {

class MenuOnlineRewards : public MenuCommon {
public:
    QUORVEL_SCENE_CREATE(MenuOnlineRewards)
    static constexpr const char* kLayoutFile = rewardlist::kLayoutFile;
    static constexpr int kReceiveOnlineRewards = 1306;
    static constexpr int kGetUserVals = 4000;

    bool onInit() override;
    void onUpdate(float) override {}
    void onEnterExt() override;
    void onExitExt() override;
    void registerCallBackFuncs() override;
    void onBack(engine::Ref* sender) override;
    void solveFinished(HttpResponce* record) override;

    virtual void onGetBonus(engine::Ref* sender);

    void initRewardList();
    void scheduleUpdatePreSecond(float dt);

protected:
    MenuOnlineRewards() = default;

private:
    QuorvelLib::ZelkList* list() const;
    void onOnlineRewards(HttpResponce* record);
    void onUserVals(HttpResponce* record);
};

}  // namespace ferv
