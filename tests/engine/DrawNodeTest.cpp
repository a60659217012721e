/*
 * Runs shapes through a whole director frame and compares the boxes the recorder kept, then checks
 * the adjustable stencil bit count. The director is a singleton and the bit count is static, so
 * the fixture resets both and no test inherits state from another.
 */
#include <gtest/gtest.h>

#include "engine/Director.h"
#include "engine/DrawNode.h"
#include "engine/Recorder.h"
#include "engine/Scene.h"
#include "engine/StencilBuffer.h"

using namespace engine;

namespace {

class DrawNodeTest : public ::testing::Test {
protected:
    void SetUp() override { Director::getInstance()->reset(); }
    void TearDown() override {
        Director::getInstance()->reset();
        StencilBuffer::setStencilBits(8);
    }
};

TEST_F(DrawNodeTest, EachPolygonIsOneDrawOfItsBox) {
    DrawNode* d = DrawNode::create();
    d->setPosition(Vec2(10, 20));
    const Color4F white(1, 1, 1, 1);
    d->drawPolygon({Vec2(0, 0), Vec2(30, 0), Vec2(30, 10), Vec2(0, 10)}, white, 1, white);
    // The recorded box is the extent of the points moved by the node's position. Here x runs from
    // -5 to 15 and y from 5 to 25, so adding (10, 20) gives the Rect(5, 25, 20, 20) expected
    // below.
    d->drawPolygon({Vec2(5, 5), Vec2(15, 25), Vec2(-5, 25)}, white, 0, white);
    d->drawPolygon({Vec2(0, 0), Vec2(1, 1)}, white, 0, white);  // not a polygon: ignored
    ASSERT_EQ(d->getPolygons().size(), 2u);
    Scene* scene = Scene::create();
    scene->addChild(d);
    Director::getInstance()->runWithScene(scene);
    Director::getInstance()->mainLoop(1.f / 60.f);
    auto draws = Director::getInstance()->getRecorder()->draws();
    ASSERT_EQ(draws.size(), 2u);
    EXPECT_EQ(draws[0]->bounds, Rect(10, 20, 30, 10));
    EXPECT_EQ(draws[1]->bounds, Rect(5, 25, 20, 20));
    d->clear();
    Director::getInstance()->mainLoop(1.f / 60.f);
    EXPECT_TRUE(Director::getInstance()->getRecorder()->draws().empty());
}

TEST_F(DrawNodeTest, StencilBitsAreCountedQueries) {
    StencilBuffer::resetQueryCount();
    // A negative setting reads back as 0. Setting is not counted, so two sets and two queries
    // leave the count at 2.
    StencilBuffer::setStencilBits(-3);
    EXPECT_EQ(StencilBuffer::queryStencilBits(), 0);
    StencilBuffer::setStencilBits(4);
    EXPECT_EQ(StencilBuffer::queryStencilBits(), 4);
    EXPECT_EQ(StencilBuffer::queryCount(), 2);
}

}  // namespace
