// What a battle does again and again with the same nodes: a holder emptied
// and filled, a card's touch layer entering and leaving, a label showing a
// new name and going back to its placeholder. Once each has been done, it
// is done again in the room kept from the first time.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Director.h"
#include "engine/LabelTTF.h"
#include "engine/Layer.h"
#include "engine/Node.h"
#include "engine/Texture2D.h"
#include "engine/TouchDispatcher.h"
#include "quorvel/controls/LabelTextureCache.h"
#include "quorvel/controls/ZelkLabel.h"
#include "support/AllocationCounter.h"
#include "support/EngineFixture.h"

namespace {

using testsupport::AllocationCounter;

class KeptEngineStorageAllocationTest : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        scene = runScene();
    }
    // Held by the test, as the battle holds its kept cards.
    template <class T>
    static T* kept(T* node) {
        node->retain();
        return node;
    }
    engine::Scene* scene = nullptr;
};

TEST_F(KeptEngineStorageAllocationTest, AHolderEmptiedAndFilledAgainAllocatesNothing) {
    ASSERT_TRUE(AllocationCounter::installed());
    engine::Node* holder = kept(engine::Node::create());
    scene->addChild(holder);
    std::vector<engine::Node*> effects;
    for (int i = 0; i < 6; ++i) effects.push_back(kept(engine::Node::create()));
    auto fill = [&] {
        for (std::size_t i = 0; i < effects.size(); ++i)
            holder->addChild(effects[i], static_cast<int>(effects.size() - i));
    };
    fill();
    holder->removeAllChildrenWithCleanup(true);
    AllocationCounter::start();
    fill();
    holder->removeAllChildrenWithCleanup(true);
    fill();
    const unsigned long made = AllocationCounter::stop();
    EXPECT_EQ(made, 0u);
    ASSERT_EQ(holder->getChildrenCount(), effects.size());
    // Still ordered by z, and each child's parent is the holder.
    EXPECT_EQ(holder->getChildren().front(), effects.back());
    for (engine::Node* e : effects) EXPECT_EQ(e->getParent(), holder);
    holder->removeAllChildrenWithCleanup(true);
    for (engine::Node* e : effects) {
        EXPECT_EQ(e->getParent(), nullptr);
        e->release();
    }
    holder->release();
}

TEST_F(KeptEngineStorageAllocationTest, ATouchLayerEnteringAndLeavingAgainAllocatesNothing) {
    ASSERT_TRUE(AllocationCounter::installed());
    engine::TouchDispatcher* touch = engine::Director::getInstance()->getTouchDispatcher();
    const std::size_t before = touch->delegateCount();
    std::vector<engine::Layer*> cards;
    for (int i = 0; i < 8; ++i) {
        engine::Layer* layer = kept(engine::Layer::create());
        layer->setTouchEnabled(true);
        cards.push_back(layer);
    }
    auto enterAndLeave = [&] {
        for (engine::Layer* card : cards) scene->addChild(card);
        for (engine::Layer* card : cards) card->removeFromParentAndCleanup(true);
    };
    enterAndLeave();
    AllocationCounter::start();
    enterAndLeave();
    for (engine::Layer* card : cards) scene->addChild(card);
    const unsigned long made = AllocationCounter::stop();
    EXPECT_EQ(made, 0u);
    EXPECT_EQ(touch->delegateCount(), before + cards.size());
    for (engine::Layer* card : cards) {
        EXPECT_TRUE(touch->isDelegateRegistered(card));
        card->removeFromParentAndCleanup(true);
        EXPECT_FALSE(touch->isDelegateRegistered(card));
        card->release();
    }
}

