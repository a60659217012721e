// The battle's round loop over its tiny layouts: the timing of the
// introduction and of a round, the command lines and their timing, the round
// set-up, the goal, the speed steps, the skip rule and the end routing.
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "BattleFixture.h"
#include "engine/LabelTTF.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"
#include "idl/records/Thriftserialize.h"
#include "match/ScnGameEnd.h"
#include "match/ScnGameEndReplay.h"
#include "match/ScnPenaltyKick.h"
#include "quorvel/controls/Actor.h"
#include "support/ImageFixtures.h"

namespace {

namespace ks = kickvale::structs;
using B = ferv::ScnAmazingBattle;
using matchtest::roundOf;
using Runs = std::vector<std::pair<int, int>>;

// Tests drive a battle frame by frame and compare what it passed through with written-out values.
// A run pairs a state number with the count of frames spent in it, so a changed wait shows up as a
// changed second number, and an added or lost state as an extra or missing pair.
class ScnAmazingBattleTest : public matchtest::BattleFixture {
protected:
    // The runs from the first 91 on.
    static Runs fromIntro(const Runs& runs) {
        for (size_t i = 0; i < runs.size(); ++i)
            if (runs[i].first == B::GAME_LEFT_FADEIN_WAITING)
                return Runs(runs.begin() + static_cast<long>(i), runs.end());
        // When the state never came, the full list is returned, so the failed comparison prints
        // what the battle did instead of an empty list.
        return runs;
    }
    static std::string label(QuorvelLib::Actor* actor, const char* name) {
        auto* text = actor != nullptr ? actor->getControlByName<engine::LabelTTF>(name) : nullptr;
        return text != nullptr ? text->getString() : "<none>";
    }
    // Stage 101 is the current one; the old user base had reached nextStage.
    static void useStage(int nextStage) {
        // The normal and the hard chapters get the same single stage, and both progress ids get
        // the same value, so one call serves the cases of either mode.
        ks::ChapterInfo chapter;
        ks::clubInfo stage;
        stage.Id = 101;
        chapter.ClubList.push_back(stage);
        state()->setChaptersNormal({chapter});
        state()->setChaptersHard({chapter});
        state()->setCurChapter(0);
        state()->setCurStage(0);
        ks::Userbase old;
        old.LastNormalId = static_cast<int16_t>(nextStage);
        old.LastHardId = static_cast<int16_t>(nextStage);
        state()->setOldUserbase(old);
    }
};

// The round check 60, 61 appears twice for one round: once to open it and once more to find that
// none is left, after which 80 and 81 lead to the hand-over.
TEST_F(ScnAmazingBattleTest, IntroductionAndOneRoundKeepTheirWaits) {
    // Line 0 runs at set-up; line 1 ends the attack.
    const Runs expectedIntro = {
        {91, 11},
        {100, 1},
        {101, 13},
        {92, 1},
        {93, 5},
        {94, 1},
        {95, 11},
        {102, 1},
        {103, 13},
        {96, 1},
        {97, 5},
        {98, 1},
        {99, 9},
        {60, 1},
        {61, 2},
        {104, 1},
        {105, 2},
        {106, 1},
        {107, 5},
        {30, 1},
        {31, 1},
        {40, 1},
        {82, 1},
        {83, 8},
        {60, 1},
        {61, 2},
        {80, 1},
        {81, 4},
        {B::GAME_HANDED_ON, 1},
    };
    B* battle = start(match({roundOf("T1", 0, {12}, {22}, false)}));
    ASSERT_NE(battle, nullptr);
    EXPECT_EQ(B::s_currentAmazingBattle, battle);
    const Runs runs = fromIntro(runStates(battle, 400, B::GAME_HANDED_ON));
    EXPECT_EQ(runs, expectedIntro);
    // The running-battle pointer is cleared at the hand-over itself, so code that asks for the
    // current battle finds none while the end screen is up.
    EXPECT_EQ(B::s_currentAmazingBattle, nullptr);
    EXPECT_NE(dynamic_cast<ferv::ScnGameEnd*>(top()), nullptr);
}

TEST_F(ScnAmazingBattleTest, WithoutACaptainsLeadSkillTheIntroductionSkipsItsShows) {
    // The two sides lose their show in different ways: club 0 is built with the last flag false,
    // club 1 keeps that flag but has no captain (-1). States 100 and 102 are still entered for one
    // frame each, while their waits 101 and 103 drop out of the list.
    club0 = std::make_shared<ferv::AClub>(matchtest::fourCards("Harbour Town", 11, false));
    ks::Userteam noCaptain = matchtest::fourCards("Mill Rovers", 21, true);
    noCaptain.Formations[1].Captain = -1;
    club1 = std::make_shared<ferv::AClub>(noCaptain);
    B* battle = start(match({}));
    ASSERT_NE(battle, nullptr);
    const Runs runs = fromIntro(runStates(battle, 400, B::GAME_HANDED_ON));
    // No rounds: the introduction, then the match end.
    const Runs expected = {
        {91, 11}, {100, 1}, {92, 1}, {93, 5}, {94, 1}, {95, 11}, {102, 1}, {96, 1},
        {97, 5},  {98, 1},  {99, 9}, {60, 1}, {61, 2}, {80, 1},  {81, 4},  {B::GAME_HANDED_ON, 1}};
    EXPECT_EQ(runs, expected);
    EXPECT_EQ(battle->getRoundIndex(), 0);
}

// Each captain's show wears its side's colours: the other side's sprites in red.
TEST_F(ScnAmazingBattleTest, EachCaptainsShowWearsItsSidesColours) {
    // All four images share the same pixels, since the check below reads the texture's key and not
    // its colours. The files just have to exist and decode, or the swap to the _red name would
    // have no image to load.
    const auto pixels =
        testsupport::encodePng(2, 2, 4, testsupport::solidPixels(2, 2, 4, 200, 10, 10));
    for (const char* name : {"shirt.png", "shirt_red.png", "boots.png", "boots_red.png"})
        resources.write(std::string("res/animations/") + name, pixels);
    // LEFT0 and RIGHT0 use different base images, both plain in the layout, so a red texture found
    // later must have been put there by the battle.
    resources.write("res/animations/anmLeader.ccbi", R"({
      "sequences": [{"id": 0, "name": "action", "duration": 5}],
      "root": {"class": "Node", "children": [
        {"class": "Sprite", "member": "LEFT0", "properties": [
          {"name": "displayFrame", "type": "spriteFrame", "value": "animations/shirt.png"}]},
        {"class": "Sprite", "member": "RIGHT0", "properties": [
          {"name": "displayFrame", "type": "spriteFrame", "value": "animations/boots.png"}]}]}})");
    B* battle = start(match({}));
    ASSERT_NE(battle, nullptr);
    // The holder has no child until its show starts, so this gives null in the meantime and can be
    // polled.
    auto leaderIn = [&](const char* holder) -> QuorvelLib::Actor* {
        engine::Node* node = battle->getControlByName(holder);
        return node != nullptr && !node->getChildren().empty()
                   ? dynamic_cast<QuorvelLib::Actor*>(node->getChildren()[0])
                   : nullptr;
    };
    // A missing sprite or texture counts as not red. Each sprite is expected to be red under one
    // of the two holders, so one that is absent from the layout still fails the test.
    auto red = [](QuorvelLib::Actor* leader, const char* sprite) {
        auto* node = leader->getControlByName<engine::Sprite>(sprite);
        return node != nullptr && node->getTexture() != nullptr &&
               node->getTexture()->getKey().find("_red.png") != std::string::npos;
    };
    struct Case {
        const char* holder;
        bool leftRed;
    } cases[] = {{"c0", false}, {"c1", true}};
    // Both holders are watched during one running introduction, so the cases follow the order of
    // the shows. In c0 the RIGHT0 sprite turns red and LEFT0 stays plain; in c1 it is the other
    // way round.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.holder);
        ASSERT_TRUE(frames.waitFor([&] { return leaderIn(c.holder) != nullptr; }, 400));
        QuorvelLib::Actor* leader = leaderIn(c.holder);
        EXPECT_EQ(red(leader, "LEFT0"), c.leftRed);
        EXPECT_EQ(red(leader, "RIGHT0"), !c.leftRed);
    }
}

