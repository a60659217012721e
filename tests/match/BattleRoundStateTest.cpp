// What one round of the battle leaves for the next: the battle keeps the
// room of its command lines, round names and points from round to round,
// and nothing of the last round shows in the next.
#include <string>

#include <gtest/gtest.h>

#include "BattleFixture.h"
#include "match/APlayer.h"
#include "support/LogCapture.h"

namespace {

using B = ferv::ScnAmazingBattle;
using matchtest::roundOf;

class BattleRoundStateTest : public matchtest::BattleFixture {};

TEST_F(BattleRoundStateTest, ARoundSeesOnlyItsOwnLinesNamesAndPoints) {
    // The first tactic has more and longer lines than the second; its line 2
    // is broken after two lines that ran.
    useLines({{"LONG",
               {"regPoint('far', 20) stepNext(0.25) -- long enough to need room of its own",
                "stepNext(0.25)", "x = = 1", "attackEnd()"}},
              {"SHORT", {"stepNext(0.25)"}}});
    const std::string longName = "a player's name far longer than the others";
    club0->getPlayer(12)->getPlayerData().Name = longName;
    testsupport::LogCapture log;
    B* battle = start(match(
        {roundOf("LONG", 0, {11, 12, 13}, {22}, false), roundOf("SHORT", 1, {21}, {11}, false)}));
    ASSERT_NE(battle, nullptr);

    ASSERT_TRUE(stepUntil(battle, B::GAME_ATTACKEND));
    EXPECT_EQ(battle->getRoundIndex(), 0);
    EXPECT_EQ(battle->getCommandLineCount(), 4u);
    EXPECT_EQ(battle->getRoundPlayerName("A1"), longName);
    const engine::Vec2 far = battle->getPoint("far");
    EXPECT_TRUE(far.x != 0.f || far.y != 0.f);
    // The broken line is reported even though the lines before it ran.
    EXPECT_EQ(log.count("line 2 of tactic LONG failed"), 1u);
    EXPECT_EQ(log.count("failed to load or run"), 1u);

    // The second round, set up in the first one's kept room.
    ASSERT_TRUE(frames.waitFor([&] { return battle->getRoundIndex() == 1; }, 400));
    EXPECT_EQ(battle->getCommandLineCount(), 1u);
    EXPECT_EQ(battle->getRoundPlayerName("A0"), "card 21");
    EXPECT_EQ(battle->getRoundPlayerName("A1"), "");
    EXPECT_EQ(battle->getRoundCard("A1"), nullptr);
    EXPECT_EQ(battle->getRoundPlayerName("D0"), "card 11");
    EXPECT_EQ(battle->getRoundPlayerName("D1"), "");
    EXPECT_EQ(battle->getHeadCard("l1"), nullptr);
    const engine::Vec2 gone = battle->getPoint("far");
    EXPECT_TRUE(gone.x == 0.f && gone.y == 0.f);

    // Its one line runs, and the round closes after it: none of the first
    // round's later lines runs in its place.
    ASSERT_TRUE(stepUntil(battle, B::GAME_MATCH_END));
    EXPECT_EQ(log.count("tactic SHORT"), 0u);
    EXPECT_EQ(log.count("failed to load or run"), 1u);
}

}  // namespace
