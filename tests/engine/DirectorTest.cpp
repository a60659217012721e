/*
 * Exercises the Director: its scene stack, the order of lifecycle hooks on a switch, what a frame
 * draws, and the effect of pausing, stopping and resetting. Stack calls change the stack at once,
 * but a new scene starts running only when a frame runs, so the tests alternate a call with
 * frame() and then compare the hook log. Some pops also exit or clean up scenes inside the call,
 * and those tests read the log before the next frame as well. The log is cleared after the
 * preparation where only the later switch matters.
 */
#include <cmath>

#include <gtest/gtest.h>

#include "CoreFixture.h"
#include "engine/ActionInterval.h"
#include "engine/GLView.h"
#include "engine/Layer.h"
#include "engine/Recorder.h"
#include "engine/Scheduler.h"
#include "engine/Texture2D.h"
#include "engine/TransitionScene.h"

using namespace engine;
using coretest::LoggingScene;
using testsupport::CallbackRecorder;

namespace {

class DirectorTest : public coretest::CoreTest {
protected:
    // The scene comes back autoreleased, so a test that keeps it across a frame before giving it
    // to the Director must retain it.
    LoggingScene* scene(const char* name) { return LoggingScene::create(name, &log); }
    // Destroyed only after TearDown() has reset the Director, so hooks that run during that reset
    // can still write to it.
    CallbackRecorder log;
};

// A second scene type for the type tests.
class OtherScene : public Scene {
public:
    // The autorelease leaves the new scene without a lasting owner; it lives on once the stack
    // holds it.
    static OtherScene* create() {
        auto* s = new OtherScene();
        s->init();
        s->autorelease();
        return s;
    }
};

TEST_F(DirectorTest, RunWithSceneStartsOnTheNextFrame) {
    LoggingScene* a = scene("A");
    director()->runWithScene(a);
    // The scene is on the stack but not yet running. The switch and both enter hooks wait for the
    // frame.
    EXPECT_EQ(director()->getRunningScene(), nullptr);
    EXPECT_EQ(director()->getSceneStackSize(), 1u);
    frame();
    EXPECT_EQ(director()->getRunningScene(), a);
    EXPECT_EQ(log.joined(), "A.enter A.enterDone");
}

TEST_F(DirectorTest, PushDuringAFrameTakesEffectOnTheNext) {
    LoggingScene* a = scene("A");
    director()->runWithScene(a);
    frame();
    LoggingScene* b = scene("B");
    b->retain();  // held until the timer pushes it
    // Even with a delay of 0 the timer waits for the scheduler's update, which puts the push in
    // the middle of a frame.
    a->scheduleOnce([&](float) { director()->pushScene(b); }, 0.f, "push");
    frame();  // the push happens inside this frame's update
    EXPECT_EQ(director()->getRunningScene(), a) << "still A for the rest of the frame";
    EXPECT_EQ(director()->getSceneStackSize(), 2u);
    // The push has changed the stack and named b as next, but the switch itself is left to the
    // following frame.
    EXPECT_EQ(director()->getNextScene(), b);
    frame();
    EXPECT_EQ(director()->getRunningScene(), b);
    b->release();
}

TEST_F(DirectorTest, SwitchCallbackOrderWithoutTransition) {
    struct Case {
        const char* what;
        std::function<void(Scene*)> op;
        const char* expected;
    };
    // The cases differ only in A.cleanup. Under a push A stays stacked and can run again, so it is
    // just exited; a replaced A has left the stack and is cleaned up too.
    const std::vector<Case> cases = {
        {"push keeps A", [](Scene* b) { Director::getInstance()->pushScene(b); },
         "A.exitStart A.exit B.enter B.enterDone"},
        {"replace cleans A", [](Scene* b) { Director::getInstance()->replaceScene(b); },
         "A.exitStart A.exit A.cleanup B.enter B.enterDone"},
    };
    for (const auto& c : cases) {
        // Each case starts from an empty stack. Clearing the log after A's first frame removes its
        // enter hooks, so that only the switch is compared.
        director()->reset();
        director()->runWithScene(scene("A"));
        frame();
        log.clear();
        c.op(scene("B"));
        frame();
        EXPECT_EQ(log.joined(), c.expected) << c.what;
    }
}

TEST_F(DirectorTest, SceneStillStackedIsNotCleanedUpWhateverTheFrameDid) {
    director()->runWithScene(scene("A"));
    frame();
    log.clear();
    director()->pushScene(scene("B"));
    director()->replaceScene(scene("C"));  // same frame: B never runs
    frame();
    // B was never entered, so it gets cleanup without exit hooks. The stack goes from A, B to A, C
    // and keeps its size of 2.
    EXPECT_EQ(log.joined(), "B.cleanup A.exitStart A.exit C.enter C.enterDone")
        << "A stays stacked, so no cleanup";
    EXPECT_EQ(director()->getSceneStackSize(), 2u);
}

TEST_F(DirectorTest, PopReturnsToTheSceneBelowAndCleansUpTheTop) {
    LoggingScene* a = scene("A");
    director()->runWithScene(a);
    frame();
    director()->pushScene(scene("B"));
    frame();
    log.clear();
    director()->popScene();
    frame();
    // The popped scene is exited and cleaned up before the one below starts. A gets its enter
    // hooks again because the push had exited it.
    EXPECT_EQ(log.joined(), "B.exitStart B.exit B.cleanup A.enter A.enterDone");
    EXPECT_EQ(director()->getRunningScene(), a);
    EXPECT_EQ(director()->getSceneStackSize(), 1u);
}

TEST_F(DirectorTest, PoppingTheLastSceneEndsTheDirector) {
    director()->runWithScene(scene("A"));
    frame();
    // This pop leaves no scene to run, so the Director ends. A still goes through the full exit
    // and cleanup on the way out.
    director()->popScene();
    frame();
    EXPECT_TRUE(director()->isEnded());
    EXPECT_EQ(director()->getRunningScene(), nullptr);
    EXPECT_EQ(log.joined(), "A.enter A.enterDone A.exitStart A.exit A.cleanup");
}

TEST_F(DirectorTest, PopSceneAndCleanupExitsTheRunningTopAtOnce) {
    LoggingScene* a = scene("A");
    director()->runWithScene(a);
    frame();
    director()->pushScene(scene("B"));
    frame();
    log.clear();
    // Unlike popScene(), this call runs B's exit hooks and cleanup itself and leaves only the
    // entering of A to the frame.
    director()->popSceneAndCleanup();
    EXPECT_EQ(log.joined(), "B.exitStart B.exit B.cleanup") << "at once, not at the next frame";
    EXPECT_EQ(director()->getSceneStackSize(), 1u);
    frame();
    EXPECT_EQ(log.joined(), "B.exitStart B.exit B.cleanup A.enter A.enterDone")
        << "B is not exited twice";
    EXPECT_EQ(director()->getRunningScene(), a);
}

TEST_F(DirectorTest, TwoPopsAndCleanupsInOneFrameReturnTwoLevels) {
    LoggingScene* a = scene("A");
    director()->runWithScene(a);
    frame();
    director()->pushScene(scene("B"));
    frame();
    director()->pushScene(scene("C"));
    frame();
    log.clear();
    // The first call takes C, which is running, and so exits it. The second finds B on top,
    // already exited when C was pushed, so B needs only cleanup. The frame then enters A once, not
    // B on the way.
    director()->popSceneAndCleanup();
    director()->popSceneAndCleanup();
    frame();
    EXPECT_EQ(log.joined(), "C.exitStart C.exit C.cleanup B.cleanup A.enter A.enterDone");
    EXPECT_EQ(director()->getScenesStack(), (std::vector<Scene*>{a}));
}

TEST_F(DirectorTest, PopAllAndRunWithLeavesOnlyTheNewScene) {
    director()->runWithScene(scene("A"));
    frame();
    director()->pushScene(scene("B"));
    frame();
    director()->pushScene(scene("C"));
    frame();
    log.clear();
    LoggingScene* d = scene("D");
    // A and B were exited when they were covered, so cleanup is all they still need, and it runs
    // from the bottom up. C is still running, so its exit and cleanup wait for the frame that
    // enters D.
    director()->popAllAndRunWithScene(d);
    EXPECT_EQ(log.joined(), "A.cleanup B.cleanup") << "the covered scenes are cleaned up at once";
    EXPECT_EQ(director()->getSceneStackSize(), 1u);
    frame();
    EXPECT_EQ(log.joined(), "A.cleanup B.cleanup C.exitStart C.exit C.cleanup D.enter D.enterDone");
    EXPECT_EQ(director()->getRunningScene(), d);
    EXPECT_EQ(director()->getScenesStack(), (std::vector<Scene*>{d}));
}

TEST_F(DirectorTest, SceneTypeOnStack) {
    director()->runWithScene(scene("A"));
    // No frame runs in this test: the queries look at the stack, which is filled as soon as a
    // scene is run or pushed.
    EXPECT_FALSE(director()->isSceneTypeOnStack<OtherScene>());
    EXPECT_TRUE(director()->isSceneTypeOnStack<LoggingScene>());
    director()->pushScene(OtherScene::create());
    EXPECT_TRUE(director()->isSceneTypeOnStack<OtherScene>());
    EXPECT_TRUE(director()->isSceneOnStack([](Scene* s) { return s->getName() == "A"; }));
}

TEST_F(DirectorTest, PopToFirstWithTransitionCutsTheStackAndFlipsToTheMatch) {
    // This scene writes no log, so the log below shows only what happens to B and C.
    OtherScene* home = OtherScene::create();
    director()->runWithScene(home);
    frame();
    director()->pushScene(scene("B"));
    frame();
    director()->pushScene(scene("C"));
    frame();
    log.clear();
    // The search goes down the stack to the first OtherScene and drops what lies above it. C is
    // running and gets exit hooks and cleanup; B was already exited and gets cleanup alone. The
    // transition then stands on the stack in place of the match.
    director()->popToFirstSceneWithTransition<TransitionFlipX, OtherScene>(0.3f);
    EXPECT_EQ(log.joined(), "C.exitStart C.exit C.cleanup B.cleanup")
        << "from the top down, at once";
    ASSERT_EQ(director()->getSceneStackSize(), 1u);
    EXPECT_TRUE(director()->getScenesStack()[0]->isTransitionScene());
    frame();
    EXPECT_TRUE(director()->isRunningTransitionScene());
    // The flip lasts 0.3 s and a frame 0.1 s, so four more frames are enough to finish it and put
    // home back on the stack in its own right.
    frames(4);
    EXPECT_EQ(director()->getRunningScene(), home);
    EXPECT_FALSE(director()->isRunningTransitionScene());
    EXPECT_EQ(director()->getScenesStack(), (std::vector<Scene*>{home}));
    EXPECT_EQ(log.joined(), "C.exitStart C.exit C.cleanup B.cleanup") << "C is not exited again";
}

TEST_F(DirectorTest, PopToFirstWithTransitionDoesNothingWhenTheTopMatchesAndEndsWhenNothingDoes) {
    OtherScene* home = OtherScene::create();
    director()->runWithScene(home);
    frame();
    // The top is already an OtherScene, so nothing is popped and no transition is queued.
    director()->popToFirstSceneWithTransition<TransitionFlipX, OtherScene>(0.3f);
    EXPECT_EQ(director()->getScenesStack(), (std::vector<Scene*>{home}));
    EXPECT_EQ(director()->getNextScene(), nullptr);

    // No LoggingScene is on the stack, so the search finds no match and the Director has ended
    // once the next frame has run.
    director()->popToFirstSceneWithTransition<TransitionFlipX, LoggingScene>(0.3f);
    frame();
    EXPECT_TRUE(director()->isEnded());
}

TEST_F(DirectorTest, FrameDrawsBackgroundTintSceneThenNotification) {
    // Each box records one draw, so the recorded names show the order in which the nodes were
    // drawn. The list gives the node's own name, not the type name passed here.
    struct Box : Node {
        void draw(Recorder& r, const AffineTransform& t) override {
            r.recordDraw(*this, t, "Box", Rect(0, 0, 1, 1));
        }
    };
    auto box = [](const char* name) {
        Node* n = new Box();
        n->setName(name);
        n->autorelease();
        return n;
    };
    director()->setDesignResolutionSize(480, 320);
    Scene* s = Scene::create();
    s->addChild(box("content"));
    director()->runWithScene(s);
    director()->setNotificationNode(box("overlay"));
    frame();
    EXPECT_EQ(director()->getRecorder()->drawNames(),
              (std::vector<std::string>{"content", "overlay"}));

    // The tint is drawn only together with a background node, between it and the scene, which is
    // why the first frame above has no such entry.
    director()->setBackgroundNode(box("backdrop"));
    frame();
    // The pointer is read again after a later frame, which relies on the Director keeping the same
    // recorder from frame to frame.
    const Recorder* rec = director()->getRecorder();
    EXPECT_EQ(rec->drawNames(),
              (std::vector<std::string>{"backdrop", "BackgroundTint", "content", "overlay"}));
    const RecordEntry* tint = rec->findDraw("BackgroundTint");
    ASSERT_NE(tint, nullptr);
    EXPECT_EQ(tint->color, Color3B(0, 40, 59));
    EXPECT_EQ(tint->opacity, 190);
    EXPECT_EQ(tint->bounds, Rect(0, 0, 480, 320)) << "the tint covers the whole window";

    // Null takes the background away, and the tint goes with it.
    director()->setBackgroundNode(nullptr);
    frame();
    EXPECT_EQ(rec->drawNames(), (std::vector<std::string>{"content", "overlay"}));
}

TEST_F(DirectorTest, PrepareVisitRunsOnTheRunningSceneBeforeDrawing) {
    struct Preparing : Scene {
        int calls = 0;
        // Starts at a value other than 0, so the 0 expected below can only come from
        // prepareVisit() having run.
        std::size_t entriesSeen = 99;
        void prepareVisit() override {
            ++calls;
            entriesSeen = Director::getInstance()->getRecorder()->size();
        }
    };
    auto* s = new Preparing();
    s->init();
    s->autorelease();
    // A child that draws gives the first frame an entry. The count of 0 in the second frame thus
    // also shows that old entries are dropped before prepareVisit() is called.
    s->addChild(LayerColor::create(Color4B(1, 2, 3, 4)));
    director()->runWithScene(s);
    frames(2);
    EXPECT_EQ(s->calls, 2);
    EXPECT_EQ(s->entriesSeen, 0u) << "called before anything of the frame is drawn";
}

TEST_F(DirectorTest, ShouldRenderParentIsAPerSceneFlag) {
    Scene* a = Scene::create();
    Scene* b = Scene::create();
    EXPECT_FALSE(a->getShouldRenderParent());
    // Set on b alone, with a checked before and after, so a flag shared between scenes would be
    // noticed.
    b->setShouldRenderParent(true);
    EXPECT_TRUE(b->getShouldRenderParent());
    EXPECT_FALSE(a->getShouldRenderParent());
}

TEST_F(DirectorTest, PausedDirectorDrawsButFreezesTime) {
    Scene* s = Scene::create();
    director()->runWithScene(s);
    frame();
    Node* n = Node::create();
    s->addChild(n);
    // Ten units in one second with frames of 0.1 s make one unit per running frame.
    n->runAction(MoveBy::create(1.f, Vec2(10, 0)));
    director()->pause();
    int handedOver = 0;
    director()->getScheduler()->performFunctionInMainThread([&] { ++handedOver; });
    // Three paused frames leave the action where it is, while the queued function runs once and
    // not once per frame.
    frames(3);
    EXPECT_EQ(n->getPositionX(), 0.f);
    EXPECT_EQ(handedOver, 1) << "hand-overs from other threads still arrive";
    director()->resume();
    frame();
    // The move goes on from where it stopped: x is 1 after this frame, not 4, so the paused frames
    // are not caught up.
    EXPECT_EQ(n->getPositionX(), 1.f);
}

TEST_F(DirectorTest, StoppedAnimationRunsNoFrames) {
    director()->runWithScene(Scene::create());
    // Stopping goes further than pausing: mainLoop() does none of its work, and the three calls
    // are not counted as frames either. The scene stays queued and starts with the first frame
    // after startAnimation().
    director()->stopAnimation();
    frames(3);
    EXPECT_EQ(director()->getRunningScene(), nullptr) << "not even the scene switch";
    EXPECT_EQ(director()->getTotalFrames(), 0u);
    director()->startAnimation();
    frame();
    EXPECT_NE(director()->getRunningScene(), nullptr);
    EXPECT_EQ(director()->getTotalFrames(), 1u);
}

TEST_F(DirectorTest, NegativeOrNanDtDoesNotRunTimeBackwards) {
    Scene* s = Scene::create();
    director()->runWithScene(s);
    frame();
    Node* n = Node::create();
    s->addChild(n);
    n->runAction(MoveBy::create(1.f, Vec2(10, 0)));
    // Both steps count as no time. The NaN must not reach the action's elapsed time either, where
    // it would spoil each later sum; the 0.5 s step below still gives 10 * 0.5 = 5.
    frame(-0.5f);
    frame(std::nanf(""));
    EXPECT_EQ(n->getPositionX(), 0.f);
    frame(0.5f);
    EXPECT_EQ(n->getPositionX(), 5.f);
}

TEST_F(DirectorTest, WindowMetricsAndSwitches) {
    director()->setDesignResolutionSize(960, 640);
    director()->setFrameSize(1920, 1280);
    director()->setContentScaleFactor(2.f);
    EXPECT_EQ(director()->getWinSize(), Size(960, 640));
    EXPECT_EQ(director()->getFrameSize(), Size(1920, 1280));
    EXPECT_EQ(director()->getWinSizeInPixels(), Size(1920, 1280));
    EXPECT_EQ(Scene::create()->getContentSize(), Size(960, 640)) << "scenes fill the window";

    director()->setAnimationInterval(1.0 / 30.0);
    EXPECT_DOUBLE_EQ(director()->getAnimationInterval(), 1.0 / 30.0);
    director()->setTouchEnabled(false);
    EXPECT_FALSE(director()->isTouchEnabled());
    // The reset brings back touch input and the 480 x 320 window, so settings made here do not
    // reach the next test.
    director()->reset();
    EXPECT_TRUE(director()->isTouchEnabled());
    EXPECT_EQ(director()->getWinSize(), Size(480, 320));
}

TEST_F(DirectorTest, ResetHooksRunOnReset) {
    int n = 0;
    // The hook stays registered after this test, so it is added once per process; if the test is
    // repeated in one run, a second hook would count twice. It captures nothing and reaches the
    // counter through the static pointer.
    static bool added = false;
    static int* counter = nullptr;
    counter = &n;
    if (!added) {
        director()->addResetHook([] {
            if (counter) ++*counter;
        });
        added = true;
    }
    director()->reset();
    EXPECT_EQ(n, 1);
    // TearDown() resets the Director again after n is gone. The hook still runs then, and the null
    // pointer keeps it from writing to a dead local.
    counter = nullptr;
}

TEST_F(DirectorTest, EnteredOverlayKeepsItsTimersAndActionsAcrossSceneChanges) {
    director()->runWithScene(Scene::create());
    frame();
    // The start-up enters the overlay itself: it is on no scene's stack.
    Node* overlay = Node::create();
    director()->setNotificationNode(overlay);
    // Timers and actions of a node run only while it is entered. Scene switches do not enter or
    // exit the overlay, so the test does both by hand.
    overlay->onEnter();
    overlay->onEnterTransitionDidFinish();
    int ticks = 0;
    overlay->schedule([&](float) { ++ticks; }, "tick");
    overlay->runAction(MoveBy::create(1.f, Vec2(10, 0)));
    frame();
    EXPECT_EQ(ticks, 1);
    director()->replaceScene(Scene::create());
    frame();
    frame();
    // One frame before the replacement and two after it, the switching frame included, give 3
    // ticks. The same 3 frames of 0.1 s move the overlay by 10 * 0.3 = 3.
    EXPECT_EQ(ticks, 3);
    EXPECT_FLOAT_EQ(overlay->getPositionX(), 3.f);
    // Balances the onEnter() above, and comes before the Director lets go of the node.
    overlay->onExit();
    director()->setNotificationNode(nullptr);
}

TEST_F(DirectorTest, TheHostViewSetsTheWindowAndAResetForgetsItWithTheTextureFormat) {
    EXPECT_EQ(director()->getOpenGLView(), nullptr);
    GLView* view = GLView::sharedOpenGLView();
    // The size is set on the view before the Director gets it. No design size is set in this test,
    // so the window takes its height of 720 from the view instead of the default 320.
    view->setFrameSize(1280.f, 720.f);
    director()->setOpenGLView(view);
    EXPECT_EQ(director()->getOpenGLView(), view);
    EXPECT_EQ(director()->getFrameSize().width, 1280.f);
    EXPECT_EQ(director()->getWinSize().height, 720.f);
    Texture2D::setDefaultAlphaPixelFormat(Texture2D::PixelFormat::RGBA4444);
    // Four channels of 4 bits make 16 bits, which is 2 bytes per pixel.
    EXPECT_EQ(Texture2D::bytesPerPixel(Texture2D::PixelFormat::RGBA4444), 2);

    // The default texture format is a static setting outside the Director, so without this part of
    // the reset it would carry over into later tests.
    director()->reset();
    EXPECT_EQ(director()->getOpenGLView(), nullptr);
    EXPECT_EQ(Texture2D::getDefaultAlphaPixelFormat(), Texture2D::PixelFormat::RGBA8888);
}

}  // namespace