TEST_F(ScnAmazingBattleTest, LinesWaitForTheLongestStepAndSkipForMissingCards) {
    useLines({{"T1",
               {"stepNext(0.25)", "stepNext(1.5) stepNext(0.5)", "checkPlayer('A1', 2)",
                "stepNext(5)", "stepNext(5)", "attackEnd()"}}});
    // Slot 1 is empty, so "A1" is no round card.
    B* battle = start(match({roundOf("T1", 0, {12, -1, 13}, {22}, false)}));
    ASSERT_NE(battle, nullptr);
    ASSERT_TRUE(stepUntil(battle, B::GAME_COACH_LUANRU_WAITING));
    const Runs runs = runStates(battle, 100, B::GAME_ATTACKEND);
    const Runs expected = {{40, 1}, {41, 6}, {40, 1}, {41, 1}, {40, 1}, {82, 1}};
    EXPECT_EQ(runs, expected);
    // The index stays on the line that left the stepping states, so it reads 5 here and not 6.
    EXPECT_EQ(battle->getNextLineIndex(), 5);
}

TEST_F(ScnAmazingBattleTest, StepNextKeepsTheLongerWait) {
    // The longer wait comes first on purpose: keeping the last value would give 0.5 and adding
    // them up would give 2, so 1.5 can come just from taking the larger one.
    useLines({{"T1", {"stepNext(0)", "stepNext(1.5) stepNext(0.5)", "attackEnd()"}}});
    B* battle = start(match({roundOf("T1", 0, {12}, {22}, false)}));
    ASSERT_NE(battle, nullptr);
    ASSERT_TRUE(stepUntil(battle, B::GAME_STEP_ACTION_WAITING));
    frames.step();
    EXPECT_FLOAT_EQ(battle->getStepWaitingTime(), 1.5f);
}

