// Whole rounds played from their tactic's Lua command lines, as the match
// data file holds them: the lines register points, run and pass, pause and
// resume cards and the ball, shoot, save and score, knock a card out, place a
// bystander and show the duel panels and results, all through the script
// functions of the running battle; and the captains' lead skills before it.
#include <algorithm>
#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "BattleFixture.h"
#include "engine/AudioEngine.h"
#include "engine/LabelTTF.h"
#include "engine/Random.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"
#include "quorvel/controls/Actor.h"
#include "quorvel/controls/ZelkProgressBar.h"
#include "quorvel/util/NodeGeometry.h"
#include "support/ImageFixtures.h"

namespace {

namespace ks = kickvale::structs;
using B = ferv::ScnAmazingBattle;
using matchtest::roundOf;
using QuorvelLib::Actor;

// The shot and goal segments of the right goal, beside the fixture's spots.
std::string landWithGoal() {
    std::string land = matchtest::kLandLayout;
    const std::pair<const char*, const char*> spots[] = {{"11011", "[1550, 450]"},
                                                         {"11012", "[1550, 550]"},
                                                         {"11001", "[1590, 470]"},
                                                         {"11002", "[1590, 530]"},
                                                         {"frontnode", "[0, 0]"}};
    std::string extra;
    for (const auto& spot : spots)
        extra += std::string(",\n{\"class\": \"Node\", \"member\": \"") + spot.first +
                 "\", \"properties\": [{\"name\": \"position\", \"type\": \"position\", "
                 "\"value\": " +
                 spot.second + "}]}";
    land.insert(land.rfind("}]}") + 3, extra);
    return land;
}

// A pitch card with the nodes the duel shows touch.
const char* kCard = R"({
  "sequences": [{"id": 0, "name": "idle", "duration": 0.5}, {"id": 1, "name": "move", "duration": 0.5},
                {"id": 2, "name": "save", "duration": 0.25}],
  "root": {"class": "Node", "children": [
    {"class": "Node", "member": "root"}, {"class": "Node", "member": "namenode"},
    {"class": "Node", "member": "select", "properties": [{"name": "visible", "type": "check", "value": false}]},
    {"class": "Node", "member": "shadow"}, {"class": "Node", "member": "legendNode"},
    {"class": "Node", "member": "skillNode"}]}})";

const char* kHeadCard = R"({
  "sequences": [{"id": 0, "name": "win", "duration": 0.5}, {"id": 1, "name": "lose", "duration": 0.5}],
  "root": {"class": "Node"}})";

const char* kNameEffect = R"({
  "sequences": [{"id": 0, "name": "action", "duration": 5}],
  "root": {"class": "Node", "children": [{"class": "LabelTTF", "member": "name"}]}})";

// One side's ability panel, nested in the battle's layout.
const char* kAbility = R"({
  "root": {"class": "Node", "children": [
    {"class": "Sprite", "member": "ability"}, {"class": "Sprite", "member": "prop"},
    {"class": "Sprite", "member": "state"}, {"class": "Sprite", "member": "propState"},
    {"class": "ZelkProgressBar", "member": "pb"}, {"class": "Node", "member": "hpBar"},
    {"class": "LabelTTF", "member": "power"}]}})";

// The goal's HP bar with its first goal marker.
const char* kGoalHp = R"({
  "root": {"class": "Node", "children": [
    {"class": "ZelkProgressBar", "member": "pb"},
    {"class": "Node", "member": "ball1", "properties": [{"name": "position", "type": "position", "value": [40, 0]}]},
    {"class": "Node", "member": "effectGoal"}]}})";

