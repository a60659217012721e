// The betting hub: the day view and its buttons, the open matches with
// stakes, winnings and the kick-off countdown, the bet button's check and
// the ways to the other screens.
#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>

#include "getGamblingMatchs_types.h"
#include "idl/records/Thriftserialize.h"
#include "quorvel/controls/ZelkCheckBox.h"
#include "quorvel/util/TimeUtils.h"
#include "screens/modes/GamblingRules.h"
#include "screens/modes/MenuBuyGamblingMoney.h"
#include "screens/modes/MenuGambling.h"
#include "screens/modes/MenuGamblingBet.h"
#include "screens/modes/MenuGamblingMatchs.h"
#include "screens/social/MenuNoticeCenter.h"
#include "support/DecodeBound.h"
#include "support/LiveHeap.h"
#include "support/LogCapture.h"
#include "support/ThriftWire.h"
#include "tests/screens/modes/BettingFixture.h"

namespace {

namespace ks = kickvale::structs;
namespace tr = kickvale::transport;
using bettingtest::boolOf;
using bettingtest::kNow;
using bettingtest::matchId;
using bettingtest::rowOf;
using bettingtest::rowsOf;
using bettingtest::textOf;
using campaigntest::labelOf;
using campaigntest::shown;
using ferv::GamblingRules;
using ferv::MenuGambling;

class MenuGamblingTest : public bettingtest::BettingFixture {};

TEST(GamblingRulesTest, WinningsRoundHalfAwayFromZeroAndRefuseBadOdds) {
    // 3 x 1.5 = 4.5 gives 5 and 5 x 0.5 = 2.5 gives 3; both products are exact in binary, so these
    // are true halves. Odds that are negative, infinite or not a number pay 0. 2000000000 x 3.0
    // does not fit an int and stops at the largest one instead of wrapping.
    struct Case {
        int stake;
        double odds;
        int expected;
    } cases[] = {
        {3, 1.5, 5},
        {0, 2.0, 0},
        {5, 0.5, 3},
        {2, std::nan(""), 0},
        {2, std::numeric_limits<double>::infinity(), 0},
        {4, -1.5, 0},
        {2000000000, 3.0, std::numeric_limits<int>::max()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.stake) + " x " + std::to_string(c.odds));
        EXPECT_EQ(GamblingRules::winnings(c.stake, c.odds), c.expected);
    }
}

TEST_F(MenuGamblingTest, DayButtonsAndLabelFollowTheDayShown) {
    // The days run from -3 to 3. Each end hides the button that would lead out of the range, and
    // day 0 has a text of its own in place of a date.
    struct Case {
        int day;
        bool prev, next;
        std::string label;
    } cases[] = {
        {-3, false, true, QuorvelLib::timeStamp2Date(kNow - 3 * 86400)},
        {0, true, true, "T253"},
        {2, true, true, QuorvelLib::timeStamp2Date(kNow + 2 * 86400)},
        {3, true, false, QuorvelLib::timeStamp2Date(kNow + 3 * 86400)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.day);
        // The hub takes its first day from the shared data, so this has to come before it is
        // opened.
        data->setCurGamblingDay(c.day);
        MenuGambling* screen = open<MenuGambling>();
        EXPECT_EQ(screen->getCurDay(), c.day);
        EXPECT_EQ(shown(screen, "btnPrevDay"), c.prev);
        EXPECT_EQ(shown(screen, "btnNextDay"), c.next);
        EXPECT_EQ(labelOf(screen, "day"), c.label);
        ASSERT_EQ(rowsOf(screen, "list1").size(), 2u);
        EXPECT_EQ(rowsOf(screen, "list1")[0]->getGUID(), matchId(c.day, 0));
        // The ends stay where they are.
        screen->onNextDay(nullptr);
        screen->onPrevDay(nullptr);
        // Next and then previous leads back to the same day, except at the upper end: from 3 the
        // first step is refused and the second goes to 2. From -3 the two steps go to -2 and back.
        EXPECT_EQ(screen->getCurDay(), c.day == -3 ? -3 : c.day == 3 ? 2 : c.day);
    }
}

