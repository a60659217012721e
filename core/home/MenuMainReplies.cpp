// The home screen's entry calls and the replies of every call it sends.
#include <string>
#include <unordered_set>
#include <vector>

#include "core/base/MessageBox.h"
#include "core/base/NotificationScene.h"
#include "core/base/ScreenHelpers.h"
#include "core/base/VisitLog.h"
#include "core/home/MenuMain.h"
#include "core/state/Saturate.h"
#include "engine/ActionEase.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "getCampInfos_types.h"
#include "getCampLeaderBoard_types.h"
#include "getCampRewardsCount_types.h"
#include "getFriends_types.h"
#include "getGuildDetail_types.h"
#include "quorvel/controls/Actor.h"
#include "quorvel/controls/ZelkTutorial.h"
#include "quorvel/util/SafeFormat.h"
#include "quorvel/util/SoundUtils.h"
#include "quorvel/util/TextManager.h"
#include "quorvel/util/TimeUtils.h"
#include "screens/modes/MenuCampChoose.h"
#include "screens/modes/MenuCampMatch.h"
#include "screens/modes/MenuChapter.h"
#include "screens/shop/MenuTasks.h"
#include "screens/social/MenuUnion.h"
#include "userCamp_types.h"
#include "userQuest_types.h"

namespace ferv {

namespace {

namespace ks = kickvale::structs;
namespace tr = kickvale::transport;

constexpr float kBubbleSeconds = 0.4f;
constexpr float kHelpJumpSeconds = 0.2f;
constexpr float kHelpJumpPause = 2.f;
// Three jumps, each half as high as the one before, look like a bounce dying down. With the pause
// one round lasts 2 + 3 * 0.2 = 2.6 seconds.
constexpr float kHelpJumpHeights[] = {60.f, 30.f, 15.f};

using ui::textOf;

// Accepts null, so the result of getControlByName can be passed straight in and a layout without
// that node is no error.
void show(engine::Node* node, bool visible) {
    if (node != nullptr) node->setVisible(visible);
}

}  // namespace

// ---- Entry -------------------------------------------------------------------------------

void MenuMain::onEnterExt() {
    // Each entry asks the server for fresh values in the background and meanwhile draws from the
    // stored data. The replies correct the display later, so nothing below may count on them.
    MenuCommon::onEnterExt();
    // An entry that finds the user values still out does not ask again, so
    // the entry after it does.
    if (state_.userValuesInFlight) {
        // The reply and the failure clear this flag as well, so this branch is met only when
        // neither has arrived since the last request.
        state_.userValuesInFlight = false;
    } else {
        tr::getUserVals::Request values;
        fillEnvelope(values);
        sendBackgroundCall(kGetUserVals, values);
        state_.userValuesInFlight = true;
        VisitLog::sendStep(kValuesAskedStep);
    }
    // Asked at each entry without a flag of its own; answerCampRewardsCount ignores a count that
    // has not changed.
    tr::getCampRewardsCount::Request rewards;
    fillEnvelope(rewards);
    sendBackgroundCall(kGetCampRewardsCount, rewards);

    // Only the home screen's own frames lower the timer, so the first entry
    // of a screen never checks.
    if (state_.achievementCheckTimer < 0.f) {
        if (NotificationScene* overlay = NotificationScene::current()) overlay->checkAchievement();
        // The timer restarts even without an overlay, so the check is put off by a full period
        // instead of being tried at the next entry.
        state_.achievementCheckTimer = kAchievementCheckSeconds;
    }
    checkFunctionOpen();
    checkFunctionOpenEffect();
    initAchievementCount();
    updateAvatar();
    QuorvelLib::SoundUtils::switchMusic(kMusicFile, -1);

    GlobalData* data = GlobalData::sharedGlobalData();
    // Only the lowest bit counts: a status of 3 shows the free mark, a status of 2 does not.
    const bool gachaFree = (data->getUserbase().GachaStatus & 1) != 0;
    show(getControlByName("amGachaFree"), gachaFree);
    if (gachaFree) setCountRedPoint("amGachaFree", 1);
    // onPvP leaves the PvP mode set, so coming back to the home screen is what restores the normal
    // one.
    data->setCurGameMode(ks::MatchMode::MODE_NORMAL);

    // The arrow and its light are for users whose last chapter id is at most 1, and they stay
    // hidden while the tutorial runs.
    const bool pointTheWay =
        !QuorvelLib::ZelkTutorial::s_enableTutorial && data->getLastChapterId() <= 1;
    if (engine::Node* arrow = getControlByName("arrowContinue")) {
        arrow->setVisible(pointTheWay);
        // An arrow that is not an Actor is still shown; it just does not play the action.
        if (auto* actor = dynamic_cast<QuorvelLib::Actor*>(arrow); actor != nullptr && pointTheWay)
            actor->playActionWithTimes("action", -1);
    }
    show(getControlByName("nodeLIght"), pointTheWay);
}

// ---- Dispatch ----------------------------------------------------------------------------

// Only the screen's own calls: the base's guild reply would open the guild
// a second time.
void MenuMain::solveFinished(HttpResponce* record) {
    if (isReplyOf(record, kUserQuest))
        answerQuests(record);
    else if (isReplyOf(record, kGetCampRewardsCount))
        answerCampRewardsCount(record);
    else if (isReplyOf(record, kGetCampInfos))
        answerCampInfos(record);
    else if (isReplyOf(record, kGetCampLeaderBoard))
        answerCampLeaderBoard(record);
    else if (isReplyOf(record, kUserCamp))
        answerUserCamp(record);
    else if (isReplyOf(record, kGetUserVals))
        answerUserValues(record);
    else if (isReplyOf(record, kGetFriends))
        answerFriends(record);
    else if (isReplyOf(record, kGetGuildDetail))
        answerGuildDetail(record);
}

// The two background calls hold no lock and show nothing when they fail;
// the others fail as every screen's locked calls do.
void MenuMain::solveFailed(HttpResponce* record) {
    if (isReplyOf(record, kGetUserVals)) {
        // Without this the next entry would take the failed call for one still running and would
        // not ask again.
        state_.userValuesInFlight = false;
        return;
    }
    if (isReplyOf(record, kGetCampRewardsCount)) return;
    MenuCommon::solveFailed(record);
}

// A cancelled call is treated as a failed one, so a cancelled request for the user values also
// clears its in-flight flag.
void MenuMain::solveCanceled(HttpResponce* record) { solveFailed(record); }

// ---- Branches ----------------------------------------------------------------------------

void MenuMain::answerQuests(HttpResponce* record) {
    tr::userQuest::Response reply;
    if (!readReply(record, reply)) return;
    // Stored before the create, so the task screen starts with the new quests.
    GlobalData::sharedGlobalData()->setTasks(reply.Quests);
    openScreen(MenuTasks::create());
}

void MenuMain::answerCampRewardsCount(HttpResponce* record) {
    tr::getCampRewardsCount::Response reply;
    // The unlocked reader matches the background call, which took no lock when it was sent.
    if (!readReplyUnlocked(record, reply)) return;
    GlobalData* data = GlobalData::sharedGlobalData();
    const float count = static_cast<float>(reply.RewardCount);
    // An unchanged count ends here, so the two reminders are redrawn only for a new value.
    if (count == data->getCampRewardCount()) return;
    data->setCampRewardCount(count);
    setGiftNumRemind();
    setCampMatchemind();
}

// The leaderboard and the user's camp are asked with the same request type, so the service id
// alone tells the two calls apart.
void MenuMain::sendUserCamp(int serviceId) {
    tr::userCamp::Request request;
    fillEnvelope(request);
    request.__set_ClearCDTime(false);
    sendStandardCall(serviceId, request);
}

void MenuMain::answerCampInfos(HttpResponce* record) {
    tr::getCampInfos::Response reply;
    if (!readReply(record, reply)) return;
    // Without a camp id above 0 the chain ends with a message, and the two later calls are never
    // sent.
    if (reply.Id <= 0) {
        showAutoReleseMsgBox(textOf(kNoCampText), RiseUpMsgText);
        return;
    }
    // Kept in the shared data because answerUserCamp, two replies later, reads the camp list and
    // the times from it.
    GlobalData::sharedGlobalData()->setCampInfo(reply);
    sendUserCamp(kGetCampLeaderBoard);
}

void MenuMain::answerCampLeaderBoard(HttpResponce* record) {
    tr::getCampLeaderBoard::Response reply;
    if (!readReply(record, reply)) return;
    GlobalData::sharedGlobalData()->setCampLeadboard(reply);
    // The third and last call of the chain; its reply picks the screen.
    sendUserCamp(kUserCamp);
}

void MenuMain::answerUserCamp(HttpResponce* record) {
    tr::userCamp::Response reply;
    if (!readReply(record, reply)) return;
    GlobalData* data = GlobalData::sharedGlobalData();
    const tr::getCampInfos::Response& camp = data->getCampInfo();
    // The user's camp must be in the list stored by answerCampInfos. Result 0 with an id outside
    // it is handled like result 1, as a user without a camp.
    const bool known = camp.userCampInfoList.count(reply.CampId) != 0;
    if (reply.Result == 0 && known) {
        data->setMyCamp(reply);
        openScreen(MenuCampMatch::create());
        return;
    }
    // Other results end here without a message.
    if (reply.Result != 1 && reply.Result != 0) return;
    // The user has no camp yet: what is shown follows the competition's clock.
    const int now = data->getCurServerTime();
    // The end is tested before the start, so the third test is left with the time before it. With
    // notice at 100, start at 200 and end at 300, time 50 is not open yet, 150 shows the start
    // time, 200 opens the choice and 300 has ended.
    if (now < camp.NoticeTime) {
        showAutoReleseMsgBox(kCampNotOpenText, RiseUpMsgText);
    } else if (now >= camp.EndTime) {
        // The name is the server's: it is only ever an argument.
        showAutoReleseMsgBox(QuorvelLib::safe_format(kCampEndedText, {camp.Name}), RiseUpMsgText);
    } else if (now < camp.StartTime) {
        const std::string title = QuorvelLib::safe_format(textOf(kCampStartTitleText), {camp.Name});
        const std::string start = QuorvelLib::timeStamp2DateTime(camp.StartTime);
        MessageBox::showOk(title.c_str(), start.c_str(), nullptr, nullptr, nullptr);
    } else {
        openScreen(MenuCampChoose::create());
    }
}

void MenuMain::answerUserValues(HttpResponce* record) {
    tr::getUserVals::Response reply;
    // Cleared before the reply is read, so an unreadable one does not hold back the next request
    // either.
    state_.userValuesInFlight = false;
    if (!readReplyUnlocked(record, reply)) return;
    const tr::getUserVals::structUserVals& v = reply.UserVals;
    VisitLog::sendStep(kValuesAnsweredStep);
    show(getControlByName("btnShowGirl"), v.isShowGirlActive);

    // Equality counts as used up: 3 boosts in 3 slots do, and so do 0 in 0.
    state_.boostsUsedUp = v.BoostCountIHave >= v.BoostSlotCountIhave;
    state_.shownFriendsCount = v.FriendsCount;
    state_.helpRemainTime = static_cast<float>(v.HelpRemainTime);
    updateHelpTime();
    updateTrainingRoomState(v.TrainRoomStatus);
    showFriendBubbles(v);

    // One badge carries the sum of six counts, so 1 attack and 2 mails with nothing else show as
    // 3.
    setCountRedPoint("amcount", sumOf({v.PvPAttackCount, v.PvPBeAttackCount,
                                       v.AnnouncementsRewardCount, v.ChampionshipRewardCount,
                                       v.GamblingRewardCount, v.MailCount}));
    show(state_.topBoardNode, true);
    showOnlineReward(v.OnlineRewardCanRecieveTime);
    setTaskRemind(v.NewQuestCount, v.DoneQuestCount);
    setCountRedPoint("amRewardCount", v.CreditRewardCount);

    GlobalData* data = GlobalData::sharedGlobalData();
    data->setUserbase(reply.UserBase);
    // Must come before the ticker is filled. The stored list is passed, not the one in v, because
    // initLeaderborder recognises it by address and its rows read it long after this local reply
    // is gone.
    data->setUserValues(v);
    // The ticker's rows read the stored list as they come into view.
    initLeaderborder(data->getUserValues().LeadBoardTop1List);
}

void MenuMain::showFriendBubbles(const tr::getUserVals::structUserVals& v) {
    // Kept even when the bubble is not in the layout, because onFriends hands the count to the
    // friends screen.
    state_.shownFriendRequestCount = v.FriendRequestCount;
    if (engine::Node* bubble = getControlByName("friendRequest")) {
        if (v.FriendRequestCount < 1) {
            bubble->setVisible(false);
        } else {
            bubble->setVisible(true);
            // Starts from nothing and grows to half size; EaseBackOut overshoots a little before
            // it settles, which makes the bubble pop.
            bubble->setScale(0.f);
            bubble->runAction(
                engine::EaseBackOut::create(engine::ScaleTo::create(kBubbleSeconds, 0.5f)));
            setLabel("friendRequestCount", countText(v.FriendRequestCount));
        }
    }

    // The server sends a yes or no, stored as 1 or 0 so that the label and onFriends can treat it
    // as a count.
    state_.shownFriendCallHelp = v.HasFriendsCallingHelp ? 1 : 0;
    engine::Node* callHelp = getControlByName("friendCallHelp");
    if (callHelp == nullptr) return;
    if (state_.shownFriendCallHelp <= 0) {
        callHelp->setVisible(false);
        return;
    }
    callHelp->setVisible(true);
    callHelp->setScale(1.f);
    callHelp->runAction(engine::EaseBackOut::create(engine::ScaleTo::create(kBubbleSeconds, 1.f)));
    setLabel("friendCallHelpCount", std::to_string(state_.shownFriendCallHelp));
    if (engine::Node* help = getControlByName("help")) {
        // Each new set of user values comes through here. The old loop is stopped so that two do
        // not run at once, and the position is reset because a jump cut short would leave the node
        // above its place.
        help->setPosition(engine::Vec2(0.f, 0.f));
        help->stopAllActions();
        std::vector<engine::FiniteTimeAction*> steps = {engine::DelayTime::create(kHelpJumpPause)};
        for (float height : kHelpJumpHeights)
            steps.push_back(
                engine::JumpBy::create(kHelpJumpSeconds, engine::Vec2(0.f, 0.f), height, 1));
        help->runAction(engine::RepeatForever::create(engine::Sequence::create(steps)));
    }
}

// A negative time means that no reward is offered and hides everything. Otherwise the timer and
// the ready mark exclude each other: ready at 1000 and now 940 leaves 60 on the timer, while at
// 1000 nothing is left and the reward is ready.
void MenuMain::showOnlineReward(int canReceiveTime) {
    const bool offered = canReceiveTime >= 0;
    const int left =
        differenceOf(canReceiveTime, GlobalData::sharedGlobalData()->getCurServerTime());
    state_.onlineRewardReady = offered && left <= 0;
    show(getControlByName("nodeOnlineReward"), offered);
    show(getControlByName("btnOnlineReward"), offered);
    if (engine::Node* timer = getControlByName("onlineRewardTimer")) {
        timer->setVisible(offered && left > 0);
        if (offered && left > 0) setLabelOf(timer, QuorvelLib::timeStamp2RemineTime(left));
    }
    // The badge is used as a plain mark, so its count is only ever 1 or 0.
    setCountRedPoint("onlineRewardCount", state_.onlineRewardReady ? 1 : 0);
}

void MenuMain::answerFriends(HttpResponce* record) {
    tr::getFriends::Response reply;
    if (!readReply(record, reply)) return;
    GlobalData* data = GlobalData::sharedGlobalData();
    // Another result leaves the stored friends as they were, and the chapter screen opens all the
    // same.
    if (reply.Result == 0) {
        std::vector<ks::structUserBriefBase> merged = reply.Friends;
        std::unordered_set<int32_t> friendIds;
        // Guild friends who are also friends would appear twice, so they are matched by id:
        // friends 1 and 2 with guild friends 2 and 3 give 1, 2, 3. Friends keep their place at the
        // front.
        for (const ks::structUserBriefBase& f : reply.Friends) friendIds.insert(f.Id);
        for (const ks::structUserBriefBase& f : reply.GuildFriends)
            if (friendIds.count(f.Id) == 0) merged.push_back(f);
        data->setFriends(merged);
    }
    QuorvelLib::ZelkTutorial::setTutorialParam("HasContinue", 1);
    // Both settings are shared state, so they are in place before the chapter screen is created.
    data->setIsGotoStageDirectly(true);
    data->setCurGameMode(ks::MatchMode::MODE_NORMAL);
    openScreen(MenuChapter::create());
}

void MenuMain::answerGuildDetail(HttpResponce* record) {
    tr::getGuildDetail::Response reply;
    if (!readReply(record, reply)) return;
    GlobalData* data = GlobalData::sharedGlobalData();
    // Results 0 and 1 open the same screen; the flag set just before tells it whether the user has
    // a guild. For other results the server's own message is shown and both the flag and the
    // stored guild stay as they were.
    if (reply.Result == 0) {
        data->setIsInGuild(true);
        data->setMyGuild(reply.GuildDetail);
        openScreen(MenuUnion::create());
    } else if (reply.Result == 1) {
        data->setIsInGuild(false);
        openScreen(MenuUnion::create());
    } else {
        MessageBox::showOk("", reply.Message.c_str(), nullptr, nullptr, nullptr);
    }
}

}  // namespace ferv
