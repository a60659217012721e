// The overlay's upkeep of the login against the game world over loopback
// HTTP: the heartbeat and its reply, the idle logout with its dialog, the
// return from the background, the stale user base, the broadcasts, the
// status polls, the help page, the tutorial flags and the quest view, and
// background calls that leave a waiting screen's lock alone.
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "UpkeepFixture.h"
#include "core/home/MenuHelp.h"
#include "core/home/MenuMain.h"
#include "getBroadcasting_types.h"
#include "getHelp_types.h"
#include "getTutorialFlags_types.h"
#include "getUserBase_types.h"
#include "getUserBriefBase_types.h"
#include "quorvel/controls/Actor.h"
#include "quorvel/controls/ZelkStringLantern.h"
#include "screens/account/MenuIntro.h"
#include "screens/account/MenuLoginFlow.h"
#include "support/LogCapture.h"
#include "userQuest_types.h"

namespace {

namespace ks = kickvale::structs;
namespace tr = kickvale::transport;
using ferv::NotificationScene;
using testserver::GameWorld;
using testserver::Reply;

constexpr int kHeartbeat = NotificationScene::kHeartbeatService;

ks::ABroadcasting broadcast(const std::string& content) {
    ks::ABroadcasting b;
    b.__set_content(content);
    return b;
}

std::vector<ks::ABroadcasting> broadcasts(int count) {
    std::vector<ks::ABroadcasting> list;
    for (int i = 0; i < count; ++i) list.push_back(broadcast("line " + std::to_string(i)));
    return list;
}

// The start state has to be set between create_noinit() and doinit(), so that initialisation
// already finds the idle state.
ferv::MenuLoginFlow* loginFlow() {
    ferv::MenuLoginFlow* flow = ferv::MenuLoginFlow::create_noinit();
    // Started idle, it sends nothing: only its being on the stack counts here.
    flow->setStartState(ferv::MenuLoginFlow::LF_IDLE);
    // The cast is unchecked and relies on doinit() returning a MenuLoginFlow.
    return static_cast<ferv::MenuLoginFlow*>(flow->doinit());
}

// A screen that waits for one call of its own and lets go of its lock
// when the reply comes.
class WaitingScreen : public ferv::MenuCommon {
public:
    static WaitingScreen* make() { return initScreen(new WaitingScreen()); }
    // The reply's content does not matter. This gives back the lock that sendStandardCall() took,
    // which brings the screen's lock count to 0.
    void solveFinished(HttpResponce*) override { hideWebHint(); }

protected:
    WaitingScreen() = default;
};

// Tests drive the overlay `live` by stepping frames and look at the requests recorded by `world`.
// They use drain() where the number of calls is itself in question, and assert answered() where a
// reply has to have arrived before the state is checked.
class UpkeepTest : public coretest::UpkeepFixture {
protected:
    // The paths of the calls recorded from the first `from` on, in arrival order.
    std::vector<std::string> pathsCalled(size_t from = 0) const {
        std::vector<std::string> paths;
        // One copy is taken, so the loop works on a fixed list. A `from` at or past its end gives
        // no paths.
        const std::vector<testserver::RecordedCall> calls = world.calls();
        for (size_t i = from; i < calls.size(); ++i) paths.push_back(calls[i].path);
        return paths;
    }
    // The base URL's length is cut off the front of each full URL, which leaves the path as the
    // world records it. Order and duplicates are kept, because the result is compared with the
    // recorded calls as a whole sequence.
    std::vector<std::string> pathsOf(const std::vector<int32_t>& ids) const {
        std::vector<std::string> paths;
        for (int32_t service : ids)
            paths.push_back(world.urlFor(service).substr(world.baseUrl().size()));
        return paths;
    }
};

// ---- Heartbeat -----------------------------------------------------------------------------

TEST_F(UpkeepTest, HeartbeatGoesOutOnTheFirstFrameAfter180Seconds) {
    data()->getUserbase().__set_Id(7);
    live->setHasLogin(true);
    // 180 steps of one second end at exactly 180.0, where nothing may be sent yet. The next step
    // reaches 181 and sends the single heartbeat.
    stepSeconds(180, 1.f);
    drain();
    EXPECT_EQ(callsOf(kHeartbeat), 0u) << "180.0 s is not more than 180 s";

    stepSeconds(1, 1.f);
    drain();
    const std::vector<testserver::RecordedCall> calls = world.callsTo(kHeartbeat);
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0].method, "POST");
    EXPECT_EQ(calls[0].body, "ServerId=0&UserId=7");
    // A plain form post: none of the call messages' header line.
    EXPECT_EQ(calls[0].header("Content-Type"), "application/x-www-form-urlencoded");
}