std::string battleLayout() {
    std::string layout = matchtest::kBattleLayout;
    auto replace = [&layout](const std::string& from, const std::string& to) {
        const size_t at = layout.find(from);
        if (at != std::string::npos) layout.replace(at, from.size(), to);
    };
    auto nested = [](const char* member, const char* file) {
        return std::string("{\"class\": \"Actor\", \"member\": \"") + member +
               "\", \"properties\": [{\"name\": \"animFile\", \"type\": \"layoutFile\", "
               "\"value\": \"" +
               file + "\"}]}";
    };
    replace(R"({"class": "Node", "member": "leftGoalHp"})",
            nested("leftGoalHp", "ingames/ccbGoalHp.ccbi"));
    replace(R"({"class": "Node", "member": "rightGoalHp"})",
            nested("rightGoalHp", "ingames/ccbGoalHp.ccbi"));
    std::string extra = ",\n" + nested("abilityL", "ingames/ccbAbility.ccbi") + ",\n" +
                        nested("abilityR", "ingames/ccbAbility.ccbi") +
                        R"(,
      {"class": "Node", "member": "lf", "properties": [{"name": "position", "type": "position", "value": [200, 400]}]},
      {"class": "Node", "member": "rf", "properties": [{"name": "position", "type": "position", "value": [760, 400]}]},
      {"class": "Node", "member": "resultL"}, {"class": "Node", "member": "resultR"})";
    layout.insert(layout.rfind("]}}"), extra);
    return layout;
}

const char* kPanelImages[] = {
    "res/images/resui/icon/30052.png",   "res/images/resui/icon/30053.png",
    "res/images/resui/icon/30054.png",   "res/images/resui/icon/30055.png",
    "res/images/buttons/property_1.png", "res/images/buttons/property_3.png",
    "res/images/ingameui/form_1.png",    "res/images/ingameui/form_3.png",
    "res/images/buttons/arrow_up.png",   "res/images/buttons/arrow_down.png",
    "res/images/buttons/arrow_flat.png"};

// Line 0 as every tactic starts: the round cards' spots, the shot and a
// point half-way to it, and the first attacker on the ball.
const char* kSetUpLine =
    "regPoint('A0P', 20) regPoint('A1P', 30) regPoint('A2P', 40) "
    "regPoint('D0P', -20) regPoint('D1P', -30) regPoint('D2P', -10) "
    "regPoint('shot', 1000) regPoint2('mid', 'A0P', 'shot', 50) catchBall('A0')";

