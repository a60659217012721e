#include <gtest/gtest.h>

#include "engine/Director.h"
#include "engine/Node.h"
#include "quorvel/util/NodeGeometry.h"

using namespace QuorvelLib;

namespace {

class NodeGeometryTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Director::getInstance()->reset();
        engine::Director::getInstance()->setDesignResolutionSize(480, 320);
        root = engine::Node::create();
        root->retain();
    }
    void TearDown() override {
        root->release();
        engine::Director::getInstance()->reset();
    }
    engine::Node* box(float x, float y, float w, float h, float rotation = 0) {
        engine::Node* n = engine::Node::create();
        n->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        n->setContentSize(engine::Size(w, h));
        n->setPosition(x, y);
        n->setRotation(rotation);
        root->addChild(n);
        return n;
    }
    engine::Node* root = nullptr;
};

}  // namespace

TEST_F(NodeGeometryTest, PointsOnTheBorderAreOutside) {
    engine::Node* n = box(100, 100, 40, 20);  // spans x 80..120, y 90..110 in engine space
    const float h = engine::Director::getInstance()->getWinSize().height;
    struct Case {
        float x, y;
        bool inside;
    };
    const Case cases[] = {
        {100, 100, true},  {80, 100, false}, {120, 100, false}, {100, 90, false},
        {100, 110, false}, {81, 91, true},   {130, 100, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(isPointInNode(n, engine::Vec2(c.x, h - c.y)), c.inside) << c.x << "," << c.y;
    // Doubling the scale for the test makes a point outside count, and the
    // node's scale comes back.
    EXPECT_TRUE(isPointInNode(n, engine::Vec2(125, h - 100), 2.0f));
    EXPECT_FLOAT_EQ(n->getScaleX(), 1.0f);
    EXPECT_FLOAT_EQ(n->getScaleY(), 1.0f);
    engine::Vec2 local = viewPoint2Local(n, engine::Vec2(100, h - 100));
    EXPECT_NEAR(local.x, 20, 1e-4);
    EXPECT_NEAR(local.y, 10, 1e-4);
    engine::Vec2 parentLocal = viewPoint2ParentLocal(n, engine::Vec2(10, h - 20));
    EXPECT_NEAR(parentLocal.x, 10, 1e-4);
    EXPECT_NEAR(parentLocal.y, 20, 1e-4);
}

TEST_F(NodeGeometryTest, RotatedNodesWhoseBoxesOverlapDoNotCollide) {
    // Two 10x10 squares turned by 45 degrees, 9 apart in x and in y: their
    // bounding boxes (about 14.1 wide) overlap, but along the diagonal the
    // squares are 12.7 apart and each is only 10 across.
    engine::Node* a = box(100, 100, 10, 10, 45);
    engine::Node* b = box(109, 109, 10, 10, 45);
    EXPECT_FALSE(checkNodeCollision(a, b));
    engine::Node* c = box(104, 104, 10, 10, 45);
    EXPECT_TRUE(checkNodeCollision(a, c));
    engine::Node* far = box(300, 100, 10, 10);
    EXPECT_FALSE(checkNodeCollision(a, far));
    EXPECT_NEAR(nodedistance(a, far), 200, 1e-3);
    engine::Vec2 p = positionOfNode(a, far);
    EXPECT_NEAR(p.x, a->convertToNodeSpace(engine::Vec2(300, 100)).x, 1e-3);
}