TEST_F(ScnAmazingBattleTest, TacticsWithoutLinesCloseTheirRoundsAndBrokenLinesAreSkipped) {
    // The three rounds cover a tactic with an empty list, one that has no entry at all, and one
    // whose first line does not parse. None of them may stall the match.
    useLines({{"EMPTY", {}}, {"BROKEN", {"stepNext(", "attackEnd()"}}});
    B* battle = start(
        match({roundOf("EMPTY", 0, {12}, {22}, false), roundOf("UNKNOWN", 1, {22}, {12}, false),
               roundOf("BROKEN", 0, {12}, {22}, false)}));
    ASSERT_NE(battle, nullptr);
    const Runs runs = fromIntro(runStates(battle, 600, B::GAME_ATTACKEND));
    std::vector<int> after99;
    bool seen = false;
    for (const auto& run : runs) {
        // State 99 closes the introduction. Frame counts are dropped from here on, because this
        // test is about the order of the states and not about their length.
        if (run.first == 99) seen = true;
        if (seen && run.first != 99) after99.push_back(run.first);
    }
    // Two rounds close at once; the third skips its broken line 0 and ends
    // its attack with line 1.
    const std::vector<int> expected = {60, 61, 60, 61, 60, 61, 104, 105, 106, 107, 30, 31, 40, 82};
    EXPECT_EQ(after99, expected);
    // The index counts from 0, so 2 is the third round, the one that got as far as playing its
    // lines.
    EXPECT_EQ(battle->getRoundIndex(), 2);
}

TEST_F(ScnAmazingBattleTest, TheCommandFileGivesTheLinesAndACorruptOneNone) {
    ks::CommandSeqSystem seqs;
    seqs.Seqs["T1"] = {"stepNext(0.25)", "checkPlayer('A0', 0)", "showGoalEffect()", "attackEnd()"};
    seqs.Seqs["EMPTY"] = {};
    seqs.Seqs["BROKEN"] = {"stepNext(", "attackEnd()"};
    resources.write("res/datas/tacticsflow.dat", Thriftserialize::serializeBinary(seqs));
    // The lines are emptied before the load, so whatever the battle plays afterwards came from the
    // file.
    useLines({});
    state()->loadAnimCommands("res/datas/tacticsflow.dat");
    ASSERT_EQ(state()->getCommandSeqSystem().Seqs.size(), 3u);
    B* battle = start(match({roundOf("T1", 0, {12}, {22}, true)}));
    ASSERT_NE(battle, nullptr);
    ASSERT_TRUE(stepUntil(battle, B::GAME_GOAL));
    EXPECT_EQ(battle->getNextLineIndex(), 2);

    // The length is passed explicitly because the data holds a zero byte; built from the bare
    // literal, the string would end there.
    resources.write("res/datas/tacticsflow.dat", std::string("\x0d\x00\x01\x0b\x0f\x7f\xff", 7));
    useLines({});
    state()->loadAnimCommands("res/datas/tacticsflow.dat");
    EXPECT_TRUE(state()->getCommandSeqSystem().Seqs.empty());
}

