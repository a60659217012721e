// The overlay: one scene drawn above every screen for the whole life of the
// process, installed at start-up and never on the scene stack. It shows what
// outlives screens: the loading indicator with a tip, a queue of toasts, the
// in-match bar (club names, score, clock, skip and speed buttons), and it
// holds the broadcast strings of the home screen's marquee. It runs the
// achievement checks and keeps the login alive: the server clock, the
// heartbeat, the idle logout, the polls after a return from the background,
// the login-host check. It is a screen base itself, with its own requests
// and messages, and the partner account service's result listener.
//
// The display functions live in NotificationScene.cpp, the in-match bar in
// NotificationSceneMatchBar.cpp, the achievement check in
// NotificationSceneAchievements.cpp, the upkeep of the login in
// NotificationSceneUpkeep.cpp and the partner account events in
// NotificationSceneAccounts.cpp.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <string>
#include <vector>

#include "broadcasting_types.h"
#include "core/base/MenuCommon.h"
#include "core/state/NotificationInfo.h"
#include "core/state/Server.h"
#include "platform/AccountOperateListener.h"
#include "quorvel/net/HttpManager.h"
#include "vipItem_types.h"

namespace ferv {

class NotificationScene : public MenuCommon, public AccountOperateListener {
public:
    QUORVEL_SCENE_CREATE(NotificationScene)
    static constexpr const char* kLayoutFile = "res/uis/ccbNotificationScene.ccbi";
    static constexpr const char* kTextFile = "res/texts/text.dat";
    static constexpr const char* kSkipTutorialFile = "res/tutorials/ttTutorialSkipMatch.ccbi";
    // The package channel whose texts get the replacements below.
    static constexpr const char* kAppStoreChannel = "appstore";
    // The two phrase replacements of that channel, applied in this order.
    static const char* const kAppStoreReplacements[2][2];
    // The toast of a confirmed achievement: a format with one text, the
    // achievement's description.
    static constexpr int kAchievementToastText = 25;
    static constexpr int kAchievementParamsService = 1001;
    static constexpr int kVerifyAchievementsService = 1000;
    // Toast timing: slide in, stay, slide out.
    static constexpr float kToastSlideSeconds = 0.3f;
    static constexpr float kToastStaySeconds = 2.f;
    static constexpr float kIngameBarSlideSeconds = 0.5f;
    static constexpr float kSkipFlipSeconds = 0.8f;
    static constexpr int kSpeedSteps = 4;
    // Speed rows that also unlock the skip button have more steps than this.
    static constexpr int kSkipSpeedThreshold = 4;

    // The upkeep of the login. Each limit is passed only when strictly
    // exceeded.
    static constexpr float kHeartbeatSeconds = 180.f;
    static constexpr float kIdleLimitSeconds = 600.f;
    // The home screen asks for broadcasts once this much time has passed.
    static constexpr float kBroadcastSeconds = 180.f;
    // Written by the handling of result -98: the next frame ends the login.
    static constexpr float kForcedLogoutIdleSeconds = 601.f;
    static constexpr int kHeartbeatService = 1500;
    static constexpr int kUserBaseService = 17;
    static constexpr int kGiftListService = 1300;
    static constexpr int kMonthCardService = 21000;
    static constexpr int kCampStatusService = 22000;
    static constexpr int kBroadcastService = 17000;
    static constexpr int kVisitLogService = 80000;
    static constexpr int kHelpService = 90000;
    static constexpr int kTutorialFlagsService = 23001;
    static constexpr int kQuestViewService = 24000;
    static constexpr int kAccountUserListService = 3003;
    // The client kept for the login server and the broadcasts.
    static constexpr int kSideClient = 2;
    static constexpr int32_t kHostCheckStep = -1;
    // The idle dialog: title, message, its one button and its dialog id.
    static constexpr int kIdleTitleText = 26;
    static constexpr int kIdleMessageText = 27;
    static constexpr int kIdleButton = 10;
    static constexpr int kIdleDialogGuid = 0;
    // The partner account's id while its users are asked for.
    static constexpr const char* kAccountIdKey = "accountid";
    static constexpr float kCreatePlayerFadeSeconds = 0.8f;

