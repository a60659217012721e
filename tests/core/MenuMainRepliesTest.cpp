// The home screen's entry calls, the camp chain and the replies of its
// calls, against the game world.
#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "MenuMainCallsFixture.h"
#include "core/base/MessageBox.h"
#include "core/base/VisitLog.h"
#include "getCampInfos_types.h"
#include "getFriends_types.h"
#include "getUserVals_types.h"
#include "idl/records/Thriftserialize.h"
#include "quorvel/lists/ZelkItemContainer.h"
#include "quorvel/lists/ZelkLantern.h"
#include "quorvel/scene/Scene.h"
#include "quorvel/util/TimeUtils.h"
#include "screens/modes/MenuCampChoose.h"
#include "screens/modes/MenuCampMatch.h"
#include "screens/modes/MenuChapter.h"
#include "screens/shop/MenuTasks.h"
#include "screens/social/MenuUnion.h"
#include "support/DecodeBound.h"
#include "support/LiveHeap.h"
#include "support/ThriftWire.h"
#include "tools/testserver/Reply.h"
#include "userCamp_types.h"
#include "userVisitLog_types.h"

namespace {

namespace ks = homescreen::ks;
namespace tr = kickvale::transport;

// Checks the home screen by what it sends and by what the replies change. As a rule a test sets up
// its replies first, then enters the screen or calls one of its handlers, and waits with drain()
// or pumpUntil() before it looks at the recorded calls, the labels and the client's data. Replies
// come in some frames later, so an assertion placed before that wait sees the call still out.
class MenuMainRepliesTest : public homescreen::MenuMainCallsFixture {
protected:
    // The services of the calls sent so far, in order, visit-log steps as
    // "80000:<step>"; calls of the overlay are left out.
    std::vector<std::string> homeCalls() const {
        // Walks the record in its order and picks three services: 4000 for the values, 22003 for
        // the camp rewards and 80000 for the visit log. A visit-log call that yields no report
        // becomes "80000:0", which shows up as a mismatch instead of a null access.
        std::vector<std::string> out;
        for (const testserver::RecordedCall& call : world.calls()) {
            const int id = call.serviceId;
            if (id == 80000) {
                const auto* report =
                    call.request ? call.request->as<tr::userVisitLog::Request>() : nullptr;
                out.push_back("80000:" + std::to_string(report ? report->Step : 0));
            } else if (id == 4000 || id == 22003) {
                out.push_back(std::to_string(id));
            }
        }
        return out;
    }
    // A bare screen covers home: one that asks the server would add calls.
    void leaveAndComeBack() {
        // Runs the entry once more on the same screen object, so the flags and timers it holds
        // carry over from one visit to the next.
        QuorvelLib::Director::pushScene(QuorvelLib::Scene::create());
        frames.step(2);
        QuorvelLib::Director::popScene();
        frames.step(2);
    }
    static ks::structUserBriefBase brief(int id, const std::string& name) {
        ks::structUserBriefBase b;
        b.__set_Id(id);
        b.__set_Name(name);
        return b;
    }
};

// ---- Entry -------------------------------------------------------------------------------

TEST_F(MenuMainRepliesTest, EntryAsksForTheValuesReportsItAndAsksForTheCampRewards) {
    enter();
    // The game calls share one client and keep their order; the visit log
    // goes on its own client.
    std::vector<std::string> game, visits;
    // rfind with position 0 can match at the very start only, so it serves as a prefix test. The
    // conditional yields one of the two vectors by reference: "80000:390" lands in visits, "4000"
    // in game.
    for (const std::string& call : homeCalls())
        (call.rfind("80000", 0) == 0 ? visits : game).push_back(call);
    EXPECT_EQ(game, (std::vector<std::string>{"4000", "22003"}));
    EXPECT_EQ(visits, (std::vector<std::string>{"80000:390", "80000:400"}));
    EXPECT_FALSE(home->state().userValuesInFlight);
    EXPECT_EQ(data()->getCurGameMode(), ks::MatchMode::MODE_NORMAL);
}

// The first entry reports step 390 and sends the values call and the reward call. The second finds
// userValuesInFlight set and sends the reward call alone, which leaves 4000 at one and 22003 at
// two. Once the reply has cleared the flag, the third entry sends both again.
TEST_F(MenuMainRepliesTest, AnEntryWhileTheValuesAreOutSendsOnlyTheCampRewards) {
    // Covered at once, the screen does not see the first reply before it
    // comes back; the reply is held so that it is still out when covered.
    world.holdNextAnswer(ferv::MenuMain::kGetUserVals, 1000);
    home = start(ferv::MenuMain::create());
    ASSERT_TRUE(home->state().userValuesInFlight);
    QuorvelLib::Director::pushScene(QuorvelLib::Scene::create());
    frames.step();
    ASSERT_TRUE(world.waitForCalls(3, std::chrono::seconds(5)));
    QuorvelLib::Director::popScene();
    frames.step();
    drain();
    EXPECT_EQ(world.callsTo(4000).size(), 1u);
    EXPECT_EQ(world.callsTo(22003).size(), 2u);
    const auto asked = world.requests<tr::userVisitLog::Request>(80000);
    EXPECT_EQ(
        std::count_if(asked.begin(), asked.end(), [](const auto& r) { return r.Step == 390; }), 1);

    leaveAndComeBack();
    drain();
    EXPECT_EQ(world.callsTo(4000).size(), 2u);
    EXPECT_EQ(world.callsTo(22003).size(), 3u);
}

// A failed reply must clear the flag just as a good one does; if it stayed set, no later entry
// would ask for the values again. The second call to 4000 after coming back proves that it was
// cleared.
TEST_F(MenuMainRepliesTest, AFailedValuesCallClearsItsFlagSilentlyAndIsSentAgainNextEntry) {
    world.script(4000, testserver::Reply::withStatus(500));
    enter();
    EXPECT_FALSE(home->state().userValuesInFlight);
    EXPECT_EQ(home->getMessageBox(), nullptr);
    EXPECT_TRUE(touchEnabled());
    leaveAndComeBack();
    drain();
    EXPECT_EQ(world.callsTo(4000).size(), 2u);
}

// The check is made on an entry, and only when the timer has run out. The counts follow from that:
// 0 on the first entry, 1 on the second, still 1 on a third right after it, and 2 once 121 frames
// of one second have outlasted the two minutes.
TEST_F(MenuMainRepliesTest, TheAchievementCheckWaitsForTwoMinutesOfHomeFrames) {
    enter();
    EXPECT_EQ(overlay->achievementChecks, 0);
    leaveAndComeBack();
    // The first frames already lowered the timer below zero.
    EXPECT_EQ(overlay->achievementChecks, 1);
    leaveAndComeBack();
    EXPECT_EQ(overlay->achievementChecks, 1);
    frames.setDt(1.f);
    frames.step(121);
    frames.setDt(1.f / 60.f);
    leaveAndComeBack();
    EXPECT_EQ(overlay->achievementChecks, 2);
}

// ---- Camp --------------------------------------------------------------------------------

TEST_F(MenuMainRepliesTest, ACampInfoWithoutACompetitionShowsItsTextAndSendsNothingMore) {
    // A default reply carries no competition, which ends the chain at its first call: neither
    // 22002 nor 22001 is sent, and touch is free again.
    upkeep.setCamp(tr::getCampInfos::Response());
    enter();
    home->onCampMatch(nullptr);
    ASSERT_TRUE(pumpUntil([&] { return riseUpText() == "T1544"; }));
    drain();
    EXPECT_TRUE(world.callsTo(22002).empty());
    EXPECT_TRUE(world.callsTo(22001).empty());
    EXPECT_TRUE(touchEnabled());
}

// The reply's result counts first: 0 with a camp from the list opens the camp screen whatever the
// clock says, and 2 does nothing. Otherwise the clock decides: before NoticeTime the camp is not
// open, then up to StartTime a box gives the start, up to EndTime a camp can be chosen, and from
// EndTime on it has ended. With endIn 0 the end equals now and already counts as ended.
TEST_F(MenuMainRepliesTest, TheCampDecisionFollowsTheReplyAndTheCompetitionsClock) {
    enum class Shows { CampMatch, NotOpen, StartBox, CampChoice, Ended, Nothing };
    struct Case {
        const char* name;
        int8_t result;
        bool knownCamp;
        int noticeIn, startIn, endIn;  // relative to now
        Shows shows;
    };
    // The offsets are added to kNow, so -kNow gives a time of 0, which lies in the past. An
    // unknown camp is id 4, as the list filled below holds id 3 alone.
    const Case cases[] = {
        {"own camp", 0, true, -100, -50, 100, Shows::CampMatch},
        {"before the notice", 1, false, 100, 200, 300, Shows::NotOpen},
        {"between notice and start", 1, false, -100, 200, 300, Shows::StartBox},
        {"unknown camp while open", 0, false, -100, -50, 300, Shows::CampChoice},
        {"no camp while open", 1, false, -100, -50, 300, Shows::CampChoice},
        {"at the end", 1, false, -300, -200, 0, Shows::Ended},
        {"own camp after the end is still the camp", 0, true, -300, -200, -100, Shows::CampMatch},
        {"result 2", 2, true, -100, -50, 100, Shows::Nothing},
        {"times all 0", 1, false, -kNow, -kNow, -kNow, Shows::Ended},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetStack();
        tr::getCampInfos::Response camp;
        camp.__set_Id(7);
        // The percent signs show whether the name is ever taken as a format string: the box title
        // and the ended text must carry "%s %n" unchanged.
        camp.__set_Name("Autumn %s %n Cup");
        camp.__set_NoticeTime(kNow + c.noticeIn);
        camp.__set_StartTime(kNow + c.startIn);
        camp.__set_EndTime(kNow + c.endIn);
        // Inside the daily window on the overlay's clock too, so an opened
        // hub asks nothing of its own.
        camp.__set_DailyStartTime(kNow - 100);
        camp.__set_DailyEndTime(kNow + 1000);
        overlay->setServerTime(kNow);
        camp.userCampInfoList[3] = kickvale::campInfo::structCampInfo();
        upkeep.setCamp(camp);
        homeServices.setMyCamp(c.result, c.knownCamp ? 3 : 4);
        enter();
        // The record may still hold calls of earlier cases, so each pass counts from here. The
        // same number serves for 22002 as well, since a pass sends one call of each service.
        const size_t before = world.callsTo(22001).size();
        home->onCampMatch(nullptr);
        ASSERT_TRUE(pumpUntil([&] { return world.callsTo(22001).size() == before + 1; }));
        drain();
        frames.step(2);
        const auto requests = world.requests<tr::userCamp::Request>(22002);
        ASSERT_EQ(requests.size(), before + 1);
        EXPECT_FALSE(requests.back().OptNewCampId.IsDefined);
        EXPECT_FALSE(requests.back().ClearCDTime);
        EXPECT_EQ(data()->getCampInfo().Id, 7);
        switch (c.shows) {
            case Shows::CampMatch:
                EXPECT_TRUE(topIs<ferv::MenuCampMatch>());
                EXPECT_EQ(data()->getMyCamp().CampId, 3);
                break;
            case Shows::NotOpen:
                EXPECT_EQ(top(), home);
                EXPECT_EQ(riseUpText(), ferv::MenuMain::kCampNotOpenText);
                break;
            case Shows::StartBox:
                ASSERT_TRUE(topIs<ferv::MessageBox>());
                EXPECT_EQ(topLabel("title"), "T691 Autumn %s %n Cup");
                EXPECT_EQ(topLabel("msg"), QuorvelLib::timeStamp2DateTime(kNow + c.startIn));
                break;
            case Shows::CampChoice:
                EXPECT_TRUE(topIs<ferv::MenuCampChoose>());
                break;
            case Shows::Ended:
                EXPECT_EQ(top(), home);
                EXPECT_EQ(riseUpText(), "Autumn %s %n Cup 已经结束了，下一次记得参加哦");
                break;
            case Shows::Nothing:
                EXPECT_EQ(top(), home);
                EXPECT_EQ(riseUpText(), "");
                break;
        }
        // Holds for result 2 too: even a reply that shows nothing has to give back the lock.
        EXPECT_TRUE(home->getLockedRequests().empty());
    }
}

TEST_F(MenuMainRepliesTest, AnUnchangedCampRewardCountTouchesNoBadge) {
    data()->setCampRewardCount(2.f);
    homeServices.setCampRewardCount(2);
    enter();
    EXPECT_FLOAT_EQ(data()->getCampRewardCount(), 2.f);
    homeServices.setCampRewardCount(5);
    leaveAndComeBack();
    drain();
    EXPECT_FLOAT_EQ(data()->getCampRewardCount(), 5.f);
}

// ---- User values -------------------------------------------------------------------------

TEST_F(MenuMainRepliesTest, TheValuesFillTheBubblesAndBadges) {
    tr::getUserVals::structUserVals v;
    v.__set_FriendRequestCount(12);
    v.__set_HasFriendsCallingHelp(true);
    v.__set_PvPAttackCount(1);
    v.__set_PvPBeAttackCount(2);
    v.__set_MailCount(3);
    v.__set_CreditRewardCount(4);
    v.__set_isShowGirlActive(true);
    v.__set_FriendsCount(-5);
    homeServices.setUserValues(v);
    enter();
    EXPECT_TRUE(visible("friendRequest"));
    // A count of 12 is shortened to "9+" on the label, while shownFriendRequestCount keeps the
    // full 12. The help bubble reads "1" because its source is a flag and not a count.
    EXPECT_EQ(label("friendRequestCount"), "9+");
    EXPECT_TRUE(visible("friendCallHelp"));
    EXPECT_EQ(label("friendCallHelpCount"), "1");
    // The 6 is 1 + 2 + 3, from the two PvP counts and the mail. The 4 of CreditRewardCount stays
    // out of that sum and has a point of its own.
    EXPECT_EQ(redPoint("amcount"), "6");
    EXPECT_EQ(redPoint("amRewardCount"), "4");
    EXPECT_TRUE(visible("btnShowGirl"));
    EXPECT_EQ(home->state().shownFriendRequestCount, 12);
    EXPECT_EQ(home->state().shownFriendsCount, -5);
    EXPECT_EQ(data()->getUserValues().MailCount, 3);
    const auto reports = world.requests<tr::userVisitLog::Request>(80000);
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[1].Step, 400);
}

