// The per-frame step of a screen: nothing during a transition, reply
// polling, the return step, the sound fades of every running scene, and the
// creation and teardown of screens.
#include <chrono>
#include <thread>

#include <gtest/gtest.h>

#include "NetSceneFixture.h"
#include "engine/AudioEngine.h"
#include "engine/TransitionScene.h"
#include "quorvel/base/TutorialState.h"
#include "quorvel/net/HttpManager.h"
#include "quorvel/util/SoundUtils.h"

using QuorvelLib::Director;
using QuorvelLib::HttpManager;
using QuorvelLib::SoundUtils;
using scenetest::ProbeScene;

namespace {

class SceneStepTest : public scenetest::NetSceneFixture {
protected:
    // Puts the running test's name in front, so "during" becomes a text that no other test sends
    // through the shared manager.
    std::string key(const std::string& name) const {
        return std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()) + " " +
               name;
    }
};

TEST_F(SceneStepTest, DuringATransitionNoUpdateRunsAndRepliesWaitForTheFirstStepAfter) {
    ProbeScene* a = start("A");
    HttpManager* manager = HttpManager::sharedHttpManager();
    // The manager is shared, so its count may already be above zero. The wait below is for one
    // more than this value, not for a fixed number.
    const int before = manager->getClient(1).getFinishedCount();

    ProbeScene* b = ProbeScene::named("B");
    Director::pushScene(b, engine::TransitionFade::create(0.5f, b));
    frame();
    ASSERT_TRUE(Director::isInTransition());
    b->registerHttpResponce(manager->sendPostRequest(key("during"), server.urlFor(1500), 1));
    // The reply is complete while the fade still runs. From here on, B not receiving it is due to
    // the transition and not to a slow server.
    ASSERT_TRUE(finishedOn(1, before + 1));

    a->updates = 0;
    int transitionFrames = 0;
    // The 0.5 s fade takes about 30 frames; the limit of 120 keeps a transition that never ends
    // from hanging the test.
    while (Director::isInTransition() && transitionFrames < 120) {
        frame();
        ++transitionFrames;
        // Asked again after the frame, because the transition may have ended within it, and then B
        // is free to run its step.
        if (Director::isInTransition()) {
            EXPECT_EQ(b->updates, 0);
            EXPECT_EQ(b->finished, 0);
            EXPECT_EQ(b->getFrameCount(), 0);
        }
    }
    ASSERT_FALSE(Director::isInTransition());
    frame();
    // One ordinary step is enough to deliver the waiting reply and update B. Delivery also takes
    // the id off B's list, so it cannot be polled again.
    EXPECT_EQ(b->finished, 1);
    EXPECT_GE(b->updates, 1);
    EXPECT_EQ(a->updates, 0);
    EXPECT_TRUE(b->getHttpResponceIds().empty());
}

TEST_F(SceneStepTest, WithTheOverlayAndOneScreenFadesAdvanceTwicePerFrame) {
    SoundUtils::playBgMusic("res/sounds/mainmenu.mp3", true);
    SoundUtils::setBgVolume(1.f);
    start("A");
    ProbeScene* overlay = ProbeScene::named("overlay");
    Director::setNotificationScene(overlay);
    overlay->onEnter();

    // Fading from 1 to 0 in one second takes 1/60 off per screen step. The overlay and A both step
    // in a frame, so 30 frames make 60 steps and reach 0. Once the overlay has left, the same 30
    // frames make 30 steps and end at 0.5.
    SoundUtils::fadeBgVolumeTo(0.f, 1.f);
    frames.step(30);
    EXPECT_FLOAT_EQ(engine::AudioEngine::getInstance()->getBackgroundMusicVolume(), 0.f);

    overlay->onExit();
    SoundUtils::setBgVolume(1.f);
    SoundUtils::fadeBgVolumeTo(0.f, 1.f);
    frames.step(30);
    EXPECT_NEAR(engine::AudioEngine::getInstance()->getBackgroundMusicVolume(), 0.5f, 1e-4);
}

TEST_F(SceneStepTest, EnterClearsTheTutorialTouchLockAndReleasesAHeldStep) {
    // Both values are set before the screen starts, since it is the enter that resets them.
    QuorvelLib::TutorialState::s_tutorialLogicLockTouch = true;
    QuorvelLib::TutorialState::s_crtTutorialStep = -2;
    start("A");
    EXPECT_FALSE(QuorvelLib::TutorialState::s_tutorialLogicLockTouch);
    EXPECT_EQ(QuorvelLib::TutorialState::s_crtTutorialStep, -1);

    // The enter changes the held value -2 to -1 but leaves an ordinary step such as 20000 alone,
    // so opening a screen does not lose tutorial progress.
    QuorvelLib::TutorialState::s_crtTutorialStep = 20000;
    Director::pushScene(ProbeScene::named("B"));
    frames.step();
    EXPECT_EQ(QuorvelLib::TutorialState::s_crtTutorialStep, 20000);
}

class FailingInit : public QuorvelLib::Scene {
public:
    QUORVEL_SCENE_CREATE(FailingInit)
    static int destroyed;
    bool onInit() override { return false; }
    // Counting in the destructor shows when a failed screen is really freed. FailingParams shares
    // the counter, because destroying it runs this destructor too.
    ~FailingInit() override { ++destroyed; }

protected:
    FailingInit() = default;
};
int FailingInit::destroyed = 0;