TEST_F(UpkeepTest, NoHeartbeatWithoutLoginOrWithoutAUser) {
    struct Case {
        const char* name;
        bool loggedIn;
        int32_t userId;
    };
    // 400 seconds is more than two heartbeat intervals but less than the 600 second idle limit, so
    // in the second case the silence comes from the user id and not from an idle logout.
    for (const Case& c : {Case{"logged out", false, 7}, Case{"user id 0", true, 0}}) {
        SCOPED_TRACE(c.name);
        data()->getUserbase().__set_Id(c.userId);
        live->setHasLogin(c.loggedIn);
        // Idle time left from the first case must not add to the second, since 400 + 400 would
        // pass the 600 second limit.
        live->setNoTouchTime(0.f);
        stepSeconds(400, 1.f);
        drain();
        EXPECT_EQ(callsOf(kHeartbeat), 0u);
    }
}

TEST_F(UpkeepTest, HeartbeatBodySetsTheServerClockOnlyWhenItIsAWholeNumber) {
    struct Case {
        std::string body;
        double clock;
    };
    // No accepted body in the table equals this value, so finding it afterwards means the reply
    // was refused.
    constexpr double kBefore = 555.0;
    // Surrounding white space is accepted, so " 42\r\n" sets 42. A sign, trailing letters, no
    // digits at all or a number of 25 digits leaves the clock as it was.
    const Case cases[] = {
        {"1700000123", 1700000123.0},
        {"0", 0.0},
        {" 42\r\n", 42.0},
        {"", kBefore},
        {"abc", kBefore},
        {"-5", kBefore},
        {"12abc", kBefore},
        {"1234567890123456789012345", kBefore},
    };
    // The clock stands still between the frames, so only the reply moves it.
    frames.setDt(0.f);
    for (const Case& c : cases) {
        SCOPED_TRACE("body \"" + c.body + "\"");
        testsupport::LogCapture log;
        world.script(kHeartbeat, Reply::bytes(c.body));
        live->setServerTime(kBefore);
        // The direct call sends at once, without waiting for the 180 seconds to pass.
        live->heartBeat();
        ASSERT_TRUE(answered());
        EXPECT_DOUBLE_EQ(live->getServerTime(), c.clock);
        // Every refused body, the empty one included, leaves exactly one log line, and an accepted
        // one leaves none.
        EXPECT_EQ(log.count("heartbeat:"), c.clock == kBefore ? 1u : 0u);
        if (!c.body.empty() && c.clock == kBefore) {
            EXPECT_EQ(log.count(c.body), 0u) << "bodies are never logged";
        }
    }
}

// ---- Idle logout ---------------------------------------------------------------------------

struct IdleCase {
    const char* name;
    bool tutorial;
    bool loginFlow;
    int seconds;
    // Whether the idle dialog must be on top at the end. In these cases it goes together with the
    // loss of the login.
    bool dialog;
    bool loggedIn;
    // The exact idle count expected after the last step.
    float idle;
};

// GoogleTest finds this overload through the parameter's namespace and prints the case name
// instead of the raw bytes of the struct.
void PrintTo(const IdleCase& c, std::ostream* os) { *os << c.name; }

// UpkeepTest already brings in testing::Test, so only the parameter interface is added.
// TestWithParam would bring in a second Test base.
class IdleTest : public UpkeepTest, public ::testing::WithParamInterface<IdleCase> {};

TEST_P(IdleTest, TheLoginEndsWithTheDialogOnlyPastTheLimitOutsideTutorialAndLoginFlow) {
    const IdleCase& c = GetParam();
    // No heartbeat traffic: the idle count is all that matters here.
    data()->getUserbase().__set_Id(0);
    // The home screen lies at the bottom in every case, and the login flow, where wanted, is
    // pushed above it.
    start(ferv::MenuMain::create());
    if (c.loginFlow) push(loginFlow());
    QuorvelLib::ZelkTutorial::s_enableTutorial = c.tutorial;
    live->setHasLogin(true);
    // The count is cleared last, so that time spent starting and pushing screens is not part of
    // the measured seconds.
    live->setNoTouchTime(0.f);

    stepSeconds(c.seconds, 1.f);
    EXPECT_EQ(live->getHasLogin(), c.loggedIn);
    EXPECT_FLOAT_EQ(live->getNoTouchTime(), c.idle);
    ferv::ConfirmDialog* dialog = dialogOnTop();
    // The comparison works both ways: a missing dialog fails the case that wants one, and a dialog
    // that should not be there fails the others.
    ASSERT_EQ(dialog != nullptr, c.dialog);
    if (dialog != nullptr) {
        EXPECT_EQ(dialog->getGuid(), NotificationScene::kIdleDialogGuid);
        EXPECT_EQ(dialog->getDelegate(), live);
        EXPECT_EQ(dialog->getButtonCodes(), std::vector<int>{NotificationScene::kIdleButton});
        frames.step();
        EXPECT_EQ(labelOf(dialog, "title"), "T26");
        EXPECT_EQ(labelOf(dialog, "msg"), "T27");
    }
}

