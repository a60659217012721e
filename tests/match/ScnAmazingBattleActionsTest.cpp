// The battle's pitch actions over a pitch with the shot, goal and line spots:
// named points and their jitter, the keeper's save, the duel bars and the goal
// HP, the property arrows, the knock-out's fallback and the ball's flights.
#include <climits>
#include <cmath>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "BattleFixture.h"
#include "engine/Random.h"
#include "quorvel/controls/Actor.h"

namespace {

namespace ks = kickvale::structs;
using B = ferv::ScnAmazingBattle;
using matchtest::roundOf;

// A named node of the pitch with its place. The same rows feed the layout text and the expected
// values in the cases, so both sides of a comparison move together. Coordinates must be whole
// numbers, because landWithSpots casts them to int.
struct Spot {
    const char* name;
    float x;
    float y;
};

// The spots beyond the fixture's card spots.
const Spot kExtraSpots[] = {
    {"0110", 400, 400},   {"1110", 1200, 600},  {"02048", 200, 200},  {"12048", 1400, 800},
    {"11011", 1550, 450}, {"11012", 1550, 550}, {"11001", 1590, 470}, {"11002", 1590, 530},
    {"01011", 50, 450},   {"01012", 50, 550},   {"01001", 10, 470},   {"01002", 10, 530},
};

// Builds the fixture's pitch layout with the extra spots spliced in as text. Each addition opens
// with a comma, so it has to follow a finished sibling entry in the node list.
std::string landWithSpots() {
    std::string land = matchtest::kLandLayout;
    std::string extra;
    for (const Spot& spot : kExtraSpots)
        extra += std::string(",\n{\"class\": \"Node\", \"member\": \"") + spot.name +
                 "\", \"properties\": [{\"name\": \"position\", \"type\": \"position\", "
                 "\"value\": [" +
                 std::to_string(static_cast<int>(spot.x)) + ", " +
                 std::to_string(static_cast<int>(spot.y)) + "]}]}";
    // The last "}]}" ends a node that carries properties, so the layout must hold at least one.
    // Adding 3 steps over those characters and puts the new nodes right behind that one, as its
    // siblings.
    const size_t end = land.rfind("}]}");
    land.insert(end + 3, extra);
    return land;
}

// The ball records its flights' timelines as named sequences.
const char* kFlightBall = R"({
  "sequences": [{"id": 0, "name": "idle", "duration": 0.5}, {"id": 1, "name": "move", "duration": 0.5},
                {"id": 2, "name": "longpass", "duration": 0.5}, {"id": 3, "name": "shoot", "duration": 0.5},
                {"id": 4, "name": "goal", "duration": 0.5}],
  "root": {"class": "Node", "children": [{"class": "Node", "member": "ballRoot"}]}})";

class ScnAmazingBattleActionsTest : public matchtest::BattleFixture {
protected:
    // The base set-up runs first, so the two layouts written here stand whatever it stored under
    // the same paths. Both have to be in place before a case starts its battle.
    void SetUp() override {
        BattleFixture::SetUp();
        resources.write("res/ingames/ccbLand.ccbi", landWithSpots());
        resources.write("res/ingames/ccbBall.ccbi", kFlightBall);
        // Line 1 holds the round while a case calls the actions.
        useLines({{"T1", {"stepNext(0)", "stepNext(100)", "attackEnd()"}}});
        // A fixed seed makes the jitter of the points repeat from run to run.
        engine::Random::seed(7);
    }

    // A battle standing in its first round.
    B* inRound(int attackClub, bool win = false) {
        // Card names number the ids by slot: with club 0 attacking, A0 to A2 are 12, 13 and 14,
        // and D0 to D2 are 22, 23 and 24. With club 1 attacking, the two lists change places.
        const std::vector<int32_t> left = {12, 13, 14};
        const std::vector<int32_t> right = {22, 23, 24};
        B* battle = start(match({roundOf("T1", attackClub, attackClub == 0 ? left : right,
                                         attackClub == 0 ? right : left, win)}));
        // The actions are called while the battle waits in this step. A battle that fails to start
        // or never gets there comes back as null, which callers must assert on before use.
        if (battle == nullptr || !stepUntil(battle, B::GAME_STEP_ACTION_WAITING)) return nullptr;
        return battle;
    }