TEST_F(ScnAmazingBattleTest, SetUpKeepsOnlyTheHighestOfRepeatedAttackers) {
    // Card 12 fills all three attack slots. Slots 0 and 1 are emptied to -1 and slot 2 keeps it,
    // so one card cannot be sent to several places in the same round.
    B* battle = start(match({roundOf("T1", 0, {12, 12, 12}, {22, 99}, false)}));
    ASSERT_NE(battle, nullptr);
    ASSERT_TRUE(stepUntil(battle, B::GAME_LAND_TO_BATTLE));
    // The clean-up is written into the record the battle holds, so later lookups by slot name and
    // this record agree.
    const ks::RoundRecord& record = battle->getGameResult().RoundRecords[0];
    EXPECT_EQ(record.AttackPlayer0, -1);
    EXPECT_EQ(record.AttackPlayer1, -1);
    EXPECT_EQ(record.AttackPlayer2, 12);
    EXPECT_EQ(battle->getRoundCard("A2"), battle->getCard(12));
    EXPECT_EQ(battle->getRoundCard("A1"), nullptr);
    EXPECT_EQ(battle->getRoundCard("A0"), nullptr);
    EXPECT_EQ(battle->getRoundCard("D0"), battle->getCard(22));
    // 99 has no pitch card: it takes no part.
    EXPECT_EQ(battle->getRoundCard("D1"), nullptr);
    EXPECT_EQ(battle->getRoundPlayerName("A2"), "card 12");
    EXPECT_EQ(battle->getTacticName(), "Through ball");
    EXPECT_TRUE(battle->isLeftAttack());
    // Head cards keep the slot number of their player: the attacker left in slot 2 shows as l2 and
    // is not moved up to l0.
    EXPECT_NE(battle->getHeadCard("l2"), nullptr);
    EXPECT_NE(battle->getHeadCard("r0"), nullptr);
    // The defenders' other cards stand by.
    EXPECT_EQ(battle->getBystanders().size(), 3u);
    EXPECT_EQ(battle->getCard(12)->getTag(), B::kRoundTag);
    EXPECT_EQ(battle->getCard(21)->getTag(), B::kDefenderTag);
    // Card 11 belongs to the attacking side but has no part in the round, so it is hidden, whereas
    // the defending side's unused cards stay on as bystanders.
    EXPECT_FALSE(battle->getCard(11)->isVisible());
    EXPECT_EQ(battle->getNextLineIndex(), 1);
}

TEST_F(ScnAmazingBattleTest, ARoundWithAttackClubOneIsTheRightsAttack) {
    // The A and D names follow the roles, while the l and r of the head cards follow the sides.
    // With club 1 attacking, A0 is the right side's card 22, yet its head card is still r0.
    B* battle = start(match({roundOf("T1", 1, {22}, {12}, false)}));
    ASSERT_NE(battle, nullptr);
    ASSERT_TRUE(stepUntil(battle, B::GAME_LAND_TO_BATTLE));
    EXPECT_FALSE(battle->isLeftAttack());
    EXPECT_EQ(battle->getRoundCard("A0"), battle->getCard(22));
    EXPECT_EQ(battle->getRoundCard("D0"), battle->getCard(12));
    EXPECT_NE(battle->getHeadCard("r0"), nullptr);
    EXPECT_NE(battle->getHeadCard("l0"), nullptr);
}