// 600 seconds is still within the limit and 601 is past it. In the tutorial the count must be held
// down all along: if it only restarted at every 601st second, it would stand at 595 after 3600
// seconds, not at 0.
INSTANTIATE_TEST_SUITE_P(
    Limits, IdleTest,
    ::testing::Values(IdleCase{"AtTheLimit", false, false, 600, false, true, 600.f},
                      IdleCase{"PastTheLimit", false, false, 601, true, false, 0.f},
                      IdleCase{"UnderTheLoginFlow", false, true, 601, false, true, 0.f},
                      IdleCase{"TutorialHour", true, false, 3600, false, true, 0.f}),
    [](const ::testing::TestParamInfo<IdleCase>& row) { return row.param.name; });

TEST_F(UpkeepTest, ResultMinus98EndsTheLoginOnTheNextFrameExceptInTheTutorial) {
    data()->getUserbase().__set_Id(0);
    start(ferv::MenuMain::create());
    // The tutorial pass has to come first, because the other pass ends the login and leaves its
    // dialog on top of the stack.
    for (bool tutorial : {true, false}) {
        SCOPED_TRACE(tutorial ? "tutorial" : "no tutorial");
        QuorvelLib::ZelkTutorial::s_enableTutorial = tutorial;
        live->setHasLogin(true);
        live->setNoTouchTime(0.f);
        world.scriptResult(NotificationScene::kMonthCardService, -98, "logged in elsewhere");
        live->getMonthCardStatus();
        ASSERT_TRUE(answered());
        // The reply alone does not end the login; the overlay acts on it in the next frame.
        frames.step();
        EXPECT_EQ(live->getHasLogin(), tutorial);
        EXPECT_EQ(dialogOnTop() != nullptr, !tutorial);
        // The count is small in both passes but not compared with exactly 0, since frames also run
        // while the reply is awaited.
        EXPECT_LT(live->getNoTouchTime(), 1.f);
    }
}

TEST_F(UpkeepTest, MatchSpeedDoesNotSpeedUpTheLoginClocks) {
    // Without a user no heartbeat goes out during the 250 seconds, so no reply can set the server
    // clock that is checked below.
    data()->getUserbase().__set_Id(0);
    start(ferv::MenuMain::create());
    live->setHasLogin(true);
    live->setNoTouchTime(0.f);
    live->setServerTime(1000.0);
    live->setBroadcastTime(0.f);
    // Were the clocks scaled by 3, 250 seconds would count as 750. That would pass the idle limit
    // and put the server clock at 1750 instead of 1250.
    engine::Director::getInstance()->getScheduler()->setTimeScale(3.f);
    stepSeconds(250, 1.f);
    EXPECT_TRUE(live->getHasLogin());
    EXPECT_EQ(dialogOnTop(), nullptr);
    EXPECT_FLOAT_EQ(live->getNoTouchTime(), 250.f);
    EXPECT_DOUBLE_EQ(live->getServerTime(), 1250.0);
    EXPECT_FLOAT_EQ(live->getBroadcastTime(), 250.f);
}

