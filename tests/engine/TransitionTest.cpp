/*
 * Drives scene transitions through the director frame by frame and checks what the scenes see.
 * Apart from the refusal check, the tests run scene A, hand the director a transition wrapping
 * scene B, then step frames worth 0.1 s each. The first frame switches to the transition and
 * already plays a step; the frame after the last step hands over to B. Fixture scenes append their
 * callbacks to one shared log, so its joined text shows the order across both scenes, and clearing
 * it drops the callbacks of the setup.
 */
#include <gtest/gtest.h>

#include "CoreFixture.h"
#include "engine/Recorder.h"
#include "engine/Scheduler.h"
#include "engine/TransitionFadeBL.h"
#include "engine/TransitionScene.h"

using namespace engine;
using coretest::LoggingScene;
using testsupport::CallbackRecorder;

namespace {

class TransitionTest : public coretest::CoreTest {
protected:
    LoggingScene* scene(const char* name) { return LoggingScene::create(name, &log); }
    CallbackRecorder log;
};

using Maker = std::function<Scene*(float, Scene*)>;

struct TypeCase {
    const char* what;
    Maker make;
};

// One row per transition class, built on the first call and shared afterwards. The label reaches
// the failure output through SCOPED_TRACE, since every row meets the same expectations.
const std::vector<TypeCase>& transitionTypes() {
    static const std::vector<TypeCase> types = {
        {"plain", [](float d, Scene* s) -> Scene* { return TransitionScene::create(d, s); }},
        {"fade", [](float d, Scene* s) -> Scene* { return TransitionFade::create(d, s); }},
        {"fade up", [](float d, Scene* s) -> Scene* { return TransitionFadeUp::create(d, s); }},
        {"tiled fade from the bottom left",
         [](float d, Scene* s) -> Scene* { return TransitionFadeBL::create(d, s); }},
        {"flip x", [](float d, Scene* s) -> Scene* { return TransitionFlipX::create(d, s); }},
        {"zoom flip x",
         [](float d, Scene* s) -> Scene* { return TransitionZoomFlipX::create(d, s); }},
        {"slide in from the right",
         [](float d, Scene* s) -> Scene* { return TransitionSlideInR::create(d, s); }},
    };
    return types;
}

TEST_F(TransitionTest, ReplaceThroughEachTypeRunsThePinnedCallbackOrder) {
    for (const auto& type : transitionTypes()) {
        SCOPED_TRACE(type.what);
        // The reset drops the scenes of the previous row; the log is cleared after it, so that
        // their exit callbacks do not count for this row.
        director()->reset();
        log.clear();
        director()->runWithScene(scene("A"));
        frame();
        log.clear();
        LoggingScene* b = scene("B");
        director()->replaceScene(type.make(0.3f, b));
        frame();  // switch to the transition; it plays 0.1 s
        EXPECT_EQ(log.joined(), "A.exitStart B.enter");
        EXPECT_TRUE(director()->isRunningTransitionScene());
        frame();
        frame();  // 0.3 s played: finished
        EXPECT_TRUE(director()->isRunningTransitionScene())
            << "the hand-over waits for the next frame";
        frame();
        EXPECT_EQ(log.joined(), "A.exitStart B.enter A.exit B.enterDone A.cleanup");
        EXPECT_EQ(director()->getRunningScene(), b);
        // Neither the transition nor A may remain: the stack holds B itself, not the wrapper
        // passed to replaceScene.
        EXPECT_EQ(director()->getScenesStack(), (std::vector<Scene*>{b}));
        EXPECT_EQ(b->getPosition(), Vec2(0, 0)) << "the pose is reset";
        EXPECT_EQ(b->getScaleX(), 1.f);
        EXPECT_EQ(b->getScaleY(), 1.f);
        EXPECT_TRUE(b->isVisible());
    }
}

TEST_F(TransitionTest, PushThroughATransitionKeepsTheOutgoingSceneStacked) {
    LoggingScene* a = scene("A");
    director()->runWithScene(a);
    frame();
    log.clear();
    LoggingScene* b = scene("B");
    director()->pushScene(TransitionZoomFlipX::create(0.2f, b));
    frames(3);
    EXPECT_EQ(log.joined(), "A.exitStart B.enter A.exit B.enterDone") << "no cleanup for a push";
    EXPECT_EQ(director()->getScenesStack(), (std::vector<Scene*>{a, b}));
    log.clear();
    director()->popScene();
    frame();
    // A plain pop has no overlap: B leaves and is cleaned up before A enters again.
    EXPECT_EQ(log.joined(), "B.exitStart B.exit B.cleanup A.enter A.enterDone");
}

TEST_F(TransitionTest, TransitionPlaysForItsDurationInScaledTime) {
    struct Case {
        float timeScale;
        int frames;  // frames of play plus the hand-over
    };
    // At 0.1 s a frame, 1 s takes ten frames plus one for the hand-over, so 11; at twice the speed
    // a frame plays 0.2 s, so five plus one, 6.
    for (const Case c : {Case{1.f, 11}, Case{2.f, 6}}) {
        director()->reset();
        director()->runWithScene(scene("A"));
        frame();
        director()->getScheduler()->setTimeScale(c.timeScale);
        LoggingScene* b = scene("B");
        director()->replaceScene(TransitionFade::create(1.f, b));
        int frames = 0;
        // The limit of 100 turns a hand-over that never comes into a failed count instead of an
        // endless loop.
        do {
            frame();
            ++frames;
        } while (director()->getRunningScene() != b && frames < 100);
        EXPECT_EQ(frames, c.frames) << "time scale " << c.timeScale;
    }
}

TEST_F(TransitionTest, SlideInMovesTheIncomingSceneFromTheRight) {
    director()->setDesignResolutionSize(400, 300);
    director()->runWithScene(scene("A"));
    frame();
    LoggingScene* b = scene("B");
    director()->replaceScene(TransitionSlideInR::create(0.4f, b));
    frame();
    // One of four steps is played, so B has covered a quarter of the 400 wide screen: 400 - 100 =
    // 300. The next step brings it to 200.
    EXPECT_FLOAT_EQ(b->getPositionX(), 300.f);
    frame();
    EXPECT_FLOAT_EQ(b->getPositionX(), 200.f);
}

TEST_F(TransitionTest, FadeCoversWithTheColourHalfWay) {
    director()->runWithScene(scene("A"));
    frame();
    LoggingScene* b = scene("B");
    director()->replaceScene(TransitionFade::create(0.4f, b));
    frame();
    frame();  // half way
    const RecordEntry* cover = director()->getRecorder()->findDraw("TransitionFade");
    ASSERT_NE(cover, nullptr);
    EXPECT_EQ(cover->opacity, 255);
    EXPECT_EQ(cover->color, Color3B::BLACK);
}

TEST_F(TransitionTest, ResetDuringATransitionExitsBothScenes) {
    director()->runWithScene(scene("A"));
    frame();
    director()->replaceScene(TransitionFlipX::create(1.f, scene("B")));
    frame();
    log.clear();
    director()->reset();
    // A had its exitStart when the transition began, so only its exit is left; B gets both halves
    // though it never reached enterDone. Cleanup follows once both have exited.
    EXPECT_EQ(log.joined(), "A.exit B.exitStart B.exit A.cleanup B.cleanup");
    EXPECT_EQ(director()->getRunningScene(), nullptr);
}

TEST_F(TransitionTest, TransitionRefusesAMissingScene) {
    EXPECT_EQ(TransitionFade::create(1.f, nullptr), nullptr);
    EXPECT_FALSE(Scene::create()->isTransitionScene());
    EXPECT_TRUE(TransitionFlipX::create(1.f, Scene::create())->isTransitionScene());
}

}  // namespace
