// The overlay's upkeep of the login: the per-frame step with the server
// clock, the stale user base, the heartbeat and the idle logout; the return
// step after the background; the status polls, the broadcasts, the
// login-host check, the help page, the tutorial flags and the quest view;
// and the replies and failures of all of them.
#include <algorithm>
#include <cctype>
#include <charconv>
#include <string>
#include <system_error>

#include "core/base/ConfirmDialog.h"
#include "core/base/NotificationScene.h"
#include "core/base/ScreenHelpers.h"
#include "core/base/ScreenOpener.h"
#include "core/base/VisitLog.h"
#include "core/state/Account3rdManager.h"
#include "core/state/GlobalData.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "getBroadcasting_types.h"
#include "getCampInfos_types.h"
#include "getHelp_types.h"
#include "getTasks_types.h"
#include "getTutorialFlags_types.h"
#include "getUserBase_types.h"
#include "idl/records/VisitLogLiveness.h"
#include "option_types.h"
#include "queryPaymentPlanStatus_types.h"
#include "quorvel/controls/ZelkTranspartButton.h"
#include "quorvel/controls/ZelkTutorial.h"
#include "quorvel/net/HttpResponce.h"
#include "quorvel/scene/Director.h"
#include "quorvel/util/StringUtils.h"
#include "quorvel/util/TextManager.h"
#include "userQuest_types.h"
#include "userVisitLog_types.h"