    // The overlay installed with the library's director; null before.
    static NotificationScene* current();

    ~NotificationScene() override;

    // ---- Properties, in slot order -------------------------------------------
    // Set while the achievement screen should rebuild its list.
    virtual bool getAchievementModified() const { return AchievementModified_; }
    virtual void setAchievementModified(bool value) { AchievementModified_ = value; }
    // The match speed step, 0 to 3.
    virtual int getAnimSpeed() const { return AnimSpeed_; }
    virtual void setAnimSpeed(int value) { AnimSpeed_ = value; }
    virtual bool getEnableSkip() const { return EnableSkip_; }
    virtual void setEnableSkip(bool value) { EnableSkip_ = value; }
    virtual bool getEnableSpeed() const { return EnableSpeed_; }
    virtual void setEnableSpeed(bool value) { EnableSpeed_ = value; }
    // Gates the heartbeat, the idle logout and the status polls.
    virtual bool getHasLogin() const { return HasLogin_; }
    virtual void setHasLogin(bool value) { HasLogin_ = value; }
    // Seconds without a touch while logged in.
    virtual float getNoTouchTime() const { return NoTouchTime_; }
    virtual void setNoTouchTime(float value) { NoTouchTime_ = value; }
    // The server clock in seconds.
    virtual double getServerTime() const { return ServerTime_; }
    virtual void setServerTime(double value) { ServerTime_ = value; }
    // The broadcast string the marquee shows; -1 in random order.
    virtual int getCurrrentBroadcastingIndex() const { return CurrrentBroadcastingIndex_; }
    virtual void setCurrrentBroadcastingIndex(int value) { CurrrentBroadcastingIndex_ = value; }
    // Seconds since the last broadcast request.
    virtual float getBroadcastTime() const { return BroadcastTime_; }
    virtual void setBroadcastTime(float value) { BroadcastTime_ = value; }
    virtual bool getCheckHostDone() const { return CheckHostDone_; }
    virtual void setCheckHostDone(bool value) { CheckHostDone_ = value; }
    // The partner service's login was cancelled.
    virtual bool getUserCancelLogin() const { return UserCancelLogin_; }
    virtual void setUserCancelLogin(bool value) { UserCancelLogin_ = value; }

    // ---- Callbacks, in slot order ----------------------------------------------
    virtual void onNext(engine::Ref* sender);
    virtual void onSkip(engine::Ref* sender);
    virtual void onSpeed(engine::Ref* sender);
    // Any touch anywhere: the user is there.
    virtual void onTouch(engine::Ref* sender, unsigned event);
    // The partner account service's results: a log-in there asks the login
    // server for the account's users and logs the latest one in; a log-out
    // there, or no user, returns to the intro screen.
    void onOperateResult(int operateType, int resultCode,
                         std::map<std::string, std::string>* info) override;

    // ---- Scene hooks -----------------------------------------------------------
    bool onInit() override;
    void registerCallBackFuncs() override;
    // The per-frame step: the skip hint outside the tutorial, the server
    // clock, the stale user base, the in-match bar while it shows, the touch
    // area, the next toast, the heartbeat and the idle count. Its times are
    // the director's frame time, before the match speed scales it.
    void onUpdate(float dt) override;
    // The first frame after a pause: the time away counts as idle time, then
    // the status polls go out while logged in.
    void onReturnRunning() override;
    void solveFinished(HttpResponce* record) override;
    // solveCanceled of the screen base comes here too.
    void solveFailed(HttpResponce* record) override;
    // Calls that hold no input lock (the background polls) get the same
    // answer without the lock release, so a screen still waiting keeps its
    // lock and the loading indicator.
    void confirmWebResponceFail(const std::string& message, int result,
                                HttpResponce* record) override;
    // The idle dialog's answer, whatever the button: back to the intro screen.
    void SolveConfirmDialogResult(int guid, int buttonCode, int param) override;

