// The battle's card widgets: the pitch and legend cards keep their idle
// timeline running for as long as they are shown.
#include <string>

#include <gtest/gtest.h>

#include "BattleFixture.h"
#include "engine/Node.h"
#include "match/BattleCards.h"
#include "quorvel/controls/Actor.h"
#include "quorvel/scene/Director.h"
#include "quorvel/scene/Scene.h"

namespace {

namespace ks = kickvale::structs;
using ferv::BattleCards;

class BattleCardsTest : public matchtest::BattleFixture {
protected:
    static std::string playing(QuorvelLib::Actor* actor) {
        return actor && actor->getAnimationManager()
                   ? actor->getAnimationManager()->getRunningSequenceName()
                   : "<none>";
    }
};

TEST_F(BattleCardsTest, PitchAndLegendCardsLoopTheirIdleTimeline) {
    // An idle of one second; the frames step a quarter second each.
    const char* layout = R"({
      "sequences": [{"id": 0, "name": "idle", "duration": 1}],
      "root": {"class": "Node"}})";
    resources.write(BattleCards::kPitchCardFile, layout);
    resources.write(BattleCards::kLegendCardFile, layout);
    engine::Node* parent = engine::Node::create();
    QuorvelLib::Scene* scene = QuorvelLib::Scene::create();
    QuorvelLib::Director::runWithScene(scene);
    scene->addChild(parent);
    ks::Player player;
    player.__set_Form(-1);
    struct Case {
        const char* name;
        QuorvelLib::Actor* card;
    } cases[] = {
        {"pitch", BattleCards::createPitchCard(player, parent, nullptr, nullptr)},
        {"legend", BattleCards::createLegendCard(player, parent, nullptr, nullptr)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.card, nullptr);
        EXPECT_EQ(playing(c.card), "idle");
    }
    // Three passes later both still play it.
    frames.step(12);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(playing(c.card), "idle");
        EXPECT_FALSE(c.card->isCompleted());
    }
}

}  // namespace
