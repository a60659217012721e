/*
 * Runs actions on a node in a real scene and checks where they end, how many frames they take and
 * what happens when they are stopped, shared or added in the middle of a step. Actions are created
 * autoreleased; runAction hands them to the action manager, which steps them once a frame and
 * holds the target until they are done. Running a frame also drains the pool, so what a test still
 * needs after a frame must be held by a parent, a running action or a retain. Many checks compare
 * floats exactly, because a finished action has to land on its end value and not merely near it.
 */
#include <functional>

#include <gtest/gtest.h>

#include "CoreFixture.h"
#include "engine/ActionEase.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/ActionManager.h"
#include "engine/Scheduler.h"

using namespace engine;

namespace {

// Holds a running scene with one node, the target for most tests. Both are plain pointers: the
// node belongs to the scene.
class ActionTest : public coretest::CoreTest {
protected:
    void SetUp() override {
        CoreTest::SetUp();
        scene = Scene::create();
        director()->runWithScene(scene);
        frame();
        node = Node::create();
        scene->addChild(node);
    }
    // Frames until the node has no running action (bounded).
    int runToEnd(float dt, int limit = 1000) {
        // The count is the result the tests compare. An action that never ends stops at the limit,
        // so it shows up as a wrong number of frames and not as a hang.
        int n = 0;
        while (node->getNumberOfRunningActions() > 0 && n < limit) {
            frame(dt);
            ++n;
        }
        return n;
    }
    Scene* scene = nullptr;
    Node* node = nullptr;
};

// One action, the length of its frames and the state it must leave. make is called afresh for each
// run, since an autoreleased action would not outlive the frames of the cases before it.
struct EndCase {
    const char* what;
    std::function<Action*()> make;
    float dt;
    int frames;  // frames until done
    std::function<void(Node*)> check;
};

// Each case starts at position (1, 2), scale 1, rotation 10 and opacity 255, so the relative ones
// add to that: MoveBy ends at (11.1, 22.2) and JumpBy at (31, 2). RotateTo has only 20 degrees to
// go from 10 down to 350, but must read 350 at the end and not -10.
TEST_F(ActionTest, ActionsReachExactEndValuesAtFixedDt) {
    const std::vector<EndCase> cases = {
        {"MoveTo", [] { return MoveTo::create(1.f, Vec2(33.3f, -7.7f)); }, 1.f / 60.f, 60,
         [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(33.3f, -7.7f)); }},
        {"MoveBy", [] { return MoveBy::create(0.5f, Vec2(10.1f, 20.2f)); }, 0.1f, 5,
         [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(1.f, 2.f) + Vec2(10.1f, 20.2f)); }},
        {"ScaleTo", [] { return ScaleTo::create(0.3f, 2.5f, 0.7f); }, 0.1f, 3,
         [](Node* n) {
             EXPECT_EQ(n->getScaleX(), 2.5f);
             EXPECT_EQ(n->getScaleY(), 0.7f);
         }},
        {"RotateBy", [] { return RotateBy::create(0.7f, 123.4f); }, 0.1f, 7,
         [](Node* n) { EXPECT_EQ(n->getRotation(), 10.f + 123.4f); }},
        {"RotateTo the short way", [] { return RotateTo::create(0.2f, 350.f); }, 0.1f, 2,
         [](Node* n) { EXPECT_EQ(n->getRotation(), 350.f); }},
        {"JumpBy lands on the line", [] { return JumpBy::create(0.9f, Vec2(30, 0), 50.f, 3); },
         0.1f, 9, [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(31.f, 2.f)); }},
        {"FadeTo", [] { return FadeTo::create(0.4f, 77); }, 0.1f, 4,
         [](Node* n) { EXPECT_EQ(n->getOpacity(), 77); }},
        {"FadeOut", [] { return FadeOut::create(0.2f); }, 0.1f, 2,
         [](Node* n) { EXPECT_EQ(n->getOpacity(), 0); }},
        {"Sequence of moves",
         [] {
             // The parts add up to 0.3 + 0.2 + 0.5 = 1 second, so ten frames of 0.1 with none lost
             // between them.
             return Sequence::create({MoveBy::create(0.3f, Vec2(5, 0)), DelayTime::create(0.2f),
                                      MoveTo::create(0.5f, Vec2(-4, 9))});
         },
         0.1f, 10, [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(-4, 9)); }},
        {"Spawn",
         [] {
             // A Spawn lasts as long as its longest part: 0.5 seconds, five frames. The move is
             // over after three and must stay at its end value for the rest.
             return Spawn::create({MoveTo::create(0.3f, Vec2(8, 8)), ScaleTo::create(0.5f, 3.f)});
         },
         0.1f, 5,
         [](Node* n) {
             EXPECT_EQ(n->getPosition(), Vec2(8, 8));
             EXPECT_EQ(n->getScale(), 3.f);
         }},
        {"Repeat of MoveBy", [] { return Repeat::create(MoveBy::create(0.2f, Vec2(1.5f, 0)), 3); },
         0.1f, 6, [](Node* n) { EXPECT_EQ(n->getPositionX(), 1.f + 1.5f + 1.5f + 1.5f); }},
        {"EaseSineIn", [] { return EaseSineIn::create(MoveTo::create(0.6f, Vec2(12.34f, 0))); },
         0.1f, 6, [](Node* n) { EXPECT_EQ(n->getPositionX(), 12.34f); }},
        {"EaseSineOut", [] { return EaseSineOut::create(MoveTo::create(0.6f, Vec2(12.34f, 0))); },
         0.1f, 6, [](Node* n) { EXPECT_EQ(n->getPositionX(), 12.34f); }},
        {"EaseOut rate 2", [] { return EaseOut::create(ScaleTo::create(0.5f, 1.9f), 2.f); }, 0.1f,
         5, [](Node* n) { EXPECT_EQ(n->getScale(), 1.9f); }},
        {"EaseBackIn", [] { return EaseBackIn::create(MoveTo::create(0.4f, Vec2(0, 99.9f))); },
         0.1f, 4, [](Node* n) { EXPECT_EQ(n->getPositionY(), 99.9f); }},
        {"EaseBackOut", [] { return EaseBackOut::create(MoveTo::create(0.4f, Vec2(0, 99.9f))); },
         0.1f, 4, [](Node* n) { EXPECT_EQ(n->getPositionY(), 99.9f); }},
        {"EaseBounceOut", [] { return EaseBounceOut::create(FadeTo::create(0.5f, 3)); }, 0.1f, 5,
         [](Node* n) { EXPECT_EQ(n->getOpacity(), 3); }},
        {"EaseElasticOut period 2",
         [] { return EaseElasticOut::create(MoveTo::create(0.5f, Vec2(7.7f, 0)), 2.f); }, 0.1f, 5,
         [](Node* n) { EXPECT_EQ(n->getPositionX(), 7.7f); }},
        {"ease inside a sequence",
         [] {
             // The second move starts where the first ended, so the node goes from (1, 2) over (3,
             // 4) to (6, 7).
             return Sequence::create({EaseBackOut::create(MoveBy::create(0.2f, Vec2(2, 2))),
                                      EaseSineIn::create(MoveBy::create(0.2f, Vec2(3, 3)))});
         },
         0.05f, 8,
         [](Node* n) { EXPECT_EQ(n->getPosition(), Vec2(1, 2) + Vec2(2, 2) + Vec2(3, 3)); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Clears what an earlier case may have left, as a leftover action would add frames and
        // move the node.
        node->stopAllActions();
        node->setPosition(Vec2(1.f, 2.f));
        node->setScale(1.f);
        node->setRotation(10.f);
        node->setOpacity(255);
        node->runAction(c.make());
        // The number of frames is exact. Adding up 0.1 in floats can fall just short of a
        // duration, and that must not cost an extra frame.
        EXPECT_EQ(runToEnd(c.dt), c.frames);
        c.check(node);
    }
}

