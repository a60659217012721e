// The chain of game-data calls after the login, each sent from the reply of
// the one before, up to the user's guild.
#include "announcement_types.h"
#include "core/base/VisitLog.h"
#include "core/state/AchievementManager.h"
#include "core/state/AnnouncementPack.h"
#include "core/state/RecordFiles.h"
#include "core/state/Server.h"
#include "getAchievementParams_types.h"
#include "getAnnouncements_types.h"
#include "getBroadcasting_types.h"
#include "getCampInfos_types.h"
#include "getChapters_types.h"
#include "getGamblingMatchInfo_types.h"
#include "getGamblingMatchs_types.h"
#include "getGuildDetail_types.h"
#include "getPvPMatchLog_types.h"
#include "getTaskRewards_types.h"
#include "getTasks_types.h"
#include "getUserGameData_types.h"
#include "quorvel/controls/TutorialRegistry.h"
#include "quorvel/scene/Director.h"
#include "screens/account/MenuLoginBlock.h"
#include "screens/account/MenuLoginFlowShared.h"
#include "setTutorialFlags_types.h"
#include "userGamblingTransaction_types.h"

namespace ferv {

namespace tr = kickvale::transport;
namespace ks = kickvale::structs;
using namespace loginflow;

namespace {

// The visit-log steps of the calls after the user game data: success,
// failure (0: none).
struct ChainSteps {
    int serviceId;
    int32_t done;
    int32_t failed;
};
// Services missing from this table, such as the camp, tutorial flag and broadcasting calls, get no
// step from the done and fail helpers. A few log a step of their own instead. Task rewards are
// listed with 0 for success, so only their failure is logged.
constexpr ChainSteps kChainSteps[] = {
    {kPvPLog, 200, 210},
    {kGamblingMatchs, 220, 230},
    {kGamblingMatchInfo, 240, 250},
    {kChapters, 260, 270},
    {kTasks, 280, 290},
    {kTaskRewards, 0, 310},
    {kAchievementParams, 320, 330},
};

// Returns null for a service without an entry, which callers must check before they read a step.
const ChainSteps* stepsOf(int serviceId) {
    for (const ChainSteps& steps : kChainSteps)
        if (steps.serviceId == serviceId) return &steps;
    return nullptr;
}

void sendStep(int32_t step) {
    if (step != 0) VisitLog::sendStep(step);
}

}  // namespace

// Sends back the ids and update times that onAnnouncementsReply saved on an earlier login. Without
// a usable file the map stays empty, and the request goes out with no ids held.
void MenuLoginFlow::sendAnnouncements() {
    ks::ExistIdsObj held;
    // A damaged file is moved aside and counts as none.
    RecordFiles::loadSaveFile(held, kExistIdsFile, "the announcement ids");
    tr::getAnnouncements::Request request;
    request.__set_ExistIds(held.ExistIds);
    sendChainCall(kAnnouncements, request);
}

// ---- Chain replies ----------------------------------------------------------------

void MenuLoginFlow::onUserGameData(HttpResponce* record) {
    tr::getUserGameData::Response reply = decode<tr::getUserGameData::Response>(record);
    // Only negative results are failures. The dialog is shown and nothing more is sent, which is
    // how the chain stops here and in the handlers below.
    if (reply.Result < 0) {
        showErrorDialog(kTitleDataFailed, reply.Message);
        VisitLog::sendStep(kStepGameDataFailed);
        return;
    }
    VisitLog::sendStep(kStepGameDataDone);
    percent_ = 20;
    // A blocked user leaves before any client state is written. The success step and the 20
    // percent above have been recorded by then, and are recorded again when the call is repeated.
    if (reply.Result == kBlocked) {
        MenuLoginBlock* block = MenuLoginBlock::create();
        // The state changes before the countdown is pushed. If no countdown could be created, the
        // flow is still the current scene, so the next step of LF_WAIT_BLOCK asks for the game
        // data again straight away.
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
    // The first link of the chain: from here onChainReply sends each following call from the reply
    // before it, and the state machine takes no further part.
    tr::getPvPMatchLog::Request request;
    request.__set_AttackNotice(true);
    sendChainCall(kPvPLog, request);
}

// Each case decodes its reply, stores the data, moves the bar and sends the next call, so the
// order of the chain lies in these sends and not in the order of the cases. A new link has to be
// sent from its predecessor, send its successor, and be listed in solveFinished. Cases that can
// fail test for a result below 0, so a positive result passes there. The tolerant ones store data
// only on exactly 0 and send the next call either way.
bool MenuLoginFlow::onChainReply(HttpResponce* record, int serviceId) {
    GlobalData* d = data();
    const ChainSteps* steps = stepsOf(serviceId);
    // Returns false so that a case can leave with it in one statement, before it stores anything
    // or sends the next call. The step pointer is tested because not every service has an entry.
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
            // The whole reply is kept as the camp info. On any other result the bar stays at 50
            // and the chain goes on.
            if (reply.Result == 0) {
                d->setCampInfo(reply);
                percent_ = 60;
            }
            tr::userGamblingTransaction::Request next;
            // The amount is marked undefined and the bundle flag is false: the chain makes this
            // call for the two exchange rates in its reply. The bar does not move for it.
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
            // Logged whether or not the flags were stored, because a failure does not stop the
            // chain here.
            VisitLog::sendStep(kStepTutorialFlags);
            return true;
        }
        case kAchievementParams: {
            auto reply = decode<tr::getAchievementParams::Response>(record);
            if (reply.Result < 0) return fail(reply.Message);
            percent_ = 70;
            AchievementManager::sharedAchievementManager()->setAchievementParams(
                reply.AchievementParams);
            // The announcements call has a method of its own because its request is built from the
            // save file.
            sendAnnouncements();
            return done();
        }
        case kBroadcasting: {
            // Releases the hold that onAnnouncementsReply took when it sent this call, and does so
            // before the reply is read, so an unreadable reply releases it too.
            hideWebHint();
            tr::getBroadcasting::Response reply;
            // An unreadable reply ends the chain: the guild call below is not sent, and chainDone_
            // stays false.
            if (!readReplyUnlocked(record, reply)) return false;
            d->setBroadcastings(reply.BroadcastingList);
            VisitLog::sendStep(kStepBroadcasting);
            tr::getGuildDetail::Request next;
            next.__set_ClientInfo(makeClientInfo());
            next.__set_UserId(activeUserId());
            next.__set_GuildId(-1);
            // Sent as a standard call, which takes its own hold; onGuild releases it.
            sendStandardCall(kGuildDetail, next);
            percent_ = 80;
            return true;
        }
        // solveFinished passes on only services that have a case above, so none of its replies end
        // here.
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
    // The record is built afresh from this reply and not merged with the saved one, so an id the
    // reply does not contain drops out of the file.
    ks::ExistIdsObj held;
    bool arrived = false;
    // Say the reply has one announcement without a pack, one whose pack extracts and one whose
    // pack fails. The first two ids are held, the third is left out, and arrived is true because
    // of the second.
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
        // Also reached by an announcement whose folder isSafeFolder refuses: nothing is unpacked
        // and arrived stays as it was, but the id is held.
        held.ExistIds[entry.first] = announcement.updateTime;
    }
    // The map was filled in place, without its setter, so its flag has to be set by hand before
    // the record is saved.
    held.__isset.ExistIds = true;
    held.__set_HasNew(arrived);
    RecordFiles::saveSaveFile(held, kExistIdsFile, "the announcement ids");
    // The mark is only ever raised here. A login that brings no pack leaves an earlier mark
    // standing.
    if (arrived) d->setHasNewAnnouncement(true);
    if (NotificationScene* scene = overlay()) {
        // Takes back the false that onInit set, so the overlay counts the user as logged in before
        // the chain has ended.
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
    // This request is sent directly, so its hold is taken here, and only when the id is not
    // negative. The broadcasting reply or solveFailed releases it; a hold without a request would
    // have no reply to release it.
    if (id >= 0) showWebHint();
    VisitLog::sendStep(kStepAnnouncements);
}

// The last link of the chain. An unreadable reply returns before chainDone_ is set, so the screen
// does not hand over.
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
    // 85 is the first value above the threshold of 84 in onUpdate, so from the next frame the bar
    // follows the preload. The hand-over then waits only for the pictures.
    percent_ = 85;
    chainDone_ = true;
}

}  // namespace ferv