    // Expected home of a spot. 010 and 110 are missing from the table above and are spelled out
    // here, so they must agree with the pitch layout. An unknown name gives (-1, -1), which lies
    // outside the pitch's spots and makes a mistyped case fail.
    static engine::Vec2 spot(const char* name) {
        for (const Spot& s : kExtraSpots)
            if (std::string(s.name) == name) return engine::Vec2(s.x, s.y);
        if (std::string(name) == "010") return engine::Vec2(100, 500);
        if (std::string(name) == "110") return engine::Vec2(1500, 500);
        return engine::Vec2(-1, -1);
    }
};

// The sign of the code picks the side and the attacking club decides which half that is. With club
// 1 attacking, 110 lands on "1110" at (1200, 600) and -110 on "0110" at (400, 400). So the leading
// digit of the node's name is the club.
TEST_F(ScnAmazingBattleActionsTest, PointsNameTheAttackingOrDefendingSideWithTheirJitter) {
    struct Case {
        int attackClub;
        int code;
        const char* node;
        // Whether y is jittered as well as x. Code 10 keeps y at exactly 500, while 110 may move
        // it from 400 to anything between 375 and 424.
        bool yJitter;
    } cases[] = {
        {0, 110, "0110", true},    {0, -110, "1110", true},   {1, 110, "1110", true},
        {1, -110, "0110", true},   {0, 10, "010", false},     {0, -10, "110", false},
        {0, 2048, "02048", false}, {1, 2048, "12048", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.node);
        B* battle = inRound(c.attackClub);
        ASSERT_NE(battle, nullptr);
        const engine::Vec2 home = spot(c.node);
        // One draw could fall inside the range by luck, so the point is registered again 40 times.
        // Using the same name also shows that a later registration replaces the earlier one.
        for (int i = 0; i < 40; ++i) {
            battle->regPoint("X", c.code);
            const engine::Vec2 p = battle->getPoint("X");
            EXPECT_GE(p.x, home.x - 25.f);
            EXPECT_LE(p.x, home.x + 24.f);
            if (c.yJitter) {
                EXPECT_GE(p.y, home.y - 25.f);
                EXPECT_LE(p.y, home.y + 24.f);
            } else {
                EXPECT_FLOAT_EQ(p.y, home.y);
            }
        }
        // Emptying the scene stack lets the next case start its battle without the previous one
        // beneath it.
        QuorvelLib::Director::s_sceneStack.clear();
    }
}

// Code 1000 registers three points at once: the aim itself, "save_" plus its name, and "goalpos".
// With club 0 attacking they lie at club 1's end, the aim between 11011 and 11012 (x 1550, y 450
// to 550) and the goal point between 11001 and 11002 (x 1590, y 470 to 530).
TEST_F(ScnAmazingBattleActionsTest, AShotAimsAtTheDefendingGoalAndTheKeeperSavesOnIt) {
    B* battle = inRound(0);
    ASSERT_NE(battle, nullptr);
    battle->regPoint("X", 1000);
    const engine::Vec2 aim = battle->getPoint("X");
    EXPECT_FLOAT_EQ(aim.x, 1550.f);
    EXPECT_GE(aim.y, 450.f);
    EXPECT_LE(aim.y, 550.f);
    EXPECT_FLOAT_EQ(battle->getPoint("save_X").y, aim.y);
    const engine::Vec2 goal = battle->getPoint("goalpos");
    EXPECT_FLOAT_EQ(goal.x, 1590.f);
    EXPECT_GE(goal.y, 470.f);
    EXPECT_LE(goal.y, 530.f);

    battle->saveBall("D0", "X", 0.25f);
    // Frames count as 0.25 seconds in this file's flight test, so four of them run well past the
    // 0.25 passed to saveBall. The keeper, card D0, must then stand exactly on the aim.
    frames.step(4);
    const engine::Vec2 keeper = battle->getRoundCard("D0")->getPosition();
    EXPECT_FLOAT_EQ(keeper.x, aim.x);
    EXPECT_FLOAT_EQ(keeper.y, aim.y);
}

