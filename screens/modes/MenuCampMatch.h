// The camp competition hub: the competition's state with its countdowns
// (running, daily window closed, cool-down after a defeat, own camp
// eliminated, ended), the next opponent, the user's record and position,
// the camp's points, the reward the position earns, the camp and member
// boards, and the actions: a plain or boosted match, buying off the
// cool-down, switching camp and claiming rewards. The state comes from the
// stored competition and camp records and the server clock, redrawn each
// second; a watcher fetches the next day's times once the window closes.
#pragma once

#include <string>

#include "calcMatch_types.h"
#include "core/base/MenuCommon.h"
#include "getCampInfos_types.h"

namespace ferv {

class MenuCampMatch : public MenuCommon {
public:
    QUORVEL_SCENE_CREATE(MenuCampMatch)
    static constexpr const char* kLayoutFile = "res/uis/ccbCampMatch.ccbi";
    static constexpr const char* kCampRowFile = "res/uis/ctrls/CtrlCampLeadboardItem.ccbi";
    static constexpr const char* kMemberRowFile = "res/uis/ctrls/CtrlCampMemeber.ccbi";
    static constexpr int kCalcMatch = 200;
    static constexpr int kGetCampInfos = 22000;
    static constexpr int kUserCamp = 22001;
    static constexpr int kGetLeaderboard = 22002;
    static constexpr int kGetRewardsCount = 22003;
    static constexpr int kReceiveRewards = 22004;
    static constexpr const char* kRouseCostKey = "RouseCost";
    // The watcher's pause after a refresh that brought no new times, doubled
    // after each further one up to the longest.
    static constexpr int kFirstRefreshPause = 30;
    static constexpr int kLongestRefreshPause = 300;

    // ---- Own virtual operations, in slot order ----------------------------
    virtual void onMyInfo(engine::Ref* sender);
    virtual void onMatchStatus(engine::Ref* sender);
    virtual void onRewrds(engine::Ref* sender);
    virtual void onSwitchCamp(engine::Ref* sender);
    virtual void onChooseCamp(engine::Ref* sender);
    virtual void onRevive(engine::Ref* sender);
    virtual void onClearCDTime(engine::Ref* sender);
    virtual void onMatch(engine::Ref* sender);
    virtual void onGetRewards(engine::Ref* sender);
    virtual void onRewardsPreview(engine::Ref* sender);
    virtual void onVIP(engine::Ref* sender);
    virtual void onMatchCritical(engine::Ref* sender);

    bool onInit() override;
    void onEnterExt() override;
    void onExitExt() override;
    void onUpdate(float dt) override;
    void registerCallBackFuncs() override;
    void onBack(engine::Ref* sender) override;
    void solveFinished(HttpResponce* record) override;
    void solveFailed(HttpResponce* record) override;
    void solveCanceled(HttpResponce* record) override;

    void refreshMyPos();
    void refreshMyInfo();
    void refreshCampStatus();
    void refreshRewardsInfo();
    void refreshCampLeadboard();
    void refreshCampMemberLeadboard();
    void onUpdatePreSecond(float dt);

    int getMyPosition() const { return myPosition_; }
    bool getLeaderboardsBuilt() const { return leaderboardsBuilt_; }
    bool getNeedsCampRefresh() const { return needsCampRefresh_; }
    // Whether a refresh chain is waiting for one of its replies.
    bool isRefreshing() const { return refreshing_; }

protected:
    MenuCampMatch() = default;

private:
    // Whole seconds of the overlay's server clock.
    static int serverNow();
    void startMatch(bool boosted);
    void sendCampInfos();
    void sendUserCamp(int serviceId, bool clearCoolDown, bool locked);
    void endRefresh();
    void onCampInfos(HttpResponce* record);
    void onLeaderboard(HttpResponce* record);
    void onUserCamp(HttpResponce* record);
    void onRewardsCount(HttpResponce* record);
    void onRewardsReceived(HttpResponce* record);
    void onMatchReply(HttpResponce* record);
    void setLabel(const char* name, const std::string& text);
    void playState(const char* timeline);

    bool leaderboardsBuilt_ = false;
    int myPosition_ = 1;
    bool needsCampRefresh_ = false;
    bool refreshing_ = false;
    // The watcher asks again no earlier than this server time.
    int refreshNotBefore_ = 0;
    int refreshPause_ = kFirstRefreshPause;
    // The daily times as they stood when the running chain was sent.
    int sentStart_ = 0;
    int sentEnd_ = 0;
    int sentNext_ = 0;
};

}  // namespace ferv