// Each curve is checked at one point inside and at both ends. Sine in at 0.5 is 1 - cos(45
// degrees) = 0.29289, and ease out with rate 2 is the square root, so 0.25 gives 0.5. The back and
// elastic curves leave the range 0 to 1 on the way, so an eased action must cope with values
// outside it.
TEST_F(ActionTest, EasesPassThroughTheirCurve) {
    struct Case {
        const char* what;
        std::function<ActionEase*(ActionInterval*)> make;
        float t, expected;
    };
    const std::vector<Case> cases = {
        {"sine in", [](ActionInterval* a) { return EaseSineIn::create(a); }, 0.5f, 0.29289f},
        {"sine out", [](ActionInterval* a) { return EaseSineOut::create(a); }, 0.5f, 0.70711f},
        {"ease out rate 2", [](ActionInterval* a) { return EaseOut::create(a, 2.f); }, 0.25f, 0.5f},
        {"back in dips below 0", [](ActionInterval* a) { return EaseBackIn::create(a); }, 0.2f,
         -0.04645f},
        {"back out overshoots 1", [](ActionInterval* a) { return EaseBackOut::create(a); }, 0.8f,
         1.04645f},
        {"bounce out", [](ActionInterval* a) { return EaseBounceOut::create(a); }, 0.5f, 0.765625f},
        {"elastic out overshoots", [](ActionInterval* a) { return EaseElasticOut::create(a); },
         0.15f, 1.35355f},
    };
    for (const auto& c : cases) {
        // The curve is called directly and nothing runs; the move is there only because an ease
        // needs an action to wrap.
        ActionEase* e = c.make(MoveTo::create(1.f, Vec2(1, 0)));
        EXPECT_NEAR(e->ease(c.t), c.expected, 1e-4) << c.what;
        // The start must be exactly 0, while the end may be off by rounding.
        EXPECT_EQ(e->ease(0.f), 0.f) << c.what;
        EXPECT_NEAR(e->ease(1.f), 1.f, 1e-6) << c.what;
    }
}

