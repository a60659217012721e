// Timelines by number and by name through the engine's timeline manager:
// passes, the completion hook, replays, and the touch lock.
#include <gtest/gtest.h>

#include "SceneTestSupport.h"
#include "engine/TimelineManager.h"

using QuorvelLib::Director;
using scenetest::ProbeScene;

namespace {

// A screen whose layout has two sequences of 0.5 s and one of 0.25 s.
class TimelineScene : public ProbeScene {
public:
    QUORVEL_SCENE_CREATE(TimelineScene)

    bool onInit() override {
        ProbeScene::onInit();
        engine::Node* content = engine::Node::create();
        addChild(content);
        engine::TimelineManager* manager = engine::TimelineManager::create();
        manager->setRootNode(content);
        manager->addSequence(sequence(0, "fadein", 0.5f));
        manager->addSequence(sequence(1, "loop", 0.5f));
        manager->addSequence(sequence(2, "short", 0.25f));
        setAnimationManager(manager);
        return true;
    }
    // Counts every finished pass, then forwards to the base so that its own handling of the pass
    // still runs.
    void sequenceCompleted(const std::string& name) override {
        ++passes;
        ProbeScene::sequenceCompleted(name);
    }
    // Notes the player's state before any restart, since playing again from here would change the
    // current id and the loop count.
    void onAnimationComplete(const std::string& name, int sequenceId) override {
        ++completions;
        lastName = name;
        lastId = sequenceId;
        idInsideHook = getCurrentActionId();
        loopCountInsideHook = getLoopCount();
        if (restartsLeft > 0) {
            // Counted down before playing, so the hook restarts the sequence only as often as the
            // test asked.
            --restartsLeft;
            playActionWithTimes(name, restartTimes, restartLocked);
        }
    }

