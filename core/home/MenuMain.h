// The home screen: where the user lands after login and where every other
// screen returns. A horizontally scrolling city map with its parallax layers
// and buttons, a header (name, avatar, VIP, level, experience, energy and both
// currencies), the folding group of team-management buttons, the gift button,
// red-point badges and map bubbles, and three lanterns: today's betting
// matches, the top-1 users of the leaderboards and the server's broadcasts.
//
// The header follows the user base by comparing it with shown copies every
// frame; labels are written only when what they show changed, so a steady
// frame allocates nothing.
#pragma once

#include <climits>
#include <map>
#include <string>

#include "core/base/MenuCommon.h"
#include "getUserVals_types.h"
#include "userBriefInfo_types.h"

namespace engine {
class ParallaxNode;
}

namespace QuorvelLib {
class Actor;
class ZelkItemData;
}  // namespace QuorvelLib

namespace ferv {

class MenuMain : public MenuCommon {
public:
    QUORVEL_SCENE_CREATE(MenuMain)
    static constexpr const char* kLayoutFile = "res/uis/ccbMainMenu.ccbi";
    static constexpr const char* kMapRowFile = "res/uis/ctrls/CtrlMainMenuBgSize.ccbi";
    static constexpr const char* kMapFile = "res/uis/ccbMainMenuBg.ccbi";
    static constexpr const char* kTeamManageFile = "res/uis/ctrls/CtrlTeamManageBtns.ccbi";
    static constexpr const char* kGiftButtonFile = "res/uis/ctrls/CtrlGiftMainBtn.ccbi";
    // The lists' row-bound event.
    static constexpr int kRowBoundEvent = 10242;
    static constexpr const char* kMatchRowFile = "res/uis/ctrls/CtrlGamblingMatchLantern.ccbi";
    static constexpr const char* kTop1RowFile = "res/uis/ctrls/CtrlTop1.ccbi";
    // Where betting icons are cached and served.
    static constexpr const char* kGamblingCacheFolder = "datas/res/images/gambling";
    static constexpr const char* kGamblingUrlFolder = "/ferv/gambling";
    // Help bubble texts: no friends, boosts used up, ready to help again.
    static constexpr int kNoFriendsText = 308;
    static constexpr int kBoostsUsedUpText = 309;
    static constexpr int kHelpReadyText = 310;
    // Training room bubble texts by room status 0, 1 and 2.
    static constexpr int kTrainingTexts[3] = {306, 307, 305};
    // How far the betting lantern slides below the screen.
    static constexpr float kLanternHiddenY = -100.f;
    static constexpr int kFinishedMatch = 4;

    // The calls of the screen; the guild detail is the base's kGetGuildDetail.
    static constexpr int kGetUserVals = 4000;
    static constexpr int kGetCampRewardsCount = 22003;
    static constexpr int kGetCampInfos = 22000;
    static constexpr int kGetCampLeaderBoard = 22002;
    static constexpr int kUserCamp = 22001;
    static constexpr int kUserQuest = 24000;
    static constexpr int kGetFriends = 304;
    // Visit-log steps: the user values asked for, and answered.
    static constexpr int kValuesAskedStep = 390;
    static constexpr int kValuesAnsweredStep = 400;
    // The least time of home frames between two achievement checks.
    static constexpr float kAchievementCheckSeconds = 120.f;
    static constexpr const char* kMusicFile = "res/sounds/mainmenu.mp3";
    // Gate and message texts.
    static constexpr int kPvpLockedText = 256;
    static constexpr int kCampLockedText = 1504;
    static constexpr int kGuildLockedText = 302;
    static constexpr int kTrainingLockedText = 303;
    static constexpr int kUpdateLockedText = 1468;
    // Improving cards opens above this level; the refusal names the next one.
    static constexpr int kUpdateMinLevel = 2;
    static constexpr int kNoCampText = 1544;
    static constexpr int kCampStartTitleText = 691;
    // The camp messages are fixed texts of the client; the ended one takes
    // the competition's name as its one argument.
    static constexpr const char* kCampNotOpenText = "目前还没有开幕的阵营赛，过段时间再来吧";
    static constexpr const char* kCampEndedText = "%s 已经结束了，下一次记得参加哦";