TEST_F(MenuGamblingTest, DayRowsShowStateTextsScoresAndTheEmptyHint) {
    ferv::GlobalData::GamblingMatchMap days;
    // One match for each state value from 0 to 4, in order, so that match n has state n - 1.
    days[0] = {bettingtest::match(1, ks::GamblingMatchState::type(0), kNow),
               bettingtest::match(2, ks::GamblingMatchState::WAITING_KICK_OFF, kNow),
               bettingtest::match(3, ks::GamblingMatchState::PLAYING, kNow),
               bettingtest::match(4, ks::GamblingMatchState::type(3), kNow),
               bettingtest::match(5, ks::GamblingMatchState::FINISHED, kNow)};
    // Index 4 is match 5. Its icon name climbs out of its folder, which the row must not turn into
    // a path.
    days[0][4].__set_LeagueIcon("../../etc/passwd");
    days[1] = {};
    data->setGambingMatchList(days);
    MenuGambling* screen = open<MenuGambling>();
    EXPECT_FALSE(shown(screen, "empty1"));
    // Only the waiting match hides its score behind "--". Playing and finished have state texts of
    // their own, and the other three share T1550.
    struct Row {
        int id;
        const char* animation;
        const char* state;
        const char* scoreA;
    } rows[] = {{1, "state0", "T1550", "2"},
                {2, "state1", "T1550", "--"},
                {3, "state2", "T1551", "2"},
                {4, "state3", "T1550", "2"},
                {5, "state4", "T1552", "2"}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.id);
        auto row = rowOf(screen, "list1", r.id);
        ASSERT_NE(row, nullptr);
        EXPECT_EQ(textOf(row, "#animation"), r.animation);
        EXPECT_EQ(textOf(row, "strState.String"), r.state);
        EXPECT_EQ(textOf(row, "scoreA.String"), r.scoreA);
        EXPECT_EQ(textOf(row, "time.String"), QuorvelLib::timeStamp2Time(kNow));
    }
    // Only the end of the path matters here; the folder in front of it is left open.
    EXPECT_NE(textOf(rowOf(screen, "list1", 1), "iconLeague.LocalFilePath").find("league.png"),
              std::string::npos);
    // A name that is no plain file name gets no path and no address.
    EXPECT_EQ(textOf(rowOf(screen, "list1", 5), "iconLeague.LocalFilePath"), "");
    EXPECT_EQ(textOf(rowOf(screen, "list1", 5), "iconLeague.Url"), "");

    // An empty day and a missing day both show the hint.
    screen->onNextDay(nullptr);
    EXPECT_TRUE(rowsOf(screen, "list1").empty());
    EXPECT_TRUE(shown(screen, "empty1"));
    // Day 2 has no key in the map at all, while day 1 above has one with an empty list.
    screen->onNextDay(nullptr);
    EXPECT_TRUE(shown(screen, "empty1"));
}

TEST_F(MenuGamblingTest, OpenBetsListWaitingMatchesAndRunningBetsInDayOrder) {
    // Day 1 is filled in before day -1, so the order of the rows below comes from the days and not
    // from the order of filling.
    ferv::GlobalData::GamblingMatchMap days;
    // Less than a second passes before the list is built.
    days[1] = {bettingtest::match(11, ks::GamblingMatchState::WAITING_KICK_OFF, kNow + 7201)};
    days[-1] = {bettingtest::match(21, ks::GamblingMatchState::PLAYING, kNow - 60),
                bettingtest::match(22, ks::GamblingMatchState::PLAYING, kNow - 60),
                bettingtest::match(23, ks::GamblingMatchState::FINISHED, kNow - 90000)};
    data->setGambingMatchList(days);
    // Match 22 gets no bet, and 23 gets one on each outcome, so it can only be left out for being
    // finished.
    data->setGambingMatchInfo({{21, bettingtest::bet(21, 3, 0, 5)},
                               {23, bettingtest::bet(23, 9, 9, 9)},
                               {11, bettingtest::bet(11, 0, 4, 0)}});
    MenuGambling* screen = open<MenuGambling>();
    auto rows = rowsOf(screen, "list2");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_FALSE(shown(screen, "empty2"));
    // Day -1 before day 1; 22 (playing, no bet) and 23 (finished) are left out.
    auto playing = rows[0];
    auto waiting = rows[1];
    EXPECT_EQ(playing->getGUID(), 21);
    EXPECT_EQ(playing->getCategory(), MenuGambling::kPlaying);
    EXPECT_EQ(textOf(playing, "state.String"), "T250");
    // A running bet can no longer be changed and has nothing to count down to, so its buttons and
    // its time are hidden.
    EXPECT_FALSE(boolOf(playing, "btnBet0.Visible"));
    EXPECT_FALSE(boolOf(playing, "time.Visible"));
    EXPECT_EQ(textOf(playing, "bet0.String"), "3");
    // Winnings are stake times odds, rounded: 3 x 1.5 = 4.5 shows as 5, and 5 x 3.0 as 15. On the
    // waiting match 4 x 2.0 shows as 8.
    EXPECT_EQ(textOf(playing, "earn0.String"), "5");
    EXPECT_EQ(textOf(playing, "earn2.String"), "15");
    EXPECT_EQ(waiting->getGUID(), 11);
    EXPECT_EQ(waiting->getCategory(), MenuGambling::kWaiting);
    EXPECT_EQ(textOf(waiting, "state.String"), "T251");
    EXPECT_TRUE(boolOf(waiting, "btnBet2.Visible"));
    EXPECT_EQ(textOf(waiting, "TeamA2.String"), "A11");
    EXPECT_EQ(textOf(waiting, "bet1.String"), "4");
    EXPECT_EQ(textOf(waiting, "earn1.String"), "8");
    EXPECT_EQ(textOf(waiting, "earn0.String"), "0");
    // 7201 seconds less the fraction that has gone by truncates to 7200.
    EXPECT_EQ(textOf(waiting, "time.String"), QuorvelLib::timeStamp2RemineTime(7200));
}

