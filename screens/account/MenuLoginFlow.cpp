/*
 * Runs the loading screen as a small state machine that onUpdate steps on each frame. The idle
 * step jumps to the start state, a sending step makes its call and parks in a waiting state, and
 * solveFinished passes each reply to its handler. After the game data call the replies themselves
 * send the next call, while the state stays parked. The flow hands over once chainDone_ is set and
 * the pictures are preloaded, in either order. handedOver_ then shuts onUpdate down, after a
 * hand-over as after a cancelled login.
 */
#include "screens/account/MenuLoginFlow.h"

#include "autoLogin_types.h"
#include "core/base/NotificationScene.h"
#include "core/base/ScreenHelpers.h"
#include "core/base/VisitLog.h"
#include "core/home/MenuGameIntro.h"
#include "core/home/MenuMain.h"
#include "core/state/AnalyticsManager.h"
#include "core/state/GlobalData.h"
#include "core/state/RecordFiles.h"
#include "engine/TextureCache.h"
#include "engine/TransitionScene.h"
#include "getUserGameData_types.h"
#include "quorvel/controls/TutorialRegistry.h"
#include "quorvel/controls/ZelkPreloadImage.h"
#include "quorvel/lists/ZelkItem.h"
#include "quorvel/scene/Director.h"
#include "screens/account/MenuIntro.h"
#include "screens/account/MenuLoginFlowShared.h"
#include "screens/social/ChatManager.h"