    // ---- Loading indicator -------------------------------------------------------
    // Shown while a screen waits for a locked call: spinning, with a random tip
    // of the global values (an empty list keeps the last tip).
    void showWebLoading();
    // Also drops the overlay's own input locks.
    void hideWebLoading();
    bool isWebLoadingShown() const { return webLoadingShown_; }

    // ---- Toasts --------------------------------------------------------------------
    void appendInfo(const NotificationInfo& info);
    // Shows the first waiting toast unless one is on screen; it leaves the
    // queue at once.
    void showNext();
    void onAnimEnd();
    const std::deque<NotificationInfo>& getInfoQueue() const { return infos_; }
    bool isShowingInfo() const { return showingInfo_; }

    // ---- Broadcast marquee -----------------------------------------------------------
    // Keeps the texts (index 0) and hands them to the home screen's marquee
    // when a home screen is on the stack.
    void setLanternStrings(const std::vector<kickvale::structs::ABroadcasting>& list, bool random);
    const std::vector<std::string>& getLanternStrings() const { return lanternStrings_; }

    // ---- In-match bar ------------------------------------------------------------------
    void initIngameInfo();
    void showIngameInfo();
    void hideIngameInfo();
    void showTimeBar();
    void showSkip();
    // Slides the bar up out of the screen.
    void hideIngameBar();
    void hideSpeedButton();
    void setScore0(int score);
    void setScore1(int score);
    // The indicator at t seconds of match time along the bar; at 0 when the
    // match or the bar has no length.
    void setTime(int t);
    void moveToTime(int t, float duration);
    // The clock from the indicator's place: "mm' ss\"".
    void updateTimeLabel();
    // The indicator and the clock at the running card battle's round (the
    // kick-off before its first); nothing while no card battle runs.
    void updateTimeProgressBar();
    void showSkipTutorial();
    void hideSkipHint();
    void skipGame();
    bool isSkipEnabled();
    // The engine's time scale and the animation switch of the speed step.
    void setAnimationSpeed();
    void resetAnimSpeed();
    void changeSpeedButtonTexture(int step);
    // The picture of a speed step's button.
    static std::string speedButtonPicture(int step);

    // ---- Achievement checks ------------------------------------------------------------------
    // Asks for the counters, unless a request for them is on its way: then
    // one more check follows its reply (any number of calls in the meantime
    // make one).
    virtual void checkAchievement();
    // Sends the counters request; answers its request id (-1: refused).
    long long getAchievementParams();
    // Runs the condition script of every locked star level and sends the
    // ones reached for verification.
    void calcAchievementResults();
    // The ids the last evaluation found, ascending.
    const std::vector<int16_t>& getAchievementCandidates() const { return candidates_; }