// One timestamp decides three states: -1 hides the button, a time that has passed shows it with
// the red point "1", and a time still ahead shows it with the timer and no point.
// onlineRewardReady is true in the passed case alone.
TEST_F(MenuMainRepliesTest, TheOnlineRewardFollowsItsTime) {
    struct Case {
        const char* name;
        int time;
        bool button, timer;
        std::string point;
    };
    const Case cases[] = {
        {"none", -1, false, false, ""},
        {"passed", kNow - 10, true, false, "1"},
        {"ahead", kNow + 3600, true, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetStack();
        tr::getUserVals::structUserVals v;
        v.__set_OnlineRewardCanRecieveTime(c.time);
        homeServices.setUserValues(v);
        enter();
        EXPECT_EQ(visible("btnOnlineReward"), c.button);
        EXPECT_EQ(visible("nodeOnlineReward"), c.button);
        EXPECT_EQ(visible("onlineRewardTimer"), c.timer);
        EXPECT_EQ(redPoint("onlineRewardCount"), c.point);
        EXPECT_EQ(home->state().onlineRewardReady, c.point == "1");
    }
}

// ---- Friends, guild, quests --------------------------------------------------------------

TEST_F(MenuMainRepliesTest, ContinueMergesGuildFriendsByIdAndOpensTheChapter) {
    // Id 2 is in both lists under different names. Ids 1, 2 and 3 come out once each, and the
    // entry of the friends list wins, so friend 2 is still "b".
    world.edit([&](testserver::WorldState& w) {
        w.friends = {brief(1, "a"), brief(2, "b")};
        w.guildFriends = {brief(2, "b again"), brief(3, "c")};
    });
    enter();
    homescreen::TutorialParamProbe probe;
    home->onContinue(nullptr);
    ASSERT_TRUE(waitForTop<ferv::MenuChapter>());
    const auto& friends = data()->getFriends();
    ASSERT_EQ(friends.size(), 3u);
    EXPECT_EQ(friends[1].Name, "b");
    EXPECT_EQ(friends[2].Id, 3);
    EXPECT_EQ(probe.param("HasContinue"), 1);
    EXPECT_TRUE(data()->getIsGotoStageDirectly());
    EXPECT_EQ(data()->getCurGameMode(), ks::MatchMode::MODE_NORMAL);
}

// A result of 1 leaves the stored friends alone, so the list with id 9 set before the entry is
// still there when the chapter opens.
TEST_F(MenuMainRepliesTest, ARefusedFriendsListIsKeptAndTheChapterStillOpens) {
    data()->setFriends({brief(9, "kept")});
    enter();
    world.scriptResult(304, 1);
    home->onContinue(nullptr);
    ASSERT_TRUE(waitForTop<ferv::MenuChapter>());
    ASSERT_EQ(data()->getFriends().size(), 1u);
    EXPECT_EQ(data()->getFriends()[0].Id, 9);
}

// Results 0 and 1 both open the guild screen and differ in the membership flag they store, true
// for 0 and false for 1. Result 2 opens a box without a title that shows the text sent with the
// reply.
TEST_F(MenuMainRepliesTest, GuildResultsOpenTheGuildOrShowTheMessage) {
    struct Case {
        int8_t result;
        bool opens;
        bool inGuild;
    };
    for (const Case& c : {Case{0, true, true}, Case{1, true, false}, Case{2, false, false}}) {
        // Streams treat int8_t as a character, so without the cast the trace would hold a control
        // character instead of the number.
        SCOPED_TRACE(int(c.result));
        resetStack();
        // Starts from the opposite value, so the check below passes only when the reply has
        // written the flag.
        data()->setIsInGuild(!c.inGuild);
        user().__set_Level(30);
        syncWorldUser();
        enter();
        world.scriptResult(800, c.result, "refused here");
        home->onUnion(nullptr);
        ASSERT_TRUE(pumpUntil([&] { return top() != home; }));
        if (c.opens) {
            EXPECT_TRUE(topIs<ferv::MenuUnion>());
            EXPECT_EQ(data()->getIsInGuild(), c.inGuild);
        } else {
            ASSERT_TRUE(topIs<ferv::MessageBox>());
            EXPECT_EQ(topLabel("msg"), "refused here");
            EXPECT_EQ(topLabel("title"), "");
        }
    }
}

TEST_F(MenuMainRepliesTest, TasksAreStoredThenShown) {
    tr::userQuest::structQuest quest;
    quest.__set_QuestId(12);
    upkeep.setQuests({quest});
    enter();
    home->onTask(nullptr);
    ASSERT_TRUE(waitForTop<ferv::MenuTasks>());
    // The wait before this is for the screen alone, so the size check also covers the order: the
    // reply is stored by the time the screen is on top.
    ASSERT_EQ(data()->getTasks().size(), 1u);
    EXPECT_EQ(data()->getTasks()[0].QuestId, 12);
}

TEST_F(MenuMainRepliesTest, AFailedHintedCallUnlocksAndShowsTheNetworkText) {
    enter();
    world.script(24000, testserver::Reply::withStatus(500));
    home->onTask(nullptr);
    // The lock is taken inside onTask itself, before another frame runs, so a second tap cannot
    // slip in. The failed reply has to release it, or the screen would stay dead to touch.
    EXPECT_FALSE(touchEnabled());
    ASSERT_TRUE(pumpUntil([&] { return touchEnabled(); }));
    EXPECT_TRUE(home->getLockedRequests().empty());
    EXPECT_EQ(top(), home);
}

// The counters' reply with count top players, each under its own short key
// with an id only: about a dozen bytes on the wire each, a brief record and a
// marquee row each on the client.
std::string bareTopListReply(int32_t count) {
    // Builds the body from the inside out: the entries, the map of them as field 120 of the
    // values, and the values as field 5 of the reply. The count in the map's header must match the
    // entries appended, and each struct closes with its own stop byte, or a decoder would misread
    // what follows.
    wire::Bytes entries;
    for (int32_t id = 1; id <= count; ++id)
        wire::append(entries,
                     wire::cat({wire::vStr(std::to_string(id)), wire::i32(1, id), wire::kStop}));
    const wire::Bytes values =
        wire::cat({wire::map(120, wire::kString, wire::kStruct, count, entries), wire::kStop});
    const wire::Bytes body = wire::cat({wire::rec(5, values), wire::kStop});
    return std::string(body.begin(), body.end());
}

int32_t longestBareTopList() {
    return testsupport::longestDecoding<tr::getUserVals::Response>(bareTopListReply);
}

// The longest top-player list of the smallest entries that still decodes,
// answered to the home screen's second ask for its counters: what the
// client holds of it against the decode bound (eight times the body and
// 1 MiB). The ticker's rows keep only their key until they come into view
// (with every text up front it held about six times the bound).
TEST_F(MenuMainRepliesTest, TheLongestTopPlayerListIsHeldWithinAFewTimesTheDecodeBound) {
    const int32_t count = longestBareTopList();
    ASSERT_GT(count, 100);
    ASSERT_LT(count, 1 << 15) << "the search starts below a list that is refused";
    const std::string body = bareTopListReply(count);
    // The first entry gets the ordinary reply, so what the screen allocates on opening is not
    // counted. The large body is built and handed to the world before the heap is read, which
    // keeps those copies out of the measure too.
    enter();
    drain();
    world.answerWithBytes(ferv::MenuMain::kGetUserVals, body);
    const size_t before = testsupport::liveHeapBytes();
    leaveAndComeBack();
    drain();
    // A refused reply would hold next to nothing and stay under the limit with ease, so the full
    // list must be in the client's data first.
    ASSERT_EQ(data()->getUserValues().LeadBoardTop1List.size(), static_cast<size_t>(count));
    auto* lantern = home->getControlByName<QuorvelLib::ZelkLantern>("leadboardLantern");
    ASSERT_NE(lantern, nullptr);
    EXPECT_EQ(lantern->getItemContainer()->getItemsCount(), count);
    // The row on show has its texts; the last gets them only as it slides in.
    QuorvelLib::ZelkItemDataPtr first = lantern->getItemContainer()->getItemData(0);
    QuorvelLib::ZelkItemDataPtr last = lantern->getItemContainer()->getItemData(count - 1);
    EXPECT_NE(first->getValue("name.String"), nullptr);
    EXPECT_NE(first->getValue("reward.String"), nullptr);
    EXPECT_EQ(last->getValue("name.String"), nullptr);
    const size_t held = testsupport::heapHeldSince(before);
    // For a body of 100,000 bytes the bound is 8 x 100,000 + 1,048,576 = 1,848,576 bytes, and the
    // limit of three times that is 5,545,728.
    const size_t bound = testsupport::decodeBound(body);
    RecordProperty("body", static_cast<int>(body.size()));
    RecordProperty("held", static_cast<int>(held));
    EXPECT_LE(held, 3 * bound) << count << " top players, body " << body.size() << ", held "
                               << held;
}

}  // namespace
