// The touch layer: point tests, drag records and touches while on screen.
#include <gtest/gtest.h>

#include "SceneTestSupport.h"
#include "engine/TouchDispatcher.h"
#include "quorvel/base/Layer.h"

namespace {

class CountingLayer : public QuorvelLib::Layer {
public:
    // The pool takes over the first reference, so a caller that needs the layer for longer must
    // retain it.
    static CountingLayer* create() {
        auto* l = new CountingLayer();
        l->init();
        l->autorelease();
        return l;
    }
    void onTouchesBegan(const engine::TouchList&) override { ++began; }
    int began = 0;
};

class TouchLayerTest : public scenetest::SceneFixture {};

TEST_F(TouchLayerTest, PointsOnTheBorderAreOutside) {
    auto* layer = QuorvelLib::Layer::create();
    layer->setContentSize(engine::Size(100.f, 50.f));
    layer->setPosition(20.f, 30.f);
    const float top = engineDirector()->getWinSize().height;
    // In node space the layer covers y 30..80, and view y is top minus that. Four cases sit
    // exactly on an edge and count as outside; the last lies one unit inside a corner.
    struct Case {
        engine::Vec2 view;
        bool inside;
    };
    // View space has y down: the layer spans x 20..120 and view y (top-80)..(top-30).
    const Case cases[] = {
        {{70.f, top - 55.f}, true},  {{20.f, top - 55.f}, false}, {{120.f, top - 55.f}, false},
        {{70.f, top - 30.f}, false}, {{70.f, top - 80.f}, false}, {{21.f, top - 31.f}, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(layer->isPointInMe(c.view), c.inside) << c.view.x << "," << c.view.y;
}

TEST_F(TouchLayerTest, DragRecordsKeepTheLastStep) {
    auto* layer = QuorvelLib::Layer::create();
    layer->setPosition(10.f, 0.f);
    layer->recordDeltaX(0.1f);
    layer->setPosition(25.f, 5.f);
    layer->recordDeltaX(0.2f);
    layer->recordDeltaY(0.3f);
    // X has two records, 25 - 10 = 15. Y has one, measured from 0.
    EXPECT_FLOAT_EQ(layer->getDeltaPosX(), 15.f);
    EXPECT_FLOAT_EQ(layer->getLastPosX(), 25.f);
    EXPECT_FLOAT_EQ(layer->getDeltaPosY(), 5.f);
    // The time is that of the last record, not the sum of 0.6.
    EXPECT_FLOAT_EQ(layer->getDragTime(), 0.3f);
}

TEST_F(TouchLayerTest, TouchesArriveOnlyWhileTheLayerIsOnScreen) {
    scenetest::ProbeScene* screen = start("S");
    CountingLayer* layer = CountingLayer::create();
    // The test's own hold keeps the layer alive while it has no parent.
    layer->retain();
    screen->addChild(layer);
    EXPECT_TRUE(engineDirector()->getTouchDispatcher()->isStandardDelegate(layer));
    touches.tapAt({5.f, 5.f});
    EXPECT_EQ(layer->began, 1);
    layer->removeFromParentAndCleanup(false);
    touches.tapAt({5.f, 5.f});
    EXPECT_EQ(layer->began, 1);
    screen->addChild(layer);
    touches.tapAt({5.f, 5.f});
    // Up by one, so coming back registers the layer once, not twice.
    EXPECT_EQ(layer->began, 2);
    layer->release();
}

TEST_F(TouchLayerTest, PositionAndAngleInAnAncestorsSpace) {
    engine::Node* outer = engine::Node::create();
    outer->setPosition(100.f, 100.f);
    outer->setRotation(30.f);
    auto* layer = QuorvelLib::Layer::create();
    layer->setRotation(15.f);
    layer->setPosition(0.f, 0.f);
    outer->addChild(layer);
    // Null adds the angles up to the root, 30 + 15; with outer as the limit, its own 30 is left
    // out.
    EXPECT_FLOAT_EQ(layer->angleOfNode(nullptr), 45.f);
    EXPECT_FLOAT_EQ(layer->angleOfNode(outer), 15.f);
    engine::Vec2 p = layer->positionOfNode(outer);
    EXPECT_NEAR(p.x, 0.f, 1e-4);
    EXPECT_NEAR(p.y, 0.f, 1e-4);
    // The size has to be set before the anchor, which is the local point divided by it: 50 / 200
    // and 25 / 100.
    layer->setContentSize(engine::Size(200.f, 100.f));
    layer->setAnchorPointToLocalPosition(engine::Vec2(50.f, 25.f));
    EXPECT_EQ(layer->getAnchorPoint(), engine::Vec2(0.25f, 0.25f));
}

}  // namespace