TEST_F(KeptEngineStorageAllocationTest, ANameLabelShowingTheNextPlayersNameAllocatesNothing) {
    ASSERT_TRUE(AllocationCounter::installed());
    auto label = [&](const std::string& text) {
        QuorvelLib::ZelkLabel* l = QuorvelLib::ZelkLabel::create();
        l->setFontSize(20);
        l->setString(text);
        scene->addChild(l);
        return l;
    };
    // The placeholder is shown by the other kept effects too.
    label("Name");
    QuorvelLib::ZelkLabel* name = label("Name");
    frames.step();
    const std::vector<std::string> players = {"Ana",        "Bruno Sa", "Carla Mendes de Oliveira",
                                              "Dan",        "Eva Kahn", "Fernando Pessoa Junior",
                                              "Gil Santos", "Hu"};
    // A round's shows: the name, then back to the placeholder when the
    // effect is taken again; the frame between lets go of what it made.
    auto show = [&](const std::string& player) {
        name->setString(player);
        const std::string shown = name->getString();
        name->setString("Name");
        frames.step();
        return shown;
    };
    // Its first long name gives the label its room.
    show("Someone Who Came Before");
    unsigned long made = 0;
    for (const std::string& player : players) {
        AllocationCounter::start();
        name->setString(player);
        name->setString("Name");
        made += AllocationCounter::stop();
        frames.step();
        name->setString(player);
        EXPECT_EQ(name->getTextureKey(), name->buildTextureKey()) << player;
        EXPECT_EQ(name->getLines().size(), 1u) << player;
        EXPECT_EQ(name->getLines()[0].text, player);
        name->setString("Name");
        frames.step();
    }
    EXPECT_EQ(made, 0u);
    EXPECT_EQ(show("Ana"), "Ana");
}

// Texts shown for the first time (a round's names and scores) need textures
// and cache entries of their own: once a screen has stocked spares, they
// take those, each text its own, at its own size.
TEST_F(KeptEngineStorageAllocationTest, FirstTextsAfterTheSparesAreStockedAllocateNothing) {
    ASSERT_TRUE(AllocationCounter::installed());
    const std::vector<std::string> texts = {"Ana Lima", "Bruno Sa", "Carla Mendes de Oliveira", "3",
                                            "12,480"};
    // The labels share their placeholder, so no label's texture is its own
    // to render again in place.
    std::vector<QuorvelLib::ZelkLabel*> labels;
    for (std::size_t i = 0; i <= texts.size(); ++i) {
        QuorvelLib::ZelkLabel* l = QuorvelLib::ZelkLabel::create();
        l->setFontSize(20);
        l->setString("Name");
        scene->addChild(l);
        labels.push_back(l);
    }
    // Labels still shown take whatever spares earlier screens left, and
    // the first texts give the labels' own buffers their room.
    for (int i = 0; i < 40; ++i) {
        QuorvelLib::ZelkLabel* shown = QuorvelLib::ZelkLabel::create();
        shown->setFontSize(20);
        shown->setString("Shown " + std::to_string(i));
        scene->addChild(shown);
    }
    for (std::size_t i = 0; i < texts.size(); ++i) {
        labels[i]->setString(texts[i] + " before");
        // Still shown by another label, so it leaves no spare behind.
        QuorvelLib::ZelkLabel* before = QuorvelLib::ZelkLabel::create();
        before->setFontSize(20);
        before->setString(labels[i]->getString());
        scene->addChild(before);
        labels[i]->setString("Name");
    }
    frames.step();

    engine::LabelTTF::stockSpareTextures(texts.size());
    QuorvelLib::LabelTextureCache::sharedLabelTextureCache()->stockSpareEntries(texts.size());
    AllocationCounter::start();
    for (std::size_t i = 0; i < texts.size(); ++i) labels[i]->setString(texts[i]);
    EXPECT_EQ(AllocationCounter::stop(), 0u);

    QuorvelLib::LabelTextureCache* cache = QuorvelLib::LabelTextureCache::sharedLabelTextureCache();
    for (std::size_t i = 0; i < texts.size(); ++i) {
        QuorvelLib::ZelkLabel* l = labels[i];
        ASSERT_NE(l->getTexture(), nullptr) << texts[i];
        EXPECT_NE(l->getTexture(), labels.back()->getTexture()) << texts[i];
        if (i > 0) {
            EXPECT_NE(l->getTexture(), labels[i - 1]->getTexture()) << texts[i];
        }
        EXPECT_EQ(cache->getLableTexture(l->getTextureKey()), l->getTexture()) << texts[i];
        EXPECT_EQ(cache->claims(l->getTextureKey()), 1) << texts[i];
        EXPECT_FLOAT_EQ(l->getTexture()->getContentSize().width, l->getContentSize().width)
            << texts[i];
        EXPECT_EQ(l->getLines()[0].text, texts[i]);
    }
}

}  // namespace