TEST_F(ActionTest, TimeScaleTwoHalvesTheFrames) {
    node->runAction(MoveBy::create(1.f, Vec2(10, 0)));
    const int normal = runToEnd(0.1f);
    // Set between the two runs. Each frame of 0.1 now counts as 0.2, so one second takes 5 frames
    // instead of 10.
    director()->getScheduler()->setTimeScale(2.f);
    node->runAction(MoveBy::create(1.f, Vec2(10, 0)));
    const int fast = runToEnd(0.1f);
    EXPECT_EQ(normal, 10);
    EXPECT_EQ(fast, 5);
    // Both runs move the full 10: the scale changes the pace and not the distance.
    EXPECT_EQ(node->getPositionX(), 20.f);
}

// An instant action takes no frame of its own. The first frame runs "a" and goes on into the
// delay; the frame that ends the delay runs everything behind it at once.
TEST_F(ActionTest, SequenceRunsInstantActionsExactlyOnceInOrder) {
    std::vector<std::string> log;
    node->runAction(Sequence::create({
        CallFunc::create([&] { log.push_back("a"); }),
        DelayTime::create(0.2f),
        CallFunc::create([&] { log.push_back("b"); }),
        Hide::create(),
        CallFunc::create([&] { log.push_back("c"); }),
    }));
    frame();
    EXPECT_EQ(log, (std::vector<std::string>{"a"}));
    frame();
    EXPECT_EQ(log, (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_FALSE(node->isVisible());
    // Further frames must not run the calls again.
    frames(3);
    EXPECT_EQ(log.size(), 3u);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// The stop comes from inside the sequence while it is being stepped. The second call would be due
// in the same frame, and must not run then or in the next one.
TEST_F(ActionTest, CallFuncThatStopsAllActionsEndsTheSequence) {
    int after = 0;
    node->runAction(Sequence::create({
        CallFunc::create([this] { node->stopAllActions(); }),
        CallFunc::create([&] { ++after; }),
    }));
    frame();
    frame();
    EXPECT_EQ(after, 0);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionTest, CallFuncThatRemovesItsNodeIsSafe) {
    node->runAction(Sequence::create({DelayTime::create(0.1f), RemoveSelf::create(),
                                      CallFunc::create([](Node* n) { n->setTag(99); })}));
    Node* watched = node;
    // Taking the node out of the scene gives up the parent's reference, so this one keeps it alive
    // for the checks.
    watched->retain();
    frames(2);
    EXPECT_EQ(watched->getParent(), nullptr);
    EXPECT_EQ(watched->getTag(), Node::kInvalidTag)
        << "removal with cleanup stops the rest of the sequence";
    watched->release();
}

// Three frames make one round, so 30 frames give 10 calls. A frame lost at each restart would give
// fewer.
TEST_F(ActionTest, RepeatForeverNeverEndsAndKeepsItsRhythm) {
    int calls = 0;
    node->runAction(RepeatForever::create(
        Sequence::create({DelayTime::create(0.3f), CallFunc::create([&] { ++calls; })})));
    frames(30);
    EXPECT_EQ(calls, 10);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
}

// No frame runs in this test, so the pool is not drained and both pointers stay good even after
// their actions are stopped.
TEST_F(ActionTest, TagsFindAndStopActions) {
    Action* a = MoveBy::create(1.f, Vec2(1, 0));
    a->setTag(1111);
    Action* b = RotateBy::create(1.f, 90.f);
    b->setTag(1112);
    node->runAction(a);
    node->runAction(b);
    EXPECT_EQ(node->getNumberOfRunningActions(), 2u);
    EXPECT_EQ(node->getActionByTag(1112), b);
    // A tag that no action carries finds nothing.
    EXPECT_EQ(node->getActionByTag(5), nullptr);
    node->stopActionByTag(1111);
    EXPECT_EQ(node->getActionByTag(1111), nullptr);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    node->stopAction(b);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

// Running an action and then its reverse must bring the node back to its start. For the Sequence
// this means that the parts are reversed one by one and also run in the opposite order.
TEST_F(ActionTest, ReverseAndCloneTable) {
    struct Case {
        const char* what;
        std::function<ActionInterval*()> make;
        Vec2 afterReverse;  // start at (0,0): run the action, then its reverse
    };
    const std::vector<Case> cases = {
        {"MoveBy", [] { return MoveBy::create(0.2f, Vec2(4, 5)); }, Vec2(0, 0)},
        {"JumpBy", [] { return JumpBy::create(0.2f, Vec2(4, 0), 3.f, 1); }, Vec2(0, 0)},
        {"Sequence",
         [] {
             return Sequence::create(
                 {MoveBy::create(0.1f, Vec2(1, 0)), MoveBy::create(0.1f, Vec2(0, 2))});
         },
         Vec2(0, 0)},
        {"EaseSineIn", [] { return EaseSineIn::create(MoveBy::create(0.2f, Vec2(-3, 1))); },
         Vec2(0, 0)},
    };
    for (const auto& c : cases) {
        node->setPosition(Vec2(0, 0));
        ActionInterval* a = c.make();
        // Taken before the action has run, so the reverse must follow from its settings alone.
        // That works for a distance but not for a goal, whose starting point is not known yet.
        ActionInterval* rev = a->reverse();
        ASSERT_NE(rev, nullptr) << c.what;
        node->runAction(Sequence::create({a, rev}));
        runToEnd(0.1f);
        // With a small tolerance, as adding and taking away the same distance in float steps need
        // not cancel out exactly.
        EXPECT_NEAR(node->getPositionX(), c.afterReverse.x, 1e-5) << c.what;
        EXPECT_NEAR(node->getPositionY(), c.afterReverse.y, 1e-5) << c.what;
    }
    EXPECT_EQ(MoveTo::create(1.f, Vec2(1, 1))->reverse(), nullptr) << "to-actions have no reverse";
    // One part without a reverse is enough to leave the whole sequence without one.
    EXPECT_EQ(
        Sequence::create({MoveBy::create(1.f, Vec2(1, 1)), ScaleTo::create(1.f, 2.f)})->reverse(),
        nullptr);

    // A clone runs on its own, from the node's own start.
    ActionInterval* original = MoveBy::create(0.2f, Vec2(10, 0));
    Node* other = Node::create();
    scene->addChild(other);
    node->setPosition(Vec2(0, 0));
    node->runAction(original);
    // A clone is needed because an action that already runs on one node is not taken on by
    // another.
    other->runAction(original->clone());
    runToEnd(0.1f);
    EXPECT_EQ(node->getPositionX(), 10.f);
    EXPECT_EQ(other->getPositionX(), 10.f);
}

// The callback adds an action while the manager is in the middle of a step. The new action must
// wait: x is still 0 after that frame, and the next one finishes the whole move to 5.
TEST_F(ActionTest, ActionAddedDuringAStepFirstRunsNextStep) {
    Node* other = Node::create();
    scene->addChild(other);
    node->runAction(CallFunc::create([&] { other->runAction(MoveBy::create(0.1f, Vec2(5, 0))); }));
    frame();
    EXPECT_EQ(other->getPositionX(), 0.f);
    frame();
    EXPECT_EQ(other->getPositionX(), 5.f);
}

// The count falls from 3 to 2 when the first frame drains the pool, and to 1 when the action ends
// and the manager lets go. Only the parent is left then.
TEST_F(ActionTest, TargetIsHeldWhileItHasActions) {
    Node* n = Node::create();
    scene->addChild(n);
    n->runAction(MoveBy::create(0.2f, Vec2(1, 0)));
    EXPECT_EQ(n->getReferenceCount(), 3u) << "parent, action manager, pool";
    frame();
    EXPECT_EQ(n->getReferenceCount(), 2u);
    frames(2);
    EXPECT_EQ(n->getReferenceCount(), 1u);
}

TEST_F(ActionTest, RunningActionIsNotAddedTwice) {
    Action* move = MoveBy::create(0.2f, Vec2(10, 0));
    Node* other = Node::create();
    scene->addChild(other);
    node->runAction(move);
    // Both further calls are ignored, on the same node and on another one. Were the action added
    // twice, it would be stepped twice a frame.
    node->runAction(move);
    other->runAction(move);
    EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
    EXPECT_EQ(other->getNumberOfRunningActions(), 0u);
    runToEnd(0.1f);
    EXPECT_EQ(node->getPositionX(), 10.f);
}

TEST_F(ActionTest, ShowHideAndInstantReverse) {
    node->setVisible(false);
    node->runAction(Show::create());
    frame();
    EXPECT_TRUE(node->isVisible());
    // The reverse of Show hides the node, and like Show it is done within one frame.
    node->runAction(Show::create()->reverse());
    frame();
    EXPECT_FALSE(node->isVisible());
}

TEST_F(ActionTest, FadeInReachesFullOpacityAndReversesToAFadeOut) {
    node->setOpacity(0);
    FadeTo* in = FadeIn::create(0.3f);
    in->retain();  // outlives the frames below, which drain the pool
    // A clone runs in its place, so the original is still unused when its reverse is taken.
    node->runAction(in->clone());
    EXPECT_EQ(runToEnd(0.1f), 3);
    EXPECT_EQ(node->getOpacity(), 255);
    // The reverse keeps the length, so the way back to 0 takes three frames as well.
    node->runAction(in->reverse());
    EXPECT_EQ(runToEnd(0.1f), 3);
    EXPECT_EQ(node->getOpacity(), 0);
    in->release();
}

}  // namespace
