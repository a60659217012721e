#include "screens/account/MenuLoginFlow.h"

#include <vector>

#include "announcement_types.h"
#include "autoLogin_types.h"
#include "core/base/ConfirmDialog.h"
#include "core/base/NotificationScene.h"
#include "core/base/VisitLog.h"
#include "core/home/MenuGameIntro.h"
#include "core/home/MenuMain.h"
#include "core/state/AchievementManager.h"
#include "core/state/AnalyticsManager.h"
#include "core/state/AnnouncementPack.h"
#include "core/state/GlobalData.h"
#include "core/state/RecordFiles.h"
#include "core/state/ReplyStrings.h"
#include "core/state/Server.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/TextureCache.h"
#include "engine/TransitionScene.h"
#include "getAchievementParams_types.h"
#include "getAnnouncements_types.h"
#include "getBroadcasting_types.h"
#include "getCampInfos_types.h"
#include "getChapters_types.h"
#include "getGamblingMatchInfo_types.h"
#include "getGamblingMatchs_types.h"
#include "getGlobalVals_types.h"
#include "getGuildDetail_types.h"
#include "getPvPMatchLog_types.h"
#include "getTaskRewards_types.h"
#include "getTasks_types.h"
#include "getUserGameData_types.h"
#include "idl/records/Thriftserialize.h"
#include "quorvel/controls/TutorialRegistry.h"
#include "quorvel/controls/ZelkPreloadImage.h"
#include "quorvel/lists/ZelkItem.h"
#include "quorvel/scene/Director.h"
#include "quorvel/util/Digest.h"
#include "quorvel/util/FileManager.h"
#include "quorvel/util/TextManager.h"
#include "screens/account/MenuAccountEnter.h"
#include "screens/account/MenuCreateNewPlayer.h"
#include "screens/account/MenuIntro.h"
#include "screens/account/MenuLoginBlock.h"
#include "screens/social/ChatManager.h"
#include "setTutorialFlags_types.h"
#include "userGamblingTransaction_types.h"

namespace ferv {

namespace tr = kickvale::transport;
namespace ks = kickvale::structs;

namespace {

constexpr int kAutoLogin = 3002;
constexpr int kGlobalVals = 24;
constexpr int kUserGameData = 20;
constexpr int kPvPLog = 600;
constexpr int kGamblingMatchs = 8000;
constexpr int kGamblingMatchInfo = 8001;
constexpr int kChapters = 30;
constexpr int kTasks = 1300;
constexpr int kTaskRewards = 1301;
constexpr int kCampInfos = 22000;
constexpr int kGamblingTransaction = 8006;
constexpr int kTutorialFlags = 23000;
constexpr int kAchievementParams = 1001;
constexpr int kAnnouncements = 1100;
constexpr int kBroadcasting = 17000;
constexpr int kGuildDetail = 800;
// The client kept for calls that must not wait behind the chain's own.
constexpr int kBroadcastClient = 2;

constexpr int kAchievementBit = 0x40;
constexpr int kNoGuild = 1;
constexpr int kBlocked = 1;
constexpr int kBlockedLoginResult = -5;

constexpr int kTitleBlockedLogin = 292;
constexpr int kTitleLoginFailed = 293;
constexpr int kTitleDataFailed = 294;
constexpr int kNetworkTitle = 149;
constexpr int kNetworkBody = 295;

// Visit-log steps of the flow.
constexpr int32_t kStepAutoLogin = 120;
constexpr int32_t kStepLoggedIn = 130;
constexpr int32_t kStepLoginFailed = 140;
constexpr int32_t kStepGlobalVals = 150;
constexpr int32_t kStepGlobalValsFailed = 160;
constexpr int32_t kStepGameData = 170;
constexpr int32_t kStepGameDataDone = 180;
constexpr int32_t kStepGameDataFailed = 190;
constexpr int32_t kStepTutorialFlags = 300;
constexpr int32_t kStepAnnouncements = 340;
constexpr int32_t kStepBroadcasting = 360;
constexpr int32_t kStepTutorialIntro = 370;
constexpr int32_t kStepHome = 380;

void setTouch(bool on) { engine::Director::getInstance()->setTouchEnabled(on); }

NotificationScene* overlay() { return NotificationScene::current(); }

GlobalData* data() { return GlobalData::sharedGlobalData(); }

std::string textOf(int id) { return QuorvelLib::TextManager::sharedTextManager()->getText(id); }

// A positive result with the achievement bit runs the overlay's check and
// loses the bit.
void applyAchievementBit(int8_t& result) {
    if (result <= 0 || (result & kAchievementBit) == 0) return;
    if (NotificationScene* scene = overlay()) scene->checkAchievement();
    result = static_cast<int8_t>(result - kAchievementBit);
}

// Decodes the reply and applies the achievement bit; an undecodable reply
// carries the negative result the transport gave it.
template <class Response>
Response decode(HttpResponce* record) {
    Response reply;
    record->deserialize(&reply);
    applyAchievementBit(reply.Result);
    return reply;
}

// The visit-log steps of the calls after the user game data: success,
// failure (0: none).
struct ChainSteps {
    int serviceId;
    int32_t done;
    int32_t failed;
};
constexpr ChainSteps kChainSteps[] = {
    {kPvPLog, 200, 210},
    {kGamblingMatchs, 220, 230},
    {kGamblingMatchInfo, 240, 250},
    {kChapters, 260, 270},
    {kTasks, 280, 290},
    {kTaskRewards, 0, 310},
    {kAchievementParams, 320, 330},
};

const ChainSteps* stepsOf(int serviceId) {
    for (const ChainSteps& steps : kChainSteps)
        if (steps.serviceId == serviceId) return &steps;
    return nullptr;
}

void sendStep(int32_t step) {
    if (step != 0) VisitLog::sendStep(step);
}

void applyGlobalVals(ks::structGlobalVals& values) {
    GlobalData* d = data();
    d->setGlobalVals(values);
    d->setPlayersDic(values.PlayersDic);
    d->setGoodsDic(values.GoodsDic);
    AchievementManager::sharedAchievementManager()->initAchievementSystem(values.Achievements);
}

}  // namespace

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
    QuorvelLib::ZelkPreloadImage::resetPreloadcount();
    // Loading the layout queues the home screen's pictures.
    if (QuorvelLib::ZelkItem* preload = QuorvelLib::ZelkItem::create())
        preload->loadCCB(kPreloadFile, this);
    // The flow's own hold, released at the hand-over.
    showWebHint();
    data()->setTimeScale(1);
    if (engine::Node* size = getControlByName("progressSize"))
        size->setContentSize(engine::Size(0.f, kBarHeight));
    return true;
}