TEST_F(MenuGamblingTest, AKickOffThatPassesTurnsTheRowOnceWithinATick) {
    ferv::GlobalData::GamblingMatchMap days;
    // Match 7 kicks off during the test. Match 8 is far from it and serves as the control.
    days[0] = {bettingtest::match(7, ks::GamblingMatchState::WAITING_KICK_OFF, kNow + 2),
               bettingtest::match(8, ks::GamblingMatchState::WAITING_KICK_OFF, kNow + 600)};
    data->setGambingMatchList(days);
    MenuGambling* screen = open<MenuGambling>();
    // The second tab holds list2. It is brought up so that the row has a cell on screen, which the
    // last check reads.
    screen->getControlByName<QuorvelLib::ZelkCheckBox>("checkBox2")->setChecked(true);
    frames.step(2);
    auto soon = rowOf(screen, "list2", 7);
    ASSERT_NE(soon, nullptr);
    // Kick-off 1.5 s ahead: 1 s left.
    overlay->setServerTime(kNow + 0.5);
    // The tick is called by hand after the server time is set, so the seconds left do not depend
    // on how fast the test runs.
    screen->onUpdatePerSec(1.f);
    EXPECT_EQ(soon->getCategory(), MenuGambling::kWaiting);
    EXPECT_EQ(textOf(soon, "time.String"), QuorvelLib::timeStamp2RemineTime(1));
    // One tick on, 0.5 s left truncates to 0: it has started.
    overlay->setServerTime(kNow + 1.5);
    screen->onUpdatePerSec(1.f);
    EXPECT_EQ(soon->getCategory(), MenuGambling::kPlaying);
    EXPECT_EQ(textOf(soon, "state.String"), "T250");
    EXPECT_FALSE(boolOf(soon, "btnBet1.Visible"));
    EXPECT_FALSE(boolOf(soon, "time.Visible"));
    // A row that has turned must not be written again by later ticks. Row 8 is read as well,
    // because only its changing text proves that ticks ran in between.
    const std::string frozen = textOf(soon, "time.String");
    auto later = rowOf(screen, "list2", 8);
    const std::string before = textOf(later, "time.String");
    // The scheduled tick runs on and leaves it alone.
    frames.advanceTime(2.5);
    EXPECT_EQ(textOf(soon, "time.String"), frozen);
    EXPECT_NE(textOf(later, "time.String"), before);
    // The cell on screen shows it too.
    engine::Node* button = bettingtest::cellControl(soon, "btnBet0");
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->isVisible());
}