class BattleCommandLinesTest : public matchtest::BattleFixture {
protected:
    void SetUp() override {
        BattleFixture::SetUp();
        resources.write("res/ingames/ccbLand.ccbi", landWithGoal());
        resources.write("res/ingames/ccbBattle.ccbi", battleLayout());
        resources.write("res/ingames/ccbBall.ccbi", R"({
          "sequences": [{"id": 0, "name": "idle", "duration": 0.5}, {"id": 1, "name": "move", "duration": 0.5},
                        {"id": 2, "name": "longpass", "duration": 0.5}, {"id": 3, "name": "shoot", "duration": 0.5},
                        {"id": 4, "name": "goal", "duration": 0.5}],
          "root": {"class": "Node", "children": [{"class": "Node", "member": "ballRoot"}]}})");
        resources.write("res/ingames/cardBattle.ccbi", kCard);
        resources.write("res/ingames/ccbPLayerHeader.ccbi", kHeadCard);
        resources.write("res/ingames/ccbNameEffect.ccbi", kNameEffect);
        resources.write("res/ingames/ccbAbility.ccbi", kAbility);
        resources.write("res/ingames/ccbGoalHp.ccbi", kGoalHp);
        const auto pixels =
            testsupport::encodePng(2, 2, 4, testsupport::solidPixels(2, 2, 4, 9, 9, 9));
        for (const char* image : kPanelImages) resources.write(image, pixels);
        engine::AudioEngine::getInstance()->clearRequests();
        engine::Random::seed(11);
    }

    // The attackers 12, 13, 14 of the left club against 22, 23 and the keeper 21.
    B* play(const std::vector<std::string>& lines, ks::RoundRecord round) {
        useLines({{"T1", lines}});
        return start(match({std::move(round)}));
    }
    static ks::RoundRecord leftAttack(bool win) {
        return roundOf("T1", 0, {12, 13, 14}, {22, 23, 21}, win);
    }

    static bool near(const engine::Vec2& a, const engine::Vec2& b) {
        return std::fabs(a.x - b.x) < 0.01f && std::fabs(a.y - b.y) < 0.01f;
    }
    static std::vector<std::string> effectsPlayed() {
        std::vector<std::string> out;
        for (const auto& request :
             engine::AudioEngine::getInstance()->getRequests(engine::AudioEngine::Op::PlayEffect))
            out.push_back(request.path);
        return out;
    }
    static bool played(const std::string& path) {
        const std::vector<std::string> all = effectsPlayed();
        return std::find(all.begin(), all.end(), path) != all.end();
    }
    // "outer:inner" names a node inside one of the battle's nested layouts.
    static engine::Node* panelNode(B* battle, const std::string& path) {
        const size_t colon = path.find(':');
        if (colon == std::string::npos) return battle->getControlByName(path);
        auto* outer = battle->getControlByName<Actor>(path.substr(0, colon));
        return outer != nullptr ? outer->getControlByName(path.substr(colon + 1)) : nullptr;
    }
    static std::string labelText(engine::Node* node) {
        auto* label = dynamic_cast<engine::LabelTTF*>(node);
        return label != nullptr ? label->getString() : "<no label>";
    }
    static std::string imageOf(B* battle, const std::string& path) {
        auto* sprite = dynamic_cast<engine::Sprite*>(panelNode(battle, path));
        if (sprite == nullptr) return "<no sprite>";
        if (sprite->getTexture() == nullptr) return "<no image>";
        const std::string& key = sprite->getTexture()->getKey();
        const size_t res = key.rfind("res/");
        return res == std::string::npos ? key : key.substr(res);
    }
    static float barLength(B* battle, const std::string& path) {
        auto* bar = dynamic_cast<QuorvelLib::ZelkProgressBar*>(panelNode(battle, path));
        return bar != nullptr ? bar->getLength() : -1.f;
    }
};

// The attack's lines as a tactic writes them: a run and a pass, the second
// attacker paused on his way, a long pass on, the ball held high, then a
// free kick the keeper dives for, and the goal when the round says so.
const std::vector<std::string> kAttackLines = {
    kSetUpLine,
    "movePlayer('A1', 'mid', 0.5) gotoBall('A2', 0.5, 10) playerAnim('D0', 'move') stepNext(1)",
    "passBall('mid', 0.5) stepNext(1.25)",
    "catchBall('A1') movePlayer('D1', 'mid', 0.5) pausePlayer('D1') stepNext(1)",
    "resumePlayer('D1') playerAnim2('A1', 'move', 2) "
    "if isPlayerExist('A2') then longPassBall('A0P', 0.5) end stepNext(1.25)",
    "catchBall('A2') pauseBall() ballAnim('move') stepNext(0.5)",
    "resumeBall() handBall() stepNext(0.5)",
    "if goal(0) then freeKickShoot('shot', 0, 0.5) saveBall('D2', 'shot', 0.25) end stepNext(1)",
    "if goal(0) then goalBall() showGoalEffect() else nextRound() end",
};