void MenuLoginFlow::registerCallBackFuncs() { MenuCommon::registerCallBackFuncs(); }

void MenuLoginFlow::initMachine() { switchState(LF_IDLE); }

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
    if (percent_ > 84 && total > 0) {
        const int32_t waiting = QuorvelLib::ZelkPreloadImage::getCurrentLoadingIndex();
        percent_ = 85 + (total - waiting) * 15 / total;
    }
    if (chainDone_ && preloaded) handOver();
    layoutBar();
}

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
    auto account = accounts.Accounts.find(active.AccountId);
    if (!active.AccountId.empty() && account != accounts.Accounts.end())
        request.__set_AccountToken(account->second.Token);
    else
        request.__set_AccountToken(accounts.DefaultAccountToken);
    // The call takes its own hold, released by its reply.
    sendStandardCall(kAutoLogin, request);
    switchState(LF_WAIT_AUTO_LOGIN);
    VisitLog::sendStep(kStepAutoLogin);
}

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

// ---- Calls ----------------------------------------------------------------------

// The flow's own hold covers the chain: its calls take no lock of their own.
template <class Request>
void MenuLoginFlow::sendChainCall(int serviceId, Request& request) {
    request.__set_ClientInfo(makeClientInfo());
    request.__set_UserId(activeUserId());
    sendBackgroundCall(serviceId, request);
}

void MenuLoginFlow::sendGlobalVals(bool withStoredDigest) {
    tr::getGlobalVals::Request request;
    const std::string path = globalValsPath();
    std::string digest;
    if (withStoredDigest && !path.empty() && QuorvelLib::FileManager::isFileExist(path))
        digest = QuorvelLib::getFileMd5(path.c_str());
    request.__set_ClientMD5(digest);
    sendChainCall(kGlobalVals, request);
}

void MenuLoginFlow::sendAnnouncements() {
    ks::ExistIdsObj held;
    // A damaged file is moved aside and counts as none.
    RecordFiles::loadSaveFile(held, kExistIdsFile, "the announcement ids");
    tr::getAnnouncements::Request request;
    request.__set_ExistIds(held.ExistIds);
    sendChainCall(kAnnouncements, request);
}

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