TEST_F(UpkeepTest, IdleDialogWaitsForAnOpenDialogToClose) {
    data()->getUserbase().__set_Id(0);
    start(ferv::MenuMain::create());
    // This dialog carries guid 5 and no delegate, which tells it apart from the idle dialog
    // further down.
    ferv::ConfirmDialog::confirm("other", "first", ferv::ConfirmDialog::kClose, nullptr, 5, 0);
    frames.step();
    live->setHasLogin(true);
    // The count starts at the limit, so one more second makes 601 and ends the login.
    live->setNoTouchTime(600.f);

    stepSeconds(1, 1.f);
    EXPECT_FALSE(live->getHasLogin()) << "the login ends at the limit";
    EXPECT_TRUE(live->isIdleDialogPending());
    // More frames pass with both dialogs due. The open one has to stay on top, neither covered nor
    // replaced.
    stepSeconds(30, 1.f / 60.f);
    ASSERT_NE(dialogOnTop(), nullptr);
    EXPECT_EQ(dialogOnTop()->getGuid(), 5);

    ASSERT_TRUE(tapDialogButton(ferv::ConfirmDialog::kClose));
    // Within two frames of the close, the waiting dialog must have taken the place of the old one.
    frames.step(2);
    ferv::ConfirmDialog* idle = dialogOnTop();
    ASSERT_NE(idle, nullptr);
    EXPECT_EQ(idle->getGuid(), NotificationScene::kIdleDialogGuid);
    EXPECT_EQ(idle->getDelegate(), live);
    // The pending mark lasts only until the dialog is shown; otherwise it could be put up a second
    // time.
    EXPECT_FALSE(live->isIdleDialogPending());

    // Its answer, whatever the button: the intro screen alone.
    frames.step();
    ASSERT_TRUE(tapDialogButton(NotificationScene::kIdleButton));
    ASSERT_TRUE(topIs<ferv::MenuIntro>());
    // A stack of one shows that the home screen was removed and not merely covered by the intro.
    EXPECT_EQ(QuorvelLib::Director::getSceneStack().size(), 1u);
    EXPECT_FALSE(dynamic_cast<ferv::MenuIntro*>(top())->getFirstLunch());
    EXPECT_FALSE(dynamic_cast<ferv::MenuIntro*>(top())->getFromLogout());
}

TEST_F(UpkeepTest, StaleTutorialTouchLockIsClearedOnlyOutsideTheTutorial) {
    // The lock is set anew in each pass. One frame keeps it while the tutorial is on and clears it
    // when the tutorial is off, so the expected value equals the tutorial flag.
    for (bool tutorial : {true, false}) {
        QuorvelLib::ZelkTutorial::s_enableTutorial = tutorial;
        QuorvelLib::ZelkTutorial::s_tutorialLogicLockTouch = true;
        frames.step();
        EXPECT_EQ(QuorvelLib::ZelkTutorial::s_tutorialLogicLockTouch, tutorial);
    }
}

// ---- Return from the background ------------------------------------------------------------

struct ReturnCase {
    const char* name;
    bool loggedIn;
    bool loginFlow;
    // Seconds that pass on the frame clock while paused. This is the time that counts as idle,
    // whatever the wall clock says.
    double away;
    // Where the wall clock is set after the time away, relative to before.
    double wallShift;
    bool intro;
    bool loggedInAfter;
    // Service ids expected after the return, in the order of sending. An empty list means that
    // nothing at all may go out.
    std::vector<int32_t> calls;
    float idle;
};

void PrintTo(const ReturnCase& c, std::ostream* os) { *os << c.name; }

// Each case is one trip to the background, and the outcome depends on the time away, the login and
// the screen on top.
class ReturnTest : public UpkeepTest, public ::testing::WithParamInterface<ReturnCase> {};

TEST_P(ReturnTest, TimeAwayCountsAsIdleThenThePollsGoOut) {
    const ReturnCase& c = GetParam();
    start(ferv::MenuMain::create());
    if (c.loginFlow) push(loginFlow());
    live->setHasLogin(c.loggedIn);
    live->setNoTouchTime(0.f);
    frames.step();
    // What the home screen asks for when it is made is not part of the return.
    drain();
    // Calls up to this index belong to the start of the screens, and the comparison below begins
    // after them.
    const size_t earlier = world.calls().size();
    // Read before the clock advances, because the shift is counted from the moment of leaving.
    const double wallBefore = frames.clock().wallSeconds();

    QuorvelLib::Director::pause();
    frames.advanceClock(c.away);
    // The absolute value overrides whatever advancing did to the wall clock. With 30 seconds away
    // and a shift of -3600, the wall clock ends an hour before the departure although 30 seconds
    // have passed.
    frames.clock().setWallSeconds(wallBefore + c.wallShift);
    frames.step();
    drain();

    EXPECT_EQ(topIs<ferv::MenuIntro>(), c.intro);
    if (c.intro) {
        EXPECT_EQ(QuorvelLib::Director::getSceneStack().size(), 1u);
        EXPECT_FALSE(dynamic_cast<ferv::MenuIntro*>(top())->getFirstLunch());
    }
    // A long absence leads to the intro without a word, unlike the idle logout in the foreground,
    // which puts up its dialog.
    EXPECT_EQ(dialogOnTop(), nullptr);
    EXPECT_EQ(live->getHasLogin(), c.loggedInAfter);
    // By path: the gift list's script also serves another service id.
    EXPECT_EQ(pathsCalled(earlier), pathsOf(c.calls));
    // The tolerance leaves room for the frames that run while the polls are drained.
    EXPECT_NEAR(live->getNoTouchTime(), c.idle, 0.5f);
}