    // The values the screen keeps beside its nodes. The reply handlers of the
    // screen's calls write the user-values part.
    struct ScreenState {
        int shownSoftMoney = 0;
        int shownHardMoney = 0;
        int shownLevel = 1;
        int shownExp = 0;
        int shownEnergy = 0;
        int shownFans = 0;
        engine::Node* topBoardNode = nullptr;            // the map's "lcd"
        QuorvelLib::Actor* teamManageButtons = nullptr;  // child of "teamFormationBtn"
        bool teamManageFolded = true;
        QuorvelLib::Actor* giftButton = nullptr;  // child of "giftBtns"
        int shownFriendRequestCount = 0;
        int shownFriendCallHelp = 0;
        float helpRemainTime = 0.f;
        bool boostsUsedUp = false;
        int shownFriendsCount = 0;
        engine::Node* matchLanternNode = nullptr;  // "nodeMatchLantern"
        float achievementCheckTimer = 0.f;
        bool pvpLogCheckPending = true;
        bool userValuesInFlight = false;
        bool onlineRewardReady = false;
        bool signInCheckDone = false;
    };

    ScreenState& state() { return state_; }
    const ScreenState& state() const { return state_; }
    // The parallax node of the map's layers; null when the map has no cell.
    engine::ParallaxNode* getMapParallax() const { return mapParallax_; }

    // ---- Overrides, in the base's slot order -------------------------------------
    void onEnter() override;
    void onExit() override;
    void cleanup() override;
    bool onInit() override;
    void onEnterExt() override;
    // The per-frame hook.
    void onUpdate(float dt) override;
    void registerCallBackFuncs() override;
    // The readings are not used; the accelerometer only runs.
    void didAccelerate(const engine::Acceleration&) override {}
    void solveFailed(HttpResponce* record) override;
    void solveCanceled(HttpResponce* record) override;
    void solveFinished(HttpResponce* record) override;

    // ---- Layout callbacks, in slot order -------------------------------------------
    virtual void onMatch(engine::Ref* sender);
    virtual void onContinue(engine::Ref* sender);
    virtual void onPvP(engine::Ref* sender);
    virtual void onCampMatch(engine::Ref* sender);
    virtual void onProfile(engine::Ref* sender, unsigned event);
    virtual void onVIP(engine::Ref* sender, unsigned event);
    // Folds or unfolds the team-management group.
    virtual void onTeamFormation(engine::Ref* sender);
    // The improve-players button (not the per-frame hook).
    virtual void onUpdate(engine::Ref* sender);
    virtual void onFormation(engine::Ref* sender);
    virtual void onFragment(engine::Ref* sender);
    virtual void onGift(engine::Ref* sender);
    virtual void onBuyCoin(engine::Ref* sender);
    virtual void onOption(engine::Ref* sender);
    virtual void onStorage(engine::Ref* sender);
    virtual void onAchieve(engine::Ref* sender);
    virtual void onAddEng(engine::Ref* sender);
    virtual void onFriends(engine::Ref* sender);
    virtual void onUnion(engine::Ref* sender);
    virtual void onMagicDoor(engine::Ref* sender);
    virtual void onShop(engine::Ref* sender);
    virtual void onRank(engine::Ref* sender);
    virtual void onTrainingRoom(engine::Ref* sender);
    virtual void onLogout(engine::Ref* sender);
    virtual void on1By1Fight(engine::Ref* sender);
    virtual void onNotice(engine::Ref* sender);
    virtual void onLeakProfile(engine::Ref*) {}
    virtual void onQA(engine::Ref* sender);
    virtual void onShowGirlVote(engine::Ref* sender);
    // Folds the group again when it is unfolded.
    virtual void onReset(engine::Ref* sender, unsigned event);
    virtual void onDiamond(engine::Ref* sender, unsigned event);
    virtual void onCoin(engine::Ref* sender, unsigned event);
    virtual void onGambling(engine::Ref* sender, unsigned event);
    virtual void onOnlineReward(engine::Ref* sender);
    virtual void onTask(engine::Ref* sender);
    virtual void onChat(engine::Ref* sender);

