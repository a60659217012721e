// One campaign stage before it is played: the opponent's line-up and the
// strength it takes, the user's strength, the energy, experience and coins,
// the possible drops, the day's attempts and the sweep. The challenge sends
// the match call and hands the reply to the match screens.
#pragma once

#include "core/base/MenuCommon.h"

namespace ferv {

class MenuStageDetail : public MenuCommon {
public:
    QUORVEL_SCENE_CREATE(MenuStageDetail)
    static constexpr const char* kLayoutFile = "res/uis/ccbStageDetailNew.ccbi";
    static constexpr const char* kFormationFile = "res/uis/ctrls/CtrlTeamFormation.ccbi";
    static constexpr const char* kDropRowFile = "res/uis/ctrls/CtrlDropOutListItem.ccbi";
    static constexpr const char* kDropRewardFile = "res/uis/ctrls/CtrlStageReward.ccbi";
    static constexpr int kCalcMatch = 200;
    static constexpr int kNoAttemptsText = 1524;
    static constexpr int kUnlimited = 99;
    static constexpr int kWipeOut = 210;
    static constexpr int kRefreshWipeOut = 220;
    static constexpr int kMaxSweeps = 10;
    static constexpr int kResetGuid = 0;
    static constexpr int kResetCode = 90;

    // The day's attempt limit of a stage: DailyLimit, or 99 below 1.
    static int dailyLimitOf(int dailyLimit) { return dailyLimit < 1 ? kUnlimited : dailyLimit; }
    // The strength shown as needed: (strength x 1.1 + 5) in single
    // precision, cut to a whole number and then down to a multiple of 10.
    static int neededStrength(int strength);
    // The text of the mode: 40 normal, 41 hard, 412 event.
    static int modeText(int mode);

    // ---- Own virtual operations, in slot order ----------------------------
    virtual void onChallenge(engine::Ref* sender);
    virtual void onTeam(engine::Ref* sender);
    virtual void onTeamDetail(engine::Ref* sender);
    virtual void onDetail(engine::Ref* sender);
    virtual void onCardGoods(engine::Ref* sender, unsigned event);
    virtual void onListDataBind(engine::Ref* sender);
    virtual void onFullWipeOutCount(engine::Ref* sender);
    virtual void onWipeOut(engine::Ref* sender);
    virtual void onWipeOut10(engine::Ref* sender);

    bool onInit() override;
    void onEnterExt() override;
    void onUpdate(float dt) override;
    void registerCallBackFuncs() override;
    void onBack(engine::Ref* sender) override;
    void solveFinished(HttpResponce* record) override;
    void SolveConfirmDialogResult(int guid, int buttonCode, int param) override;

    void initOppoPlayerList();
    void initFormation();
    void initDropOutList();
    // The sweep counters and the multi-sweep button.
    void updateWipeOutCount();
    // The dialog that buys back the day's sweeps.
    void confirmRefreshWipeOutCount();
    // Sweeps used today and allowed by the VIP level (0 without a row).
    static int usedSweeps();
    static int allowedSweeps();
    // How many sweeps the multi-sweep sends now.
    static int multiSweepCount();

    int getRememberedLevel() const { return rememberedLevel_; }

private:
    void onDilatationControl(engine::Ref* sender, unsigned) { onDilatation(sender); }
    void onMatch(HttpResponce* record);
    void reportChallenge(const kickvale::structs::GameResult& result);
    // Sweep checks shared by one and several sweeps; true when count may go.
    bool checkSweep(engine::Node* sender, bool several);
    void sendWipeOut(int count);
    void onWipeOutReply(HttpResponce* record);
    void onRefreshWipeOutReply(HttpResponce* record);

protected:
    MenuStageDetail() = default;

private:
    int rememberedLevel_ = 0;
    // A reset chosen on the dialog waits until the dialog has gone.
    bool resetPending_ = false;
};

}  // namespace ferv