TEST_F(BattleCommandLinesTest, AWonAttackRunsItsLinesFromThePassToTheGoal) {
    B* battle = play(kAttackLines, leftAttack(true));
    ASSERT_NE(battle, nullptr);

    ASSERT_TRUE(untilLine(battle, 1));
    Actor* a0 = battle->getRoundCard("A0");
    Actor* a1 = battle->getRoundCard("A1");
    Actor* a2 = battle->getRoundCard("A2");
    Actor* d1 = battle->getRoundCard("D1");
    Actor* keeper = battle->getRoundCard("D2");
    ASSERT_TRUE(a0 && a1 && a2 && d1 && keeper);
    EXPECT_EQ(battle->getBallHolder(), a0);
    const engine::Vec2 mid = battle->getPoint("mid");
    const engine::Vec2 a0Spot = a0->getPosition();
    EXPECT_TRUE(near(mid, engine::Vec2((a0Spot.x + battle->getPoint("shot").x) / 2,
                                       (a0Spot.y + battle->getPoint("shot").y) / 2)));

    // The pass leaves the first attacker and lands on the point; the second
    // attacker has run there meanwhile.
    ASSERT_TRUE(untilLine(battle, 2));
    EXPECT_EQ(battle->getBallHolder(), nullptr);
    EXPECT_TRUE(near(a1->getPosition(), mid));
    EXPECT_TRUE(near(a2->getPosition(), engine::Vec2(a0Spot.x + 10, a0Spot.y)));
    ASSERT_TRUE(frames.waitFor([&] { return near(battle->getBall()->getPosition(), mid); }, 8));

    // A paused defender stands still through the line's wait and finishes
    // his run once resumed.
    ASSERT_TRUE(untilLine(battle, 3));
    EXPECT_EQ(battle->getBallHolder(), a1);
    const engine::Vec2 pausedAt = d1->getPosition();
    frames.step(3);
    EXPECT_TRUE(near(d1->getPosition(), pausedAt));
    ASSERT_TRUE(untilLine(battle, 4));
    ASSERT_TRUE(frames.waitFor([&] { return near(d1->getPosition(), mid); }, 4));

    // The ball, held by the third attacker, follows him while paused and
    // is lifted by the hand line.
    ASSERT_TRUE(untilLine(battle, 5));
    EXPECT_EQ(battle->getBallHolder(), a2);
    frames.step();
    EXPECT_TRUE(near(battle->getBall()->getPosition(), a2->getPosition()));
    ASSERT_TRUE(untilLine(battle, 6));
    EXPECT_FLOAT_EQ(battle->getBall()->getControlByName("ballRoot")->getPositionY(), 160.f);

    // The free kick frees the ball; the keeper dives to the shot's spot.
    ASSERT_TRUE(untilLine(battle, 7));
    EXPECT_EQ(battle->getBallHolder(), nullptr);
    EXPECT_NE(battle->getBall()->getActionByTag(B::kBallFlightTag), nullptr);
    const engine::Vec2 save = battle->getPoint("save_shot");
    EXPECT_TRUE(near(save, battle->getPoint("shot")));
    ASSERT_TRUE(frames.waitFor([&] { return near(keeper->getPosition(), save); }, 4));

    // The last line scores: the ball drops on the goal's spot and the score
    // moves on.
    ASSERT_TRUE(stepUntil(battle, B::GAME_GOAL_WATING));
    EXPECT_TRUE(played("res/sounds/goalin.mp3"));
    EXPECT_TRUE(played("res/sounds/fightfail.mp3"));
    ASSERT_TRUE(frames.waitFor(
        [&] { return near(battle->getBall()->getPosition(), battle->getPoint("goalpos")); }, 4));
    frames.step(10);
    EXPECT_EQ(battle->getScore0(), 1);
    EXPECT_EQ(overlayScore("0Score"), "1");
    const engine::Vec2 goalpos = battle->getPoint("goalpos");
    EXPECT_FLOAT_EQ(goalpos.x, 1590.f);
    EXPECT_GE(goalpos.y, 470.f);
    EXPECT_LE(goalpos.y, 530.f);
    EXPECT_TRUE(stepUntil(battle, B::GAME_MATCH_END));
}