    // passes grows at the end of each run through a sequence, completions only when the requested
    // number of passes is done.
    int passes = 0;
    int completions = 0;
    // The hook plays the finished sequence again this many times.
    int restartsLeft = 0;
    int restartTimes = 1;
    bool restartLocked = false;
    std::string lastName;
    // Starts at -2 because -1 is what the player reports when nothing plays; a hook that never ran
    // can then be told from one that saw -1.
    int lastId = -2;
    int idInsideHook = -2;
    int loopCountInsideHook = -2;

protected:
    TimelineScene() = default;
    static engine::TimelineSequence sequence(int id, const char* name, float duration) {
        engine::TimelineSequence s;
        s.id = id;
        s.name = name;
        s.duration = duration;
        return s;
    }
};

// Starts a TimelineScene as the running scene and steps one frame, so it is on stage before a test
// plays anything on it.
class AnimationPlayerTest : public scenetest::SceneFixture {
protected:
    void SetUp() override {
        scenetest::SceneFixture::SetUp();
        screen = TimelineScene::create();
        screen->label = "T";
        Director::runWithScene(screen);
        frames.step();
    }
    bool touchOn() { return engineDirector()->isTouchEnabled(); }
    TimelineScene* screen = nullptr;
};

TEST_F(AnimationPlayerTest, OnePassFiresTheHookOnceWithNothingPlaying) {
    screen->playActionWithTimes("fadein", 1, false);
    EXPECT_EQ(screen->getCurrentActionId(), 0);
    // Four times the length of the sequence, so a hook that fired again would be counted.
    frames.advanceTime(2.0);
    EXPECT_EQ(screen->completions, 1);
    EXPECT_EQ(screen->lastName, "fadein");
    EXPECT_EQ(screen->lastId, 0);
    // The current id is already cleared when the hook runs, which leaves the hook free to start a
    // sequence. The loop count, in contrast, outlasts the end.
    EXPECT_EQ(screen->idInsideHook, -1);
    EXPECT_TRUE(screen->isCompleted());
    EXPECT_EQ(screen->getLoopCount(), 1);
}

TEST_F(AnimationPlayerTest, ThreePassesThenTheHook) {
    screen->playActionWithTimes(0, 3, false);
    // Passes end at 0.5 and 1.0 s, so two are done at 1.2 s. The third ends at 1.5 s, within the
    // next step.
    frames.advanceTime(1.2);
    EXPECT_EQ(screen->completions, 0);
    EXPECT_EQ(screen->getLoopCount(), 2);
    frames.advanceTime(1.0);
    EXPECT_EQ(screen->completions, 1);
    EXPECT_EQ(screen->getLoopCount(), 3);
}

TEST_F(AnimationPlayerTest, ASequenceRestartedFromItsHookPlaysItsFullCount) {
    // Restarted with three passes and a touch lock after a one-pass run.
    screen->restartsLeft = 1;
    screen->restartTimes = 3;
    screen->restartLocked = true;
    screen->playActionWithTimes("short", 1, false);
    // The first 0.25 s pass ends here and the hook starts the new run at once. Its loop count must
    // begin at 0; a count left from the old run would end it a pass early.
    frames.advanceTime(0.3);
    ASSERT_EQ(screen->completions, 1);
    EXPECT_EQ(screen->getCurrentActionId(), 2);
    EXPECT_EQ(screen->getLoopCount(), 0);
    EXPECT_FALSE(touchOn());
    EXPECT_EQ(screen->getLockName(), "short");

    frames.advanceTime(0.55);  // two passes of the new run
    EXPECT_EQ(screen->completions, 1);
    EXPECT_EQ(screen->getLoopCount(), 2);
    EXPECT_FALSE(touchOn());
    frames.advanceTime(0.25);
    EXPECT_EQ(screen->completions, 2);
    // One pass of the first run and three of the second.
    EXPECT_EQ(screen->passes, 4);
    EXPECT_EQ(screen->getLoopCount(), 3);
    EXPECT_TRUE(touchOn());
    EXPECT_EQ(screen->getLockName(), "");
}

TEST_F(AnimationPlayerTest, TimesZeroOrLessLoopsForeverWithoutTheHook) {
    for (int times : {0, -1}) {
        // Needed between the turns: playing a sequence that is already running does not restart
        // it, so the second value would never be tried.
        screen->stopAnimation();
        screen->playActionWithTimes("loop", times, false);
        frames.advanceTime(3.1);
        EXPECT_EQ(screen->completions, 0) << times;
        EXPECT_EQ(screen->getCurrentActionId(), 1) << times;
        // 3.1 s hold six full passes of 0.5 s.
        EXPECT_GE(screen->getLoopCount(), 6) << times;
    }
}

TEST_F(AnimationPlayerTest, ReplayingTheRunningSequenceDoesNotRestartIt) {
    screen->playActionWithTimes("fadein", 2, false);
    // One pass is done and the second is half way. The repeated call must leave that position
    // alone: the run then ends at 1.0 s, inside the next 0.3 s, while a restart would need another
    // full second.
    frames.advanceTime(0.75);
    ASSERT_EQ(screen->getLoopCount(), 1);
    screen->playActionWithTimes("fadein", 2, false);
    EXPECT_EQ(screen->getLoopCount(), 1);
    frames.advanceTime(0.3);
    EXPECT_EQ(screen->completions, 1);

    // Another sequence replaces the one playing.
    screen->playAction("loop");
    screen->playActionWithTimes("short", 1, false);
    EXPECT_EQ(screen->getCurrentActionId(), 2);
    frames.advanceTime(0.4);
    // One for "fadein" and one for "short"; "loop" was cut off and does not reach the hook.
    EXPECT_EQ(screen->completions, 2);
    EXPECT_EQ(screen->lastName, "short");
}

TEST_F(AnimationPlayerTest, ALockedSequenceHoldsTouchOffUntilItEnds) {
    ASSERT_TRUE(touchOn());
    screen->playActionWithTimes("fadein", 1, true);
    EXPECT_FALSE(touchOn());
    EXPECT_EQ(screen->getLockName(), "fadein");
    frames.advanceTime(0.3);
    EXPECT_FALSE(touchOn());
    frames.advanceTime(0.5);
    EXPECT_TRUE(touchOn());
    EXPECT_EQ(screen->getLockName(), "");

    // The number form locks the same way; played forever, the lock ends after
    // the first pass.
    screen->playAction(1, true);
    EXPECT_FALSE(touchOn());
    frames.advanceTime(0.6);
    EXPECT_TRUE(touchOn());
    EXPECT_EQ(screen->getCurrentActionId(), 1);
}

TEST_F(AnimationPlayerTest, ADelayHoldsOnlyTheFirstPass) {
    // Two passes of 0.25 s after a delay of 0.5 s, touch locked throughout.
    screen->playActionWithTimesAfterDelay("short", 2, 0.5f, true);
    EXPECT_EQ(screen->getCurrentActionId(), 2);
    EXPECT_FALSE(touchOn());
    // The first pass ends at 0.5 + 0.25 = 0.75 s and the second at 1.0 s. The checks fall at 0.45,
    // 0.8 and 1.1 s, so a delay repeated before the second pass would show at the last one.
    frames.advanceTime(0.45);
    EXPECT_EQ(screen->passes, 0);
    frames.advanceTime(0.35);
    EXPECT_EQ(screen->passes, 1);
    EXPECT_EQ(screen->completions, 0);
    EXPECT_FALSE(touchOn());
    frames.advanceTime(0.3);
    EXPECT_EQ(screen->passes, 2);
    EXPECT_EQ(screen->completions, 1);
    EXPECT_TRUE(touchOn());

    // The number form without a count plays forever and never ends.
    screen->playActionAfterDelay(1, 0.25f, false);
    frames.advanceTime(2.0);
    EXPECT_EQ(screen->completions, 1);
    EXPECT_EQ(screen->getCurrentActionId(), 1);
    // Two passes are left from above. After the 0.25 s delay, passes of "loop" end at 0.75, 1.25
    // and 1.75 s, which makes five.
    EXPECT_GE(screen->passes, 5);
}

TEST_F(AnimationPlayerTest, ReplacingOrStoppingALockedSequenceReleasesTheLock) {
    screen->playActionWithTimes("loop", 1, true);
    ASSERT_FALSE(touchOn());
    // This call asks for no lock, so touch comes back at once: the lock belongs to the sequence
    // that took it and goes when that one is replaced.
    screen->playActionWithTimes("short", 1, false);
    EXPECT_TRUE(touchOn());
    EXPECT_EQ(screen->getLockName(), "");
    frames.advanceTime(1.0);
    EXPECT_TRUE(touchOn());

    screen->playActionWithTimes("loop", 1, true);
    ASSERT_FALSE(touchOn());
    screen->stopAnimation();
    EXPECT_TRUE(touchOn());
    EXPECT_EQ(screen->getCurrentActionId(), -1);
    frames.advanceTime(1.0);
    EXPECT_EQ(screen->completions, 1);  // only "short"
}

// A lock is asked for both times, yet a name or number without a sequence must not take it, as no
// sequence would ever end to release it.
TEST_F(AnimationPlayerTest, UnknownNamesPlayNothingAndLockNothing) {
    screen->playAction("nosuch", true);
    EXPECT_TRUE(touchOn());
    EXPECT_EQ(screen->getCurrentActionId(), -1);
    screen->playAction(42, true);
    EXPECT_TRUE(touchOn());
    EXPECT_EQ(screen->getCurrentActionId(), -1);
}

TEST_F(AnimationPlayerTest, StopWithoutALayoutLeavesNothingPlaying) {
    // This scene is given no timeline manager here, so stopping and playing both have to cope
    // without one.
    ProbeScene* plain = ProbeScene::named("plain");
    plain->stopAnimation();
    EXPECT_EQ(plain->getCurrentActionId(), -1);
    plain->playAction("fadein");
    EXPECT_EQ(plain->getCurrentActionId(), -1);
}

TEST_F(AnimationPlayerTest, PoppingTheScreenStopsItsTimelines) {
    // Keeps the screen alive after it is replaced, so its state can still be read; the release at
    // the end balances this.
    screen->retain();
    // Takes the screen off and back on first, so the cleanup is tried on a screen that has already
    // returned from under another.
    Director::pushScene(ProbeScene::named("B"));
    frames.step();
    Director::popScene();
    frames.step();
    screen->playActionWithTimes("fadein", 1, true);
    ASSERT_FALSE(touchOn());
    Director::replaceScene(ProbeScene::named("C"));
    frames.step();  // the screen is cleaned up
    EXPECT_EQ(screen->getCurrentActionId(), -1);
    EXPECT_TRUE(touchOn());
    // Longer than "fadein", so a timeline that survived the cleanup would have fired the hook by
    // now.
    frames.advanceTime(1.0);
    EXPECT_EQ(screen->completions, 0);
    screen->release();
}

}  // namespace
