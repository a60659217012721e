// The gift hub: one button per kind of reward the user can collect, each with
// the number of rewards waiting behind it. Most buttons open the screen of
// their kind; the first-charge reward and the camp rewards are collected here.
#pragma once

#include <cstdint>

#include "core/base/MenuCommon.h"

namespace QuorvelLib {
class ZelkGrid;
}

namespace ferv {

class MenuRewards : public MenuCommon {
public:
    QUORVEL_SCENE_CREATE(MenuRewards)
    static constexpr const char* kLayoutFile = "res/uis/ccbRewardsMenu.ccbi";
    static constexpr const char* kButtonFile = "res/uis/ctrls/CtrlGiftButton.ccbi";
    static constexpr int kGetTasks = 1300;
    static constexpr int kReceiveTaskRewards = 1302;
    static constexpr int kReceiveCampRewards = 22004;
    static constexpr int kRowBoundEvent = 10242;

    // Entry ids of the grid.
    enum Entry : int32_t {
        kFirstCharge = 1,
        kSignin = 2,
        kDailyEnergy = 3,
        kNewUser = 6,
        kVipWeekly = 7,
        kCupRewards = 8,
        kNotices = 9,
        kBetRewards = 10,
        kLevelBonus = 11,
        kMonthCard = 12,
        kCampRewards = 13,
    };

    bool onInit() override;
    void onUpdate(float) override {}
    void onEnterExt() override;
    void registerCallBackFuncs() override;
    void onBack(engine::Ref* sender) override;
    void solveFinished(HttpResponce* record) override;
    void solveFailed(HttpResponce* record) override;
    void solveCanceled(HttpResponce* record) override;

    virtual void onGetGift(engine::Ref* sender, unsigned event);
    virtual void onGetEnergyGift();
    virtual void onGiftsDataBind(engine::Ref* sender);

    void setGiftButtons();
    // What a press of that entry's button does.
    void openEntry(int id);
    bool isRewardWaiting() const { return rewardWaiting_; }

protected:
    MenuRewards() = default;

private:
    QuorvelLib::ZelkGrid* grid() const;
    void onTaskRewards(HttpResponce* record);
    void onTasks(HttpResponce* record);
    void onCampRewards(HttpResponce* record);
    void showWaitingReward();
    void sendGetTasks();

    // Set while a reward collected here waits for the task list to come back.
    bool rewardWaiting_ = false;
};

}  // namespace ferv