TEST_F(MenuGamblingTest, ABetNeedsBettingMoneyOnlyWithoutAStakeOnTheOutcome) {
    // Tomorrow's first match has 5 on B and nothing on A, and there is no money left, so the two
    // buttons of one row must behave differently.
    data->setGambingMatchInfo({{matchId(1, 0), bettingtest::bet(matchId(1, 0), 0, 5, 0)}});
    user.__set_GamblingMoney(0);
    data->setUserbase(user);
    MenuGambling* screen = open<MenuGambling>();
    auto row = rowOf(screen, "list2", matchId(1, 0));
    ASSERT_NE(row, nullptr);
    engine::Node* onA = bettingtest::cellControl(row, "btnBet0");
    engine::Node* onB = bettingtest::cellControl(row, "btnBet1");
    ASSERT_NE(onA, nullptr);
    ASSERT_NE(onB, nullptr);

    // No stake on A and no money: there is nothing to raise or lower, so the question for betting
    // money appears and the hub stays.
    screen->onBet(onA);
    frames.step();
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(messageOf(dialog()), "T1530");
    EXPECT_EQ(dialog()->getButtonCodes(), (std::vector<int>{0, 130}));
    ASSERT_TRUE(tapDialogButton(0));
    EXPECT_EQ(top(), screen);

    // The 5 on B can still be lowered with no money in hand, so the dialog opens.
    screen->onBet(onB);
    frames.step(2);
    EXPECT_TRUE(topIs<ferv::MenuGamblingBet>());
    // The hub leaves the match and the outcome in the shared data, which is where the bet dialog
    // looks for them.
    EXPECT_EQ(data->getCurGamblingMatch(), matchId(1, 0));
    EXPECT_EQ(data->getCurGamblingBet(), 1);
}

TEST_F(MenuGamblingTest, GambleShowsTheRowsMatchInTheSecondTab) {
    MenuGambling* screen = open<MenuGambling>();
    auto* second = screen->getControlByName<QuorvelLib::ZelkCheckBox>("checkBox2");
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(screen->getControlByName<QuorvelLib::ZelkCheckBox>("checkBox1")->getChecked());
    EXPECT_FALSE(shown(screen, "tab2"));
    // Changing the day replaces the rows. The frames after it give the new ones their cells,
    // without which there would be no button to press.
    screen->setCurDay(1);
    frames.step(2);
    auto row = rowOf(screen, "list1", matchId(1, 1));
    engine::Node* button = bettingtest::cellControl(row, "btnGamble");
    ASSERT_NE(button, nullptr);
    // The button alone is passed, as a tap would do. Both tabs are checked, since the first has to
    // go when the second comes.
    screen->onGamble(button);
    EXPECT_TRUE(second->getChecked());
    EXPECT_TRUE(shown(screen, "tab2"));
    EXPECT_FALSE(shown(screen, "tab1"));
}

TEST_F(MenuGamblingTest, RewardsAndMoneyButtonsOpenTheirScreens) {
    MenuGambling* screen = open<MenuGambling>();
    screen->onGetRewards(nullptr);
    frames.step(2);
    auto* notices = dynamic_cast<ferv::MenuNoticeCenter*>(top());
    ASSERT_NE(notices, nullptr);
    // The notice centre is shared by several kinds of notice, so the hub also has to name the tab
    // it opens on.
    EXPECT_EQ(notices->getEnterTab(), ferv::kNoticeBettingRewards);
    // The second half starts from the hub again, so the notice centre has to be off the stack
    // first.
    QuorvelLib::Director::popScene();
    drain();
    frames.step(2);
    ASSERT_EQ(top(), screen);

    // Without hard money there is nothing to buy betting money with, so the button raises a
    // question instead of the shop.
    user.__set_HardMoney(0);
    data->setUserbase(user);
    screen->onAddGamblingMoney(nullptr);
    frames.step();
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(messageOf(dialog()), "T163");
    ASSERT_TRUE(tapDialogButton(0));
    // Written straight into the stored user this time. A single unit is enough to let the shop
    // open.
    data->getUserbase().__set_HardMoney(1);
    screen->onAddGamblingMoney(nullptr);
    frames.step(2);
    EXPECT_TRUE(topIs<ferv::MenuBuyGamblingMoney>());
}

TEST_F(MenuGamblingTest, UpdateGamblingBetStopsWithoutTheMatch) {
    testsupport::LogCapture log;
    MenuGambling* screen = open<MenuGambling>();
    data->setCurGamblingMatch(999);
    // The bet is there but no day lists match 999, so this shows that a bet alone is not enough to
    // go on.
    data->getGambingMatchInfo()[999] = bettingtest::bet(999, 1, 1, 1);
    screen->updateGamblingBet();
    EXPECT_EQ(log.count("no match or bet 999"), 1u);
}

