/*
 * Runs the start of the game as a state machine that onUpdate steps. A working state sends a
 * request and moves to its waiting state; the reply handler moves on. The first start probes the
 * host, fetches the device id, avatars and server list, then enters the update states; once the
 * data is loaded, ILF_IDLE goes straight to the login. The partner login stops the screen until
 * onOperateResult, then asks for the account's users and logs one in or opens the new-player
 * screen. A failed request raises a dialog whose answer steps the state back by one.
 */
#include "screens/account/MenuIntro.h"

#include <vector>

#include "core/base/ConfirmDialog.h"
#include "core/base/NotificationScene.h"
#include "core/base/ScreenHelpers.h"
#include "core/base/TutorialEventHandler.h"
#include "core/base/VisitLog.h"
#include "core/state/Account3rdManager.h"
#include "core/state/GlobalData.h"
#include "core/state/RecordFiles.h"
#include "core/state/ReplyStrings.h"
#include "core/state/Server.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/TimelineManager.h"
#include "engine/TransitionScene.h"
#include "getAccountUserList_types.h"
#include "getAvatarSymbol_types.h"
#include "getServerList_types.h"
#include "getUDID_types.h"
#include "match/PeScriptEngineInitor.h"
#include "quorvel/controls/TutorialRegistry.h"
#include "quorvel/controls/ZelkControl.h"
#include "quorvel/net/HttpManager.h"
#include "quorvel/scene/Director.h"
#include "quorvel/script/ScriptEngine.h"
#include "quorvel/util/FileManager.h"
#include "quorvel/util/SoundUtils.h"
#include "quorvel/util/TextManager.h"
#include "screens/account/MenuAccountEnter.h"
#include "screens/account/MenuCreateNewPlayer.h"
#include "screens/account/MenuLoginFlow.h"
#include "screens/account/UpdatePackage.h"

