// The ladder: the user's rank and popularity, the opponents to challenge, the
// day's challenge counter, the periodic popularity payout with its countdown
// and two side bars (the payout by rank and the recent ladder matches).
#pragma once

#include <vector>

#include "core/base/MenuCommon.h"
#include "getReputationHistory_types.h"
#include "userBriefInfo_types.h"

namespace ferv {

class MenuLadder : public MenuCommon {
public:
    QUORVEL_SCENE_CREATE(MenuLadder)
    static constexpr const char* kLayoutFile = "res/uis/ccbLadder.ccbi";
    static constexpr const char* kOpponentRowFile = "res/uis/ctrls/CtrlLadderItem.ccbi";
    static constexpr const char* kRuleHeaderFile = "res/uis/ctrls/CtrlLadderRule.ccbi";
    static constexpr const char* kRuleRowFile = "res/uis/ctrls/CtrlLadderRuleItem.ccbi";
    static constexpr const char* kHistoryRowFile = "res/uis/ctrls/CtrlLadderHistoryItem.ccbi";
    static constexpr const char* kHistoryTitle = "res/images/ui/notice/history_ui_02.png";
    static constexpr int kGetOpList = 1400;
    static constexpr int kReceive = 1401;
    static constexpr int kGetHistory = 1404;
    static constexpr int kCalcMatch = 200;
    static constexpr int kOpenTag = 1024;
    static constexpr int kNoChallengeText = 263;
    static constexpr float kButtonScaleTime = 0.4f;

    // ---- Own virtual operations, in slot order ----------------------------
    virtual void onChallenge(engine::Ref* sender);
    virtual void onExchange(engine::Ref* sender);
    virtual void onHistory(engine::Ref* sender);
    virtual void onRule(engine::Ref* sender);
    virtual void onVIP(engine::Ref* sender);
    virtual void onSideBar(engine::Ref* sender, unsigned event);

    bool onInit() override;
    void onEnterExt() override;
    void onUpdate(float dt) override;
    void registerCallBackFuncs() override;
    void onRecieve(engine::Ref* sender) override;
    void onBack(engine::Ref* sender) override;
    void solveFinished(HttpResponce* record) override;

    void updateTimeInfo(float dt);
    void updateChallengeCount();
    void initUserInfo();
    void getLadderInfo();
    void getHistory();
    void initRule();
    void refreshOpList(std::vector<kickvale::structs::structUserBriefBase>& opponents);
    void refreshLadderHistory(
        std::vector<kickvale::transport::getReputationHistory::MatchLog>& logs);

    float getCountdown() const { return countdown_; }
    // The challenges allowed today at the user's VIP level; 0 without a row.
    static int challengeAllowance();

private:
    void onOpList(HttpResponce* record);
    void onReceived(HttpResponce* record);
    void onHistoryReply(HttpResponce* record);
    void onMatch(HttpResponce* record);
    void showContent();

protected:
    MenuLadder() = default;

private:
    float countdown_ = 0.f;
};

}  // namespace ferv