    // ---- Header --------------------------------------------------------------------
    void setLevel();
    void setExp();
    void setEnergy();
    void setFans() {}
    void updateAvatar();
    // Compares the user base with the shown copies and refreshes what moved.
    void refreshHeader();

    // ---- Badges and bubbles --------------------------------------------------------
    void setTaskRemind(int newCount, int doneCount);
    void setFragNumRemind();
    void setGiftNumRemind();
    void setCampMatchemind();
    void initAchievementCount();
    void updateHelpTime();
    void updateTrainingRoomState(int status);
    void checkFunctionOpen() {}
    void checkFunctionOpenEffect() {}

    // ---- Building parts --------------------------------------------------------------
    void initMap();
    void iniTeamManageBtns();
    void initGamblingLantern();
    void initLeaderborder(
        const std::map<std::string, kickvale::structs::structUserBriefBase>& top1);
    void onTop1RowBound(engine::Ref* sender);
    static void fillTop1Row(QuorvelLib::ZelkItemData& row, const std::string& reward,
                            const kickvale::structs::structUserBriefBase& brief);
    void showGamblingLantern();
    void hideGamblingLantern();
    // Called by the tutorial when it unfolds the group for the user.
    void unfoldManagBtns();
    // The one-second tick, scheduled while the screen runs.
    void scheduleUpdatePreSecond(float dt);
    // Keeps the broadcast marquee fed by the overlay.
    void updateBroadcastLantern();

    // "9+" from 10 on, as the red points show it.
    static std::string countText(int count);

protected:
    MenuMain() = default;

    // The screens that open by themselves from the per-frame hook: the PvP
    // log on the first frame, then the first of chapter rewards, new
    // announcements and the daily sign-in.
    virtual void openAutomaticScreens();
    // Opens the attack log when the client state holds one.
    void showPvPLog();

private:
    // Touch off, then the push; a screen that could not be made opens nothing.
    void openScreen(QuorvelLib::Scene* screen);
    // True, with the refusal shown at the node, below the limit.
    bool refuseBelow(int limit, int textId, engine::Node* at);
    // The userCamp request that both camp calls after the camp info carry.
    void sendUserCamp(int serviceId);
    // The branches of the reply dispatch (MenuMainReplies.cpp).
    void answerQuests(HttpResponce* record);
    void answerCampRewardsCount(HttpResponce* record);
    void answerCampInfos(HttpResponce* record);
    void answerCampLeaderBoard(HttpResponce* record);
    void answerUserCamp(HttpResponce* record);
    void answerUserValues(HttpResponce* record);
    void answerFriends(HttpResponce* record);
    void answerGuildDetail(HttpResponce* record);
    void showFriendBubbles(const kickvale::transport::getUserVals::structUserVals& values);
    void showOnlineReward(int canReceiveTime);

    static constexpr const char* kTickKey = "MenuMain::scheduleUpdatePreSecond";

    // Writes the text only when it differs from what the label shows.
    void setLabel(const char* name, const std::string& text);
    void setLabelOf(engine::Node* label, const std::string& text);
    // Sets the bar's length as a share of its full length.
    void setBarShare(const char* name, double share);
    // The full length of a bar as the layout gave it.
    float barMaximum(const char* name);
    void popIn(engine::Node* bubble);
    void setGroupOpacities(engine::Node* pressed, uint8_t buttonOpacity, uint8_t badgeOpacity);

    ScreenState state_;
    engine::ParallaxNode* mapParallax_ = nullptr;  // child of the map's cell
    // The full lengths of the bars, read once from the layout.
    std::map<std::string, float> barMaxima_;
    // Scratch text of the per-frame refresh, kept to avoid allocating.
    std::string scratch_;
    // What the help bubble shows: minus a text id, or the whole seconds left.
    int shownHelpKey_ = INT_MIN;
    // The countdown's text, formatted in place each second.
    std::string helpText_;
};

}  // namespace ferv
