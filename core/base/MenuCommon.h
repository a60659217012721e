// The base of every game screen: how a screen sends a call to the servers
// and locks its input while it waits, the pattern every reply handler
// follows, the handling of negative result codes (with the report of an
// undecodable reply), the default answer to a failed transfer, the rise-up
// message box and the common back and help callbacks. Besides: the checks
// that the user can afford an action, the currency and bag headers, red
// points, the buttons that announcement pages and other screens share, and
// the flows behind them (announcements with their packs, announcement
// rewards, the one-time survey and the way into a cup or guild cup).
//
// The input lock belongs to a request. showWebHint right after a call was
// registered locks that call; hideWebHint and the failure paths release only
// the lock of the request being handled, and touch input comes back, with
// the loading indicator hidden, only when no lock of the screen is left. So
// a failed background call never unlocks a purchase still waiting.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "championship_types.h"
#include "clientInfo_types.h"
#include "core/base/ConfirmDialogDelegate.h"
#include "core/state/GlobalData.h"
#include "core/state/Server.h"
#include "quorvel/net/HttpManager.h"
#include "quorvel/net/HttpResponce.h"
#include "quorvel/scene/Scene.h"

namespace QuorvelLib {
class Actor;
}

namespace ferv {

// What a rise-up message shows beside its text.
enum RiseUpMsgTypes : int32_t {
    RiseUpMsgText = 0,
    RiseUpMsgCoin = 1,
    RiseUpMsgDiamond = 2,
    RiseUpMsgEnergy = 3,
};
// The message box's timeline for each type.
extern const char* const autoReleaseAnimNames[4];

class MenuCommon : public QuorvelLib::Scene, public ConfirmDialogDelegate {
public:
    using Params = QuorvelLib::HttpManager::Params;

    static constexpr const char* kExitSound = "res/sounds/exit.mp3";
    static constexpr const char* kRiseUpBoxFile = "res/uis/ccbAutoReleaseMsgBox.ccbi";
    // The dialog id of the update and back-to-intro dialogs.
    static constexpr int kResultDialogGuid = 1;
    // The dialog id of the guild offer, whose button 50 opens the guild.
    static constexpr int kGuildOfferGuid = 0;
    // The visit-log step of the report of an undecodable reply.
    static constexpr int32_t kErrorReportStep = -2048;
    static constexpr int kNetworkFailText = 151;
    static constexpr const char* kMoneyWidgetFile = "res/uis/ctrls/CtrlMoney.ccbi";
    static constexpr const char* kBagWidgetFile = "res/uis/ctrls/CtrlStorage.ccbi";
    // The save file of the announcement ids already held.
    static constexpr const char* kExistIdsFile = "existsids";
    // The caller extra that tells the base's replies of one call apart.
    static constexpr const char* kExid = "exid";
    // Services whose replies the base handles itself.
    static constexpr int kGetChampionships = 500;
    static constexpr int kGetChampionshipStateTime = 501;
    static constexpr int kGetGuildDetail = 800;
    static constexpr int kGetAnnouncements = 1100;
    static constexpr int kActionAnnouncement = 1202;
    static constexpr int kReceiveAnnouncementReward = 1203;
    static constexpr int kGetWinningQuestions = 15000;
    // The lowest level offered the guild screen when the user has no guild.
    static constexpr int kGuildLevel = 15;

    ~MenuCommon() override;