void MenuLoginFlow::onAutoLogin(HttpResponce* record) {
    hideWebHint();
    tr::autoLogin::Response reply = decode<tr::autoLogin::Response>(record);
    if (reply.Result == kBlockedLoginResult) {
        showErrorDialog(kTitleBlockedLogin, reply.Message);
        return;
    }
    // A token the client would send with every call is checked first: one
    // that fails is a failed login, answered as an undecodable reply.
    if (reply.Result >= 0 &&
        !ReplyStrings::acceptToken("login", "game token", reply.NewGameToken)) {
        reply.__set_Result(HttpResponce::kUndecodableResult);
        reply.__set_Message(HttpResponce::kUndecodableMessage);
    }
    GlobalData* d = data();
    const GlobalData::ServerListMap& servers = d->getId2ServerList();
    auto server = servers.find(reply.ServerId);
    // A server the list does not hold has no game host to talk to.
    if (reply.Result < 0 || server == servers.end()) {
        showErrorDialog(kTitleLoginFailed, reply.Message);
        VisitLog::sendStep(kStepLoginFailed);
        return;
    }
    percent_ = 10;
    AnalyticsManager* analytics = AnalyticsManager::sharedAnalyticsManager();
    analytics->start();
    d->setCrtSelectServer(reply.ServerId);
    Server* endpoints = Server::sharedServer();
    endpoints->setHostIp(server->second.Host);
    endpoints->refreshUrls();
    tr::getAccountUserList::AccountSystem& accounts = d->getAccountSystem();
    GlobalData::LoginInfo& active = accounts.ActiveLoginInfo;
    active.__set_ServerId(reply.ServerId);
    active.__set_GameToken(reply.NewGameToken);
    analytics->AppCpaLogin({{"userid", d->getServerUDID()}});
    if (!active.AccountId.empty()) {
        auto account = accounts.Accounts.find(active.AccountId);
        if (account != accounts.Accounts.end()) {
            account->second.Users[active.UserId] = active;
            account->second.__isset.Users = true;
        }
    }
    d->saveAccountSystem();
    sendGlobalVals(true);
    VisitLog::sendStep(kStepLoggedIn);
}

void MenuLoginFlow::onGlobalVals(HttpResponce* record) {
    tr::getGlobalVals::Response reply = decode<tr::getGlobalVals::Response>(record);
    if (reply.Result < 0) {
        showErrorDialog(kTitleDataFailed, reply.Message);
        VisitLog::sendStep(kStepGlobalValsFailed);
        return;
    }
    GlobalData* d = data();
    if (reply.Result == 0) {
        VisitLog::sendStep(kStepGlobalVals);
        percent_ = 15;
        const std::vector<unsigned char>& body = record->getBody();
        const std::string path = globalValsPath();
        // Written through a temporary file and a rename, readable by the user only.
        if (path.empty() || !QuorvelLib::FileManager::saveFileWithString(
                                path, reinterpret_cast<const char*>(body.data()), body.size()))
            engine::log("login: the global values could not be saved; they come again next login");
        applyGlobalVals(reply.GlobalVals);
        d->setAvatarSystem(reply.GlobalVals.AvatarSystemDef);
        d->setSymbolSystem(reply.GlobalVals.SymbolSystemDef);
        switchState(LF_GETGAMEDATA);
        return;
    }
    // The server calls the stored copy current: it must be there and whole.
    tr::getGlobalVals::Response stored;
    std::vector<unsigned char> bytes;
    const std::string path = globalValsPath();
    bool usable = !path.empty() && QuorvelLib::FileManager::isFileExist(path) &&
                  QuorvelLib::FileManager::readFileBytes(path, bytes) && !bytes.empty();
    if (usable) {
        try {
            Thriftserialize::deserialize(&stored, bytes.data(), static_cast<int>(bytes.size()));
        } catch (const std::exception&) {
            usable = false;
        }
    }
    if (!usable) {
        if (globalValsRetried_) {
            showErrorDialog(kTitleDataFailed, reply.Message);
            VisitLog::sendStep(kStepGlobalValsFailed);
            return;
        }
        engine::log("login: the stored global values are missing or damaged; asked for anew");
        globalValsRetried_ = true;
        sendGlobalVals(false);
        return;
    }
    VisitLog::sendStep(kStepGlobalVals);
    applyGlobalVals(stored.GlobalVals);
    switchState(LF_GETGAMEDATA);
}