namespace ferv {

namespace {

namespace tr = kickvale::transport;

constexpr int8_t kNewAchievementBit = 0x40;
constexpr long long kNoRequest = -1;
constexpr int kNetworkFailText = 151;
// The heartbeat goes on the game server's first client.
constexpr int kHeartbeatClient = 0;

using ui::textOf;

// The server's time in a heartbeat reply: a whole non-negative decimal
// number, blanks around it allowed. False for anything else or a number past
// the range of the clock.
bool parseServerTime(const std::vector<unsigned char>& body, double* seconds) {
    const std::string trimmed = QuorvelLib::Trim(std::string(body.begin(), body.end()));
    if (trimmed.empty()) return false;
    if (!std::all_of(trimmed.begin(), trimmed.end(),
                     [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; }))
        return false;
    long long value = 0;
    const char* end = trimmed.data() + trimmed.size();
    const std::from_chars_result parsed = std::from_chars(trimmed.data(), end, value);
    if (parsed.ec != std::errc() || parsed.ptr != end) return false;
    *seconds = static_cast<double>(value);
    return true;
}

}  // namespace

// ---- Per-frame step ----------------------------------------------------------------

void NotificationScene::onUpdate(float) {
    // The match speed scales the scheduler's time; the login's clocks run on
    // real time, so they take the director's frame time instead.
    const float dt = engine::Director::getInstance()->getDeltaTime();
    const bool tutorial = QuorvelLib::ZelkTutorial::s_enableTutorial;
    if (!tutorial) hideSkipHint();
    ServerTime_ += dt;
    lastFrameTime_ = engine::Clock::monotonic();

    // The mark is tested first: the stale rule moves the local energy on
    // each time it answers true.
    const std::vector<long long>& pending = getHttpResponceIds();
    const bool userBaseAsked =
        userBaseRequest_ != kNoRequest &&
        std::find(pending.begin(), pending.end(), userBaseRequest_) != pending.end();
    if (!userBaseAsked && GlobalData::sharedGlobalData()->getIsUserBaseNeedUpdate()) {
        tr::getUserBase::Request request;
        fillEnvelope(request);
        userBaseRequest_ = sendBackgroundCall(kUserBaseService, request);
    }

    engine::Node* bar = getControlByName("ingameInfo");
    if (bar != nullptr && bar->isVisible()) refreshIngameInfo();
    if (auto* touchArea = getControlByName<QuorvelLib::ZelkTranspartButton>("btnTouch"))
        touchArea->registerWithTouchDispatcher();
    if (!showingInfo_ && !infos_.empty()) showNext();

    BroadcastTime_ += dt;
    heartbeatTimer_ += dt;
    if (HasLogin_ && heartbeatTimer_ > kHeartbeatSeconds &&
        GlobalData::sharedGlobalData()->getUserbase().Id != 0)
        heartBeat();

    if (HasLogin_ && !tutorial) {
        NoTouchTime_ += dt;
        if (NoTouchTime_ > kIdleLimitSeconds) {
            if (!loginFlowOnStack()) {
                setHasLogin(false);
                idleDialogPending_ = true;
            }
            NoTouchTime_ = 0.f;
        }
    }
    if (tutorial) NoTouchTime_ = 0.f;
    // A lock left by a tutorial that is no longer running would keep every
    // button dead.
    if (QuorvelLib::ZelkTutorial::s_tutorialLogicLockTouch && !tutorial)
        QuorvelLib::ZelkTutorial::s_tutorialLogicLockTouch = false;
    if (idleDialogPending_) openIdleDialog();
}

bool NotificationScene::loginFlowOnStack() {
    for (QuorvelLib::Scene* screen : QuorvelLib::Director::getSceneStack())
        if (ScreenOpener::isA("MenuLoginFlow", screen)) return true;
    return false;
}

void NotificationScene::openIdleDialog() {
    // A new login under way makes the old login's dialog pointless.
    if (loginFlowOnStack()) {
        idleDialogPending_ = false;
        return;
    }
    // Another dialog on top would drop this one; it waits until none is, and
    // until the stack may change.
    if (ConfirmDialog::isShowing()) return;
    QuorvelLib::Scene* top = QuorvelLib::Director::getCurrentScene();
    if (!QuorvelLib::Director::s_forceTransition &&
        top != engine::Director::getInstance()->getRunningScene())
        return;
    const std::string title = textOf(kIdleTitleText);
    const std::string message = textOf(kIdleMessageText);
    ConfirmDialog::confirm(title.c_str(), message.c_str(), kIdleButton, this, kIdleDialogGuid, 0);
    auto* dialog = dynamic_cast<ConfirmDialog*>(QuorvelLib::Director::getCurrentScene());
    if (dialog != nullptr && dialog->getDelegate() == this && dialog->getGuid() == kIdleDialogGuid)
        idleDialogPending_ = false;
}

void NotificationScene::SolveConfirmDialogResult(int guid, int, int) {
    if (guid != kIdleDialogGuid) return;
    endLoginToIntro();
}

void NotificationScene::returnToIntro(bool fromLogout) {
    // The intro again, not as on the first launch.
    QuorvelLib::Scene* intro = ScreenOpener::create<bool>("MenuIntro", fromLogout);
    if (intro == nullptr) return;
    QuorvelLib::Director::popAllAndRunWithScene(intro);
}

void NotificationScene::endLoginToIntro() {
    returnToIntro(false);
    NoTouchTime_ = 0.f;
    // Inert unless the package uses partner accounts.
    Account3rdManager::sharedAccount3rdManager()->logout(nullptr);
}

// ---- Return from the background ----------------------------------------------------

void NotificationScene::onReturnRunning() {
    // The monotonic clock: a device clock set back or forward while away
    // neither ends the login nor hides the time away. Before the first frame
    // there is nothing to count from.
    const double now = engine::Clock::monotonic();
    if (lastFrameTime_ >= 0.0 && now > lastFrameTime_)
        NoTouchTime_ += static_cast<float>(now - lastFrameTime_);
    lastFrameTime_ = now;

    if (NoTouchTime_ > kIdleLimitSeconds) {
        const bool endLogin = HasLogin_ && !loginFlowOnStack();
        // The login ends either way; without the flag cleared the heartbeat
        // and the idle count would go on over the intro screen.
        setHasLogin(false);
        if (endLogin) {
            idleDialogPending_ = false;
            endLoginToIntro();
            return;
        }
        NoTouchTime_ = 0.f;
    }
    if (Server::sharedServer()->getInited() && HasLogin_) {
        heartBeat();
        getGiftList();
        getMonthCardStatus();
        getCampMatchStatus();
    }
}

// ---- Calls ---------------------------------------------------------------------------

void NotificationScene::heartBeat() {
    heartbeatTimer_ = 0.f;
    Server* server = Server::sharedServer();
    Params form;
    form["ServerId"] = std::to_string(server->getserverId());
    form["UserId"] = std::to_string(GlobalData::sharedGlobalData()->getUserbase().Id);
    // A plain form post: no header line, so the transfer's default form type.
    const long long id = QuorvelLib::HttpManager::sharedHttpManager()->sendPostRequest(
        QuorvelLib::HttpManager::serviceNameKey(kHeartbeatService),
        server->getUrl(kHeartbeatService), kHeartbeatClient, &form);
    registerHttpResponce(id);
}

void NotificationScene::getGiftList() {
    tr::getTasks::Request request;
    fillEnvelope(request);
    sendBackgroundCall(kGiftListService, request);
}

void NotificationScene::getMonthCardStatus() {
    tr::queryPaymentPlanStatus::Request request;
    fillEnvelope(request);
    sendBackgroundCall(kMonthCardService, request);
}

void NotificationScene::getCampMatchStatus() {
    tr::getCampInfos::Request request;
    fillEnvelope(request);
    sendBackgroundCall(kCampStatusService, request);
}

void NotificationScene::getBroadcastings() {
    const int count = static_cast<int>(lanternStrings_.size());
    const int index = CurrrentBroadcastingIndex_;
    // The marquee still shows its list: it asks again from its second string
    // on, in random order, past the end or with nothing to show.
    if (count > 0 && index >= 0 && index < count && index != 1) return;
    tr::getBroadcasting::Request request;
    fillEnvelope(request);
    request.__set_IsGlobal(false);
    sendOverlayCall(kBroadcastService, kSideClient, request);
    BroadcastTime_ = 0.f;
}

void NotificationScene::checkHost() {
    // The one visit-log report whose answer is read: registered here.
    const tr::userVisitLog::Request request = VisitLog::makeReport(kHostCheckStep);
    if (sendOverlayCall(kVisitLogService, kSideClient, request) >= 0) return;
    switchToBackupLoginHost();
    CheckHostDone_ = true;
}

void NotificationScene::getHelp(int pageId, const std::string& pageName) {
    tr::getHelp::Request request;
    fillEnvelope(request);
    request.__set_PageId(pageId);
    request.__set_PageName(pageName);
    sendStandardCall(kHelpService, request);
}

void NotificationScene::tutorialFinished() {
    tr::setTutorialFlags::Request request;
    fillEnvelope(request);
    request.__set_TutorialFlags(QuorvelLib::ZelkTutorial::getTutorialFlags());
    sendBackgroundCall(kTutorialFlagsService, request);
}

void NotificationScene::commitTaskState(int questType) {
    tr::userQuest::Request request;
    fillEnvelope(request);
    kickvale::structs::OptI32 view;
    view.__set_Value(questType);
    view.__set_IsDefined(true);
    request.__set_ViewQuestsOfType(view);
    sendBackgroundCall(kQuestViewService, request);
}

void NotificationScene::switchToBackupLoginHost() {
    const std::string backup = GlobalData::sharedGlobalData()->getLoginServerIp();
    if (backup.empty()) {
        // No backup configured: an empty host would break every login call.
        engine::log("login host: the check failed and no backup host is configured; kept");
        return;
    }
    Server* server = Server::sharedServer();
    server->setLoginHostIp(backup);
    server->refreshUrls();
    engine::log("login host: the check failed; the backup host serves the login calls");
}

// ---- Replies -------------------------------------------------------------------------

void NotificationScene::solveFinished(HttpResponce* record) {
    if (solveAchievementReply(record)) return;
    solveUpkeepReply(record);
}

bool NotificationScene::solveUpkeepReply(HttpResponce* record) {
    struct Route {
        int service;
        void (NotificationScene::*handle)(HttpResponce*);
    };
    static const Route routes[] = {
        {kHeartbeatService, &NotificationScene::onHeartbeatReply},
        {kUserBaseService, &NotificationScene::onUserBaseReply},
        {kGiftListService, &NotificationScene::onGiftListReply},
        {kMonthCardService, &NotificationScene::onMonthCardReply},
        {kCampStatusService, &NotificationScene::onCampReply},
        {kBroadcastService, &NotificationScene::onBroadcastReply},
        {kVisitLogService, &NotificationScene::onHostCheckReply},
        {kHelpService, &NotificationScene::onHelpReply},
        {kQuestViewService, &NotificationScene::onQuestReply},
        {kAccountUserListService, &NotificationScene::onAccountUserListReply},
    };
    for (const Route& route : routes) {
        if (!isReplyOf(record, route.service)) continue;
        (this->*route.handle)(record);
        return true;
    }
    // The tutorial flags' reply is not read.
    return isReplyOf(record, kTutorialFlagsService);
}

int8_t NotificationScene::withoutAchievementBit(int8_t result) {
    if (result <= 0 || (result & kNewAchievementBit) == 0) return result;
    checkAchievement();
    return static_cast<int8_t>(result - kNewAchievementBit);
}

void NotificationScene::onHeartbeatReply(HttpResponce* record) {
    double seconds = 0.0;
    if (!parseServerTime(record->getBody(), &seconds)) {
        engine::log("heartbeat: the reply is no whole non-negative number; the clock stays");
        return;
    }
    ServerTime_ = seconds;
}

void NotificationScene::onUserBaseReply(HttpResponce* record) {
    if (getSolvingResponceId() == userBaseRequest_) userBaseRequest_ = kNoRequest;
    tr::getUserBase::Response reply;
    if (!readReplyUnlocked(record, reply)) return;
    // The store refuses the base of another user.
    GlobalData::sharedGlobalData()->setUserbase(reply.UserBase);
}

void NotificationScene::onGiftListReply(HttpResponce* record) {
    tr::getTasks::Response reply;
    record->deserialize(&reply);
    // No dialog for a refusal: nobody asked for this list.
    if (withoutAchievementBit(reply.Result) != 0) return;
    GlobalData::sharedGlobalData()->setGifts(reply.Tasks);
}

void NotificationScene::onMonthCardReply(HttpResponce* record) {
    tr::queryPaymentPlanStatus::Response reply;
    if (!readReplyUnlocked(record, reply) || reply.Result != 0) return;
    GlobalData::sharedGlobalData()->setMonthCardList(reply.StatusList);
}

void NotificationScene::onCampReply(HttpResponce* record) {
    tr::getCampInfos::Response reply;
    if (!readReplyUnlocked(record, reply)) return;
    GlobalData::sharedGlobalData()->setCampInfo(reply);
}

void NotificationScene::onBroadcastReply(HttpResponce* record) {
    tr::getBroadcasting::Response reply;
    if (!readReplyUnlocked(record, reply)) return;
    if (reply.BroadcastingList.empty())
        setLanternStrings(GlobalData::sharedGlobalData()->getBroadcastings(), true);
    else
        setLanternStrings(reply.BroadcastingList, false);
}

void NotificationScene::onHostCheckReply(HttpResponce* record) {
    tr::userVisitLog::Response reply;
    record->deserialize(&reply);
    // A refusal is no error here; only the message tells a working server.
    withoutAchievementBit(reply.Result);
    if (reply.Message != tr::userVisitLog::kLivenessText) switchToBackupLoginHost();
    CheckHostDone_ = true;
}

void NotificationScene::onHelpReply(HttpResponce* record) {
    tr::getHelp::Response reply;
    if (!readReply(record, reply)) return;
    QuorvelLib::Scene* help =
        ScreenOpener::create<const std::string&>("MenuHelp", reply.HelpString);
    if (help == nullptr) return;
    QuorvelLib::Director::pushScene(help);
}

void NotificationScene::onQuestReply(HttpResponce* record) {
    tr::userQuest::Response reply;
    if (!readReplyUnlocked(record, reply)) return;
    GlobalData::sharedGlobalData()->setTasks(reply.Quests);
}

// ---- Failures ----------------------------------------------------------------------

bool NotificationScene::holdsLock(long long id) const {
    const std::vector<long long>& locks = getLockedRequests();
    return id >= 0 && std::find(locks.begin(), locks.end(), id) != locks.end();
}

void NotificationScene::solveFailed(HttpResponce* record) {
    if (holdsLock(getSolvingResponceId())) {
        MenuCommon::solveFailed(record);
    } else {
        // A background call: the message alone, no lock to let go of.
        showRiseUpMsg(getControlByName("nodeInfo"), textOf(kNetworkFailText), RiseUpMsgText, false);
        setWithWebError(true);
    }
    achievementCallFailed(record);
    upkeepCallFailed(record);
}

void NotificationScene::upkeepCallFailed(HttpResponce* record) {
    if (isReplyOf(record, kVisitLogService)) {
        switchToBackupLoginHost();
        CheckHostDone_ = true;
    } else if (isReplyOf(record, kUserBaseService)) {
        if (getSolvingResponceId() == userBaseRequest_) userBaseRequest_ = kNoRequest;
    } else if (isReplyOf(record, kAccountUserListService)) {
        GlobalData::sharedGlobalData()->logout();
        returnToIntro(false);
    }
}

void NotificationScene::confirmWebResponceFail(const std::string& message, int result,
                                               HttpResponce* record) {
    if (getSolvingResponceId() < 0 || holdsLock(getSolvingResponceId())) {
        MenuCommon::confirmWebResponceFail(message, result, record);
        return;
    }
    // The base lets go of a lock first. This request holds none (a
    // background call, or one whose reply released its lock already), so
    // whatever a screen still waits for keeps touch off and the indicator on.
    engine::Director* director = engine::Director::getInstance();
    const bool touch = director->isTouchEnabled();
    const bool loading = webLoadingShown_;
    MenuCommon::confirmWebResponceFail(message, result, record);
    if (!touch) director->setTouchEnabled(false);
    if (loading && !webLoadingShown_) {
        webLoadingShown_ = true;
        if (engine::Node* indicator = getControlByName("loading")) indicator->setVisible(true);
    }
}

}  // namespace ferv
