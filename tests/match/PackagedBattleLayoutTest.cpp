// The battle over the layouts the client ships (res/ingames, res/animations,
// res/uis/ctrls), not over a fixture's: the scene must find its goal HP bars,
// its duel panels, the head-card marks, the shake node and the result spots
// there, or a match in the real client plays without them.
#include <cmath>
#include <string>

#include <gtest/gtest.h>

#include "BattleFixture.h"
#include "engine/LabelTTF.h"
#include "quorvel/controls/Actor.h"
#include "quorvel/controls/ZelkProgressBar.h"
#include "quorvel/util/NodeGeometry.h"

namespace {

namespace ks = kickvale::structs;
using B = ferv::ScnAmazingBattle;
using matchtest::roundOf;


class PackagedBattleLayoutTest : public matchtest::BattleFixture {
protected:
    void SetUp() override {
        BattleFixture::SetUp();
        useShippedLayouts();
        state()->setShouldShowAnim(true);
    }

    // A panel's part: named as it stands, or inside the panel's own layout.
    static engine::Node* part(B* battle, const std::string& name) {
        if (engine::Node* direct = battle->getControlByName(name)) return direct;
        const size_t colon = name.find(':');
        if (colon == std::string::npos) return nullptr;
        auto* outer = battle->getControlByName<QuorvelLib::Actor>(name.substr(0, colon));
        return outer != nullptr ? outer->getControlByName(name.substr(colon + 1)) : nullptr;
    }
    static float barLength(B* battle, const char* name) {
        auto* bar = dynamic_cast<QuorvelLib::ZelkProgressBar*>(part(battle, name));
        return bar != nullptr ? bar->getLength() : -1.f;
    }
    static std::string labelText(B* battle, const char* name) {
        auto* label = dynamic_cast<engine::LabelTTF*>(part(battle, name));
        return label != nullptr ? label->getString() : "<no label>";
    }
    static bool shown(B* battle, const char* name) {
        engine::Node* node = part(battle, name);
        return node != nullptr && node->isVisible();
    }
    static bool near(const engine::Vec2& a, const engine::Vec2& b) {
        return std::fabs(a.x - b.x) < 0.01f && std::fabs(a.y - b.y) < 0.01f;
    }
};

// A scoring attack of the left side: the first duel, then the shot.
TEST_F(PackagedBattleLayoutTest, TheShippedLayoutCarriesTheGoalBarsAndBothDuelPanels) {
    ks::RoundRecord round = roundOf("T1", 0, {12, 13, 14}, {22, 23, 21}, true);
    round.AttackPower0 = 300;
    round.DefendPower0 = 200;
    round.AttackPower2 = 900;
    round.DefendPower2 = 450;
    round.DefendGkHp = 10000;
    useLines({{"T1",
               {"regPoint('A0P', 20) regPoint('A1P', 30) regPoint('A2P', 40) "
                "regPoint('D0P', -20) regPoint('D1P', -30) regPoint('D2P', -10) "
                "regPoint('mid', 110) catchBall('A0')",
                "passBall('mid', 0.5) moveHead(0) stepNext(1.5)", "doResultAnim(0) stepNext(2)",
                "moveHead(2) stepNext(1)", "doResultAnim(2) stepNext(3)", "attackEnd()"}}});
    B* battle = start(match({round}));
    ASSERT_NE(battle, nullptr);

    // The start fills both goal bars and keeps the duel panels folded.
    EXPECT_FLOAT_EQ(barLength(battle, "leftGoalHp:pb"), B::kGoalHpLength);
    EXPECT_FLOAT_EQ(barLength(battle, "rightGoalHp:pb"), B::kGoalHpLength);
    EXPECT_TRUE(shown(battle, "leftGoalHp"));
    EXPECT_TRUE(shown(battle, "rightGoalHp"));
    for (const char* node : {"abilityNodeL", "abilityNodeR"}) {
        ASSERT_NE(battle->getControlByName(node), nullptr) << node;
        EXPECT_FLOAT_EQ(battle->getControlByName(node)->getScale(), 0.f) << node;
    }
    for (const char* spot : {"headpanel", "lf", "rf", "shakeNode", "resultL", "resultR", "llegend",
                             "rlegend", "lstagelegend", "rstagelegend"})
        EXPECT_NE(battle->getControlByName(spot), nullptr) << spot;

    // The first duel: both panels bounce in with the powers and full bars,
    // the duel's head cards slide onto their marks, the pass shakes the pitch.
    ASSERT_TRUE(untilLine(battle, 1));
    EXPECT_GT(battle->getControlByName("shakeNode")->getNumberOfRunningActions(), 0u);
    frames.step(5);
    for (const char* node : {"abilityNodeL", "abilityNodeR"}) {
        EXPECT_TRUE(battle->getControlByName(node)->isVisible()) << node;
        EXPECT_FLOAT_EQ(battle->getControlByName(node)->getScale(), 1.f) << node;
    }
    EXPECT_EQ(labelText(battle, "abilityL:power"), "300");
    EXPECT_EQ(labelText(battle, "abilityR:power"), "200");
    EXPECT_FLOAT_EQ(barLength(battle, "abilityL:pb"), 94.f);
    EXPECT_FLOAT_EQ(barLength(battle, "abilityR:pb"), 94.f);
    for (const char* node :
         {"abilityL:ability", "abilityL:prop", "abilityL:state", "abilityL:propState",
          "abilityL:hpBar", "abilityR:ability", "abilityR:prop", "abilityR:state",
          "abilityR:propState", "abilityR:hpBar"})
        EXPECT_TRUE(shown(battle, node)) << node;
    engine::Node* panel = battle->getControlByName("headpanel");
    ASSERT_NE(battle->getHeadCard("l0"), nullptr);
    ASSERT_NE(battle->getHeadCard("r0"), nullptr);
    EXPECT_TRUE(near(battle->getHeadCard("l0")->getPosition(),
                     QuorvelLib::positionOfNode(panel, battle->getControlByName("lf"))));
    EXPECT_TRUE(near(battle->getHeadCard("r0")->getPosition(),
                     QuorvelLib::positionOfNode(panel, battle->getControlByName("rf"))));

    // Its result runs the ability bars to the gap of the powers.
    ASSERT_TRUE(untilLine(battle, 2));
    frames.step(6);
    EXPECT_FLOAT_EQ(barLength(battle, "abilityL:pb"), 31.f);
    EXPECT_FLOAT_EQ(barLength(battle, "abilityR:pb"), 0.f);

    // The shot: the hp bars fold away, the keeper's goal bar loses 77 and
    // its first marker goes; the winner's break shows on the left spot.
    ASSERT_TRUE(untilLine(battle, 3));
    EXPECT_FALSE(shown(battle, "abilityL:hpBar"));
    EXPECT_FALSE(shown(battle, "abilityR:hpBar"));
    EXPECT_TRUE(shown(battle, "rightGoalHp"));
    EXPECT_TRUE(shown(battle, "rightGoalHp:ball1"));
    ASSERT_TRUE(untilLine(battle, 4));
    frames.step(9);
    EXPECT_FLOAT_EQ(barLength(battle, "rightGoalHp:pb"), 308.f);
    EXPECT_FLOAT_EQ(barLength(battle, "leftGoalHp:pb"), B::kGoalHpLength);
    EXPECT_FALSE(shown(battle, "rightGoalHp:ball1"));
    EXPECT_TRUE(shown(battle, "rightGoalHp:ball2"));
    EXPECT_TRUE(shown(battle, "rightGoalHp:effectGoal"));
    EXPECT_FALSE(battle->getControlByName("resultL")->getChildren().empty());
    EXPECT_TRUE(stepUntil(battle, B::GAME_MATCH_END));
}

}  // namespace