TEST_F(ScnAmazingBattleActionsTest, PointsBetweenPointsAndUnknownPointsReadAsTheOrigin) {
    B* battle = inRound(0);
    ASSERT_NE(battle, nullptr);
    battle->regPoint("a", 10);
    battle->regPoint("b", -10);
    // The last argument is a percentage of the way from the first point to the second. Without
    // jitter, 25 between x 100 and x 1500 gives 100 + 1400 / 4 = 450. The ends do carry jitter, so
    // the expected value is worked out from the points as read back.
    battle->regPoint2("q", "a", "b", 25.f);
    const engine::Vec2 a = battle->getPoint("a");
    const engine::Vec2 b = battle->getPoint("b");
    EXPECT_FLOAT_EQ(battle->getPoint("q").x, a.x + (b.x - a.x) / 4.f);
    EXPECT_FLOAT_EQ(battle->getPoint("nowhere").x, 0.f);
    EXPECT_FLOAT_EQ(battle->getPoint("nowhere").y, 0.f);
}

// The first row's difference, INT_MAX minus INT_MIN, does not fit an int, so the lead has to be
// taken in a wider type. The results fit 94 times the lead over the larger power, cut to a whole
// number and capped at 94.
TEST(ScnAmazingBattleDuelRules, PowersAndHpAtTheEndsOfTheirTypesGiveSaneBars) {
    const struct {
        int attack, defend;
        std::pair<int, int> lengths;
    } bars[] = {
        {INT_MAX, INT_MIN, {94, 0}},
        {INT_MAX, 0, {94, 0}},
        {INT_MAX, INT_MAX - 1, {0, 0}},
        {1, INT_MAX, {0, 93}},
    };
    for (const auto& c : bars) {
        SCOPED_TRACE(std::to_string(c.attack) + " " + std::to_string(c.defend));
        EXPECT_EQ(B::duelBarLengths(c.attack, c.defend), c.lengths);
    }
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // A damaged HP value must still yield a drawable bar. The two checks after the loop fix the
    // outcomes: not-a-number leaves the 385 untouched, and a huge value empties the bar.
    for (double hp : {nan, inf, -inf, 1e300, -1e300}) {
        SCOPED_TRACE(hp);
        const B::GoalHpDrop drop = B::goalHpDrop(385.f, hp, 1.5f);
        EXPECT_TRUE(std::isfinite(drop.length));
        EXPECT_TRUE(std::isfinite(drop.markerTime));
        EXPECT_GE(drop.length, 0.f);
    }
    EXPECT_FLOAT_EQ(B::goalHpDrop(385.f, nan, 1.5f).length, 385.f);
    EXPECT_FLOAT_EQ(B::goalHpDrop(385.f, 1e300, 1.5f).length, 0.f);
}

