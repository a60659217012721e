/*
 * Checks that an anchor node shifts itself from its design position to the matching place in a
 * wider window, once, when it enters a running scene. The screen sizes are static values of
 * Director, so the fixture saves them, sets its own before the scene runs and puts the old ones
 * back. A test then adds a node at a known point and reads where it ended up.
 */
#include <gtest/gtest.h>

#include "engine/Node.h"
#include "engine/Scene.h"
#include "quorvel/controls/AutoAnchorPoint.h"
#include "quorvel/scene/Director.h"
#include "support/EngineFixture.h"

namespace {

using QuorvelLib::AutoAnchorPoint;
using QuorvelLib::Director;

class AutoAnchorPointTest : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        testsupport::EngineFixture::SetUp();
        saved = {Director::s_designWidth,  Director::s_designHeight, Director::s_deviceWidth,
                 Director::s_deviceHeight, Director::s_winWidth,     Director::s_winHeight};
        // The window is 176 wider than the frame, which leaves 88 on each side. Heights are equal,
        // so y must not change.
        metrics(960, 640, 960, 640, 1136, 640);
        scene = runScene();
    }
    void TearDown() override {
        // The statics outlive the test, so they are restored for the tests that follow.
        metrics(saved[0], saved[1], saved[2], saved[3], saved[4], saved[5]);
        testsupport::EngineFixture::TearDown();
    }
    static void metrics(float dw, float dh, float fw, float fh, float ww, float wh) {
        Director::s_designWidth = dw;
        Director::s_designHeight = dh;
        Director::s_deviceWidth = fw;
        Director::s_deviceHeight = fh;
        Director::s_winWidth = ww;
        Director::s_winHeight = wh;
    }
    AutoAnchorPoint* anchorAt(engine::Node* parent, float x, float y) {
        auto* a = new AutoAnchorPoint();
        a->autorelease();
        // The position has to be set before addChild: the scene is running, so the node enters and
        // moves during that call.
        a->setPosition(engine::Vec2(x, y));
        parent->addChild(a);
        return a;
    }
    std::vector<float> saved;
    engine::Scene* scene = nullptr;
};

TEST_F(AutoAnchorPointTest, TheWorkedExample) {
    AutoAnchorPoint* left = anchorAt(scene, 0, 100);
    AutoAnchorPoint* middle = anchorAt(scene, 480, 300);
    EXPECT_FLOAT_EQ(left->getPositionX(), -88.f);
    // The left edge goes out by the full 88, while the centre of the design, x 480, stays where it
    // is.
    EXPECT_FLOAT_EQ(left->getPositionY(), 100.f);
    EXPECT_FLOAT_EQ(middle->getPositionX(), 480.f);
    EXPECT_FLOAT_EQ(middle->getPositionY(), 300.f);
    EXPECT_TRUE(left->isApplied());
}

TEST_F(AutoAnchorPointTest, APlacedParentIsTakenIntoAccount) {
    engine::Node* holder = engine::Node::create();
    holder->setPosition(engine::Vec2(100, 0));
    scene->addChild(holder);
    // The world point 0 moves to -88, and in the holder's space that is -88 - 100 = -188.
    AutoAnchorPoint* a = anchorAt(holder, -100, 0);  // world x 0
    EXPECT_FLOAT_EQ(a->getPositionX(), -188.f);
}

TEST_F(AutoAnchorPointTest, AFrameEqualToTheWindowDoesNotMove) {
    metrics(960, 640, 1136, 640, 1136, 640);
    AutoAnchorPoint* a = anchorAt(scene, 13, 17);
    EXPECT_FLOAT_EQ(a->getPositionX(), 13.f);
    EXPECT_FLOAT_EQ(a->getPositionY(), 17.f);
}

TEST_F(AutoAnchorPointTest, ReenteringTheStageDoesNotMoveItAgain) {
    AutoAnchorPoint* a = anchorAt(scene, 0, 0);
    // Without this reference, leaving the scene could destroy the node before it is added again.
    a->retain();
    a->removeFromParentAndCleanup(false);
    scene->addChild(a);
    a->release();
    // A second move would have carried it further left than -88.
    EXPECT_FLOAT_EQ(a->getPositionX(), -88.f);
}

TEST_F(AutoAnchorPointTest, WithoutScreenMetricsNothingMoves) {
    // Set before the node enters, because the sizes are read at that moment.
    metrics(0, 0, 0, 0, 0, 0);
    AutoAnchorPoint* a = anchorAt(scene, 40, 50);
    EXPECT_EQ(a->getPosition(), engine::Vec2(40, 50));
}

TEST(AutoAnchorTest, FlagsStartCleared) {
    QuorvelLib::AutoAnchor a;
    EXPECT_FALSE(a.getAnchorLeft() || a.getAnchorBottom() || a.getAnchorRight() ||
                 a.getAnchorTop());
    a.setAnchorTop(true);
    EXPECT_TRUE(a.getAnchorTop());
}

}  // namespace