namespace ferv {

namespace tr = kickvale::transport;
namespace ks = kickvale::structs;
using namespace loginflow;

// The file name is appended as it stands, so the folder has to bring its own trailing separator.
// The empty case is kept apart because the bare name would otherwise pass for a relative path.
std::string MenuLoginFlow::globalValsPath() {
    const std::string folder = RecordFiles::saveFolder();
    return folder.empty() ? std::string() : folder + kGlobalValsFile;
}

std::string MenuLoginFlow::existIdsPath() {
    const std::string folder = RecordFiles::saveFolder();
    return folder.empty() ? std::string() : folder + kExistIdsFile;
}

void MenuLoginFlow::logout() { data()->logout(); }

// ---- Initialisation ------------------------------------------------------------

bool MenuLoginFlow::onInit() {
    loadCCB(kLayoutFile);
    setShouldRenderParent(false);
    if (NotificationScene* scene = overlay()) scene->setHasLogin(false);
    doStep(0.f);
    engine::TextureCache::getInstance()->removeAllTextures();
    // The reset has to come before the preload layout is loaded. Done afterwards, it would drop
    // the pictures just queued, and onUpdate takes both its progress and its end condition from
    // this count.
    QuorvelLib::ZelkPreloadImage::resetPreloadcount();
    // Loading the layout queues the home screen's pictures.
    if (QuorvelLib::ZelkItem* preload = QuorvelLib::ZelkItem::create())
        preload->loadCCB(kPreloadFile, this);
    // The flow's own hold, released at the hand-over.
    showWebHint();
    data()->setTimeScale(1);
    // The fill starts at zero width; layoutBar gives it the real width from percent_ on the first
    // frame.
    if (engine::Node* size = getControlByName("progressSize"))
        size->setContentSize(engine::Size(0.f, kBarHeight));
    return true;
}

void MenuLoginFlow::registerCallBackFuncs() { MenuCommon::registerCallBackFuncs(); }

// Idle is only a springboard to startState_. That field starts as 0, which is idle itself, so a
// flow whose opener set no start state goes from idle to idle and sends nothing.
void MenuLoginFlow::initMachine() { switchState(LF_IDLE); }

// Both states that wait for a reply share the empty solver, so no step can leave them or send a
// call twice. A reply handler has to switch the state, as onUserGameData does for a blocked user.
// On the normal path the machine stays in LF_WAIT_GETGAMEDATA until the hand-over.
void MenuLoginFlow::registerStateSolvers() {
    const int step = QuorvelLib::StateMachine::kPhaseStep;
    registerStateSolver(LF_IDLE, step, &MenuLoginFlow::solver_update_LF_IDLE);
    registerStateSolver(LF_AUTO_LOGIN, step, &MenuLoginFlow::solver_update_LF_AUTO_LOGIN);
    registerStateSolver(LF_WAIT_AUTO_LOGIN, step, &MenuLoginFlow::solver_update_LF_NOTHING);
    registerStateSolver(LF_GETGAMEDATA, step, &MenuLoginFlow::solver_update_LF_GETGAMEDATA);
    registerStateSolver(LF_WAIT_GETGAMEDATA, step, &MenuLoginFlow::solver_update_LF_NOTHING);
    registerStateSolver(LF_WAIT_BLOCK, step, &MenuLoginFlow::solver_update_LF_WAIT_BLOCK);
}

void MenuLoginFlow::onUpdate(float dt) {
    if (handedOver_) return;
    data()->setTimeScale(1);
    NotificationScene* scene = overlay();
    if (scene != nullptr && scene->getUserCancelLogin()) {
        logout();
        // Set before the intro screen is built, so that no later frame repeats the log-out or
        // reaches handOver.
        handedOver_ = true;
        MenuIntro* intro = MenuIntro::create_noinit();
        if (intro == nullptr) return;
        intro->setFirstLunch(false);
        intro->setFromLogout(true);
        if (intro->doinit() != nullptr) QuorvelLib::Director::popAllAndRunWithScene(intro);
        return;
    }
    doStep(dt);
    const bool preloaded = QuorvelLib::ZelkPreloadImage::isPreloadingFinished();
    const int32_t total = QuorvelLib::ZelkPreloadImage::getPreloadImageCount();
    // The chain brings percent_ up to 85 and the preload fills the last 15 points. With 40
    // pictures and 10 still waiting, 30 * 15 / 40 gives 11, so the bar shows 96. The product comes
    // before the integer division to keep the fraction, and the test of total avoids a division by
    // zero.
    if (percent_ > 84 && total > 0) {
        const int32_t waiting = QuorvelLib::ZelkPreloadImage::getCurrentLoadingIndex();
        percent_ = 85 + (total - waiting) * 15 / total;
    }
    // handOver sets percent_ to 100, so the layout call after it draws the full bar.
    if (chainDone_ && preloaded) handOver();
    layoutBar();
}

// The width of progressBar stands for 100 percent. At 35 percent of a bar 600 wide, the fill
// becomes 210 wide and the ball moves to its far end.
void MenuLoginFlow::layoutBar() {
    engine::Node* bar = getControlByName("progressBar");
    engine::Node* size = getControlByName("progressSize");
    if (bar == nullptr || size == nullptr) return;
    const float width = static_cast<float>(percent_) * bar->getContentSize().width / 100.f;
    size->setContentSize(engine::Size(width, kBarHeight));
    if (engine::Node* ball = getControlByName("ball"))
        ball->setPositionX(size->getPositionX() + width);
}

// ---- Step handlers ----------------------------------------------------------------

void MenuLoginFlow::solver_update_LF_IDLE() { switchState(startState_); }

void MenuLoginFlow::solver_update_LF_AUTO_LOGIN() {
    GlobalData* d = data();
    tr::getAccountUserList::AccountSystem& accounts = d->getAccountSystem();
    const GlobalData::LoginInfo& active = accounts.ActiveLoginInfo;
    tr::autoLogin::Request request;
    request.__set_ClientInfo(makeClientInfo());
    request.__set_UserId(active.UserId);
    // The account's own token is used only when the active login names an account that is still in
    // the list. A user bound to no account, or to one no longer listed, logs in with the default
    // token.
    auto account = accounts.Accounts.find(active.AccountId);
    if (!active.AccountId.empty() && account != accounts.Accounts.end())
        request.__set_AccountToken(account->second.Token);
    else
        request.__set_AccountToken(accounts.DefaultAccountToken);
    // The call takes its own hold, released by its reply.
    sendStandardCall(kAutoLogin, request);
    // Leaving the sending state at once keeps the next frame from sending the login again.
    switchState(LF_WAIT_AUTO_LOGIN);
    VisitLog::sendStep(kStepAutoLogin);
}

// Reached after the login and again from LF_WAIT_BLOCK, so it must be able to run more than once;
// it reads the profile afresh each time.
void MenuLoginFlow::solver_update_LF_GETGAMEDATA() {
    tr::getUserGameData::Request request;
    request.__set_Profile(data()->getAccountSystem().ActiveLoginInfo.ProfileId);
    sendChainCall(kUserGameData, request);
    switchState(LF_WAIT_GETGAMEDATA);
    VisitLog::sendStep(kStepGameData);
}

// The flow still gets its frames below the countdown: it waits until that
// screen has gone.
void MenuLoginFlow::solver_update_LF_WAIT_BLOCK() {
    if (QuorvelLib::Director::getCurrentScene() == this) switchState(LF_GETGAMEDATA);
}

void MenuLoginFlow::solver_update_LF_NOTHING() {}

// ---- Replies ---------------------------------------------------------------------------

// The base's own handlers of 800 and 1100 stay out: the chain handles both.
void MenuLoginFlow::solveFinished(HttpResponce* record) {
    if (isReplyOf(record, kAutoLogin)) {
        onAutoLogin(record);
    } else if (isReplyOf(record, kGlobalVals)) {
        onGlobalVals(record);
    } else if (isReplyOf(record, kUserGameData)) {
        onUserGameData(record);
    } else if (isReplyOf(record, kAnnouncements)) {
        onAnnouncementsReply(record);
    } else if (isReplyOf(record, kGuildDetail)) {
        onGuild(record);
    } else {
        // These services share onChainReply, which picks the case by service id. The return after
        // the first match keeps a reply from being handled twice, and a reply of no known service
        // is ignored.
        for (int service : {kPvPLog, kGamblingMatchs, kGamblingMatchInfo, kChapters, kTasks,
                            kTaskRewards, kCampInfos, kGamblingTransaction, kTutorialFlags,
                            kAchievementParams, kBroadcasting}) {
            if (isReplyOf(record, service)) {
                onChainReply(record, service);
                return;
            }
        }
    }
}

// ---- Hand-over -------------------------------------------------------------------------

void MenuLoginFlow::handOver() {
    // Both conditions in onUpdate stay true from now on, so this flag is what makes the hand-over
    // happen once.
    handedOver_ = true;
    percent_ = 100;
    GlobalData* d = data();
    tr::getAccountUserList::AccountSystem& accounts = d->getAccountSystem();
    GlobalData::LoginInfo& active = accounts.ActiveLoginInfo;
    const GlobalData::ServerListMap& servers = d->getId2ServerList();
    auto server = servers.find(active.ServerId);
    const bool hasChat = server != servers.end() && !server->second.ChatServer.empty();
    // A server missing from the list, or one without a chat address, clears the chat URL, so none
    // is left over from an earlier login.
    ChatManager::sharedChatManager()->setWSUrl(hasChat ? server->second.ChatServer + "/chat" : "");
    d->setTimeScale(1);
    d->setShouldShowAnim(true);
    NotificationScene* scene = overlay();
    if (scene != nullptr) scene->heartBeat();
    hideWebHint();
    const ks::Userbase& user = d->getUserbase();
    // The active login is refreshed from the user base just received and then saved. ProfileId
    // comes from AvatarId, not from Profile, and it is the value the game data step sends as the
    // request's profile.
    active.__set_UserName(user.Name);
    active.__set_Profile(user.Profile);
    active.__set_UserId(user.Id);
    active.__set_LoginTime(user.CurServerTime);
    active.__set_ProfileId(user.AvatarId);
    // The record was changed through a reference, which bypasses the setter of the enclosing
    // Thrift struct. Its flag is therefore set by hand, since Thrift leaves an optional field out
    // when the flag is unset.
    accounts.__isset.ActiveLoginInfo = true;
    d->saveAccountSystem();
    if (scene != nullptr) {
        scene->hideIngameBar();
        scene->hideIngameInfo();
    }
    ui::setTouch(false);
    if (QuorvelLib::TutorialRegistry::s_enableTutorial) {
        if (MenuGameIntro* next = MenuGameIntro::create())
            QuorvelLib::Director::replaceScene(next,
                                               engine::TransitionFade::create(kFadeSeconds, next));
        VisitLog::sendStep(kStepTutorialIntro);
    } else {
        if (MenuMain* next = MenuMain::create())
            QuorvelLib::Director::replaceScene(next,
                                               engine::TransitionFade::create(kFadeSeconds, next));
        VisitLog::sendStep(kStepHome);
    }
    // The analytics account is described once per run of the application:
    // a later login (another user, a return from the settings) leaves it.
    if (d->getAppCleanStart()) {
        AnalyticsManager* analytics = AnalyticsManager::sharedAnalyticsManager();
        analytics->setLevel(user.Level);
        const std::string serverName =
            server != servers.end() ? server->second.Name : std::string();
        analytics->setGameServer(serverName.c_str());
        analytics->setAccountName(user.Name.c_str());
    }
    d->setAppCleanStart(false);
}

}  // namespace ferv