TEST_F(BattleCommandLinesTest, ALostAttackSkipsTheShotAndClosesTheRoundWithoutAGoal) {
    B* battle = play(kAttackLines, leftAttack(false));
    ASSERT_NE(battle, nullptr);
    ASSERT_TRUE(untilLine(battle, 7));
    // Line 7 did nothing but wait: the ball stays with its holder and the
    // keeper at his spot.
    EXPECT_EQ(battle->getBallHolder(), battle->getRoundCard("A2"));
    const engine::Vec2 keeperAt = battle->getRoundCard("D2")->getPosition();
    frames.step(3);
    EXPECT_TRUE(near(battle->getRoundCard("D2")->getPosition(), keeperAt));
    std::vector<int> states;
    for (int i = 0; i < 200 && battle->getState() != B::GAME_MATCH_END; ++i) {
        frames.step();
        states.push_back(battle->getState());
    }
    EXPECT_EQ(battle->getState(), B::GAME_MATCH_END);
    EXPECT_EQ(std::count(states.begin(), states.end(), B::GAME_GOAL), 0);
    EXPECT_EQ(battle->getScore0(), 0);
    EXPECT_FALSE(played("res/sounds/goalin.mp3"));
}

// The other flights, each from a holder to a point, then a knock-out that
// stops a defender's run and a bystander placed beside a point.
TEST_F(BattleCommandLinesTest, EveryFlightOfTheLinesLandsOnItsPointAndAKnockOutStopsARun) {
    const std::vector<std::string> lines = {
        kSetUpLine,
        "throwBall('mid', 0.5, 0.25) stepNext(1)",
        "catchBall('A1') moveBall('A0P', 0.5) stepNext(0.75)",
        "catchBall('A0') moveBall2('A1P', 0.5, 0.25) stepNext(1)",
        "catchBall('A1') longPassBallFall('A2P', 0.5) stepNext(1.25)",
        "catchBall('A2') shoot('shot', 0.25, 0.5) stepNext(1)",
        "headShoot('mid', 0, 0.5) movePlayer('D0', 'shot', 4) stepNext(1)",
        "kill('D0') randomPlayer(0, 'mid', 5, -5) stepNext(1)",
        "nextRound()",
    };
    B* battle = play(lines, leftAttack(false));
    ASSERT_NE(battle, nullptr);
    const struct {
        int line;
        const char* point;
    } flights[] = {{1, "mid"}, {2, "A0P"}, {3, "A1P"}, {4, "A2P"}, {5, "shot"}, {6, "mid"}};
    for (const auto& flight : flights) {
        SCOPED_TRACE(flight.line);
        ASSERT_TRUE(untilLine(battle, flight.line));
        EXPECT_EQ(battle->getBallHolder(), nullptr);
        EXPECT_NE(battle->getBall()->getActionByTag(B::kBallFlightTag), nullptr);
        const engine::Vec2 target = battle->getPoint(flight.point);
        ASSERT_TRUE(
            frames.waitFor([&] { return near(battle->getBall()->getPosition(), target); }, 4));
    }

    // The knock-out stops the defender where he is, his run unfinished.
    ASSERT_TRUE(untilLine(battle, 7));
    Actor* defender = battle->getRoundCard("D0");
    const engine::Vec2 stoppedAt = defender->getPosition();
    EXPECT_FALSE(near(stoppedAt, battle->getPoint("shot")));
    EXPECT_EQ(defender->getTag(), B::kRunTag);
    frames.step(3);
    EXPECT_TRUE(near(defender->getPosition(), stoppedAt));
    // The defending club's card that plays no part stands beside the point.
    ASSERT_FALSE(battle->getBystanders().empty());
    Actor* bystander = battle->getBystanders()[0];
    EXPECT_TRUE(near(bystander->getPosition(),
                     engine::Vec2(battle->getPoint("mid").x + 5, battle->getPoint("mid").y - 5)));
    EXPECT_EQ(bystander->getTag(), B::kFadeInTag);
    EXPECT_TRUE(stepUntil(battle, B::GAME_MATCH_END));
    EXPECT_EQ(battle->getScore0(), 0);
}