// The sequence matters as well as the ids, since the recorded paths are compared as an ordered
// list.
const std::vector<int32_t> kPolls = {1500, 1300, 21000, 22000};

// 700 seconds is past the 600 second limit and 30 is not. Under the login flow the long absence
// still ends the login, though the flow stays on top; idling there in the foreground keeps it. The
// last two rows shift the wall clock by an hour and a day, and must end just as the plain short
// absence does.
INSTANTIATE_TEST_SUITE_P(
    Away, ReturnTest,
    ::testing::Values(
        ReturnCase{"LongAwayLoggedIn", true, false, 700, 700, true, false, {}, 0.f},
        ReturnCase{"LongAwayLoggedOut", false, false, 700, 700, false, false, {}, 0.f},
        ReturnCase{"LongAwayUnderTheLoginFlow", true, true, 700, 700, false, false, {}, 0.f},
        ReturnCase{"ShortAway", true, false, 30, 30, false, true, kPolls, 30.f},
        ReturnCase{"WallClockAnHourBack", true, false, 30, -3600, false, true, kPolls, 30.f},
        ReturnCase{"WallClockADayAhead", true, false, 30, 86400, false, true, kPolls, 30.f}),
    [](const ::testing::TestParamInfo<ReturnCase>& row) { return row.param.name; });

// ---- User base --------------------------------------------------------------------------------

class UserBaseRefreshTest : public UpkeepTest {
protected:
    void SetUp() override {
        UpkeepTest::SetUp();
        data()->getGlobalVals().__set_EnergyIncreaseStep(300);
    }
    // A base whose next energy point is due: the client state calls it stale.
    void makeStale() {
        ks::Userbase base = data()->getUserbase();
        // 5 of 10 leaves room for the point that is due, so the local advance makes it 6.
        base.__set_Energy(5);
        base.__set_EnergyMax(10);
        base.__set_CurServerTime(static_cast<int32_t>(frames.clock().wallSeconds()));
        base.__set_EnergyUpdateTime(-10);
        data()->setUserbase(base);
    }
};

TEST_F(UserBaseRefreshTest, OneRequestAtATimeAndTheMarkGoesWithItsReplyOrFailure) {
    tr::getUserBase::Response fresh;
    fresh.__set_UserBase(world.state().user);
    // The delay keeps the first request open long enough for the base to turn stale a second time.
    world.script(NotificationScene::kUserBaseService, Reply::record(fresh).delayed(300));
    makeStale();
    frames.step();
    // Waiting for the arrival at the server makes sure that the second staleness falls while the
    // request is in flight.
    ASSERT_TRUE(world.waitForCalls(1, std::chrono::seconds(5)));
    // Stale again while the first is on its way: nothing more goes out.
    makeStale();
    frames.step(3);
    EXPECT_EQ(callsOf(NotificationScene::kUserBaseService), 1u);
    ASSERT_TRUE(answered());
    // The reply's energy has replaced the value set by makeStale(), so the base was taken over.
    EXPECT_EQ(data()->getUserbase().Energy, world.state().user.Energy);

    // A failed request lets the next tick ask again.
    world.script(NotificationScene::kUserBaseService, Reply::withStatus(500));
    makeStale();
    frames.step();
    ASSERT_TRUE(answered());
    EXPECT_EQ(callsOf(NotificationScene::kUserBaseService), 2u);
    makeStale();
    frames.step();
    ASSERT_TRUE(answered());
    EXPECT_EQ(callsOf(NotificationScene::kUserBaseService), 3u);
}

TEST_F(UserBaseRefreshTest, AnotherUsersBaseIsRefusedAndANegativeResultShowsItsMessage) {
    start(ferv::MenuMain::create());
    // The world now answers with another user's id, while the client still holds its own.
    world.edit([](testserver::WorldState& s) { s.user.__set_Id(GameWorld::kOtherUserId); });
    makeStale();
    frames.step();
    ASSERT_TRUE(answered());
    EXPECT_EQ(data()->getUserbase().Id, GameWorld::kUserId);
    // makeStale() set 5 and the due point made it 6. The refused reply may not undo that or bring
    // in its own energy.
    EXPECT_EQ(data()->getUserbase().Energy, 6) << "the locally advanced point stays";

    world.scriptResult(NotificationScene::kUserBaseService, -4, "busy");
    makeStale();
    frames.step();
    ASSERT_TRUE(answered());
    // The reply has been handled by now, and one more frame is given for its dialog to reach the
    // top.
    frames.step();
    ASSERT_NE(dialogOnTop(), nullptr);
    EXPECT_EQ(labelOf(dialogOnTop(), "msg"), "busy");
}