namespace ferv {

namespace tr = kickvale::transport;

namespace {

// Service numbers: the same constant sends a request and, in solveFinished, tells whose reply has
// come in.
constexpr int kUdidService = 3004;
constexpr int kAvatarService = 1606;
constexpr int kServerListService = 3000;
constexpr int kAccountUserListService = 3003;
constexpr int kUpdatePacksService = 5000;
// Worth 64, so it fits the positive range of an int8_t, and a result that carries it stays above
// zero.
constexpr int kAchievementBit = 0x40;
// Seconds without a touch past the idle limit: the overlay ends the login.
constexpr float kEndLoginIdleTime = 601.f;
// Key under which onPartnerLoggedIn leaves the account id; onAccountUserListReply reads it to file
// the users under the right account.
constexpr const char* kAccountIdKey = "accountid";

// Steps of the visit log this screen reports.
constexpr int32_t kStepPartnerLogin = 10;
// A step for a reply is reported only after the reply has been accepted or the account recorded,
// so the log shows how far a start came.
constexpr int32_t kStepPartnerLoggedIn = 20;
constexpr int32_t kStepLoginButton = 30;
constexpr int32_t kStepUserList = 40;
constexpr int32_t kStepActiveUser = 50;
constexpr int32_t kStepNewestUser = 60;
constexpr int32_t kStepLoginFlow = 410;
constexpr int32_t kStepAccountEnter = 420;
constexpr int32_t kStepNewPlayer = 430;
constexpr int32_t kStepPartnerNewPlayer = 450;

NotificationScene* overlay() { return NotificationScene::current(); }

bool partnerAccounts() { return GlobalData::sharedGlobalData()->getPackageSpecial().Use3rdAccount; }

// A device id read back from its file: printable text, not too long.
bool isUsableUdid(const std::string& text) {
    // An empty text passes this function; the caller has to test for it separately.
    if (text.size() > MenuIntro::kMaxUdidBytes) return false;
    for (char ch : text) {
        // Compared as an unsigned value, so that bytes from 0x80 up do not depend on whether char
        // is signed. What passes is 0x20 to 0x7e.
        const unsigned char byte = static_cast<unsigned char>(ch);
        if (byte < 0x20 || byte >= 0x7f) return false;
    }
    return true;
}

// Gives an empty path when there is no save folder, rather than a bare file name. Callers must
// test for that before they read or write.
std::string udidPath() {
    const std::string folder = RecordFiles::saveFolder();
    return folder.empty() ? std::string() : folder + MenuIntro::kUdidFile;
}

// A positive result with the achievement bit runs the overlay's check and
// loses the bit.
void applyAchievementBit(int8_t& result) {
    // The sign is tested first because a negative result can have this bit set too: -1 & 0x40 is
    // 0x40. A result of 65 runs the check and becomes 1; a result of 5 is left alone.
    if (result <= 0 || (result & kAchievementBit) == 0) return;
    if (NotificationScene* scene = overlay()) scene->checkAchievement();
    result = static_cast<int8_t>(result - kAchievementBit);
}

// The script-call channel of layout timelines runs through the script engine.
QuorvelLib::LayoutScriptCallExcutor& layoutScriptCalls() {
    // Static, because the timeline manager is given its address and may use it after the screen
    // that installed it is gone.
    static QuorvelLib::LayoutScriptCallExcutor executor;
    return executor;
}

// Used by both places where the partner login finds no user to log in: an account without users,
// and no user with a login time.
void replaceWithNewPlayer() {
    ui::setTouch(false);
    MenuCreateNewPlayer* next = MenuCreateNewPlayer::create();
    if (next == nullptr) return;
    QuorvelLib::Director::replaceScene(
        next, engine::TransitionFadeUp::create(MenuIntro::kFadeSeconds, next));
}

}  // namespace

// Shared by all instances: once it is true, a new screen skips the loading in onInit, and ILF_IDLE
// skips the host probe and the requests that follow it.
bool MenuIntro::s_initialDataLoaded = false;

MenuIntro::~MenuIntro() {
    // The partner service must never report to a screen that is gone. A
    // newer screen that took the role keeps it.
    Account3rdManager* bridge = Account3rdManager::sharedAccount3rdManager();
    if (partnerAccounts() && bridge->getResultListener() == this)
        bridge->setResultListener(overlay());
}

// ---- Initialisation ------------------------------------------------------------

bool MenuIntro::onInit() {
    // Data, shaders and click sounds are loaded before loadCCB builds the layout; the script
    // engine, tutorial and accounts follow after it.
    if (!s_initialDataLoaded) loadInitialData();
    loadCCB(kLayoutFile);
    setShouldRenderParent(true);
    if (!s_initialDataLoaded) installScriptsAndTutorial();
    QuorvelLib::SoundUtils::switchMusic(kMusic, -1);
    Account3rdManager* bridge = Account3rdManager::sharedAccount3rdManager();
    // The listener role is taken here only if the partner service is ready; if not,
    // ILF_WAITING_3RD_PREPARE_WAITING takes it as soon as it is.
    if (partnerAccounts() && bridge->get3rdAccountInited()) bridge->setResultListener(this);
    return true;
}

void MenuIntro::loadInitialData() {
    GlobalData* data = GlobalData::sharedGlobalData();
    data->loadFormationSystem("res/datas/formations.dat");
    data->loadTacticsSystem("res/datas/tactics.dat");
    data->loadSkillSystem("res/datas/skills.dat");
    data->loadAvatarSystem("res/datas/avatars.dat");
    data->loadAnimCommands("res/datas/tacticsflow.dat");
    QuorvelLib::Director::loadShader("GRAY", "res/shaders/ccShader_gray.vsh",
                                     "res/shaders/ccShader_gray.fsh", true, true, true);
    QuorvelLib::Director::loadShader("FSB", "res/shaders/ccShader_fsb.vsh",
                                     "res/shaders/ccShader_fsb.fsh", true, true, true);
    QuorvelLib::Director::loadShader("BORDER", "res/shaders/ccShader_Border.vsh",
                                     "res/shaders/ccShader_Border.fsh", true, true, true);
    QuorvelLib::ZelkControl::s_buttonClickSfx = "res/sounds/Menu_click.mp3";
    QuorvelLib::ZelkControl::s_backButtonClickSfx = "res/sounds/exit.mp3";
    data->loadConfig();
}

void MenuIntro::installScriptsAndTutorial() {
    QuorvelLib::ScriptEngine::sharedScriptEngine();
    PeScriptEngineInitor::install();
    engine::TimelineManager::setScriptCallExecutor(&layoutScriptCalls());
    QuorvelLib::TutorialRegistry::s_tutorialDelegate =
        TutorialEventHandler::sharedTutorialEventHandler();
    // The accounts read here decide which screen ILF_VRX_LOGIN opens.
    GlobalData::sharedGlobalData()->loadAccountSystem();
}

void MenuIntro::registerCallBackFuncs() {
    MenuCommon::registerCallBackFuncs();
    if (partnerAccounts()) registerMenuEventHandle("onLogin", &MenuIntro::onLogin);
}

void MenuIntro::initMachine() {
    // After a logout the machine is parked in a state whose handler does nothing. The player has
    // to press the login button and is not logged in again at once.
    if (fromLogout_) {
        switchState(ILF_JUST_WAITING);
        showLoginButton();
    } else {
        switchState(ILF_IDLE);
    }
}

void MenuIntro::registerStateSolvers() {
    const int step = QuorvelLib::StateMachine::kPhaseStep;
    registerStateSolver(ILF_IDLE, step, &MenuIntro::solver_update_ILF_IDLE);
    registerStateSolver(ILF_CHECKHOST, step, &MenuIntro::solver_update_ILF_CHECKHOST);
    registerStateSolver(ILF_CHECKHOST_WAITING, step,
                        &MenuIntro::solver_update_ILF_CHECKHOST_WAITING);
    registerStateSolver(ILF_GET_UDID, step, &MenuIntro::solver_update_ILF_GET_UDID);
    registerStateSolver(ILF_LOADAVATAR, step, &MenuIntro::solver_update_ILF_LOADAVATAR);
    registerStateSolver(ILF_GET_SERVER_LIST, step, &MenuIntro::solver_update_ILF_GET_SERVER_LIST);
    registerStateSolver(ILF_GET_HOTFIXPACKAGE, step,
                        &MenuIntro::solver_update_ILF_GET_HOTFIXPACKAGE);
    registerStateSolver(ILF_GET_UPDATEPACK, step, &MenuIntro::solver_update_ILF_GET_UPDATEPACK);
    registerStateSolver(ILF_DO_UPDATEPACK, step, &MenuIntro::solver_update_ILF_DO_UPDATEPACK);
    registerStateSolver(ILF_DO_UPDATEPACK_WAITING, step,
                        &MenuIntro::solver_update_ILF_DO_UPDATEPACK_WAITING);
    registerStateSolver(ILF_VRX_LOGIN, step, &MenuIntro::solver_update_ILF_VRX_LOGIN);
    registerStateSolver(ILF_3RD_LOGIN, step, &MenuIntro::solver_update_ILF_3RD_LOGIN);
    registerStateSolver(ILF_3RD_DO_LOGIN, step, &MenuIntro::solver_update_ILF_3RD_DO_LOGIN);
    registerStateSolver(ILF_WAITING_3RD_PREPARE, step,
                        &MenuIntro::solver_update_ILF_WAITING_3RD_PREPARE);
    registerStateSolver(ILF_WAITING_3RD_PREPARE_WAITING, step,
                        &MenuIntro::solver_update_ILF_WAITING_3RD_PREPARE_WAITING);
    // These states are left through something from outside: a reply, the partner service, a button
    // or the retry dialog. Their handler is empty, so waiting does not send the request again on
    // the next step.
    for (int waiting :
         {ILF_GET_UDID_WAITING, ILF_LOADAVATAR_WAITING, ILF_GET_SERVER_LIST_WAITING,
          ILF_GET_HOTFIXPACKAGE_WAITING, ILF_GET_UPDATEPACK_WAITING, ILF_VRX_LOGIN_WAITING,
          ILF_3RD_LOGIN_WAITING, ILF_3RD_DO_LOGIN_WAITING, ILF_JUST_WAITING})
        registerStateSolver(waiting, step, &MenuIntro::solver_update_ILF_NOTHING);
}

void MenuIntro::onUpdate(float dt) { doStep(dt); }

// Chooses the login: partner packages must first wait for their service, the others can go
// straight to the stored accounts.
int MenuIntro::routeState() const {
    return partnerAccounts() ? ILF_WAITING_3RD_PREPARE : ILF_VRX_LOGIN;
}

// ---- Step handlers ----------------------------------------------------------------

void MenuIntro::solver_update_ILF_IDLE() {
    switchState(s_initialDataLoaded ? routeState() : ILF_CHECKHOST);
}

void MenuIntro::solver_update_ILF_CHECKHOST() {
    if (NotificationScene* scene = overlay()) {
        scene->checkHost();
    } else {
        engine::log("intro: no overlay to probe the login host; the packaged host stays");
    }
    switchState(ILF_CHECKHOST_WAITING);
}

void MenuIntro::solver_update_ILF_CHECKHOST_WAITING() {
    NotificationScene* scene = overlay();
    // Without an overlay no probe was started, so there is no result to wait for and the flow goes
    // on.
    if (scene == nullptr || scene->getCheckHostDone()) switchState(ILF_GET_UDID);
}

// Takes the device id from its file and asks the service only when that fails. No save folder, no
// file, an unusable text and an empty one all fall through to the request at the end.
void MenuIntro::solver_update_ILF_GET_UDID() {
    GlobalData* data = GlobalData::sharedGlobalData();
    const std::string path = udidPath();
    if (!path.empty() && QuorvelLib::FileManager::isFileExist(path)) {
        std::vector<unsigned char> bytes;
        QuorvelLib::FileManager::readFileBytes(path, bytes);
        const std::string text(bytes.begin(), bytes.end());
        if (!isUsableUdid(text)) {
            engine::log("intro: the saved device id is not a usable text; a new one is asked for");
        } else {
            data->setServerUDID(text);
            if (!text.empty()) {
                switchState(ILF_LOADAVATAR);
                return;
            }
        }
    }
    tr::getUDID::Request request;
    request.__set_UserId(0);
    request.__set_ClientInfo(makeClientInfo());
    sendStandardCall(kUdidService, request);
    switchState(ILF_GET_UDID_WAITING);
}

void MenuIntro::solver_update_ILF_LOADAVATAR() {
    Server* server = Server::sharedServer();
    // A plain GET: the catalogue is the same for everyone.
    const long long id = QuorvelLib::HttpManager::sharedHttpManager()->sendGetRequest(
        server->getServiceName(kAvatarService), server->getUrl(kAvatarService), 0);
    // This request does not go through sendStandardCall, so its id is registered and the hint
    // shown by hand. A negative id means it was not sent, and then no hint appears.
    registerHttpResponce(id);
    if (id >= 0) showWebHint();
    switchState(ILF_LOADAVATAR_WAITING);
}

void MenuIntro::solver_update_ILF_GET_SERVER_LIST() {
    tr::getServerList::Request request;
    request.__set_UserId(GlobalData::sharedGlobalData()->getUserbase().Id);
    request.__set_ClientInfo(makeClientInfo());
    sendStandardCall(kServerListService, request);
    switchState(ILF_GET_SERVER_LIST_WAITING);
}

// Chooses the next screen from the stored accounts. An active user on a listed server goes to the
// automatic login. If the user's server is 4 and the list holds just 1 and 2, that way is closed:
// the account entry opens if any account is stored, else the new-player screen.
void MenuIntro::solver_update_ILF_VRX_LOGIN() {
    GlobalData* data = GlobalData::sharedGlobalData();
    const GlobalData::LoginInfo& active = data->getAccountSystem().ActiveLoginInfo;
    const bool listed = data->getId2ServerList().count(active.ServerId) != 0;
    // The state moves on first: the screen is handed over below.
    switchState(ILF_VRX_LOGIN_WAITING);
    if (active.UserId >= 0 && listed) {
        // Created without initialisation, so that the start state is already set when doinit runs.
        MenuLoginFlow* flow = MenuLoginFlow::create_noinit();
        if (flow != nullptr) {
            flow->setStartState(MenuLoginFlow::kAutoLoginState);
            if (flow->doinit() != nullptr)
                QuorvelLib::Director::replaceScene(
                    flow, engine::TransitionFade::create(kFadeSeconds, flow));
        }
        VisitLog::sendStep(kStepLoginFlow);
    } else if (!data->getAccountSystem().Accounts.empty()) {
        ui::setTouch(false);
        if (MenuAccountEnter* next = MenuAccountEnter::create())
            QuorvelLib::Director::replaceScene(next);
        VisitLog::sendStep(kStepAccountEnter);
    } else {
        ui::setTouch(false);
        if (MenuCreateNewPlayer* next = MenuCreateNewPlayer::create())
            QuorvelLib::Director::replaceScene(next);
        VisitLog::sendStep(kStepNewPlayer);
    }
}

void MenuIntro::solver_update_ILF_3RD_LOGIN() {
    startPartnerLogin();
    VisitLog::sendStep(kStepPartnerLogin);
    switchState(ILF_3RD_LOGIN_WAITING);
}

// Finishes the partner login. The active user comes first, then the newest user chosen by
// onAccountUserListReply; with neither, the new-player screen opens.
void MenuIntro::solver_update_ILF_3RD_DO_LOGIN() {
    NotificationScene* scene = overlay();
    // onPartnerLoginFailed sets this mark. The login is then dropped and the machine parked until
    // the player presses the button.
    if (scene != nullptr && scene->getUserCancelLogin()) {
        scene->hideWebLoading();
        switchState(ILF_JUST_WAITING);
        return;
    }
    GlobalData* data = GlobalData::sharedGlobalData();
    data->saveAccountSystem();
    // The state moves on first: each branch hands the screen over.
    switchState(ILF_3RD_DO_LOGIN_WAITING);
    GlobalData::LoginInfo& active = data->getAccountSystem().ActiveLoginInfo;
    if (active.UserId > 0) {
        // active is a reference into the account system, so this refreshes the stored login itself
        // from the account's user record.
        if (GlobalData::LoginInfo* stored = data->getLoginInfoByUserId(active.UserId))
            active = *stored;
        // login gets a local copy, so its argument is not a reference into the account system.
        GlobalData::LoginInfo user = active;
        data->login(user, true);
        VisitLog::sendStep(kStepActiveUser);
        return;
    }
    // newestUserId_ is -1 when no user of the account had a login time above zero; the lookup is
    // then skipped.
    GlobalData::LoginInfo* newest =
        newestUserId_ >= 0 ? data->getLoginInfoByUserId(newestUserId_) : nullptr;
    if (newest == nullptr) {
        data->saveAccountSystem();
        replaceWithNewPlayer();
        VisitLog::sendStep(kStepPartnerNewPlayer);
        return;
    }
    GlobalData::LoginInfo user = *newest;
    data->login(user, true);
    VisitLog::sendStep(kStepNewestUser);
}

void MenuIntro::solver_update_ILF_WAITING_3RD_PREPARE() {
    switchState(ILF_WAITING_3RD_PREPARE_WAITING);
    showLoginButton();
}

// Asked again on each step until the partner service is ready. The listener is set before the
// state moves to the login, so that the answer finds this screen.
void MenuIntro::solver_update_ILF_WAITING_3RD_PREPARE_WAITING() {
    Account3rdManager* bridge = Account3rdManager::sharedAccount3rdManager();
    if (!bridge->get3rdAccountInited()) return;
    bridge->setResultListener(this);
    switchState(ILF_3RD_LOGIN);
}

void MenuIntro::solver_update_ILF_NOTHING() {}

// ---- Partner login -----------------------------------------------------------------

void MenuIntro::showLoginButton() {
    if (engine::Node* button = getControlByName("btnLogin")) button->setVisible(true);
}

void MenuIntro::startPartnerLogin() {
    // The screen stands still until the partner service answers.
    onExit();
    ui::setTouch(false);
    // Clears the mark a failed earlier try may have left, so this try does not start out as
    // cancelled.
    if (NotificationScene* scene = overlay()) scene->setUserCancelLogin(false);
    Account3rdManager::sharedAccount3rdManager()->login(this);
}

void MenuIntro::onLogin(engine::Ref*) {
    startPartnerLogin();
    VisitLog::sendStep(kStepLoginButton);
}

void MenuIntro::onOperateResult(int operateType, int resultCode,
                                std::map<std::string, std::string>* info) {
    // Results of other operations are ignored. A success whose values cannot be read counts as a
    // failed login, so the player gets the button back instead of waiting on.
    if (operateType != Account3rdManager::kLoginOperation) return;
    if (resultCode == Account3rdManager::kLoggedIn) {
        std::string userId, token, nickName;
        if (Account3rdManager::readLoginValues(info, userId, token, nickName)) {
            onPartnerLoggedIn(userId, token, nickName);
        } else {
            onPartnerLoginFailed();
        }
        return;
    }
    if (resultCode == Account3rdManager::kLoginFailed ||
        resultCode == Account3rdManager::kLoginCancelled)
        onPartnerLoginFailed();
}

void MenuIntro::onPartnerLoginFailed() {
    // startPartnerLogin stopped the screen with onExit, so it has to be entered again. The test
    // keeps a screen that is already running from being entered twice.
    if (!isRunning()) onEnter();
    ui::setTouch(true);
    if (NotificationScene* scene = overlay()) scene->setUserCancelLogin(true);
    showLoginButton();
}

void MenuIntro::onPartnerLoggedIn(const std::string& userId, const std::string& token,
                                  const std::string& nickName) {
    if (NotificationScene* scene = overlay()) scene->setUserCancelLogin(false);
    if (!isRunning()) onEnter();
    ui::setTouch(true);
    GlobalData* data = GlobalData::sharedGlobalData();
    const int32_t gtype = data->getPackageSpecial().GType;
    tr::getAccountUserList::AccountSystem& accounts = data->getAccountSystem();
    // The index finds the account or makes an empty one, so users already filed under a known
    // account are kept. Writing through the reference bypasses the __set_ method, hence the
    // __isset flag raised by hand: Thrift leaves out an optional field whose flag is down.
    GlobalData::AccountRecord& account = accounts.Accounts[userId];
    accounts.__isset.Accounts = true;
    account.__set_Token(token);
    account.__set_GUID(userId);
    account.__set_GType(gtype);
    account.__set_NickName(nickName);
    // Nobody is logged in while the account's users are asked for.
    accounts.ActiveLoginInfo.__set_UserId(-1);
    accounts.__isset.ActiveLoginInfo = true;
    data->saveAccountSystem();
    accounts.ActiveLoginInfo.__set_AccountId(userId);
    getStringValues()[kAccountIdKey] = userId;

    tr::getAccountUserList::Request request;
    // The account is identified by its id, type and token; there is no game user yet whose number
    // could be sent.
    request.__set_UserId(0);
    request.__set_GUID(userId);
    request.__set_GType(gtype);
    request.__set_Token(token);
    request.__set_ReadOnly(false);
    request.__set_ClientInfo(makeClientInfo());
    sendStandardCall(kAccountUserListService, request);
    VisitLog::sendStep(kStepPartnerLoggedIn);
}

// ---- Replies ---------------------------------------------------------------------------

void MenuIntro::solveFinished(HttpResponce* record) {
    if (isReplyOf(record, kAvatarService)) {
        onAvatarsReply(record);
    } else if (isReplyOf(record, kUdidService)) {
        onUdidReply(record);
    } else if (isReplyOf(record, kServerListService)) {
        onServerListReply(record);
    } else if (isReplyOf(record, kAccountUserListService)) {
        onAccountUserListReply(record);
    } else if (isReplyOf(record, kUpdatePacksService)) {
        onUpdatePacksReply(record);
    } else if (isHotFixDownload(record)) {
        onHotFixDownloaded();
    }
}

void MenuIntro::onAvatarsReply(HttpResponce* record) {
    tr::getAvatarSymbol::Response reply;
    // When readReply turns a reply down, nothing of it is stored and the machine stays in its
    // waiting state. The handlers for the device id and the server list keep the same rule.
    if (!readReply(record, reply)) return;
    GlobalData* data = GlobalData::sharedGlobalData();
    data->getAvatarSystem().__set_Avatars(reply.Avatars);
    data->getSymbolSystem().__set_Symbols(reply.Symbols);
    switchState(ILF_GET_SERVER_LIST);
}

void MenuIntro::onUdidReply(HttpResponce* record) {
    tr::getUDID::Response reply;
    if (!readReply(record, reply)) return;
    // Checked before the id goes into memory or the file, so a bad one is not read back at the
    // next start.
    if (!ReplyStrings::acceptToken("intro", "device id", reply.UDID)) {
        refuseReply();
        return;
    }
    // Set in memory first: if the file cannot be written, this run still has its id and the flow
    // goes on.
    GlobalData::sharedGlobalData()->setServerUDID(reply.UDID);
    const std::string path = udidPath();
    // A temporary file renamed over the old one, readable by the user only.
    if (path.empty() ||
        !QuorvelLib::FileManager::saveFileWithString(path, reply.UDID.data(), reply.UDID.size()))
        engine::log("intro: the device id could not be saved; it is asked for again next start");
    switchState(ILF_LOADAVATAR);
}

void MenuIntro::onServerListReply(HttpResponce* record) {
    tr::getServerList::Response reply;
    if (!readReply(record, reply)) return;
    // The hosts are all checked before the list is stored, so one bad address refuses the whole
    // reply and the list held so far stays.
    for (const auto& server : reply.ServerList) {
        if (!ReplyStrings::acceptHost("intro", "server address", server.second.Host)) {
            refuseReply();
            return;
        }
    }
    GlobalData* data = GlobalData::sharedGlobalData();
    data->setId2ServerList(reply.ServerList);
    // The chosen id is one the list really holds, unless the list is empty. With servers 3 and 5,
    // a default of 5 gives 5, while a default of 9 is unknown and gives the first entry, 3; an
    // empty list gives 0.
    int32_t chosen = 0;
    if (reply.ServerList.count(reply.DefaultServerId) != 0)
        chosen = reply.DefaultServerId;
    else if (!reply.ServerList.empty())
        chosen = reply.ServerList.begin()->first;
    data->setCrtSelectServer(chosen);
    data->setDefaultServer(chosen);
    switchState(ILF_GET_HOTFIXPACKAGE);
}

void MenuIntro::onAccountUserListReply(HttpResponce* record) {
    // This reply is read without readReply: the achievement bit comes off the result first, and a
    // failure brings back the login button instead of the retry dialog.
    hideWebHint();
    tr::getAccountUserList::Response reply;
    record->deserialize(&reply);
    applyAchievementBit(reply.Result);
    if (reply.Result < 0) {
        // The server's text is shown as it stands; it never becomes a format.
        ConfirmDialog::confirm("", reply.Message.c_str(), ConfirmDialog::kClose, nullptr, 0, 0);
        showLoginButton();
        return;
    }
    // All users must pass before the list is merged, so a single bad token or account id leaves
    // the stored accounts unchanged.
    for (const auto& user : reply.LoginInfoList) {
        if (!ReplyStrings::acceptToken("intro", "game token", user.second.GameToken) ||
            !ReplyStrings::acceptToken("intro", "account id", user.second.AccountId)) {
            ConfirmDialog::confirm("", HttpResponce::kUndecodableMessage, ConfirmDialog::kClose,
                                   nullptr, 0, 0);
            showLoginButton();
            return;
        }
    }
    VisitLog::sendStep(kStepUserList);
    GlobalData* data = GlobalData::sharedGlobalData();
    const std::string accountId = getStringValues()[kAccountIdKey];
    data->refreshAccountUserList(accountId, reply.LoginInfoList);
    data->saveAccountSystem();
    tr::getAccountUserList::AccountSystem& accounts = data->getAccountSystem();
    auto account = accounts.Accounts.find(accountId);
    // Nobody can be logged in for an account without users, so the player goes to make one.
    if (account == accounts.Accounts.end() || account->second.Users.empty()) {
        data->saveAccountSystem();
        replaceWithNewPlayer();
        return;
    }
    // Chosen afresh for each answer, so a user of an earlier account is
    // never taken for this one.
    newestUserId_ = -1;
    newestLoginTime_ = 0;
    const int32_t gtype = data->getPackageSpecial().GType;
    for (auto& entry : account->second.Users) {
        GlobalData::LoginInfo& user = entry.second;
        user.__set_AccountId(accountId);
        user.__set_GType(gtype);
        // Finds the user who logged in last. With times 100, 300 and 300 the second user wins,
        // because an equal time does not replace the one found earlier. A time of 0 is not above
        // the start value, so such a user is not chosen.
        if (user.LoginTime > newestLoginTime_) {
            newestLoginTime_ = user.LoginTime;
            newestUserId_ = user.UserId;
        }
    }
    data->saveAccountSystem();
    // The login itself runs in the next step of the machine, which also checks whether the player
    // has cancelled.
    switchState(ILF_3RD_DO_LOGIN);
}

// ---- Failures -------------------------------------------------------------------------

void MenuIntro::confirmWebResponceFail(const std::string& message, int result, HttpResponce*) {
    hideWebHint();
    if (result == -98) {
        if (NotificationScene* scene = overlay()) scene->setNoTouchTime(kEndLoginIdleTime);
    }
    // The dialog answers to this screen under kRetryDialogGuid, the one id that
    // SolveConfirmDialogResult accepts.
    ConfirmDialog::confirm("", message.c_str(), kRetryButton, this, kRetryDialogGuid, 0);
}

void MenuIntro::solveFailed(HttpResponce* record) {
    hideWebHint();
    // A broken hot-fix download starts from nothing when it is offered again.
    if (isHotFixDownload(record)) UpdatePackage::discard(hotFixPath());
    const std::string text = ui::textOf(kNetworkFailText);
    ConfirmDialog::confirm("", text.c_str(), kRetryButton, this, kRetryDialogGuid, 0);
}

// A cancelled request is offered again just like a failed one.
void MenuIntro::solveCanceled(HttpResponce* record) { solveFailed(record); }

// Repeats a failed request by stepping back, for example from ILF_GET_UDID_WAITING to
// ILF_GET_UDID. This works only while such a waiting state is numbered directly after the state
// that sends its request, so a new state must not be put between them. The button is not looked
// at: whichever one closes the dialog, the request is repeated.
void MenuIntro::SolveConfirmDialogResult(int guid, int, int) {
    if (guid != kRetryDialogGuid) return;
    ui::setTouch(false);
    QuorvelLib::Director::popScene();
    // Back to the state that sent the failed request: it goes again next frame.
    switchState(getState() - 1);
}

}  // namespace ferv
