// The smaller services of the screen base: handing the next screen to the
// stack, the accelerometer, the repeating check, keyframe lookups and
// pausing whole node trees.
#include <gtest/gtest.h>

#include "SceneTestSupport.h"
#include "engine/ActionInterval.h"
#include "engine/TimelineManager.h"

using QuorvelLib::Director;
using scenetest::ProbeScene;

namespace {

class SceneServicesTest : public scenetest::SceneFixture {};

TEST_F(SceneServicesTest, TheHeldNextScreenIsPushedOrReplacedOnce) {
    ProbeScene* a = start("A");
    ProbeScene* b = ProbeScene::named("B");
    a->setNextScene(b);
    EXPECT_EQ(b->getReferenceCount(), 2u);  // the pool's and the one held
    // onPush gives the held screen away: getNextScene is null straight after the call, before any
    // frame runs, which is why the second onPush below finds nothing to push.
    a->onPush();
    EXPECT_EQ(a->getNextScene(), nullptr);
    frames.step();
    EXPECT_EQ(libraryStack(), "A,B");
    a->onPush();  // nothing held: nothing happens
    frames.step();
    EXPECT_EQ(libraryStack(), "A,B");

    ProbeScene* c = ProbeScene::named("C");
    b->setNextScene(c);
    // The call goes to B because B is the top screen and holds C. C takes B's place, so A stays at
    // the bottom of both stacks and the depth remains two.
    b->onReplace();
    frames.step();
    EXPECT_EQ(libraryStack(), "A,C");
    EXPECT_EQ(engineStack(), "A,C");

    c->onPop();
    frames.step();
    EXPECT_EQ(libraryStack(), "A");
    EXPECT_EQ(engineDirector()->getRunningScene(), a);
}

TEST_F(SceneServicesTest, AccelerometerFollowsTheScreenAndStopsAtItsExit) {
    ProbeScene* a = start("A");
    engine::Accelerometer* accelerometer = engineDirector()->getAccelerometer();
    // The interval setter has an effect only while the accelerometer is enabled on the screen. The
    // same value is set twice here, once before and once after enabling, so the order of the calls
    // is the sole difference.
    a->setAccelerometerInterval(0.5);  // not enabled: ignored
    EXPECT_FLOAT_EQ(accelerometer->getAccelerometerInterval(), 1.f / 60.f);
    a->setAccelerometerEnabled(true);
    EXPECT_EQ(accelerometer->getDelegate(), a);
    a->setAccelerometerInterval(0.5);
    EXPECT_FLOAT_EQ(accelerometer->getAccelerometerInterval(), 0.5f);

    // The push makes A leave at the next frame. Its exit clears both the engine's delegate and A's
    // own flag, so no reading can reach a covered screen.
    Director::pushScene(ProbeScene::named("B"));
    frames.step();
    EXPECT_EQ(accelerometer->getDelegate(), nullptr);
    EXPECT_FALSE(a->isAccelerometerEnabled());
}

class Checked : public engine::Node {
public:
    static Checked* create() {
        auto* n = new Checked();
        n->init();
        n->autorelease();
        return n;
    }
    void check(engine::Node*) { ++checks; }
    int checks = 0;
};

TEST_F(SceneServicesTest, CheckingCallsTheSelectorEveryFifthOfASecond) {
    ProbeScene* a = start("A");
    Checked* node = Checked::create();
    a->addChild(node);
    QuorvelLib::Scene::checking(node, QuorvelLib::callFuncSelector(&Checked::check));
    frames.advanceTime(1.0);
    // One second holds five intervals of 0.2 s. The range allows a sixth call, because frame times
    // need not fall exactly on multiples of the interval.
    EXPECT_GE(node->checks, 5);
    EXPECT_LE(node->checks, 6);
}

TEST_F(SceneServicesTest, KeyframesAreFoundPerNodeSequenceAndProperty) {
    ProbeScene* a = start("A");
    engine::Node* animated = engine::Node::create();
    a->addChild(animated);
    engine::TimelineManager* manager = engine::TimelineManager::create();
    manager->setRootNode(animated);
    engine::TimelineSequence sequence;
    sequence.id = 3;
    sequence.name = "show";
    sequence.duration = 1.f;
    manager->addSequence(sequence);
    // The first key keeps its default time and the second sits at 1 s, the end of the sequence.
    // The manager files the pair under node, sequence id and property.
    engine::Keyframe first;
    engine::Keyframe second;
    second.time = 1.f;
    manager->addKeyframes(animated, 3, "position", {first, second});
    a->setAnimationManager(manager);

    const auto* keys = a->getNodeActionKeyFrame(animated, 3, "position");
    ASSERT_NE(keys, nullptr);
    EXPECT_EQ(keys->size(), 2u);
    // The three null lookups differ from the successful one in one part each: the property, then
    // the sequence id, then the node. A lookup that ignored any part of the key would return the
    // stored list here.
    EXPECT_EQ(a->getNodeActionKeyFrame(animated, 3, "rotation"), nullptr);
    EXPECT_EQ(a->getNodeActionKeyFrame(animated, 4, "position"), nullptr);
    EXPECT_EQ(a->getNodeActionKeyFrame(a, 3, "position"), nullptr);
}

TEST_F(SceneServicesTest, PausingATreeHoldsTheActionsOfEveryDescendant) {
    ProbeScene* a = start("A");
    engine::Node* child = engine::Node::create();
    engine::Node* grandchild = engine::Node::create();
    a->addChild(child);
    child->addChild(grandchild);
    // The action sits two levels below the screen, so a pause that reached only direct children
    // would fail. The 18 frames stepped in this test are well under the action's one second, so it
    // is still unfinished at the stop.
    grandchild->runAction(engine::MoveBy::create(1.f, engine::Vec2(60.f, 0.f)));
    frames.step(6);
    const float before = grandchild->getPositionX();
    EXPECT_GT(before, 0.f);

    a->pauseAnimation();
    frames.step(6);
    EXPECT_FLOAT_EQ(grandchild->getPositionX(), before);
    a->resumeAnimation();
    frames.step(6);
    EXPECT_GT(grandchild->getPositionX(), before);

    // The move has time left, so a count of zero shows that the stop removed it from the
    // grandchild, not that it ran out.
    a->stopAnimation();
    EXPECT_EQ(grandchild->getNumberOfRunningActions(), 0u);
}

}  // namespace
