// The actors a battle keeps and hands out again (head cards, one-shot
// effects): one used and handed out again must show exactly what a freshly
// built one shows, over the shipped layouts.
#include <cstdio>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "BattleFixture.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/LabelTTF.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"
#include "engine/TimelineManager.h"
#include "match/ActorSpares.h"
#include "match/BattleCards.h"
#include "quorvel/base/AnimationPlayer.h"
#include "quorvel/controls/Actor.h"
#include "support/ImageFixtures.h"
#include "support/NodeLookup.h"

namespace {

namespace ks = kickvale::structs;
using B = ferv::ScnAmazingBattle;
using QuorvelLib::Actor;

// Every property a use may leave behind, one line per node in drawing order.
void describeNode(engine::Node* node, int depth, bool withRoot, std::ostringstream& out) {
    if (depth > 0 || withRoot) {
        char line[512];
        std::snprintf(
            line, sizeof line,
            "%*s%s name=%s tag=%d z=%d pos=(%.3f,%.3f) anchor=(%.3f,%.3f) "
            "size=(%.2f,%.2f) scale=(%.3f,%.3f) rot=%.3f skew=(%.3f,%.3f) visible=%d "
            "opacity=%d colour=%d,%d,%d cascade=%d%d actions=%zu children=%zu",
            depth * 2, "", testsupport::className(node).c_str(), node->getName().c_str(),
            node->getTag(), node->getLocalZOrder(), node->getPositionX(), node->getPositionY(),
            node->getAnchorPoint().x, node->getAnchorPoint().y, node->getContentSize().width,
            node->getContentSize().height, node->getScaleX(), node->getScaleY(),
            node->getRotation(), node->getSkewX(), node->getSkewY(), node->isVisible() ? 1 : 0,
            node->getOpacity(), node->getColor().r, node->getColor().g, node->getColor().b,
            node->isCascadeColorEnabled() ? 1 : 0, node->isCascadeOpacityEnabled() ? 1 : 0,
            node->getNumberOfRunningActions(), node->getChildrenCount());
        out << line;
        if (auto* label = dynamic_cast<engine::LabelTTF*>(node)) {
            out << " text=\"" << label->getString() << '"';
        } else if (auto* sprite = dynamic_cast<engine::Sprite*>(node)) {
            const engine::Rect& rect = sprite->getTextureRect();
            out << " texture="
                << (sprite->getTexture() != nullptr ? sprite->getTexture()->getKey() : "-")
                << " rect=(" << rect.origin.x << ',' << rect.origin.y << ',' << rect.size.width
                << ',' << rect.size.height << ") flip=" << sprite->isFlipX() << sprite->isFlipY();
        }
        if (auto* player = dynamic_cast<QuorvelLib::AnimationPlayer*>(node)) {
            out << " playing=" << player->getCurrentActionId();
            if (engine::TimelineManager* timelines = player->getAnimationManager())
                out << " timeline=" << timelines->getRunningSequenceId();
        }
        out << '\n';
    }
    for (engine::Node* child : node->getChildren()) describeNode(child, depth + 1, true, out);
}

// The whole tree; without the root's own line when the scene places and
// moves the root itself.
std::string describe(engine::Node* root, bool withRoot = true) {
    std::ostringstream out;
    if (root != nullptr) describeNode(root, 0, withRoot, out);
    return out.str();
}

void eachNode(engine::Node* node, const std::function<void(engine::Node*)>& visit) {
    visit(node);
    const std::vector<engine::Node*> children = node->getChildren();
    for (engine::Node* child : children) eachNode(child, visit);
}

class BattleSparesTest : public matchtest::BattleFixture {
protected:
    void SetUp() override {
        BattleFixture::SetUp();
        useShippedLayouts();
        resources.write(
            "res/images/used.png",
            testsupport::encodePng(2, 2, 4, testsupport::solidPixels(2, 2, 4, 9, 9, 9)));
        state()->setShouldShowAnim(true);
        frames.setDt(1.f / 60.f);
    }