// ---- Broadcasts ---------------------------------------------------------------------------------

TEST_F(UpkeepTest, BroadcastsAreAskedForOnlyWhenTheMarqueeNeedsThem) {
    struct Case {
        int count;
        int index;
        bool sent;
    };
    // A call goes out when the list is empty, when the index is -1 or at or past the count, and
    // also at index 1. With three strings, 0 and 2 therefore stay silent, while 1, 3 and -1 ask.
    const Case cases[] = {
        {0, -1, true}, {0, 0, true},  {3, 0, false}, {3, 1, true}, {3, 2, false},
        {3, 3, true},  {3, -1, true}, {1, 0, false}, {1, 1, true}, {2, 5, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("n=" + std::to_string(c.count) + " i=" + std::to_string(c.index));
        live->setLanternStrings(broadcasts(c.count), false);
        live->setCurrrentBroadcastingIndex(c.index);
        // 200 serves as a marker: a sent call restarts the time near 0, and a call held back
        // leaves it at 200 or more.
        live->setBroadcastTime(200.f);
        // Calls add up over the cases, so each case looks only at the difference.
        const size_t before = callsOf(NotificationScene::kBroadcastService);
        live->getBroadcastings();
        drain();
        EXPECT_EQ(callsOf(NotificationScene::kBroadcastService) - before, c.sent ? 1u : 0u);
        if (c.sent) {
            EXPECT_LT(live->getBroadcastTime(), 1.f);
        } else {
            EXPECT_GE(live->getBroadcastTime(), 200.f);
        }
    }
    const std::vector<tr::getBroadcasting::Request> sent =
        world.requests<tr::getBroadcasting::Request>(NotificationScene::kBroadcastService);
    // back() on an empty vector is undefined, so the test stops here if nothing was recorded.
    ASSERT_FALSE(sent.empty());
    EXPECT_FALSE(sent.back().IsGlobal);
    EXPECT_EQ(sent.back().UserId, GameWorld::kUserId);
}

TEST_F(UpkeepTest, AnEmptyBroadcastReplyShowsTheStoredOnesAtRandom) {
    ferv::MenuMain* home = start(ferv::MenuMain::create());
    auto* marquee = home->getControlByName<QuorvelLib::ZelkStringLantern>("broadcast");
    ASSERT_NE(marquee, nullptr);
    // These are the fallback, shown only when a reply brings no broadcasts of its own.
    data()->setBroadcastings({broadcast("stored one"), broadcast("stored two")});

    live->getBroadcastings();
    ASSERT_TRUE(answered());
    EXPECT_EQ(live->getLanternStrings(), (std::vector<std::string>{"stored one", "stored two"}));
    EXPECT_TRUE(marquee->getRandom());

    services.setBroadcasts({broadcast("news 1"), broadcast("news 2")});
    // Two strings are held now, and index 1 is one of the positions at which the overlay asks
    // again.
    live->setCurrrentBroadcastingIndex(1);
    live->getBroadcastings();
    ASSERT_TRUE(answered());
    EXPECT_EQ(live->getLanternStrings(), (std::vector<std::string>{"news 1", "news 2"}));
    EXPECT_FALSE(marquee->getRandom());
    // Both lists have two entries, so the size alone could not tell them apart; the content
    // compared next does.
    EXPECT_EQ(data()->getBroadcastings().size(), 2u) << "the reply's list is not stored";
    EXPECT_EQ(data()->getBroadcastings()[0].content, "stored one");

    // A refused call shows its message, and the marquee keeps the strings it already had.
    world.scriptResult(NotificationScene::kBroadcastService, -3, "no news");
    live->setCurrrentBroadcastingIndex(-1);
    live->getBroadcastings();
    ASSERT_TRUE(answered());
    frames.step();
    ASSERT_NE(dialogOnTop(), nullptr);
    EXPECT_EQ(labelOf(dialogOnTop(), "msg"), "no news");
    EXPECT_EQ(live->getLanternStrings(), (std::vector<std::string>{"news 1", "news 2"}));
}

// ---- Status polls ---------------------------------------------------------------------------------

TEST_F(UpkeepTest, GiftsAreStoredOnlyOnSuccessAndNeverWithADialog) {
    start(ferv::MenuMain::create());
    tr::getTasks::structRewardInfo sign;
    sign.__set_CanReceive(true);
    struct Case {
        int8_t result;
        bool stored;
    };
    // 64 is the achievement bit alone: success once it is taken off.
    for (const Case& c : {Case{1, false}, Case{-5, false}, Case{0, true}, Case{64, true}}) {
        // An int8_t would be streamed as a character, so it is widened to print as a number.
        SCOPED_TRACE(static_cast<int>(c.result));
        data()->setGifts({});
        tr::getTasks::Response reply;
        reply.__set_Result(c.result);
        // Every reply carries a message, so a dialog would have something to show. The polls must
        // keep quiet even for -5.
        reply.__set_Message("no");
        reply.__set_Tasks({{2, sign}});
        world.script(NotificationScene::kGiftListService, Reply::record(reply));
        live->getGiftList();
        ASSERT_TRUE(answered());
        frames.step();
        EXPECT_EQ(data()->getGifts().count(2), c.stored ? 1u : 0u);
        EXPECT_EQ(dialogOnTop(), nullptr);
    }
}

TEST_F(UpkeepTest, MonthCardAndCampRepliesGoIntoTheClientState) {
    start(ferv::MenuMain::create());
    tr::queryPaymentPlanStatus::PaymentPlanStatus plan;
    plan.__set_OfferStatus({0, 1});
    services.setMonthCards({plan});
    tr::getCampInfos::Response camp;
    camp.__set_Id(4);
    camp.__set_Name("Red against Blue");
    camp.__set_EndTime(99);
    services.setCamp(camp);

    live->getMonthCardStatus();
    live->getCampMatchStatus();
    // The two calls are sent together, and this single wait covers both replies.
    ASSERT_TRUE(answered());
    ASSERT_EQ(data()->getMonthCardList().size(), 1u);
    EXPECT_TRUE(data()->isMonthCardCanSign());
    EXPECT_EQ(data()->getCampInfo().Id, 4);
    EXPECT_EQ(data()->getCampInfo().Name, "Red against Blue");
    EXPECT_EQ(data()->getCampInfo().EndTime, 99);

    // A positive result keeps the month card; a negative one says why.
    data()->setMonthCardList({});
    world.scriptResult(NotificationScene::kMonthCardService, 2, "");
    live->getMonthCardStatus();
    ASSERT_TRUE(answered());
    EXPECT_TRUE(data()->getMonthCardList().empty());
    world.scriptResult(NotificationScene::kMonthCardService, -2, "card closed");
    live->getMonthCardStatus();
    ASSERT_TRUE(answered());
    frames.step();
    EXPECT_TRUE(data()->getMonthCardList().empty());
    ASSERT_NE(dialogOnTop(), nullptr);
    EXPECT_EQ(labelOf(dialogOnTop(), "msg"), "card closed");
}

TEST_F(UpkeepTest, QuestViewNamesTheTypeAndReplacesTheQuestList) {
    start(ferv::MenuMain::create());
    tr::userQuest::structQuest quest;
    quest.__set_QuestId(12);
    quest.__set_Name("Win three");
    services.setQuests({quest});

    live->commitTaskState(3);
    ASSERT_TRUE(answered());
    const std::vector<tr::userQuest::Request> sent =
        world.requests<tr::userQuest::Request>(NotificationScene::kQuestViewService);
    ASSERT_EQ(sent.size(), 1u);
    // One request type serves both viewing and claiming. Only the viewing part may be defined
    // here, or the call would also claim a reward.
    EXPECT_TRUE(sent[0].ViewQuestsOfType.IsDefined);
    EXPECT_EQ(sent[0].ViewQuestsOfType.Value, 3);
    EXPECT_FALSE(sent[0].ClaimQuestReward.IsDefined);
    ASSERT_EQ(data()->getTasks().size(), 1u);
    EXPECT_EQ(data()->getTasks()[0].QuestId, 12);

    world.scriptResult(NotificationScene::kQuestViewService, -1, "quests closed");
    live->commitTaskState(1);
    ASSERT_TRUE(answered());
    frames.step();
    ASSERT_NE(dialogOnTop(), nullptr);
    EXPECT_EQ(labelOf(dialogOnTop(), "msg"), "quests closed");
    // The refused call leaves the one quest from the first reply in place.
    EXPECT_EQ(data()->getTasks().size(), 1u);
}

TEST_F(UpkeepTest, TutorialFlagsAreReportedAsTheTutorialHoldsThem) {
    live->tutorialFinished();
    ASSERT_TRUE(answered());
    const std::vector<tr::setTutorialFlags::Request> sent =
        world.requests<tr::setTutorialFlags::Request>(NotificationScene::kTutorialFlagsService);
    ASSERT_EQ(sent.size(), 1u);
    // The comparison is with the tutorial's own current flags, so the test holds whatever their
    // values are.
    EXPECT_EQ(sent[0].TutorialFlags, QuorvelLib::ZelkTutorial::getTutorialFlags());
    EXPECT_EQ(sent[0].UserId, GameWorld::kUserId);
}

// ---- Help ---------------------------------------------------------------------------------------

TEST_F(UpkeepTest, HelpLocksInputUntilItsPageOpens) {
    start(ferv::MenuMain::create());
    services.setHelpPage(7, "How cups work");
    live->getHelp(7, "");
    // Input is locked as soon as the call is made, before any reply has come.
    EXPECT_FALSE(touchEnabled());
    EXPECT_TRUE(live->isWebLoadingShown());
    ASSERT_TRUE(answered());
    auto* help = dynamic_cast<ferv::MenuHelp*>(top());
    ASSERT_NE(help, nullptr);
    EXPECT_EQ(help->getHelpString(), "How cups work");
    // The loading sign is gone once the page is open, but touch is checked only after one more
    // frame.
    EXPECT_FALSE(live->isWebLoadingShown());
    frames.step();
    EXPECT_TRUE(touchEnabled());
    const std::vector<tr::getHelp::Request> sent =
        world.requests<tr::getHelp::Request>(NotificationScene::kHelpService);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].PageId, 7);
    EXPECT_EQ(sent[0].PageName, "");

    // A refused request opens no further page; its message appears in a dialog instead.
    world.scriptResult(NotificationScene::kHelpService, -6, "no such page");
    live->getHelp(8, "");
    ASSERT_TRUE(answered());
    frames.step();
    ASSERT_NE(dialogOnTop(), nullptr);
    EXPECT_EQ(labelOf(dialogOnTop(), "msg"), "no such page");
}