void MenuLoginFlow::onUserGameData(HttpResponce* record) {
    tr::getUserGameData::Response reply = decode<tr::getUserGameData::Response>(record);
    if (reply.Result < 0) {
        showErrorDialog(kTitleDataFailed, reply.Message);
        VisitLog::sendStep(kStepGameDataFailed);
        return;
    }
    VisitLog::sendStep(kStepGameDataDone);
    percent_ = 20;
    if (reply.Result == kBlocked) {
        MenuLoginBlock* block = MenuLoginBlock::create();
        switchState(LF_WAIT_BLOCK);
        if (block == nullptr) return;
        block->startTimer(static_cast<float>(reply.BlockCountDown));
        QuorvelLib::Director::pushScene(block);
        return;
    }
    GlobalData* d = data();
    // The client state takes a user base only over an empty one or the same user's.
    d->getUserbase().__set_Id(0);
    d->setUserbase(reply.UserBaseInfo);
    d->setUserTeam(reply.UserTeam);
    d->setBag(reply.UserBag);
    QuorvelLib::TutorialRegistry::enableTutorial(reply.UserBaseInfo.Tutorial);
    AchievementManager::sharedAchievementManager()->setLockFlags(reply.UserUnlockedAchievements);
    d->setPlayerStates(reply.PlayersState);
    tr::getPvPMatchLog::Request request;
    request.__set_AttackNotice(true);
    sendChainCall(kPvPLog, request);
}

bool MenuLoginFlow::onChainReply(HttpResponce* record, int serviceId) {
    GlobalData* d = data();
    const ChainSteps* steps = stepsOf(serviceId);
    auto fail = [&](const std::string& message) {
        showErrorDialog(kTitleDataFailed, message);
        if (steps != nullptr) sendStep(steps->failed);
        return false;
    };
    auto done = [&] {
        if (steps != nullptr) sendStep(steps->done);
        return true;
    };
    switch (serviceId) {
        case kPvPLog: {
            auto reply = decode<tr::getPvPMatchLog::Response>(record);
            if (reply.Result < 0) return fail(reply.Message);
            d->setPvPLog(reply.PvPMatchLogList);
            percent_ = 25;
            tr::getGamblingMatchs::Request next;
            sendChainCall(kGamblingMatchs, next);
            return done();
        }
        case kGamblingMatchs: {
            auto reply = decode<tr::getGamblingMatchs::Response>(record);
            if (reply.Result < 0) return fail(reply.Message);
            d->setGambingMatchList(reply.GamblingMatchList);
            percent_ = 30;
            tr::getGamblingMatchInfo::Request next;
            sendChainCall(kGamblingMatchInfo, next);
            return done();
        }
        case kGamblingMatchInfo: {
            auto reply = decode<tr::getGamblingMatchInfo::Response>(record);
            if (reply.Result < 0) return fail(reply.Message);
            d->setGambingMatchInfo(reply.GamblingMatchInfoDic);
            percent_ = 35;
            tr::getChapters::Request next;
            sendChainCall(kChapters, next);
            return done();
        }
        case kChapters: {
            auto reply = decode<tr::getChapters::Response>(record);
            if (reply.Result < 0) return fail(reply.Message);
            d->setChaptersNormal(reply.ChaptersNormal);
            d->setChaptersHard(reply.ChaptersHard);
            d->setChaptersActivity(reply.ChaptersActivity);
            percent_ = 40;
            tr::getTasks::Request next;
            sendChainCall(kTasks, next);
            return done();
        }
        case kTasks: {
            auto reply = decode<tr::getTasks::Response>(record);
            if (reply.Result < 0) return fail(reply.Message);
            d->setGifts(reply.Tasks);
            percent_ = 45;
            tr::getTaskRewards::Request next;
            sendChainCall(kTaskRewards, next);
            return done();
        }
        case kTaskRewards: {
            auto reply = decode<tr::getTaskRewards::Response>(record);
            if (reply.Result < 0) return fail(reply.Message);
            percent_ = 50;
            d->setGiftRewards(reply.AllTasksRewardsList);
            tr::getCampInfos::Request next;
            sendChainCall(kCampInfos, next);
            return done();
        }
        // The next three only skip their data on a failure.
        case kCampInfos: {
            auto reply = decode<tr::getCampInfos::Response>(record);
            if (reply.Result == 0) {
                d->setCampInfo(reply);
                percent_ = 60;
            }
            tr::userGamblingTransaction::Request next;
            ks::OptI32 amount;
            amount.__set_Value(0);
            amount.__set_IsDefined(false);
            next.__set_BuyGamblingMoney(amount);
            next.__set_BuyBundle(false);
            sendChainCall(kGamblingTransaction, next);
            return true;
        }
        case kGamblingTransaction: {
            auto reply = decode<tr::userGamblingTransaction::Response>(record);
            if (reply.Result == 0) {
                d->setGamblingMoneyRateSoft(reply.SoftMoneyToGamblingMoneyRate);
                d->setGamblingMoneyRateHard(reply.HardMoneyToGamblingMoneyRate);
            }
            tr::getTutorialFlags::Request next;
            sendChainCall(kTutorialFlags, next);
            return true;
        }
        case kTutorialFlags: {
            auto reply = decode<tr::getTutorialFlags::Response>(record);
            if (reply.Result == 0) {
                QuorvelLib::TutorialRegistry::setTutorialFlags(reply.TutorialFlags);
                percent_ = 65;
            }
            tr::getAchievementParams::Request next;
            sendChainCall(kAchievementParams, next);
            VisitLog::sendStep(kStepTutorialFlags);
            return true;
        }
        case kAchievementParams: {
            auto reply = decode<tr::getAchievementParams::Response>(record);
            if (reply.Result < 0) return fail(reply.Message);
            percent_ = 70;
            AchievementManager::sharedAchievementManager()->setAchievementParams(
                reply.AchievementParams);
            sendAnnouncements();
            return done();
        }
        case kBroadcasting: {
            hideWebHint();
            tr::getBroadcasting::Response reply;
            if (!readReplyUnlocked(record, reply)) return false;
            d->setBroadcastings(reply.BroadcastingList);
            VisitLog::sendStep(kStepBroadcasting);
            tr::getGuildDetail::Request next;
            next.__set_ClientInfo(makeClientInfo());
            next.__set_UserId(activeUserId());
            next.__set_GuildId(-1);
            sendStandardCall(kGuildDetail, next);
            percent_ = 80;
            return true;
        }
        default:
            return false;
    }
}

