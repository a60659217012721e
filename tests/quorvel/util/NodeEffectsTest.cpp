/*
 * Runs the node decorations on a live scene and steps the clock by hand, so motions can be checked
 * at chosen moments. Looping effects are told apart by action tags, which decide whether a new
 * call replaces a running one or joins it. The shader tests swap programs through the shared
 * shader cache over a whole subtree. The last tests follow the circle action, both through the
 * scene and by calling its update directly.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/GLProgram.h"
#include "engine/Image.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/ShaderCache.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"
#include "quorvel/util/ActionRoundBy.h"
#include "quorvel/util/NodeEffects.h"
#include "support/EngineFixture.h"
#include "support/ImageFixtures.h"

namespace {

using namespace QuorvelLib;

class NodeEffectsTest : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        testsupport::EngineFixture::SetUp();
        scene = runScene();
    }
    // Without a parent the node goes under the scene, where its actions are run by the clock.
    engine::Node* child(engine::Node* parent = nullptr) {
        engine::Node* n = engine::Node::create();
        (parent ? parent : scene)->addChild(n);
        return n;
    }
    engine::Sprite* sprite(engine::Node* parent) {
        engine::Sprite* s = engine::Sprite::create();
        parent->addChild(s);
        return s;
    }
    // The cache holds its own reference, so the one from new is released here and the program
    // stays available by name.
    static void addProgram(const char* name) {
        auto* p = new engine::GLProgram();
        p->initWithVertexShaderByteArray("v", "f");
        p->link();
        engine::ShaderCache::getInstance()->addProgram(p, name);
        p->release();
    }
    engine::Scene* scene = nullptr;
};

TEST_F(NodeEffectsTest, FrontAndBackAmongSiblings) {
    engine::Node* a = child();
    engine::Node* b = child();
    engine::Node* c = child();
    // All three start at order 0, so the front node gets 1, one above its siblings. Sending it
    // back gives it 0 and lifts c to 1, which keeps the order from going below zero.
    bringToFront(a);
    EXPECT_EQ(a->getLocalZOrder(), 1);
    EXPECT_EQ(b->getLocalZOrder(), 0);
    EXPECT_EQ(scene->getChildren().back(), a);
    sendToBack(a);
    EXPECT_EQ(a->getLocalZOrder(), 0);
    EXPECT_EQ(c->getLocalZOrder(), 1);
    EXPECT_EQ(scene->getChildren().front(), a);
    // A node without a parent has no siblings to be placed among, so its order stays at 5; a null
    // node is accepted.
    engine::Node* orphan = engine::Node::create();
    orphan->setLocalZOrder(5);
    bringToFront(orphan);
    bringToFront(nullptr);
    EXPECT_EQ(orphan->getLocalZOrder(), 5);
}

TEST_F(NodeEffectsTest, ChangeParentKeepsTheNodeAliveAndToTheSameParentKeepsItsActions) {
    engine::Node* from = child();
    engine::Node* to = child();
    engine::Node* n = child(from);
    rotateNode(n, 1.f);
    // Moving to the present parent must do nothing. A removal and re-add would run the cleanup and
    // stop the spin.
    changeParentNode(n, from);
    EXPECT_NE(n->getActionByTag(kSpinActionTag), nullptr);
    // The test holds no reference of its own, so the node has to be kept alive between leaving one
    // parent and joining the other.
    changeParentNode(n, to);
    EXPECT_EQ(n->getParent(), to);
    EXPECT_EQ(n->getActionByTag(kSpinActionTag), nullptr);  // removed with cleanup
    EXPECT_EQ(from->getChildrenCount(), 0u);
}

TEST_F(NodeEffectsTest, TagsOfTheLoopingDecorationsInteract) {
    engine::Node* n = child();
    rotateNode(n, 2.f);
    EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
    heartBeat(n);  // same tag: the spin stops
    EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
    // If the spin were still running beside the heartbeat, a second would have turned the node.
    frames.advanceTime(1.0);
    EXPECT_EQ(n->getRotation(), 0.f);
    rotateNode(n, 2.f);  // and the spin stops the heartbeat
    EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
    // The heartbeat may have stopped in the middle of a beat, so the scale is set back to 1; it
    // then stays there only if the heartbeat is really gone.
    n->setScale(1.f);
    frames.advanceTime(1.0);
    EXPECT_EQ(n->getScaleX(), 1.f);
    // The second argument is the seconds for a full turn, so 1 s of 2 s gives half a turn, 180
    // degrees.
    EXPECT_NEAR(std::fmod(n->getRotation(), 360.f), 180.f, 1.f);
    flowNode(n, 10.f, 1.f);  // another tag: both run
    EXPECT_EQ(n->getNumberOfRunningActions(), 2u);
    EXPECT_NE(n->getActionByTag(kFlowActionTag), nullptr);
}

TEST_F(NodeEffectsTest, FlowNodeTwiceLeavesOneMotionWithTheSecondValues) {
    engine::Node* n = child();
    n->setVisible(false);
    flowNode(n, 10.f, 1.f);
    EXPECT_TRUE(n->isVisible());
    // Moves the node away from its start, so the second call begins in the middle of a motion and
    // y0 is its new base.
    frames.advanceTime(0.25);
    const float y0 = n->getPositionY();
    flowNode(n, 40.f, 2.f);  // t = 0.25 s, up by 40
    EXPECT_EQ(n->getNumberOfRunningActions(), 1u);
    // One frame more than the quarter second allows for the action's start. It is taken off the
    // next advance, so the two add up to exactly 1 s.
    frames.advanceTime(0.25 + 1.0 / 60.0);
    EXPECT_NEAR(n->getPositionY(), y0 + 40.f, 1.5f);
    frames.advanceTime(0.75 - 1.0 / 60.0);  // a whole 1 s cycle ends where it began
    EXPECT_NEAR(n->getPositionY(), y0, 1.5f);
}

TEST_F(NodeEffectsTest, GrayThenResetRoundTripAndOtherProgramsStay) {
    addProgram(kShaderGray);
    engine::GLProgram* standard = engine::ShaderCache::getInstance()->programForKey(
        engine::ShaderCache::kPositionTextureColor);
    engine::GLProgram* other =
        engine::ShaderCache::getInstance()->programForKey(engine::ShaderCache::kPositionColor);
    engine::GLProgram* gray = engine::ShaderCache::getInstance()->programForKey(kShaderGray);
    engine::Node* panel = child();
    engine::Sprite* a = sprite(panel);
    engine::Node* box = child(panel);
    engine::Sprite* deep = sprite(box);
    engine::Sprite* odd = sprite(box);
    // A sprite with a program of its own must be left alone by both calls; the swap applies to
    // sprites using the standard one. The nested sprites also show that the walk goes below direct
    // children.
    odd->setShaderProgram(other);
    ASSERT_EQ(a->getShaderProgram(), standard);
    shaderGray(panel);
    EXPECT_EQ(a->getShaderProgram(), gray);
    EXPECT_EQ(deep->getShaderProgram(), gray);
    EXPECT_EQ(odd->getShaderProgram(), other);
    EXPECT_GT(gray->getUseCount(), 0u);
    resetShaderGray(panel);
    EXPECT_EQ(a->getShaderProgram(), standard);
    EXPECT_EQ(deep->getShaderProgram(), standard);
    EXPECT_EQ(odd->getShaderProgram(), other);
    // A plain node had no program, and the reset must not give it one.
    EXPECT_EQ(panel->getShaderProgram(), nullptr);
}

TEST_F(NodeEffectsTest, WithoutTheirProgramsTheShadersLeaveTheTree) {
    engine::Node* panel = child();
    engine::Sprite* a = sprite(panel);
    engine::GLProgram* before = a->getShaderProgram();
    // None of these programs is in the cache yet, so the calls must keep the sprite's program
    // instead of setting a null one. The border effect works once its program is added, below.
    shaderGray(panel);
    shaderFSB(panel);
    shaderBorder(panel);
    resetShaderBorder(panel);
    EXPECT_EQ(a->getShaderProgram(), before);
    addProgram(kShaderBorder);
    shaderBorder(panel);
    EXPECT_EQ(a->getShaderProgram(),
              engine::ShaderCache::getInstance()->programForKey(kShaderBorder));
    resetShaderBorder(panel);
    EXPECT_EQ(a->getShaderProgram(), before);
}

TEST_F(NodeEffectsTest, PicturesAndFiltering) {
    resources.write(
        "a.png", testsupport::encodePng(6, 3, 4, testsupport::solidPixels(6, 3, 4, 1, 2, 3, 255)));
    engine::Sprite* s = sprite(scene);
    changeSpriteFile(s, "a.png");
    ASSERT_NE(s->getTexture(), nullptr);
    // Changing the picture also sets the visible area to the full size of the new texture, 6 by 3.
    EXPECT_EQ(s->getTextureRect(), engine::Rect(0, 0, 6, 3));
    engine::Texture2D* kept = s->getTexture();
    // A picture that cannot be loaded leaves the former texture in place, so the sprite does not
    // go blank.
    changeSpriteFile(s, "missing.png");
    EXPECT_EQ(s->getTexture(), kept);
    // Called on the scene, yet it reaches the texture of the sprite below it.
    setAlias(scene);
    EXPECT_FALSE(kept->isAntiAlias());
    setAntiAlias(scene);
    EXPECT_TRUE(kept->isAntiAlias());

    engine::Image image;
    std::vector<unsigned char> px(4 * 2 * 2, 200);
    ASSERT_TRUE(image.initWithRawData(px.data(), px.size(), 2, 2, 4));
    // The same image twice must give two textures, each under its own generated key. With a shared
    // key, the second call could return the first texture.
    engine::Texture2D* t1 = createRandomTexture(image);
    engine::Texture2D* t2 = createRandomTexture(image);
    ASSERT_NE(t1, nullptr);
    ASSERT_NE(t2, nullptr);
    EXPECT_NE(t1, t2);
    EXPECT_EQ(t1->getKey().rfind("generated_txt_guid_", 0), 0u);
}

TEST_F(NodeEffectsTest, ScaleBounceRunsUntaggedAndShowsTheNode) {
    engine::Node* n = child();
    n->setVisible(false);
    scaleBounceNode(n, 1.2f, 0.8f, 0.5f);
    // With no tag, a second call does not find and stop the first, so two actions run together,
    // unlike the looping effects above.
    scaleBounceNode(n, 1.2f, 0.8f, 0.5f);
    EXPECT_TRUE(n->isVisible());
    EXPECT_EQ(n->getNumberOfRunningActions(), 2u);
}

// ---- Circle action ----------------------------------------------------------

TEST_F(NodeEffectsTest, TheCircleStartsRightThenTopAndRunsClockwise) {
    engine::Node* n = child();
    n->runAction(ActionRoundBy::create(1.f, engine::Vec2(100, 50), 30.f));
    frames.step(1);  // started and stepped once
    // Started at the right-hand point, the first update moved it near the top.
    EXPECT_NEAR(n->getPositionY(), 80.f, 1.f);
    // The first step is a small part of the turn, and clockwise from the top leads to the right,
    // so x is just above the centre's 100.
    EXPECT_GT(n->getPositionX(), 100.f);

    engine::Node* m = child();
    auto* turn = ActionRoundBy::create(1.f, engine::Vec2(0, 0), 10.f);
    // Started directly, without the scene's clock, so exact fractions of the turn can be passed to
    // update().
    turn->startWithTarget(m);
    EXPECT_EQ(m->getPosition(), engine::Vec2(10, 0));
    // The angle is 90 degrees minus 360 times the fraction. At 0.25 that is 0, the right-hand
    // point (10, 0); at 0.5 it is -90, the bottom; at 0.75 it is -180, the left. The start places
    // the node on the right, although fraction 0 belongs to the top.
    turn->update(0.25f);
    EXPECT_NEAR(m->getPositionX(), 10.f, 1e-4f);
    EXPECT_NEAR(m->getPositionY(), 0.f, 1e-4f);
    turn->update(0.5f);
    EXPECT_NEAR(m->getPositionY(), -10.f, 1e-4f);
    turn->update(0.75f);
    EXPECT_NEAR(m->getPositionX(), -10.f, 1e-4f);
    auto* copy = turn->clone();
    EXPECT_EQ(copy->getCentre(), engine::Vec2(0, 0));
    EXPECT_EQ(copy->getRadius(), 10.f);
    EXPECT_EQ(copy->getDuration(), 1.f);
}

TEST_F(NodeEffectsTest, RepeatedTurnsDoNotDriftAndRadiusZeroStaysAtTheCentre) {
    engine::Node* n = child();
    n->runAction(
        engine::RepeatForever::create(ActionRoundBy::create(1.f, engine::Vec2(200, 100), 30.f)));
    // Ten steps of 0.1 s make one turn, so 2000 steps end at the same phase as the first three. A
    // position built on the previous one would gather error over those turns and miss the 0.01
    // tolerance.
    frames.setDt(0.1f);
    frames.step(3);
    const engine::Vec2 first = n->getPosition();
    EXPECT_NEAR(first.distance(engine::Vec2(200, 100)), 30.f, 1e-3f);
    frames.step(10 * 200);  // 200 more turns
    EXPECT_NEAR(n->getPositionX(), first.x, 0.01f);
    EXPECT_NEAR(n->getPositionY(), first.y, 0.01f);

    engine::Node* still = child();
    // With radius 0 every angle gives the centre itself, so the node is expected there exactly.
    still->runAction(ActionRoundBy::create(1.f, engine::Vec2(5, 6), 0.f));
    frames.step(1);
    EXPECT_EQ(still->getPosition(), engine::Vec2(5, 6));
}

}  // namespace
