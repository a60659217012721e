// The ladder's history and rules popups: their lists, the fade-in after the
// one call and the close that waits for the fade-out.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "quorvel/util/TimeUtils.h"
#include "screens/modes/MenuLadderHistory.h"
#include "screens/modes/MenuLadderRule.h"
#include "tests/screens/modes/LadderFixture.h"

namespace {

namespace tr = kickvale::transport;
using campaigntest::shown;
using ferv::MenuLadderHistory;
using ferv::MenuLadderRule;
using laddertest::rowsOf;
using laddertest::textOf;

class MenuLadderHistoryTest : public laddertest::LadderFixture {};

TEST_F(MenuLadderHistoryTest, TheHistoryShowsOneLinePerMatchAndFadesInEvenEmpty) {
    tr::getReputationHistory::MatchLog log;
    log.__set_MatchId(5);
    log.__set_MatchTime(3600);
    log.__set_MatchMessage("lost 0:1");
    tr::getReputationHistory::Response reply;
    // The first half of the test has one match in the reply; the second half has none and has to
    // fade in just the same.
    reply.__set_MatchLogList({log});
    ladder.setHistory(reply);
    // Held so that the list is still out when the pushed screen is read.
    world.holdNextAnswer(MenuLadderHistory::kGetHistory, 1000);
    MenuLadderHistory* screen = push(MenuLadderHistory::create());
    EXPECT_FALSE(shown(screen, "root"));
    // Brings in the held answer; the content may not show before it.
    drain();
    frames.step();
    EXPECT_TRUE(shown(screen, "root"));
    auto rows = rowsOf(screen, "lstHistory");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]->getGUID(), 5);
    // The time is run through the same formatter as on the screen, so the test does not fix its
    // wording.
    EXPECT_EQ(textOf(rows[0], "line.String"), QuorvelLib::formatTimeGapString(3600) + " lost 0:1");

    ladder.setHistory(tr::getReputationHistory::Response());
    screen = push(MenuLadderHistory::create());
    drain();
    frames.step();
    EXPECT_TRUE(shown(screen, "root"));
    EXPECT_TRUE(rowsOf(screen, "lstHistory").empty());
    EXPECT_EQ(laddertest::timelineOf(screen), "fadein");
}

TEST_F(MenuLadderHistoryTest, ANegativeReplyKeepsTheContentHidden) {
    world.scriptResult(MenuLadderHistory::kGetHistory, -5, "refused");
    MenuLadderHistory* screen = push(MenuLadderHistory::create());
    drain();
    // The reply has been handled by now, so the content is hidden because of the result -5 and not
    // because it is still awaited.
    frames.step();
    EXPECT_FALSE(shown(screen, "root"));
}

TEST_F(MenuLadderHistoryTest, TheRulesListRanksOneToTheEndAndCloseWaitsForTheFade) {
    // Closing needs a screen to return to.
    start(laddertest::Beneath::make());
    MenuLadderRule* screen = push(MenuLadderRule::create());
    auto rows = rowsOf(screen, "lstRule");
    // A header and the ranks 1 to 4. The last rank has its own text, T278 in place of T270.
    ASSERT_EQ(rows.size(), 5u);
    EXPECT_EQ(rows[0]->getCCBFile(), MenuLadderRule::kHeaderFile);
    EXPECT_EQ(textOf(rows[1], "rank.String"), "T270(1)");
    EXPECT_EQ(textOf(rows[4], "rank.String"), "T278(4)");
    EXPECT_EQ(textOf(rows[4], "rep.String"), "4");
    drain();
    frames.step();
    EXPECT_EQ(world.callsTo(MenuLadderRule::kGetHistory).size(), 1u);
    EXPECT_TRUE(shown(screen, "root"));

    screen->onClose(nullptr, 0);
    frames.step();
    // Closing starts the fade-out but leaves the screen on the stack; it goes once the fade has
    // run, which 40 frames cover.
    EXPECT_EQ(top(), screen);
    EXPECT_EQ(laddertest::timelineOf(screen), "fadeout");
    frames.step(40);
    EXPECT_FALSE(top() == screen);

    data->getGlobalVals().__set_ReputationGot({3});
    screen = push(MenuLadderRule::create());
    // With a single entry in the table the header is the one row left, as the first entry gives no
    // rank.
    EXPECT_EQ(rowsOf(screen, "lstRule").size(), 1u);
    drain();
}

}  // namespace