// The duel lines: the panels for the first duel, its result, the shot's
// panels with the keeper's HP bar, and the shot's result.
TEST_F(BattleCommandLinesTest, DuelLinesFillThePanelsAndRunTheBarsOfEachDuel) {
    // Left 12 (property 3, form 2) meets right 22 (property 1, form 0).
    club0->getPlayer(12)->getPlayerData().Property = 3;
    club0->getPlayer(12)->getPlayerData().Form = 2;
    club1->getPlayer(22)->getPlayerData().Property = 1;
    club1->getPlayer(22)->getPlayerData().Form = 0;
    club0->getPlayer(14)->getPlayerData().Property = 1;
    ks::RoundRecord round = leftAttack(true);
    round.AttackPower0 = 300;
    round.DefendPower0 = 200;
    round.AttackPower2 = 900;
    round.DefendPower2 = 450;
    round.DefendGkHp = 25000;
    B* battle = play({kSetUpLine, "moveHead(0) stepNext(0.5)", "doResultAnim(0) stepNext(2)",
                      "moveHead(2) stepNext(0.5)", "doResultAnim(2) stepNext(3)", "attackEnd()"},
                     round);
    ASSERT_NE(battle, nullptr);

    ASSERT_TRUE(untilLine(battle, 1));
    EXPECT_EQ(imageOf(battle, "abilityL:ability"), "res/images/resui/icon/30053.png");
    EXPECT_EQ(imageOf(battle, "abilityR:ability"), "res/images/resui/icon/30054.png");
    EXPECT_EQ(imageOf(battle, "abilityL:prop"), "res/images/buttons/property_3.png");
    EXPECT_EQ(imageOf(battle, "abilityR:prop"), "res/images/buttons/property_1.png");
    EXPECT_EQ(imageOf(battle, "abilityL:state"), "res/images/ingameui/form_3.png");
    EXPECT_EQ(imageOf(battle, "abilityR:state"), "res/images/ingameui/form_1.png");
    EXPECT_EQ(imageOf(battle, "abilityL:propState"), "res/images/buttons/arrow_down.png");
    EXPECT_EQ(imageOf(battle, "abilityR:propState"), "res/images/buttons/arrow_up.png");
    EXPECT_EQ(labelText(panelNode(battle, "abilityL:power")), "300");
    EXPECT_EQ(labelText(panelNode(battle, "abilityR:power")), "200");
    EXPECT_FLOAT_EQ(barLength(battle, "abilityL:pb"), 94.f);
    // The duel's two cards are marked and named; the others are not.
    Actor* a0 = battle->getRoundCard("A0");
    EXPECT_TRUE(a0->getControlByName("select")->isVisible());
    EXPECT_FALSE(battle->getRoundCard("A1")->getControlByName("select")->isVisible());
    engine::Node* nameHolder = a0->getControlByName("namenode");
    ASSERT_EQ(nameHolder->getChildren().size(), 1u);
    auto* effect = dynamic_cast<Actor*>(nameHolder->getChildren()[0]);
    ASSERT_NE(effect, nullptr);
    EXPECT_EQ(labelText(effect->getControlByName("name")), "card 12");
    // The two head cards slide to their marks on the panel.
    engine::Node* panel = battle->getControlByName("headpanel");
    frames.step(2);
    EXPECT_TRUE(near(battle->getHeadCard("l0")->getPosition(),
                     QuorvelLib::positionOfNode(panel, battle->getControlByName("lf"))));
    EXPECT_TRUE(near(battle->getHeadCard("r0")->getPosition(),
                     QuorvelLib::positionOfNode(panel, battle->getControlByName("rf"))));

    // After the result's one-second lead the bars run to the gap of the
    // powers and the duel's sound plays.
    ASSERT_TRUE(untilLine(battle, 2));
    EXPECT_FALSE(played("res/sounds/fight.mp3"));
    frames.step(6);
    EXPECT_TRUE(played("res/sounds/fight.mp3"));
    EXPECT_FLOAT_EQ(barLength(battle, "abilityL:pb"), 31.f);  // (300-200)*94/300
    EXPECT_FLOAT_EQ(barLength(battle, "abilityR:pb"), 0.f);
    ASSERT_TRUE(untilLine(battle, 3));

    // The shot: its own icons, the first duel's heads hidden, the hp bars
    // off and the keeper's goal bar on.
    EXPECT_EQ(imageOf(battle, "abilityL:ability"), "res/images/resui/icon/30055.png");
    EXPECT_EQ(imageOf(battle, "abilityR:ability"), "res/images/resui/icon/30052.png");
    ASSERT_NE(battle->getHeadCard("l1"), nullptr);
    EXPECT_FALSE(battle->getHeadCard("l1")->isVisible());
    EXPECT_FALSE(battle->getHeadCard("r1")->isVisible());
    EXPECT_FALSE(panelNode(battle, "abilityL:hpBar")->isVisible());
    EXPECT_TRUE(panelNode(battle, "rightGoalHp")->isVisible());
    // The shot's attacker is the third one.
    EXPECT_EQ(imageOf(battle, "abilityL:prop"), "res/images/buttons/property_1.png");

    // The shot's result takes the keeper's HP off the goal bar and the first
    // goal marker goes.
    auto* goalBar = dynamic_cast<QuorvelLib::ZelkProgressBar*>(panelNode(battle, "rightGoalHp:pb"));
    ASSERT_NE(goalBar, nullptr);
    const float fullLength = goalBar->getLength();
    EXPECT_FLOAT_EQ(fullLength, B::kGoalHpLength);
    ASSERT_TRUE(untilLine(battle, 4));
    EXPECT_TRUE(panelNode(battle, "rightGoalHp:ball1")->isVisible());
    frames.step(9);
    const B::GoalHpDrop drop = B::goalHpDrop(fullLength, 25000, 1.5f);
    EXPECT_FLOAT_EQ(goalBar->getLength(), drop.length);
    EXPECT_FALSE(panelNode(battle, "rightGoalHp:ball1")->isVisible());
    EXPECT_TRUE(panelNode(battle, "rightGoalHp:effectGoal")->isVisible());
    EXPECT_FLOAT_EQ(barLength(battle, "abilityL:pb"), 47.f);  // (900-450)*94/900
}