TEST(ScnAmazingBattleDuelRules, BarsGoalHpAndArrows) {
    // The leader alone gets a bar: 400 / 1200 * 94 is 31.3, cut to 31. Two powers of zero or below
    // give no bar at all, which also keeps the division away from zero.
    EXPECT_EQ(B::duelBarLengths(1200, 800), std::make_pair(31, 0));
    EXPECT_EQ(B::duelBarLengths(800, 1200), std::make_pair(0, 31));
    EXPECT_EQ(B::duelBarLengths(0, 0), std::make_pair(0, 0));
    EXPECT_EQ(B::duelBarLengths(-5, -9), std::make_pair(0, 0));

    // An HP of 10000 takes 77 off the bar, so 385 falls to 308.
    const B::GoalHpDrop drop = B::goalHpDrop(385.f, 10000.0, 1.5f);
    EXPECT_FLOAT_EQ(drop.length, 308.f);
    EXPECT_FLOAT_EQ(drop.markerTime, 1.5f);
    const B::GoalHpDrop partial = B::goalHpDrop(350.f, 10000.0, 1.5f);
    // The marker time grows with the distance down to the next multiple of 77, at 0.3 seconds for
    // a full 77. From 350 that is 42 down to 308, or about 0.164 seconds more. The 385 above is
    // itself a multiple, so it adds nothing.
    EXPECT_FLOAT_EQ(partial.markerTime, 1.5f + 42.f * 0.3f / 77.f);
    // A keeper without HP divides nothing.
    const B::GoalHpDrop none = B::goalHpDrop(308.f, 0.0, 1.5f);
    EXPECT_FLOAT_EQ(none.length, 308.f);
    EXPECT_FLOAT_EQ(none.markerTime, 1.5f);
    // The bar never goes below empty.
    EXPECT_FLOAT_EQ(B::goalHpDrop(50.f, 10000.0, 1.f).length, 0.f);

    // Size does not decide between properties: 1 loses to 4 yet beats 3. Equal ones are flat on
    // both sides, and swapping the sides swaps the arrows.
    struct Case {
        int left, right;
        const char* l;
        const char* r;
    } arrows[] = {
        {1, 4, "arrow_down", "arrow_up"},   {4, 1, "arrow_up", "arrow_down"},
        {2, 2, "arrow_flat", "arrow_flat"}, {1, 3, "arrow_up", "arrow_down"},
        {3, 1, "arrow_down", "arrow_up"},
    };
    for (const Case& c : arrows) {
        const auto got = B::propertyArrows(c.left, c.right);
        // The arrows are C strings, so their text is compared and not their addresses.
        EXPECT_STREQ(got.first, c.l) << c.left << " vs " << c.right;
        EXPECT_STREQ(got.second, c.r) << c.left << " vs " << c.right;
    }
}

TEST_F(ScnAmazingBattleActionsTest, AKnockOutOfAMissingAttackerFallsOnTheLastOne) {
    useLines({{"T1", {"stepNext(0)", "stepNext(100)", "attackEnd()"}}});
    // The round is built here and not through inRound, whose lists fill all the slots. The -1 in
    // the middle leaves A1 without a card, which the assertion on A1 confirms before the
    // knock-out.
    B* battle = start(match({roundOf("T1", 0, {12, -1, 14}, {22, 23, 24}, false)}));
    ASSERT_NE(battle, nullptr);
    ASSERT_TRUE(stepUntil(battle, B::GAME_STEP_ACTION_WAITING));
    ASSERT_EQ(battle->getRoundCard("A1"), nullptr);
    battle->kill("A1");
    // The tag is read from the card itself here, while the running test looks for an action
    // carrying the same tag. A2 takes the hit and A0 stays untouched.
    EXPECT_EQ(battle->getRoundCard("A2")->getTag(), B::kRunTag);
    EXPECT_NE(battle->getRoundCard("A0")->getTag(), B::kRunTag);
    // A name without a slot digit touches its own card only, and reads no further.
    battle->kill("D");
    battle->kill("");
    battle->kill(nullptr);
}

