// Layers of a parallax node follow the moves of the node and of its
// ancestors at their own ratios, once a frame draws them.
#include <gtest/gtest.h>

#include "CoreFixture.h"
#include "engine/ParallaxNode.h"

namespace {

class ParallaxNodeTest : public coretest::CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        scene = engine::Scene::create();
        director()->runWithScene(scene);
        strip = engine::Node::create();
        scene->addChild(strip);
        parallax = engine::ParallaxNode::create();
        parallax->setPosition(engine::Vec2(10.f, 0.f));
        strip->addChild(parallax);
        for (int i = 0; i < 4; ++i) layers[i] = engine::Node::create();
        parallax->addChild(layers[0], 0, engine::Vec2(1.f, 1.f), engine::Vec2(0.f, 0.f));
        parallax->addChild(layers[1], 1, engine::Vec2(0.5f, 1.f), engine::Vec2(0.f, 0.f));
        parallax->addChild(layers[2], 2, engine::Vec2(1.f, 1.f), engine::Vec2(0.f, 0.f));
        parallax->addChild(layers[3], 3, engine::Vec2(2.f, 1.f), engine::Vec2(5.f, 7.f));
        frame();
    }

    engine::Scene* scene = nullptr;
    engine::Node* strip = nullptr;
    engine::ParallaxNode* parallax = nullptr;
    engine::Node* layers[4] = {};
};

TEST_F(ParallaxNodeTest, LayersMoveByTheirRatiosWhenAnAncestorScrolls) {
    struct Case {
        float stripX, stripY;
    } cases[] = {{0.f, 0.f}, {-200.f, 0.f}, {-410.f, 30.f}, {90.f, 0.f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stripX);
        strip->setPosition(engine::Vec2(c.stripX, c.stripY));
        frame();
        const float x = 10.f + c.stripX;  // the node's summed position
        EXPECT_EQ(engine::Vec2(0.f, 0.f), layers[0]->getPosition());
        EXPECT_EQ(engine::Vec2(-0.5f * x, 0.f), layers[1]->getPosition());
        EXPECT_EQ(engine::Vec2(0.f, 0.f), layers[2]->getPosition());
        // Every ratio is 1 vertically: no layer moves on its own up or down.
        EXPECT_EQ(engine::Vec2(5.f + x, 7.f), layers[3]->getPosition());
        // Drawn on screen: the far layer moved half, the near one twice.
        EXPECT_FLOAT_EQ(layers[1]->nodeToWorldTransform().tx, 0.5f * x);
        EXPECT_FLOAT_EQ(layers[3]->nodeToWorldTransform().tx, 5.f + 2.f * x);
    }
}

TEST_F(ParallaxNodeTest, ARemovedLayerIsNoLongerMovedAndKeepsItsRatioNowhere) {
    layers[1]->retain();
    parallax->removeChild(layers[1], false);
    layers[1]->setPosition(engine::Vec2(3.f, 4.f));
    strip->setPosition(engine::Vec2(-100.f, 0.f));
    frame();
    EXPECT_EQ(engine::Vec2(3.f, 4.f), layers[1]->getPosition());
    EXPECT_FALSE(parallax->getParallaxRatio(layers[1], nullptr));
    engine::Vec2 ratio;
    ASSERT_TRUE(parallax->getParallaxRatio(layers[3], &ratio));
    EXPECT_EQ(engine::Vec2(2.f, 1.f), ratio);
    layers[1]->release();
    parallax->removeAllChildrenWithCleanup(true);
    EXPECT_FALSE(parallax->getParallaxRatio(layers[3], nullptr));
    frame();
}

}  // namespace