// Before the first round each captain's lead skill shows over his side; the
// right side's texts are mirrored back to read the right way round.
TEST_F(BattleCommandLinesTest, EachCaptainsLeadSkillShowsOverHisSideTheRightOneMirrored) {
    resources.write(B::kLeaderFile, R"({
      "sequences": [{"id": 0, "name": "action", "duration": 5}],
      "root": {"class": "Node", "children": [
        {"class": "LabelTTF", "member": "FT0"}, {"class": "LabelTTF", "member": "FT1"}]}})");
    B* battle = play({kSetUpLine, "attackEnd()"}, leftAttack(false));
    ASSERT_NE(battle, nullptr);
    auto leaderOn = [&](const char* anchor) -> Actor* {
        engine::Node* node = battle->getControlByName(anchor);
        if (node == nullptr || node->getChildren().empty()) return nullptr;
        return dynamic_cast<Actor*>(node->getChildren()[0]);
    };
    ASSERT_TRUE(frames.waitFor([&] { return leaderOn("c0") != nullptr; }, 40));
    EXPECT_FLOAT_EQ(leaderOn("c0")->getControlByName("FT0")->getScaleX(), 1.f);
    ASSERT_TRUE(frames.waitFor([&] { return leaderOn("c1") != nullptr; }, 40));
    Actor* right = leaderOn("c1");
    EXPECT_FLOAT_EQ(right->getControlByName("FT0")->getScaleX(), -1.f);
    EXPECT_FLOAT_EQ(right->getControlByName("FT1")->getScaleX(), -1.f);
}

}  // namespace