void MenuLoginFlow::onAnnouncementsReply(HttpResponce* record) {
    auto reply = decode<tr::getAnnouncements::Response>(record);
    if (reply.Result < 0) {
        showErrorDialog(kTitleDataFailed, reply.Message);
        VisitLog::sendStep(350);
        return;
    }
    GlobalData* d = data();
    percent_ = 75;
    d->setAnnouncements(reply.Announcements);
    ks::ExistIdsObj held;
    bool arrived = false;
    for (const auto& entry : reply.Announcements) {
        const ks::Announcement& announcement = entry.second;
        // A pack that does not extract is not held: its id stays out and it comes again.
        if (!announcement.PackageData.empty() &&
            AnnouncementPack::isSafeFolder(announcement.CCBPath)) {
            if (!AnnouncementPack::extract(entry.first, announcement.CCBPath,
                                           announcement.PackageData))
                continue;
            arrived = true;
        }
        held.ExistIds[entry.first] = announcement.updateTime;
    }
    held.__isset.ExistIds = true;
    held.__set_HasNew(arrived);
    RecordFiles::saveSaveFile(held, kExistIdsFile, "the announcement ids");
    if (arrived) d->setHasNewAnnouncement(true);
    if (NotificationScene* scene = overlay()) {
        scene->setHasLogin(true);
        scene->setNoTouchTime(0.f);
    }
    tr::getBroadcasting::Request request;
    request.__set_ClientInfo(makeClientInfo());
    request.__set_UserId(activeUserId());
    request.__set_IsGlobal(true);
    const long long id = QuorvelLib::HttpManager::sharedHttpManager()->sendBinaryRequest(
        kBroadcasting, Server::sharedServer()->getUrl(kBroadcasting), kBroadcastClient, request,
        nullptr, false, false);
    registerHttpResponce(id);
    if (id >= 0) showWebHint();
    VisitLog::sendStep(kStepAnnouncements);
}