    // ---- Virtual operations, in slot order -----------------------------------
    // Kept for derived screens; the base does not use it. Not owned.
    virtual engine::Node* getWaitingHint() const { return waitingHint_; }
    virtual void setWaitingHint(engine::Node* hint) { waitingHint_ = hint; }
    // Calls of this screen that hold the input lock.
    virtual int getWebLockCount() const { return webLockCount_; }
    // Sets the count; locks beyond it are dropped, missing ones are taken
    // without a request.
    virtual void setWebLockCount(int count);
    // Set for good once a request of this screen failed in transfer.
    virtual bool getWithWebError() const { return withWebError_; }
    virtual void setWithWebError(bool value) { withWebError_ = value; }
    virtual const engine::Vec2& getRiseUpMsgPos() const { return riseUpMsgPos_; }
    virtual void setRiseUpMsgPos(const engine::Vec2& pos) { riseUpMsgPos_ = pos; }
    // A negative result code of a reply (the record may be null).
    virtual void confirmWebResponceFail(const std::string& message, int result,
                                        HttpResponce* record);
    void solveDebugFinished(HttpResponce*) override {}
    void solveFailed(HttpResponce* record) override;
    void solveCanceled(HttpResponce* record) override;
    // Layout callbacks. Those that name an announcement page's action report
    // it for the row that holds the sender (nothing outside a row).
    virtual void onGotoShop(engine::Ref* sender);
    // The same way to the diamond shop, without a report.
    virtual void onAddDiamond(engine::Ref* sender);
    // Bound by the screens that show the bag; the base leaves it unbound.
    virtual void onDilatation(engine::Ref* sender);
    virtual void onGotoGameMode(engine::Ref* sender);
    virtual void onGotoGacha(engine::Ref* sender);
    virtual void onGotoChampionship(engine::Ref* sender);
    virtual void onGotoGuildChampionship(engine::Ref* sender);
    virtual void onOpenUrl(engine::Ref* sender);
    virtual void onSurvey(engine::Ref* sender);
    virtual void onRecieve(engine::Ref* sender);
    virtual void onBack(engine::Ref* sender);
    virtual void onHelp(engine::Ref* sender);
    // The replies of the base's own calls, tested in this order: 1203, 1100,
    // 1202, 501, 500, 800, 15000. Screens that send these calls pass every
    // reply here first.
    void solveFinished(HttpResponce* record) override;
    void SolveConfirmDialogResult(int guid, int buttonCode, int param) override;
    // Opens the guild cup screen for the state: sign-up, progress, the
    // dialog of an invalid cup, or nothing.
    virtual void enterChampionship(int state, int startTime, int endTime, int serverTime);
    // Hooks of the announcement and notice screens.
    virtual void afterAnnouncementAction() {}
    virtual void initAnnouncements() {}
    // The bag header: used places and the bag size.
    virtual void showBagCapacity();
    void registerCommonCallBackFuncs() override;
    void registerCallBackFuncs() override;
    // A screen that leaves for good gives up the locks of its calls still out.
    void cleanup() override;

    // ---- Input lock ----------------------------------------------------------
    void showWebHint();
    void hideWebHint();
    // The same count and loading indicator, touch input left alone.
    void showWebHintNoLocker();
    void hideWebHintNoLocker();
    // The requests holding a lock, oldest first; -1 for a lock taken without one.
    const std::vector<long long>& getLockedRequests() const { return locks_; }
    // A screen that keeps touch input off on purpose while nothing is
    // pending says so once, here; the headless runner's explorer reads it.
    bool holdsInputOnPurpose() const { return holdsInputOnPurpose_; }

    // ---- Calls -----------------------------------------------------------------
    // The client-info record from the client state: the active login's
    // token, user id and account id, the version, the channel of the package
    // settings, the device and the server-issued device id.
    static kickvale::structs::structClientInfo makeClientInfo();
    static int32_t activeUserId();
    // ClientInfo and the request's UserId. Calls about another user set
    // UserId again afterwards.
    template <class Request>
    static void fillEnvelope(Request& request) {
        request.__set_ClientInfo(makeClientInfo());
        request.__set_UserId(activeUserId());
    }
    // Sends on client 0 to the service's URL, registers the reply with this
    // screen and locks input for it. Answers the request id (-1: refused).
    template <class Request>
    long long sendStandardCall(int serviceId, const Request& request,
                               const Params* extras = nullptr) {
        long long id = sendUnlocked(serviceId, request, extras);
        // A refused send has no reply that could ever release a lock.
        if (id >= 0) takeLock(id, true);
        return id;
    }
    // The same without the input lock.
    template <class Request>
    long long sendBackgroundCall(int serviceId, const Request& request,
                                 const Params* extras = nullptr) {
        return sendUnlocked(serviceId, request, extras);
    }
    // Whether the record is the reply of that service.
    static bool isReplyOf(HttpResponce* record, int serviceId);
    // The reply pattern after the name key matched: releases the lock,
    // decodes, hands a negative result to confirmWebResponceFail (false: the
    // handler stops) and turns the achievement bit of a positive result into
    // an achievement check. True with the reply ready to apply.
    template <class Response>
    bool readReply(HttpResponce* record, Response& reply) {
        hideWebHint();
        return readReplyUnlocked(record, reply);
    }
    // The same for a reply whose request took no lock.
    template <class Response>
    bool readReplyUnlocked(HttpResponce* record, Response& reply) {
        record->deserialize(&reply);
        const int8_t result = reply.Result;
        if (result < 0) {
            confirmWebResponceFail(reply.Message, result, record);
            return false;
        }
        if (result != 0 && (result & kAchievementBit) != 0) {
            checkAchievement();
            reply.__set_Result(static_cast<int8_t>(result - kAchievementBit));
        }
        return true;
    }

    // A decoded reply whose content the client must not keep (a string it
    // would send back that fails its check): answered as an undecodable one,
    // without an error report of its body.
    void refuseReply();

    // ---- Messages --------------------------------------------------------------
    // The screen's rise-up message box, made on first use: the text (shown
    // as it is, never as a format) with the timeline of the type.
    void showAutoReleseMsgBox(const std::string& text, RiseUpMsgTypes type);
    // The same; the node and the flag are not used.
    void showRiseUpMsg(engine::Node* node, const std::string& text, RiseUpMsgTypes type, bool flag);
    QuorvelLib::Actor* getMessageBox() const { return messageBox_; }

