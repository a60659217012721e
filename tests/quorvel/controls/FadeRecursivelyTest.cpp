/*
 * Runs the recursive fade actions on a small tree, a panel above a container above a label and an
 * icon, and checks that opacity reaches the lower levels and not just the node that runs the
 * action. SetUp builds the tree before each test. The first four tests let the frame clock drive
 * the action; the last two call startWithTarget and update by hand, in that order, so that exact
 * values can be checked.
 */
#include <gtest/gtest.h>

#include "engine/ActionInterval.h"
#include "engine/LabelTTF.h"
#include "engine/Node.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "quorvel/controls/FadeRecursively.h"
#include "support/EngineFixture.h"

namespace {

class FadeRecursivelyTest : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        testsupport::EngineFixture::SetUp();
        scene = runScene();
        panel = engine::Node::create();
        scene->addChild(panel);
        container = engine::Node::create();
        panel->addChild(container);
        label = engine::LabelTTF::create("Hi", "Arial", 12);
        container->addChild(label);
        icon = engine::Sprite::create();
        container->addChild(icon);
    }
    engine::Scene* scene = nullptr;
    engine::Node* panel = nullptr;
    engine::Node* container = nullptr;
    engine::Node* label = nullptr;
    engine::Node* icon = nullptr;
};

TEST_F(FadeRecursivelyTest, FadeOutReachesTheNodesBelowAContainer) {
    panel->runAction(FadeOutRecursively::create(0.5f));
    // Half of the 0.5 s fade. The bounds are loose, as they only have to show that the icon is
    // between the two ends.
    frames.advanceTime(0.25);
    EXPECT_GT(icon->getOpacity(), 0);
    EXPECT_LT(icon->getOpacity(), 255);
    // Now 0.75 s in all, past the end, so the final value must be exactly 0.
    frames.advanceTime(0.5);
    for (engine::Node* n : {panel, container, label, icon}) EXPECT_EQ(n->getOpacity(), 0);
}

TEST_F(FadeRecursivelyTest, FadeInStartsFromZeroAndEndsAt255) {
    panel->runAction(FadeInRecursively::create(1.f));
    frames.step(1);
    EXPECT_LT(label->getOpacity(), 10);  // opaque before, 0 at the start
    frames.advanceTime(1.1);
    for (engine::Node* n : {panel, container, label, icon}) EXPECT_EQ(n->getOpacity(), 255);
}

TEST_F(FadeRecursivelyTest, ANodeAddedMidFadeGetsTheOpacityAtTheNextUpdate) {
    panel->runAction(FadeOutRecursively::create(1.f));
    frames.advanceTime(0.5);
    engine::Node* late = engine::Node::create();
    container->addChild(late);
    EXPECT_EQ(late->getOpacity(), 255);
    // The late node was not there when the action started, so the update has to walk the children
    // as they are now. Half way, 255 has dropped to about 127, which 140 covers with some slack.
    frames.step(1);
    EXPECT_EQ(late->getOpacity(), icon->getOpacity());
    EXPECT_LT(late->getOpacity(), 140);
}

TEST_F(FadeRecursivelyTest, FadeToWithZeroDurationSetsTheTreeInOneStep) {
    for (engine::Node* n : {panel, container, label, icon}) n->setOpacity(10);
    panel->runAction(FadeToRecursively::create(0.f, 255, 255));
    frames.step(1);
    for (engine::Node* n : {panel, container, label, icon}) EXPECT_EQ(n->getOpacity(), 255);
}

TEST_F(FadeRecursivelyTest, FadeToGoesFromTheStartToTheTarget) {
    // The target comes before the start: this fades from 255 down to 55, and half way gives 255 -
    // 200 * 0.5 = 155.
    auto* fade = FadeToRecursively::create(1.f, 55, 255);
    fade->startWithTarget(panel);
    EXPECT_EQ(icon->getOpacity(), 255);  // the start changes nothing
    fade->update(0.5f);
    EXPECT_EQ(icon->getOpacity(), 155);
    fade->update(1.f);
    EXPECT_EQ(label->getOpacity(), 55);
    EXPECT_EQ(fade->reverse(), nullptr);
}

TEST_F(FadeRecursivelyTest, ReversesAndCopies) {
    auto* in = FadeInRecursively::create(0.3f);
    auto* out = dynamic_cast<FadeOutRecursively*>(in->reverse());
    ASSERT_NE(out, nullptr);
    EXPECT_EQ(out->getDuration(), 0.3f);
    EXPECT_NE(dynamic_cast<FadeInRecursively*>(out->reverse()), nullptr);
    // Two different values show that the copy keeps target and start apart: at time 0 it must set
    // 2, the start.
    auto* copy = FadeToRecursively::create(2.f, 1, 2)->clone();
    EXPECT_EQ(copy->getDuration(), 2.f);
    copy->startWithTarget(panel);
    copy->update(0.f);
    EXPECT_EQ(panel->getOpacity(), 2);
    EXPECT_NE(dynamic_cast<FadeInRecursively*>(in->clone()), nullptr);
}

}  // namespace