// ---- Background calls and a waiting screen --------------------------------------------------------

TEST_F(UpkeepTest, BackgroundRepliesAndFailuresLeaveAWaitingScreensLockAlone) {
    WaitingScreen* home = start(WaitingScreen::make());
    // The screen waits for a slow reply on the game client.
    world.script(1603, Reply::record(tr::getUserBriefBase::Response()).delayed(1500));
    tr::getUserBriefBase::Request brief;
    ferv::MenuCommon::fillEnvelope(brief);
    // This takes the screen's own lock: touch goes off and the loading sign comes on.
    home->sendStandardCall(1603, brief);
    ASSERT_FALSE(touchEnabled());
    ASSERT_TRUE(live->isWebLoadingShown());

    // The broadcasts travel on their own client meanwhile.
    world.script(NotificationScene::kBroadcastService, Reply::withStatus(500));
    live->getBroadcastings();
    ASSERT_TRUE(answered());
    EXPECT_FALSE(touchEnabled());
    EXPECT_TRUE(live->isWebLoadingShown());
    // The count must be exactly 1. A background call that took a lock would raise it, and one that
    // released a lock it never took would bring it to 0 and open the screen too early.
    EXPECT_EQ(home->getWebLockCount(), 1);
    QuorvelLib::Actor* box = live->getMessageBox();
    // The failure shows in the overlay's message box, which appears without touching the lock.
    ASSERT_NE(box, nullptr) << "a failure still says so";
    EXPECT_EQ(labelOf(box, "langMsg"), "T151");

    // Index -1 makes sure the second call is sent, whatever strings are held. This time it is the
    // reply that must leave the lock alone.
    live->setCurrrentBroadcastingIndex(-1);
    live->getBroadcastings();
    ASSERT_TRUE(answered());
    EXPECT_FALSE(touchEnabled());
    EXPECT_TRUE(live->isWebLoadingShown());

    // Only the screen's own reply ends the wait, through solveFinished(). Touch then returns after
    // one more frame.
    ASSERT_TRUE(pumpUntil([&] { return home->getWebLockCount() == 0; }));
    frames.step();
    EXPECT_TRUE(touchEnabled());
    EXPECT_FALSE(live->isWebLoadingShown());
}

}  // namespace