    // ---- Checks ----------------------------------------------------------------
    // True when the user base holds at least need; otherwise, when ask is
    // set, the standard dialog (or message) says so. The node is not used.
    bool checkIsCoinEnough(engine::Node* node, int need, bool ask);
    bool checkIsDiamondEnough(engine::Node* node, int need, bool ask);
    bool checkIsGamblingMoneyEnough(int need, bool ask);
    bool checkIsEnergyEnough(engine::Node* node, int need, bool ask);
    bool checkIsSkillDrugEnough(engine::Node* node, int need, bool ask);
    // True while a bag place is free; the count is not used.
    bool checkBagCapacity(engine::Node* node, int count, bool ask);

    // ---- Header widgets and red points ------------------------------------------
    // Each is made once under its control of the screen's layout and does
    // nothing without that control; every call rewrites the value.
    void showHardMoney(bool withAdd, bool noFrame);
    void showSoftMoney(bool noFrame);
    void showGamblingMoney();
    QuorvelLib::Actor* getHardMoneyWidget() const { return hardMoneyWidget_; }
    QuorvelLib::Actor* getSoftMoneyWidget() const { return softMoneyWidget_; }
    QuorvelLib::Actor* getGamblingMoneyWidget() const { return gamblingMoneyWidget_; }
    QuorvelLib::Actor* getBagWidget() const { return bagWidget_; }
    // Hidden below 1; otherwise shown with the count, "9+" from 10.
    void setCountRedPoint(const std::string& name, int count);

    // ---- Announcements -------------------------------------------------------------
    // Asks for the announcements, sending the ids already held; no lock.
    void getAnnouncement();
    // Reports the press of an announcement page's button.
    void announcementAction(int id, const std::string& action);

protected:
    MenuCommon();

private:
    static constexpr int kAchievementBit = 0x40;

    template <class Request>
    long long sendUnlocked(int serviceId, const Request& request, const Params* extras) {
        long long id = QuorvelLib::HttpManager::sharedHttpManager()->sendBinaryRequest(
            serviceId, Server::sharedServer()->getUrl(serviceId), 0, request, extras, false, false);
        registerHttpResponce(id);
        return id;
    }
    // A lock for the request id; -1 for none.
    void takeLock(long long id, bool touch);
    // The request a lock taken now belongs to: the one registered last,
    // unless it holds a lock already.
    long long freshRequest() const;
    void releaseLock(bool touch);
    // The control "root" is there and still hidden: nothing shown yet.
    bool contentHidden();
    // Fires "onBack" with the transition forced, at once when this screen
    // is on top, otherwise once it is the running top again.
    void backOutWhenOnTop();
    static constexpr const char* kBackOutKey = "backOutWhenOnTop";
    // Locks of requests this screen no longer waits for.
    void dropStaleLocks();
    void checkAchievement();
    void sendErrorReport(HttpResponce* record);
    static std::string text(int id);

    // Checks and widgets (MenuCommonWidgets.cpp).
    bool offerShop(bool enough, bool ask, int messageText, int shopButton);
    bool riseUpWhenShort(bool enough, bool ask, int messageText);
    QuorvelLib::Actor* headerWidget(QuorvelLib::Actor*& widget, const char* control,
                                    const char* file, const char* timeline);
    // Shared buttons and flows (MenuCommonFlows.cpp).
    void reportRowAction(engine::Ref* sender);
    void askGuildCups();
    void onAnnouncements(HttpResponce* record);
    void onAnnouncementReward(HttpResponce* record);
    void onChampionships(HttpResponce* record);
    void onGuildDetail(HttpResponce* record);
    void onSurveySheet(HttpResponce* record);

    engine::Node* waitingHint_ = nullptr;
    int webLockCount_ = 0;
    bool withWebError_ = false;
    engine::Vec2 riseUpMsgPos_;
    // The guild cup that the cup flow asks the state of.
    kickvale::structs::Championship chosenChampionship_;
    // Children of their controls; they live as long as the screen.
    QuorvelLib::Actor* bagWidget_ = nullptr;
    QuorvelLib::Actor* gamblingMoneyWidget_ = nullptr;
    QuorvelLib::Actor* softMoneyWidget_ = nullptr;
    QuorvelLib::Actor* hardMoneyWidget_ = nullptr;
    QuorvelLib::Actor* messageBox_ = nullptr;
    std::vector<long long> locks_;
    bool holdsInputOnPurpose_ = false;

protected:
    void setHoldsInputOnPurpose(bool on) { holdsInputOnPurpose_ = on; }
};

}  // namespace ferv