TEST_F(ScnAmazingBattleTest, PitchItemsScaleWithDepthAndTheRoundsCardsStandInFront) {
    B* battle = start(match({roundOf("T1", 0, {12}, {22}, false)}));
    ASSERT_NE(battle, nullptr);
    // The keepers stand at y 500, between the top (900, 0.5) and the bottom (100, 1.5).
    frames.step(2);
    // The scale runs linearly between the two ends: 0.5 + (900 - y) / 800. That gives 1 at y 500,
    // 1.25 at y 300 and 0.75 at y 700.
    EXPECT_FLOAT_EQ(battle->getCard(11)->getScale(), 1.f);
    EXPECT_FLOAT_EQ(battle->getCard(12)->getScale(), 1.25f);  // y 300
    EXPECT_FLOAT_EQ(battle->getCard(14)->getScale(), 0.75f);  // y 700
    ASSERT_TRUE(stepUntil(battle, B::GAME_LAND_TO_BATTLE));
    const std::vector<QuorvelLib::Actor*>& items = battle->getPitchItems();
    ASSERT_EQ(items.size(), 9u);  // eight cards and the ball
    // Each pair is compared in both directions. A card of the round stands before one that is not,
    // whatever their heights; within a group the lower y is in front, so y 300 covers y 700; and
    // at equal height the ball covers a card. Two cards at the same height may have either order,
    // so that is not checked.
    for (QuorvelLib::Actor* a : items) {
        for (QuorvelLib::Actor* b : items) {
            if (a == b) continue;
            const bool aTagged = a->getTag() == B::kRoundTag;
            const bool bTagged = b->getTag() == B::kRoundTag;
            if (aTagged != bTagged) {
                EXPECT_EQ(a->getLocalZOrder() < b->getLocalZOrder(), !aTagged);
            } else if (a->getPositionY() != b->getPositionY()) {
                EXPECT_EQ(a->getLocalZOrder() < b->getLocalZOrder(),
                          a->getPositionY() > b->getPositionY());
            } else if (b == battle->getBall()) {
                EXPECT_LT(a->getLocalZOrder(), b->getLocalZOrder());
            }
        }
    }
}

TEST_F(ScnAmazingBattleTest, CardSpotsOfExtraSlotsNameTheirMissingCentre) {
    struct Case {
        int code;
        int centre;
    } cases[] = {{31, 30}, {61, 60}, {121, 120}, {151, 150}, {32, 30}};
    // The centre is the code rounded down to its ten, so 31 and 32 both look for 30. With 30
    // taken, code 31 of side 0 is "031"; with 30 empty, side 1 gets "131N".
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        ks::TeamFormation with;
        with.TeamPositions.position2players[static_cast<int16_t>(c.centre)] = 5;
        with.TeamPositions.position2players[static_cast<int16_t>(c.code)] = 6;
        ks::TeamFormation without;
        without.TeamPositions.position2players[static_cast<int16_t>(c.code)] = 6;
        EXPECT_EQ(B::cardSpotName(0, c.code, with), "0" + std::to_string(c.code));
        EXPECT_EQ(B::cardSpotName(1, c.code, without), "1" + std::to_string(c.code) + "N");
    }
    // Codes that are centres themselves get no suffix, even when the formation holds no players at
    // all.
    ks::TeamFormation empty;
    EXPECT_EQ(B::cardSpotName(1, 10, empty), "110");
    EXPECT_EQ(B::cardSpotName(0, 30, empty), "030");
}

TEST_F(ScnAmazingBattleTest, AGoalCountsOnTheDisplaysAndTheTopBar) {
    // The script has no attackEnd, so what ends the attack is showGoalEffect, which leads to the
    // goal in a scoring round and straight to the close in a round without one.
    useLines({{"T1", {"stepNext(0)", "showGoalEffect()"}}});
    B* battle = start(match({roundOf("T1", 0, {12}, {22}, true), roundOf("T1", 1, {22}, {12}, true),
                             roundOf("T1", 1, {22}, {12}, false)}));
    ASSERT_NE(battle, nullptr);
    ASSERT_TRUE(stepUntil(battle, B::GAME_GOAL_WATING));
    frames.step(12);
    EXPECT_EQ(battle->getScore0(), 1);
    EXPECT_EQ(battle->getScore1(), 0);
    EXPECT_EQ(label(battle->getTopBar(), "score0"), "1");
    EXPECT_EQ(overlayScore("0Score"), "1");
    // The 12 frames above also carry the battle out of the first goal's wait, so this stops at the
    // second goal, the right side's.
    ASSERT_TRUE(stepUntil(battle, B::GAME_GOAL_WATING));
    frames.step(12);
    EXPECT_EQ(battle->getScore1(), 1);
    EXPECT_EQ(label(battle->getTopBar(), "score1"), "1");
    EXPECT_EQ(overlayScore("1Score"), "1");
    // The lost attack closes its round at once.
    ASSERT_TRUE(stepUntil(battle, B::GAME_STEP_ACTION));
    frames.step();
    EXPECT_EQ(battle->getState(), B::GAME_ROUND_CLOSE);
    EXPECT_EQ(battle->getScore0() + battle->getScore1(), 2);
}