void MenuLoginFlow::onGuild(HttpResponce* record) {
    hideWebHint();
    tr::getGuildDetail::Response reply;
    if (!readReplyUnlocked(record, reply)) return;
    GlobalData* d = data();
    if (reply.Result == 0) {
        d->setIsInGuild(true);
        d->setMyGuild(reply.GuildDetail);
    } else if (reply.Result == kNoGuild) {
        d->setIsInGuild(false);
    }
    percent_ = 85;
    chainDone_ = true;
}

// ---- Hand-over -------------------------------------------------------------------------

void MenuLoginFlow::handOver() {
    handedOver_ = true;
    percent_ = 100;
    GlobalData* d = data();
    tr::getAccountUserList::AccountSystem& accounts = d->getAccountSystem();
    GlobalData::LoginInfo& active = accounts.ActiveLoginInfo;
    const GlobalData::ServerListMap& servers = d->getId2ServerList();
    auto server = servers.find(active.ServerId);
    const bool hasChat = server != servers.end() && !server->second.ChatServer.empty();
    ChatManager::sharedChatManager()->setWSUrl(hasChat ? server->second.ChatServer + "/chat" : "");
    d->setTimeScale(1);
    d->setShouldShowAnim(true);
    NotificationScene* scene = overlay();
    if (scene != nullptr) scene->heartBeat();
    hideWebHint();
    const ks::Userbase& user = d->getUserbase();
    active.__set_UserName(user.Name);
    active.__set_Profile(user.Profile);
    active.__set_UserId(user.Id);
    active.__set_LoginTime(user.CurServerTime);
    active.__set_ProfileId(user.AvatarId);
    accounts.__isset.ActiveLoginInfo = true;
    d->saveAccountSystem();
    if (scene != nullptr) {
        scene->hideIngameBar();
        scene->hideIngameInfo();
    }
    setTouch(false);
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

// ---- Failures -------------------------------------------------------------------------

void MenuLoginFlow::showErrorDialog(int titleText, const std::string& message) {
    const std::string title = textOf(titleText);
    // The flow keeps its hold under the dialog until its button is pressed.
    setHoldsInputOnPurpose(true);
    // The server's text is shown as it stands; it never becomes a format.
    ConfirmDialog::confirm(title.c_str(), message.c_str(), kDialogButton, this, kErrorDialogGuid,
                           0);
}

// Only the broadcasting and guild calls come here. The update, back-to-intro
// and idle codes keep the base's handling; any other message's button leads
// to the account screens, since the flow cannot go on from its loading screen.
void MenuLoginFlow::confirmWebResponceFail(const std::string& message, int result,
                                           HttpResponce* record) {
    if (result == -100 || result == -99 || result == -98) {
        MenuCommon::confirmWebResponceFail(message, result, record);
        return;
    }
    if (result == HttpResponce::kUndecodableResult) VisitLog::sendErrorReport(record);
    setHoldsInputOnPurpose(true);
    ConfirmDialog::confirm("", message.c_str(), kDialogButton, this, kErrorDialogGuid, 0);
}

void MenuLoginFlow::solveFailed(HttpResponce* record) {
    hideWebHint();
    if (record != nullptr && record->getUrl() == Server::sharedServer()->getUrl(-1)) return;
    // The chain ends here, so the flow's own hold goes with the failed call's:
    // no spinner may turn over the dialog.
    setWebLockCount(0);
    if (NotificationScene* scene = overlay()) scene->hideWebLoading();
    const std::string title = textOf(kNetworkTitle);
    const std::string body = textOf(kNetworkBody);
    ConfirmDialog::confirm(title.c_str(), body.c_str(), kDialogButton, this, kNetworkDialogGuid, 0);
}

void MenuLoginFlow::SolveConfirmDialogResult(int guid, int buttonCode, int) {
    // The base's update and back-to-intro dialogs share id 1; their buttons
    // act by themselves.
    if (guid > kNetworkDialogGuid || buttonCode != kDialogButton) return;
    setHoldsInputOnPurpose(false);
    hideWebHint();
    if (NotificationScene* scene = overlay()) scene->hideWebLoading();
    setTouch(true);
    if (!data()->getAccountSystem().Accounts.empty()) {
        if (MenuAccountEnter* next = MenuAccountEnter::create())
            QuorvelLib::Director::popAllAndRunWithScene(next);
    } else if (MenuCreateNewPlayer* next = MenuCreateNewPlayer::create()) {
        QuorvelLib::Director::popAllAndRunWithScene(next);
    }
}

}  // namespace ferv