class FailingParams : public FailingInit {
public:
    QUORVEL_SCENE_CREATE(FailingParams)
    bool setInitParams() override { return false; }

protected:
    FailingParams() = default;
};

TEST_F(SceneStepTest, CreateWhoseInitFailsYieldsNullAndNothingIsPushed) {
    start("A");
    FailingInit::destroyed = 0;
    QuorvelLib::Scene* failed = FailingInit::create();
    EXPECT_EQ(failed, nullptr);
    // No frame has run since the call, so create() destroyed the failed screen itself and did not
    // leave it to the pool.
    EXPECT_EQ(FailingInit::destroyed, 1);
    // Pushing the null result must be harmless, as callers may pass what create() returned without
    // checking it.
    Director::pushScene(failed);
    frames.step();
    EXPECT_EQ(libraryStack(), "A");
    EXPECT_EQ(engineStack(), "A");

    // create_noinit skips onInit but still runs setInitParams. That is why it fails here, while
    // the same call on FailingInit below gives a usable pointer.
    EXPECT_EQ(FailingParams::create_noinit(), nullptr);
    EXPECT_EQ(FailingInit::destroyed, 2);

    // A screen made without onInit is freed by the pool when doinit fails.
    FailingInit* later = FailingInit::create_noinit();
    ASSERT_NE(later, nullptr);
    EXPECT_EQ(later->doinit(), nullptr);
    EXPECT_EQ(FailingInit::destroyed, 2);
    // The step drains the pool, and the count goes from 2 to 3.
    frames.step();
    EXPECT_EQ(FailingInit::destroyed, 3);
}

TEST_F(SceneStepTest, ResultCallbacksReachOnlyTheirRegisteredTarget) {
    ProbeScene* opener = start("A");
    ProbeScene* picker = ProbeScene::named("picker");
    // Nothing is registered under this name yet, so the call does nothing.
    picker->callCallBack("selectplayer", picker);
    EXPECT_TRUE(recorder.empty());

    // The registration ties a name to a target and its method. The opener then receives the object
    // passed to callCallBack, and a call under another name leaves its count at 1.
    picker->regCallback("selectplayer", opener, &ProbeScene::onResult);
    picker->callCallBack("selectplayer", picker);
    EXPECT_EQ(opener->lastResult, picker);
    EXPECT_EQ(recorder.count("A.result"), 1u);
    picker->callCallBack("other", picker);
    EXPECT_EQ(recorder.count("A.result"), 1u);
}

TEST_F(SceneStepTest, DestroyingAScreenCancelsTheRequestsItWaitsFor) {
    start("A");
    HttpManager* manager = HttpManager::sharedHttpManager();
    // The 300 ms delay keeps the first request under way while B is popped, so both states,
    // running and queued, are covered.
    server.script(1500, testserver::Reply::empty().delayed(300));
    ProbeScene* b = ProbeScene::named("B");
    Director::pushScene(b);
    frame();
    // The first occupies client 1; the second waits in its queue.
    long long running = manager->sendPostRequest(key("running"), server.urlFor(1500), 1);
    long long waiting = manager->sendPostRequest(key("waiting"), server.urlFor(1500), 1);
    b->registerHttpResponce(running);
    b->registerHttpResponce(waiting);
    Director::popScene();
    frame();  // b is destroyed here
    // Neither record is kept for a handler.
    EXPECT_EQ(manager->peekResponce(waiting), nullptr);
    // The queued request is dropped at once, but the one under way may keep its record until its
    // reply is in. Up to 200 rounds of 5 ms give it at least a second, against a delay of 300 ms.
    for (int i = 0; i < 200 && manager->peekResponce(running) != nullptr; ++i) {
        frame();
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    EXPECT_EQ(manager->peekResponce(running), nullptr);
    EXPECT_EQ(recorder.count("B.finished"), 0u);
    EXPECT_EQ(libraryStack(), "A");
}

TEST_F(SceneStepTest, AStepWhoseReplyPopsTheScreenGoesNoFurther) {
    start("A");
    HttpManager* manager = HttpManager::sharedHttpManager();
    class PopsOnReply : public ProbeScene {
    public:
        QUORVEL_SCENE_CREATE(PopsOnReply)
        void solveFinished(HttpResponce* r) override {
            ProbeScene::solveFinished(r);
            Director::s_forceTransition = true;
            // The handler takes B off the engine's stack and then off the library's, all within
            // B's own step. The step must notice on return that its screen has gone.
            engineDirector()->popSceneAndCleanup();
            Director::_popSceneInStack();
        }
        static engine::Director* engineDirector() { return engine::Director::getInstance(); }

    protected:
        PopsOnReply() = default;
    };
    PopsOnReply* b = PopsOnReply::create();
    b->label = "B";
    // Holds B past its own removal, so its counters can still be read after the frames below.
    b->retain();
    Director::pushScene(b);
    frame();
    const int before = manager->getClient(0).getFinishedCount();
    b->registerHttpResponce(manager->sendPostRequest(key("pop"), server.urlFor(1500), 0));
    ASSERT_TRUE(finishedOn(0, before + 1));
    // Clears the updates of the frame in which B entered. The zero expected later then means that
    // the step ended after the reply and never reached the update.
    b->updates = 0;
    frame(3);
    EXPECT_EQ(b->finished, 1);
    EXPECT_EQ(b->updates, 0);
    EXPECT_FALSE(b->isRunning());
    b->release();
}

}  // namespace