    // What a round may do to an actor it shows: play a timeline, move,
    // scale, fade and hide every node, change texts and pictures, add a
    // child and take one away, and let the frames run on.
    void use(Actor* actor, engine::Node* parent, const char* timeline) {
        parent->addChild(actor);
        actor->playActionWithTimes(timeline, 1);
        engine::Texture2D* other =
            engine::TextureCache::getInstance()->addImage("res/images/used.png");
        ASSERT_NE(other, nullptr);
        eachNode(actor, [&](engine::Node* node) {
            node->runAction(engine::MoveBy::create(5.f, engine::Vec2(30.f, -20.f)));
            node->setPosition(node->getPosition() + engine::Vec2(7.f, 3.f));
            node->setScale(-2.f, 0.5f);
            node->setRotation(33.f);
            node->setSkewY(-3.f);
            node->setOpacity(17);
            node->setColor(engine::Color3B(1, 2, 3));
            node->setVisible(!node->isVisible());
            node->setTag(node->getTag() + 5);
            node->setAnchorPoint(engine::Vec2(1.f, 0.f));
            if (auto* label = dynamic_cast<engine::LabelTTF*>(node))
                label->setString("a text of the last use");
            else if (auto* sprite = dynamic_cast<engine::Sprite*>(node))
                sprite->setTexture(other);
        });
        if (!actor->getChildren().empty()) actor->getChildren().front()->removeFromParent();
        Actor* added = Actor::create(ferv::BattleCards::kHeadCardFile, nullptr);
        ASSERT_NE(added, nullptr);
        actor->addChild(added);
        added->playActionWithTimes("win", 0);
        frames.step(20);
    }
};

// Each layout, used in two ways one after the other (the second use would
// show what the first left), then handed out again.
TEST_F(BattleSparesTest, ASpareHandedOutAgainShowsWhatAFreshlyBuiltOneShows) {
    struct Case {
        const char* file;
        const char* firstUse;
        const char* secondUse;
    };
    const Case cases[] = {
        {ferv::BattleCards::kHeadCardFile, "win", "lose"},
        {B::kNameEffectFile, "action", "action"},
        {B::kBreakEffectFile, "action", "action"},
        {B::kShotEffectFile, "action", "action"},
        {B::kGoalFile, "action", "action"},
    };
    engine::Scene* scene = engine::Scene::create();
    engine::Director::getInstance()->runWithScene(scene);
    frames.step();
    ASSERT_EQ(engine::Director::getInstance()->getRunningScene(), scene);
    ks::Player player = matchtest::pitchCard(7);
    player.Profile = "face7";
    auto build = [&](const char* file) {
        return file == ferv::BattleCards::kHeadCardFile
                   ? ferv::BattleCards::buildHeadCard(player, nullptr)
                   : Actor::create(file, nullptr);
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        ferv::ActorSpares spares;
        Actor* spare = build(c.file);
        ASSERT_NE(spare, nullptr);
        ASSERT_TRUE(spares.keep(c.file, 7, spare));
        for (const char* timeline : {c.firstUse, c.secondUse}) {
            SCOPED_TRACE(timeline);
            // In use it is not handed out.
            use(spare, scene, timeline);
            EXPECT_EQ(spares.take(c.file, 7), nullptr);
            spare->removeFromParentAndCleanup(true);

            Actor* fresh = build(c.file);
            ASSERT_NE(fresh, nullptr);
            Actor* again = spares.take(c.file, 7);
            ASSERT_EQ(again, spare);
            EXPECT_EQ(describe(again), describe(fresh));
            // And both play on alike.
            scene->addChild(fresh);
            scene->addChild(again);
            fresh->playActionWithTimes(timeline, 1);
            again->playActionWithTimes(timeline, 1);
            frames.step(3);
            EXPECT_EQ(describe(again), describe(fresh));
            fresh->removeFromParentAndCleanup(true);
            again->removeFromParentAndCleanup(true);
        }
        // Another key, or a full key, gets nothing of this one.
        EXPECT_EQ(spares.take(c.file, 8), nullptr);
    }
}

// A card's photo that comes (downloaded, say) after the card was kept is
// shown when the card is handed out again, as a card built then shows it.
TEST_F(BattleSparesTest, AHeadCardWhosePhotoCameWhileKeptShowsIt) {
    engine::Scene* scene = engine::Scene::create();
    engine::Director::getInstance()->runWithScene(scene);
    frames.step();
    ks::Player player = matchtest::pitchCard(7);
    player.Profile = "face7.png";
    ferv::ActorSpares spares;
    Actor* spare = ferv::BattleCards::buildHeadCard(player, nullptr);
    ASSERT_NE(spare, nullptr);
    ASSERT_TRUE(spares.keep(ferv::BattleCards::kHeadCardFile, 7, spare));
    const std::string without = describe(spare);
    scene->addChild(spare);
    frames.step(2);
    spare->removeFromParentAndCleanup(true);

    resources.write("res/images/profiles/face7.png",
                    testsupport::encodePng(4, 4, 4, testsupport::solidPixels(4, 4, 4, 1, 200, 1)));
    Actor* fresh = ferv::BattleCards::buildHeadCard(player, nullptr);
    ASSERT_NE(fresh, nullptr);
    // The photo shows on a card built now.
    ASSERT_NE(describe(fresh), without);
    Actor* again = spares.take(ferv::BattleCards::kHeadCardFile, 7);
    ASSERT_EQ(again, spare);
    EXPECT_EQ(describe(again), describe(fresh));
}

TEST_F(BattleSparesTest, ASetHoldsABoundedNumberPerKeyAndInAll) {
    ferv::ActorSpares spares;
    for (std::size_t i = 0; i < ferv::ActorSpares::kPerKey; ++i)
        EXPECT_TRUE(spares.keep(B::kNameEffectFile, 0, Actor::create(B::kNameEffectFile, nullptr)));
    EXPECT_FALSE(spares.keep(B::kNameEffectFile, 0, Actor::create(B::kNameEffectFile, nullptr)));
    for (int key = 1; spares.size() < ferv::ActorSpares::kMaxSpares; ++key)
        ASSERT_TRUE(
            spares.keep(B::kNameEffectFile, key, Actor::create(B::kNameEffectFile, nullptr)));
    EXPECT_FALSE(spares.keep(B::kGoalFile, 0, Actor::create(B::kGoalFile, nullptr)));
    EXPECT_FALSE(spares.keep(B::kGoalFile, 0, nullptr));
}

// Two rounds of the same duels, the first won and the second lost: the
// head cards of the second are those of the first, and show what cards
// built for the round would show.
TEST_F(BattleSparesTest, TheSecondRoundsHeadCardsAreTheFirstsShownAsNew) {
    useLines({{"T1",
               {"regPoint('A0P', 110) regPoint('D0P', -40) catchBall('A0')",
                "moveHead(0) doAnim('A0') doResultAnim(0) stepNext(1)",
                "moveHead(1) doResultAnim(1) stepNext(1)",
                "moveHead(2) doResultAnim(2) stepNext(1)", "attackEnd()"}}});
    club0 =
        std::make_shared<ferv::AClub>(matchtest::cardsAt("Harbour Town", 100, {10, 20, 30, 40}));
    club1 = std::make_shared<ferv::AClub>(matchtest::cardsAt("Mill Rovers", 200, {10, 20, 30, 40}));
    B* battle =
        start(match({matchtest::roundOf("T1", 0, {101, 102, 103}, {201, 202, 203}, true),
                     matchtest::roundOf("T1", 0, {101, 102, 103}, {201, 202, 203}, false)}));
    ASSERT_NE(battle, nullptr);
    const char* names[] = {"l0", "l1", "l2", "r0", "r1", "r2"};
    const int32_t ids[] = {101, 102, 103, 201, 202, 203};

    ASSERT_TRUE(frames.waitFor([&] { return battle->getHeadCard("l0") != nullptr; }, 60 * 60));
    ASSERT_EQ(battle->getRoundIndex(), 0);
    std::map<std::string, Actor*> first;
    for (const char* name : names) {
        first[name] = battle->getHeadCard(name);
        ASSERT_NE(first[name], nullptr) << name;
    }
    ASSERT_TRUE(frames.waitFor([&] { return battle->getRoundIndex() == 1; }, 60 * 60));
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(names[i]);
        Actor* head = battle->getHeadCard(names[i]);
        EXPECT_EQ(head, first[names[i]]);
        ASSERT_NE(head, nullptr);
        const int side = i < 3 ? 0 : 1;
        Actor* fresh =
            ferv::BattleCards::buildHeadCard((side == 0 ? battle->getClub_0() : battle->getClub_1())
                                                 ->getPlayer(ids[i])
                                                 ->getPlayerData(),
                                             battle);
        ASSERT_NE(fresh, nullptr);
        // The panel places and slides the card in itself.
        EXPECT_EQ(describe(head, false), describe(fresh, false));
    }
}

}  // namespace