TEST_F(ScnAmazingBattleTest, ShortMatchesPlayAtTheFirstSpeedAndSaveIt) {
    // The VIP row would allow four steps and the saved step is 3, so the length of nine rounds
    // alone forces the speed to 0. Ten rounds, as used below, are enough to unlock it.
    useVip(1, {1, 4});
    state()->getConfig().GameSpeed[kUserId] = 3;
    std::vector<ks::RoundRecord> nine(9, roundOf("T1", 0, {12}, {22}, false));
    B* battle = start(match(nine));
    ASSERT_NE(battle, nullptr);
    EXPECT_EQ(battle->getAnimSpeed(), 0);
    // The forced step also replaces the saved one, so the earlier choice of 3 is lost.
    EXPECT_EQ(state()->getConfig().GameSpeed.at(kUserId), 0);
    EXPECT_EQ(engineScale(), 1.f);
    frames.step();
    EXPECT_FALSE(battle->isSpeedAllowed());
    EXPECT_FALSE(battle->getTopBar()->getControlByName("btnSpeed")->isVisible());
}

TEST_F(ScnAmazingBattleTest, SpeedStepsCycleWithinTheVipRow) {
    struct Case {
        int speeds;
        std::vector<int> steps;  // after each press
    } cases[] = {{2, {1, 0, 1}}, {7, {1, 2, 3, 0}}, {0, {0, 0}}, {-3, {0}}};
    const std::vector<ks::RoundRecord> ten(10, roundOf("T1", 0, {12}, {22}, false));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.speeds);
        useVip(1, {1, c.speeds});
        // A fresh configuration keeps the step saved in one case from becoming the starting step
        // of the next.
        state()->setConfig(ks::config());
        B* battle = start(match(ten));
        ASSERT_NE(battle, nullptr);
        frames.step();
        EXPECT_TRUE(battle->getTopBar()->getControlByName("btnSpeed")->isVisible());
        EXPECT_EQ(battle->getAnimSpeed(), 0);
        for (int expected : c.steps) {
            battle->onSpeed(nullptr);
            EXPECT_EQ(battle->getAnimSpeed(), expected);
            EXPECT_EQ(engineScale(), static_cast<float>(expected + 1));
            EXPECT_EQ(state()->getTimeScale(), expected + 1);
        }
        // With no steps to choose from, neither the start nor the presses write an entry for the
        // user.
        if (c.speeds < 1) {
            EXPECT_TRUE(state()->getConfig().GameSpeed.empty());
        }
        // The old battle has to leave the stack and be released within a frame before the next
        // case starts its own.
        QuorvelLib::Director::s_sceneStack.clear();
        frames.step();
    }
}

TEST_F(ScnAmazingBattleTest, TheSavedStepIsKeptWithinTheSteps) {
    useVip(1, {1, 4});
    const std::vector<ks::RoundRecord> ten(10, roundOf("T1", 0, {12}, {22}, false));
    for (int saved : {2, 9, -4}) {
        SCOPED_TRACE(saved);
        state()->getConfig().GameSpeed[kUserId] = saved;
        B* battle = start(match(ten));
        ASSERT_NE(battle, nullptr);
        // Four steps allow 0 to 3: a saved 2 is kept, 9 comes down to 3 and -4 goes up to 0.
        const int expected = saved == 2 ? 2 : (saved > 3 ? 3 : 0);
        EXPECT_EQ(battle->getAnimSpeed(), expected);
        EXPECT_EQ(engineScale(), static_cast<float>(expected + 1));
        // The match end puts the first step back.
        battle->skip();
        frames.step();
        EXPECT_EQ(engineScale(), 1.f);
        QuorvelLib::Director::s_sceneStack.clear();
    }
}