    // ---- Upkeep of the login ---------------------------------------------------------
    // The form post that keeps the login alive; its reply sets the server
    // clock.
    void heartBeat();
    // The status polls: gifts, the month card, the camp competition.
    void getGiftList();
    void getMonthCardStatus();
    void getCampMatchStatus();
    // New broadcast strings, unless the marquee still shows the list it has
    // (it asks again from its second string on).
    void getBroadcastings();
    // Probes the login host; a host that does not answer with the liveness
    // text is replaced by the backup. getCheckHostDone() is true afterwards.
    void checkHost();
    // Opens the help page of that id once the server sent its text.
    virtual void getHelp(int pageId, const std::string& pageName);
    // Reports the tutorial flags; the reply is not read.
    void tutorialFinished();
    // Tells the server the user saw the quests of that type; the reply
    // replaces the quest list.
    void commitTaskState(int questType);
    // Whether the idle dialog waits for another confirm dialog to close.
    bool isIdleDialogPending() const { return idleDialogPending_; }

protected:
    NotificationScene() = default;

private:
    // A call registered with this overlay, without the input lock.
    template <class Request>
    long long sendOverlayCall(int serviceId, int client, const Request& request) {
        long long id = QuorvelLib::HttpManager::sharedHttpManager()->sendBinaryRequest(
            serviceId, Server::sharedServer()->getUrl(serviceId), client, request, nullptr, false,
            false);
        registerHttpResponce(id);
        return id;
    }
    // Whether the request holds one of this overlay's input locks.
    bool holdsLock(long long id) const;
    // The achievement bit of a positive result starts a check and goes.
    int8_t withoutAchievementBit(int8_t result);
    static bool loginFlowOnStack();
    // The intro screen alone on the stack, not as on a first start.
    static void returnToIntro(bool fromLogout);
    // The idle answer: the intro screen and the partner service's logout.
    void endLoginToIntro();
    void openIdleDialog();
    void switchToBackupLoginHost();
    void failAccountLogin(const char* reason);
    bool solveUpkeepReply(HttpResponce* record);
    void onHeartbeatReply(HttpResponce* record);
    void onUserBaseReply(HttpResponce* record);
    void onGiftListReply(HttpResponce* record);
    void onMonthCardReply(HttpResponce* record);
    void onCampReply(HttpResponce* record);
    void onBroadcastReply(HttpResponce* record);
    void onHostCheckReply(HttpResponce* record);
    void onHelpReply(HttpResponce* record);
    void onQuestReply(HttpResponce* record);
    void onAccountUserListReply(HttpResponce* record);
    void upkeepCallFailed(HttpResponce* record);

    // The user's row of the VIP table; null when the level is past the table.
    const kickvale::structs::structVipItem* vipRow() const;
    void refreshIngameInfo();
    void setLabel(const char* name, const std::string& text);

    // Achievement checks: a check started by a reply of the check's own
    // calls is chained, and the achievement bit of a chained check's
    // replies starts nothing, so a server that always sets it cannot keep
    // the client asking.
    void requestCheck(bool chained);
    void startWaitingCheck();
    bool paramsInFlight() const;
    bool solveAchievementReply(HttpResponce* record);
    void onParamsReply(HttpResponce* record);
    void onVerifyReply(HttpResponce* record);
    void achievementCallFailed(HttpResponce* record);
    // The reply's result with the achievement bit handled: a check follows
    // unless the reply belongs to a chained check.
    int8_t takeAchievementBit(int8_t result, bool chained);

    bool AchievementModified_ = false;
    int AnimSpeed_ = 0;
    bool EnableSkip_ = true;
    bool EnableSpeed_ = true;
    bool HasLogin_ = false;
    float NoTouchTime_ = 0.f;
    double ServerTime_ = 0.0;
    int CurrrentBroadcastingIndex_ = -1;
    float BroadcastTime_ = 0.f;
    bool CheckHostDone_ = false;
    bool UserCancelLogin_ = false;

    // Kept for the upkeep of the login: seconds since the last heartbeat,
    // the monotonic time of the last frame (negative before the first), and
    // the user-base request on its way (-1: none).
    float heartbeatTimer_ = 0.f;
    double lastFrameTime_ = -1.0;
    long long userBaseRequest_ = -1;
    // The idle limit passed while another confirm dialog was on top.
    bool idleDialogPending_ = false;

    bool webLoadingShown_ = false;
    std::deque<NotificationInfo> infos_;
    bool showingInfo_ = false;
    std::vector<std::string> lanternStrings_;
    // Filled once a frame with the clock text, so an unchanged clock costs
    // no allocation.
    char timeText_[32] = {0};

    // The counters request on its way (-1: none) and whether it is chained.
    long long paramsRequest_ = -1;
    bool paramsChained_ = false;
    // A check asked for while the counters request was on its way.
    bool checkWaiting_ = false;
    bool waitingChained_ = false;
    // Whether the evaluation running now belongs to a chained check.
    bool evaluationChained_ = false;
    std::vector<int16_t> candidates_;
    // Each verify request with the ids it carried: its reply is checked
    // against them, so evaluations never clear each other's candidates.
    struct PendingVerify {
        std::vector<int16_t> ids;
        bool chained = false;
    };
    std::map<long long, PendingVerify> verifies_;
};

}  // namespace ferv
