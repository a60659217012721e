// The card battle's class-wide helpers that live screens use.
#include <string>

#include <gtest/gtest.h>

#include "SharedStateFixture.h"
#include "engine/LabelTTF.h"
#include "engine/ParticleSystem.h"
#include "engine/Sprite.h"
#include "match/APlayer.h"
#include "match/ScnGameBattle.h"
#include "quorvel/controls/Actor.h"

namespace {

namespace ks = kickvale::structs;
using ferv::ScnGameBattle;
using QuorvelLib::Actor;

// Checks the static helpers of the card battle without ever creating a battle: stopping particle
// systems, drawing a card's face, choosing a card's scale and showing its hit points. Each helper
// is given a small node tree built by hand, or just numbers, and the test reads back the nodes it
// changed or the value it returned. Null and unknown arguments are part of what is checked, since
// callers outside a battle depend on them being accepted.
class ScnGameBattleTest : public matchtest::SharedStateFixture {};

TEST_F(ScnGameBattleTest, OnlyTheNumberedParticleSystemsStop) {
    Actor* container = Actor::create();
    engine::ParticleSystem* first = engine::ParticleSystem::create();
    engine::ParticleSystem* last = engine::ParticleSystem::create();
    engine::ParticleSystem* tenth = engine::ParticleSystem::create();
    engine::ParticleSystem* unnamed = engine::ParticleSystem::create();
    engine::Sprite* notParticles = engine::Sprite::create();
    // Being a child and being registered under a name are separate steps. The helper finds its
    // targets by name, so being in the tree alone would not be enough.
    for (engine::Node* n : {static_cast<engine::Node*>(first), static_cast<engine::Node*>(last),
                            static_cast<engine::Node*>(tenth), static_cast<engine::Node*>(unnamed),
                            static_cast<engine::Node*>(notParticles)})
        container->addChild(n);
    container->regeisterControl("OP0", first);
    // OP0 and OP9 are the two ends of the range that is stopped. OP10 lies just outside and shows
    // that the name is not matched by its beginning.
    container->regeisterControl("OP9", last);
    container->regeisterControl("OP10", tenth);
    // A name within the range on a node of another type: it must be passed over and stay
    // registered.
    container->regeisterControl("OP3", notParticles);
    container->regeisterControl("particles", unnamed);

    ScnGameBattle::stopAllOnceParticle(container);
    EXPECT_FALSE(first->isActive());
    EXPECT_FALSE(last->isActive());
    EXPECT_TRUE(tenth->isActive());
    EXPECT_TRUE(unnamed->isActive());
    EXPECT_EQ(container->getControlByName("OP3"), notParticles);

    Actor* empty = Actor::create();
    ScnGameBattle::stopAllOnceParticle(empty);
    // Looking up ten names that don't exist must not leave empty entries behind in the actor's
    // table.
    EXPECT_TRUE(empty->controls().empty());
    ScnGameBattle::stopAllOnceParticle(nullptr);
}

TEST_F(ScnGameBattleTest, SetPlayerDrawsTheNormalFaceWhateverTheFlag) {
    // Two timelines make the choice visible: a face drawn from its back would run "back", while a
    // card of rank 2 runs "rank2".
    resources.write("res/uis/card/CardPlayer.ccbi", R"({
      "sequences": [{"id": 0, "name": "back", "duration": 1}, {"id": 1, "name": "rank2", "duration": 1}],
      "root": {"class": "Node", "children": [{"class": "LabelTTF", "member": "name"}]}})");
    // The card itself has no name; it is found in the players' dictionary through UniqueID 77.
    state()->getPlayersDic()[77].Name = "Striker";
    ks::Player card;
    card.UniqueID = 77;
    card.Rank = 2;
    card.RankMax = 2;
    ferv::APlayer player(card);
    for (bool flag : {true, false}) {
        engine::Node* node = engine::Node::create();
        Actor* face = ScnGameBattle::setPlayer(nullptr, node, &player, flag);
        ASSERT_NE(face, nullptr) << flag;
        EXPECT_EQ(face->getAnimFile(), "res/uis/card/CardPlayer.ccbi") << flag;
        EXPECT_EQ(face->getAnimationManager()->getRunningSequenceName(), "rank2") << flag;
        EXPECT_EQ(face->getControlByName<engine::LabelTTF>("name")->getString(), "Striker");
    }
    // Without a node to draw on or a player to draw, the helper gives null and builds nothing the
    // caller would have to remove.
    EXPECT_EQ(ScnGameBattle::setPlayer(nullptr, nullptr, &player, false), nullptr);
    EXPECT_EQ(ScnGameBattle::setPlayer(nullptr, engine::Node::create(), nullptr, false), nullptr);
    EXPECT_EQ(ScnGameBattle::getCurrentBattle(), nullptr);
}

TEST_F(ScnGameBattleTest, CardsScaleByTheirPositionsDepthOnEachSide) {
    // The sides mirror each other: for a known position the two scales add up to 0.6, as in 0.2
    // and 0.4 for code 20, or 0.25 and 0.35 for code 31. Unknown codes such as 33, and a side
    // other than 0 or 1, give 0.
    struct Case {
        int code;
        float side0;
        float side1;
    } cases[] = {{10, 0.3f, 0.3f},    {150, 0.3f, 0.3f}, {20, 0.2f, 0.4f}, {31, 0.25f, 0.35f},
                 {152, 0.35f, 0.25f}, {100, 0.4f, 0.2f}, {33, 0.f, 0.f},   {0, 0.f, 0.f}};
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(ScnGameBattle::cardScale(0, c.code), c.side0) << c.code;
        EXPECT_FLOAT_EQ(ScnGameBattle::cardScale(1, c.code), c.side1) << c.code;
    }
    EXPECT_FLOAT_EQ(ScnGameBattle::cardScale(2, 10), 0.f);
}

TEST_F(ScnGameBattleTest, HitPointPipsShowBelowTwiceTheHitPoints) {
    Actor* card = Actor::create();
    for (int i = 0; i < 10; ++i) {
        engine::Sprite* pip = engine::Sprite::create();
        card->addChild(pip);
        card->regeisterControl(std::to_string(i), pip);
    }
    // One pip stands for half a hit point: 2.5 makes 5, so pips 0 to 4 show and 5 to 9 are hidden.
    ScnGameBattle::setPlayerHp(card, 2.5);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(card->getControlByName(std::to_string(i))->isVisible(), i < 5) << i;
    ScnGameBattle::setPlayerHp(nullptr, 1.0);
}

}  // namespace