TEST_F(ScnAmazingBattleActionsTest, EachFlightReleasesTheHolderAndRunsTaggedToItsPoint) {
    struct Case {
        const char* name;
        // The lambdas capture nothing, so they convert to plain function pointers and the table
        // needs no wrapper type.
        void (*fly)(B*);
        float seconds;
    } flights[] = {
        {"passBall", [](B* b) { b->passBall("P", 1.f); }, 1.5f},
        {"longPassBall", [](B* b) { b->longPassBall("P", 1.f); }, 1.5f},
        {"longPassBallFall", [](B* b) { b->longPassBallFall("P", 1.f); }, 1.5f},
        {"throwBall", [](B* b) { b->throwBall("P", 1.f, 0.5f); }, 1.5f},
        {"shoot", [](B* b) { b->shoot("P", 0.5f, 1.f); }, 1.5f},
        {"headShoot", [](B* b) { b->headShoot("P", 0.5f, 1.f); }, 1.5f},
        {"moveBall", [](B* b) { b->moveBall("P", 1.f); }, 1.f},
        {"moveBall2", [](B* b) { b->moveBall2("P", 1.f, 0.5f); }, 1.5f},
    };
    for (const Case& c : flights) {
        SCOPED_TRACE(c.name);
        B* battle = inRound(0);
        ASSERT_NE(battle, nullptr);
        battle->regPoint("P", -10);
        // The ball needs a holder first, or the check that the flight released him would pass
        // without proving anything.
        battle->catchBall("A0");
        ASSERT_EQ(battle->getBallHolder(), battle->getRoundCard("A0"));
        c.fly(battle);
        EXPECT_EQ(battle->getBallHolder(), nullptr);
        // No frame has run yet, so the flight must have been started by the call itself, under the
        // tag that later code uses to find it.
        EXPECT_NE(battle->getBall()->getActionByTag(B::kBallFlightTag), nullptr);
        // One frame more than the flight needs: 1.5 seconds make 6 + 1 = 7 frames, 1 second makes
        // 5. The ball must then rest exactly on the point, jitter included.
        frames.step(static_cast<int>(c.seconds / 0.25f) + 1);
        EXPECT_FLOAT_EQ(battle->getBall()->getPositionX(), battle->getPoint("P").x);
        EXPECT_FLOAT_EQ(battle->getBall()->getPositionY(), battle->getPoint("P").y);
        QuorvelLib::Director::s_sceneStack.clear();
    }
}

// Covers unknown names, a null name and indexes beyond both ends. "X" is never registered in this
// case either, so neither the card nor the point can be found.
TEST_F(ScnAmazingBattleActionsTest, NamesThatAreNoRoundCardsChangeNothing) {
    B* battle = inRound(0);
    ASSERT_NE(battle, nullptr);
    const engine::Vec2 before = battle->getRoundCard("A0")->getPosition();
    battle->movePlayer("Z9", "X", 1.f);
    battle->saveBall("Z9", "X", 0.f);
    battle->randomPlayer(99, "X", 0.f, 0.f);
    battle->randomPlayer(-1, "X", 0.f, 0.f);
    battle->playerAnim(nullptr, "move");
    battle->doAnim("Z9");
    battle->moveHead(7);
    battle->doResultAnim(-1);
    // A wrongly started move would show after a few frames, not at once.
    frames.step(4);
    EXPECT_FLOAT_EQ(battle->getRoundCard("A0")->getPosition().x, before.x);
}

TEST_F(ScnAmazingBattleActionsTest, APlayerRunsToAPointAndABystanderIsPlacedBesideOne) {
    B* battle = inRound(0);
    ASSERT_NE(battle, nullptr);
    battle->regPoint("P", 10);
    battle->movePlayer("A0", "P", 0.5f);
    EXPECT_NE(battle->getRoundCard("A0")->getActionByTag(B::kRunTag), nullptr);
    frames.step(3);
    EXPECT_FLOAT_EQ(battle->getRoundCard("A0")->getPositionX(), battle->getPoint("P").x);
    ASSERT_FALSE(battle->getBystanders().empty());
    // The two numbers are offsets from the point. The bystander's place is read before another
    // frame runs, so he is set down at once where a player has to run.
    battle->randomPlayer(0, "P", 10.f, -5.f);
    QuorvelLib::Actor* bystander = battle->getBystanders()[0];
    EXPECT_FLOAT_EQ(bystander->getPositionX(), battle->getPoint("P").x + 10.f);
    EXPECT_EQ(bystander->getTag(), B::kFadeInTag);
}

}  // namespace