// The cases pin both the order and the limits. The flag beats the replay; a replay or a VIP row of
// five steps needs no battle; otherwise a battle must exist. Then PVP and reputation matches open
// at round index 2, a normal or hard stage already passed at 1, and the rest at 3.
TEST_F(ScnAmazingBattleTest, SkipRuleFirstMatchWins) {
    struct Case {
        const char* name;
        bool enabled;
        bool replay;
        int vip;
        std::vector<int> speeds;
        ks::MatchMode::type mode;
        int oldNextStage;  // the current stage is 101
        int round;         // -1: no battle
        bool allowed;
    };
    const auto normal = ks::MatchMode::MODE_NORMAL;
    const std::vector<Case> cases = {
        {"FlagOffInAReplay", false, true, 1, {1, 5}, normal, 0, 5, false},
        {"ReplayWithoutABattle", true, true, 0, {1}, normal, 0, -1, true},
        {"Vip1WithFiveSteps", true, false, 1, {1, 5}, normal, 0, -1, true},
        {"Vip1WithFourSteps", true, false, 1, {1, 4}, normal, 0, 2, false},
        {"VipPastTheTable", true, false, 3, {1, 5}, normal, 0, 2, false},
        {"NoBattle", true, false, 0, {1}, ks::MatchMode::MODE_PVP, 0, -1, false},
        {"AttackRound1", true, false, 0, {1}, ks::MatchMode::MODE_PVP, 0, 1, false},
        {"AttackRound2", true, false, 0, {1}, ks::MatchMode::MODE_PVP, 0, 2, true},
        {"LadderRound2", true, false, 0, {1}, ks::MatchMode::MODE_REPUTATION, 0, 2, true},
        {"ClearedStageRound0", true, false, 0, {1}, normal, 102, 0, false},
        {"ClearedStageRound1", true, false, 0, {1}, normal, 102, 1, true},
        {"ClearedHardStageRound1", true, false, 0, {1}, ks::MatchMode::MODE_HARD, 102, 1, true},
        {"FirstTryRound2", true, false, 0, {1}, normal, 101, 2, false},
        {"FirstTryRound3", true, false, 0, {1}, normal, 101, 3, true},
        {"EventRound3", true, false, 0, {1}, ks::MatchMode::MODE_EVENT, 102, 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        overlay->setEnableSkip(c.enabled);
        state()->setReplayMode(c.replay);
        useVip(c.vip, c.speeds);
        state()->setCurGameMode(c.mode);
        useStage(c.oldNextStage);
        // The battle is made without its layout, since the rule needs just its round index.
        // Creating it is enough to make it the current battle, which the assertion below confirms.
        B* battle = c.round >= 0 ? B::create_noinit() : nullptr;
        if (battle != nullptr) battle->setRoundIndex(c.round);
        ASSERT_EQ(B::s_currentAmazingBattle, battle);
        EXPECT_EQ(B::isSkipAllowed(), c.allowed);
        // The battle goes with this frame's pool.
        frames.step();
        ASSERT_EQ(B::s_currentAmazingBattle, nullptr);
    }
}

TEST_F(ScnAmazingBattleTest, TheSkipButtonShowsOnceSkippingIsAllowed) {
    // A replay allows skipping from the first frame, so the button's visibility depends on the
    // flag alone and must follow it within one frame.
    state()->setReplayMode(true);
    B* battle = start(match({roundOf("T1", 0, {12}, {22}, false)}));
    ASSERT_NE(battle, nullptr);
    engine::Node* button = battle->getTopBar()->getControlByName("btnSkip");
    ASSERT_NE(button, nullptr);
    frames.step();
    EXPECT_TRUE(button->isVisible());
    overlay->setEnableSkip(false);
    frames.step();
    EXPECT_FALSE(button->isVisible());
}

TEST_F(ScnAmazingBattleTest, SkipInTheIntroductionShowsTheRecordsScoreAndPlaysNoRound) {
    // The record's final score is set to 4:2, while its single round would give 1:0. The displays
    // must therefore take the stored result and not count goals.
    ks::GameResult result = match({roundOf("T1", 0, {12}, {22}, true)});
    result.Score0 = 4;
    result.Score1 = 2;
    B* battle = start(result);
    ASSERT_NE(battle, nullptr);
    frames.step(3);
    battle->onSkip(nullptr);
    frames.step();
    EXPECT_EQ(battle->getState(), B::GAME_HANDED_ON);
    EXPECT_EQ(label(battle->getTopBar(), "score0"), "4");
    EXPECT_EQ(label(battle->getTopBar(), "score1"), "2");
    EXPECT_EQ(overlayScore("0Score"), "4");
    EXPECT_EQ(overlayScore("1Score"), "2");
    EXPECT_EQ(battle->getRoundIndex(), 0);
    EXPECT_EQ(battle->getCurrentRound(), nullptr);
    EXPECT_EQ(B::s_currentAmazingBattle, nullptr);
    EXPECT_NE(dynamic_cast<ferv::ScnGameEnd*>(top()), nullptr);
    // The battle stays on the stack below.
    const auto& stack = QuorvelLib::Director::getSceneStack();
    // The stack is held by reference, so the size checked at the end is the live one and would
    // show a second end screen pushed by the extra skip.
    ASSERT_EQ(stack.size(), 2u);
    EXPECT_EQ(stack.front(), battle);
    // Once handed on, another skip changes nothing.
    battle->skip();
    frames.step();
    EXPECT_EQ(stack.size(), 2u);
}

TEST_F(ScnAmazingBattleTest, TheEndGoesToPenaltiesTheReplayEndOrTheMatchEnd) {
    struct Case {
        const char* name;
        // Penalties are checked first, and a score on either side is enough. They leave the replay
        // mode on, whereas the replay's own end screen switches it off.
        int penalty0;
        int penalty1;
        bool replay;
        int screen;  // 0 match end, 1 replay end, 2 penalties
        bool replayAfter;
    } cases[] = {
        {"Penalties", 1, 0, false, 2, false},
        {"PenaltiesInAReplay", 0, 3, true, 2, true},
        {"Replay", 0, 0, true, 1, false},
        {"Match", 0, 0, false, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        state()->setReplayMode(c.replay);
        ks::GameResult result = match({});
        result.PenaltyScore0 = static_cast<int8_t>(c.penalty0);
        result.PenaltyScore1 = static_cast<int8_t>(c.penalty1);
        B* battle = start(result);
        ASSERT_NE(battle, nullptr);
        ASSERT_TRUE(stepUntil(battle, B::GAME_HANDED_ON));
        QuorvelLib::Scene* next = top();
        EXPECT_EQ(dynamic_cast<ferv::ScnGameEnd*>(next) != nullptr, c.screen == 0);
        EXPECT_EQ(dynamic_cast<ferv::ScnGameEndReplay*>(next) != nullptr, c.screen == 1);
        EXPECT_EQ(dynamic_cast<ferv::ScnPenaltyKick*>(next) != nullptr, c.screen == 2);
        EXPECT_EQ(state()->getReplayMode(), c.replayAfter);
        QuorvelLib::Director::s_sceneStack.clear();
        frames.step();
    }
}

TEST_F(ScnAmazingBattleTest, PausedTheMachineStandsButTheClockRuns) {
    B* battle = start(match({roundOf("T1", 0, {12}, {22}, false)}));
    ASSERT_NE(battle, nullptr);
    frames.step(2);
    battle->setPauseBattle(true);
    const int before = battle->getState();
    const float time = battle->getStateTime();
    // The clock reads its time from this node's x position, so moving it by hand to 75 must show 1
    // minute 15 although the battle is paused.
    battle->getTopBar()->getControlByName("timeprogressnode")->setPositionX(75.f);
    frames.step(20);
    EXPECT_EQ(battle->getState(), before);
    // The comparison is exact, since a paused state may not gain even a fraction of a frame in 20
    // frames.
    EXPECT_EQ(battle->getStateTime(), time);
    EXPECT_EQ(label(battle->getTopBar(), "time"), "01' 15\"");
    battle->setPauseBattle(false);
    frames.step();
    EXPECT_GT(battle->getStateTime(), time);
}

TEST_F(ScnAmazingBattleTest, APitchlessLayoutFailsOnceAndLeavesNoRunningBattle) {
    // The layout loads but holds nothing except its root, so creation gets past the file and fails
    // on the missing pitch. The current-battle pointer must be null again afterwards, or later
    // code would reach a battle that was given up.
    resources.write("res/ingames/ccbBattle.ccbi", R"({"root": {"class": "Layer"}})");
    EXPECT_EQ(B::createBattle(club0, club1, match({})), nullptr);
    EXPECT_EQ(B::s_currentAmazingBattle, nullptr);
    // One more frame runs after the failure, to show that nothing left over from the abandoned
    // battle breaks the loop.
    frames.step();
}

}  // namespace