// Today's betting matches, count of them with an id only: eight bytes on the
// wire each, a record and a row in two lists each on the client.
std::string bareMatchesReply(int32_t count) {
    // Each match is one i32 field and a stop: a type byte, two bytes of field id, four of value
    // and the stop make 8. Ids start at 1 and differ, so each match gets a row of its own.
    wire::Bytes matches;
    for (int32_t id = 1; id <= count; ++id)
        wire::append(matches, wire::cat({wire::i32(10, id), wire::kStop}));
    // The map has a single entry: key 0, which is today, with the whole list as its value.
    const wire::Bytes entries =
        wire::cat({wire::vByte(0), wire::vList(wire::kStruct, count, matches)});
    const wire::Bytes body =
        wire::cat({wire::map(5, wire::kByte, wire::kList, 1, entries), wire::kStop});
    // Built from the two iterators, since the body is full of zero bytes that would end a C string
    // early.
    return std::string(body.begin(), body.end());
}

// False means that the decoder refused the body, which is how the search below learns that a list
// is too long.
bool decodeMatches(const std::string& body, tr::getGamblingMatchs::Response& reply) {
    return Thriftserialize::deserializeFresh(&reply, reinterpret_cast<const uint8_t*>(body.data()),
                                             static_cast<int>(body.size()));
}

// Each probe decodes into a new reply, so nothing left by a longer list can affect the next
// answer.
int32_t longestBareMatchesReply() {
    return testsupport::longestDecoding(bareMatchesReply, [](const std::string& body) {
        tr::getGamblingMatchs::Response reply;
        return decodeMatches(body, reply);
    });
}

// The longest day of the smallest matches that still decodes, kept as the
// login keeps it and shown by the hub and the day carousel: the client
// holds the matches once (about what the reply took to decode, eight times
// its body and 1 MiB) and a bare row in each of three lists, a list's row
// costing about a match; rows with their texts made up front hold thirty
// times the bound.
TEST_F(MenuGamblingTest, TheLongestMatchListIsHeldWithinAFewTimesTheDecodeBound) {
    const int32_t count = longestBareMatchesReply();
    // The two limits guard the search itself. A very short list would make the measurement say
    // little, and 1 << 15 = 32768 would mean that the search never met a refusal.
    ASSERT_GT(count, 100);
    ASSERT_LT(count, 1 << 15) << "the search starts below a list that is refused";
    const std::string body = bareMatchesReply(count);
    // The fixture's own matches are dropped before the heap is first read. If they were freed
    // later, that would hide part of the growth.
    data->setGambingMatchList({});
    data->setCurGamblingDay(0);
    // The search and the body are done by now, so neither counts as memory held by the client.
    const size_t before = testsupport::liveHeapBytes();
    {
        // The reply lives in its own block and is gone before the heap is read again, which leaves
        // only what the shared data keeps.
        tr::getGamblingMatchs::Response reply;
        ASSERT_TRUE(decodeMatches(body, reply));
        data->setGambingMatchList(reply.GamblingMatchList);
    }
    MenuGambling* hub = open<MenuGambling>();
    // Makes sure that the rows really exist; a hub that showed none would stay under the limit
    // without proving anything.
    ASSERT_EQ(rowsOf(hub, "list1").size(), static_cast<size_t>(count));
    // The carousel goes over the hub and does not replace it, so the lists of both screens are
    // alive when the heap is measured.
    push(ferv::MenuGamblingMatchs::create());
    drain();
    const size_t held = testsupport::heapHeldSince(before);
    const size_t bound = testsupport::decodeBound(body);
    // The sizes go into the test report on a pass too, so a slow climb towards the limit can be
    // seen before it fails.
    RecordProperty("body", static_cast<int>(body.size()));
    RecordProperty("held", static_cast<int>(held));
    // The matches once and a row in three lists come to about four shares, so six leaves some
    // room, while rows that build their texts in advance go far past it.
    EXPECT_LE(held, 6 * bound) << count << " matches, body " << body.size() << ", held " << held;
}

}  // namespace
