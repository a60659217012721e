// The accelerometer, the headless application, the clock and the random source.
#include <gtest/gtest.h>

#include "CoreFixture.h"
#include "engine/Accelerometer.h"
#include "engine/ActionInterval.h"
#include "engine/Application.h"
#include "engine/Clock.h"
#include "engine/Layer.h"
#include "engine/Log.h"
#include "engine/Random.h"
#include "engine/Scheduler.h"

using namespace engine;

namespace {

class PlatformBitsTest : public coretest::CoreTest {};

// Keeps only the x of each reading, so the length of xs is the number of deliveries.
class TiltLayer : public Layer {
public:
    static TiltLayer* create() {
        auto* l = new TiltLayer();
        l->init();
        l->autorelease();
        return l;
    }
    std::vector<double> xs;
    void didAccelerate(const Acceleration& a) override { xs.push_back(a.x); }
};

TEST_F(PlatformBitsTest, AccelerometerDeliversInjectedReadingsToItsDelegate) {
    Accelerometer* acc = director()->getAccelerometer();
    acc->injectAcceleration({0.5, 0, 0, 1});  // nobody listens: dropped
    Scene* s = Scene::create();
    TiltLayer* layer = TiltLayer::create();
    layer->setAccelerometerEnabled(true);
    s->addChild(layer);
    director()->runWithScene(s);
    frame();
    // Checked only after a frame, because runWithScene leaves the entering of the scene to the
    // next frame.
    EXPECT_EQ(acc->getDelegate(), layer);
    acc->setAccelerometerInterval(0.1f);
    EXPECT_FLOAT_EQ(acc->getAccelerometerInterval(), 0.1f);
    acc->injectAcceleration({0.25, -1, 0, 2});
    // Only 0.25 has arrived: the 0.5 injected while there was no delegate was not stored for a
    // later one.
    EXPECT_EQ(layer->xs, (std::vector<double>{0.25}));
    layer->setAccelerometerEnabled(false);
    EXPECT_EQ(acc->getDelegate(), nullptr);
    acc->injectAcceleration({1, 1, 1, 3});
    // The reading injected after disabling is dropped too, so the count stays at one.
    EXPECT_EQ(layer->xs.size(), 1u);
}

class RecordingDelegate : public ApplicationDelegate {
public:
    // When false, launching starts no scene and reports failure to the application.
    bool launchResult = true;
    std::vector<std::string> calls;
    bool applicationDidFinishLaunching() override {
        calls.push_back("launch");
        if (launchResult) Director::getInstance()->runWithScene(Scene::create());
        return launchResult;
    }
    void applicationDidEnterBackground() override {
        calls.push_back("background");
        Director::getInstance()->pause();
    }
    void applicationWillEnterForeground() override {
        calls.push_back("foreground");
        Director::getInstance()->resume();
    }
};

TEST_F(PlatformBitsTest, ApplicationRunsFixedFramesAfterLaunching) {
    RecordingDelegate delegate;
    Application app(&delegate);
    EXPECT_EQ(Application::getInstance(), &app);
    app.setWindowSize(320, 480);
    EXPECT_EQ(director()->getWinSize(), Size(320, 480));
    // No launch call comes first: runFixed launches by itself when needed. The second run carries
    // on with the same scene, so the frames add up to 5 + 3 = 8.
    EXPECT_EQ(app.runFixed(5, 0.1f), 5);
    EXPECT_EQ(app.runFixed(3, 0.1f), 3);
    EXPECT_EQ(delegate.calls, (std::vector<std::string>{"launch"})) << "launched once";
    EXPECT_EQ(director()->getTotalFrames(), 8u);
    EXPECT_NE(director()->getRunningScene(), nullptr);
}

TEST_F(PlatformBitsTest, ApplicationStopsWhenAskedOrWhenTheDirectorEnds) {
    RecordingDelegate delegate;
    Application app(&delegate);
    app.launch();
    Scene* s = director()->getScenesStack().front();
    int frames = 0;
    s->schedule(
        [&](float) {
            // The timer has no interval and so fires in every frame, the first included. The
            // request made in the fourth frame lets that frame finish and be counted, which gives
            // 4. The frame count of -1 sets no limit, so this request is what ends the loop.
            if (++frames == 4) Application::getInstance()->requestEnd();
        },
        "count");
    EXPECT_EQ(app.runFixed(-1, 0.1f), 4);

    RecordingDelegate d2;
    Application app2(&d2);
    // The director is shared by both applications. Without this reset the first one's scene would
    // still be on the stack, and the pop below would not leave it empty.
    director()->reset();
    app2.launch();
    director()->popScene();  // the only scene: the director ends
    // The pop happens before the loop starts, yet one frame still runs and is counted before the
    // loop sees the end.
    EXPECT_EQ(app2.runFixed(100, 0.1f), 1);
    EXPECT_TRUE(director()->isEnded());
}

TEST_F(PlatformBitsTest, FailedLaunchRunsNothing) {
    RecordingDelegate delegate;
    delegate.launchResult = false;
    Application app(&delegate);
    EXPECT_FALSE(app.launch());
    EXPECT_EQ(app.runFixed(10, 0.1f), 0);
    EXPECT_EQ(director()->getTotalFrames(), 0u);
}

TEST_F(PlatformBitsTest, BackgroundAndForegroundReachTheDelegateOnce) {
    RecordingDelegate delegate;
    Application app(&delegate);
    app.launch();
    app.enterBackground();
    // A repeated notice is swallowed by the application, so pause and resume in the delegate each
    // run once.
    app.enterBackground();
    EXPECT_TRUE(director()->isPaused());
    app.enterForeground();
    app.enterForeground();
    EXPECT_FALSE(director()->isPaused());
    EXPECT_EQ(delegate.calls, (std::vector<std::string>{"launch", "background", "foreground"}));
}

TEST_F(PlatformBitsTest, RealTimeLoopMeasuresDtOnTheInstalledClock) {
    // Every reading of the clock moves it on by 50 ms, standing for work done.
    class SteppingClock : public Clock {
    public:
        double wallSeconds() const override { return t; }
        // Reading the time changes it, which is why t is mutable in a const method.
        double monotonicSeconds() const override { return t += 0.05; }
        mutable double t = 0;
    } clock;
    // Declared after the clock, so it is destroyed first and the clock is uninstalled while it
    // still exists.
    ScopedClock scoped(&clock);
    RecordingDelegate delegate;
    Application app(&delegate);
    app.launch();
    // The interval of 10 ms is shorter than the 50 ms that one reading takes, so the measured dt
    // is the clock's step and not the interval. One more reading between two measurements would
    // make it 0.1.
    director()->setAnimationInterval(0.01);
    EXPECT_EQ(app.runRealTime(3), 3);
    EXPECT_NEAR(director()->getDeltaTime(), 0.05f, 1e-6);
}

TEST_F(PlatformBitsTest, ClockIsReplaceable) {
    // The first number is the wall time and the second the monotonic time. One advance moves both:
    // 1000 + 2.5 and 5 + 2.5.
    ManualClock manual(1000.0, 5.0);
    {
        ScopedClock scoped(&manual);
        EXPECT_EQ(Clock::now(), 1000.0);
        EXPECT_EQ(Clock::nowMillis(), 1000000);
        manual.advance(2.5);
        EXPECT_EQ(Clock::now(), 1002.5);
        EXPECT_EQ(Clock::monotonic(), 7.5);
    }
    // Wall time counts seconds since 1970 and has long passed 1e9, while the manual clock stood
    // near 1000.
    EXPECT_GT(Clock::now(), 1e9) << "the system clock is back";
}

TEST_F(PlatformBitsTest, RandomReplaysAfterSeedingAndStaysInRange) {
    Random::seed(42);
    std::vector<int> first;
    for (int i = 0; i < 20; ++i) first.push_back(Random::nextInt(-3, 3));
    Random::seed(42);
    for (int i = 0; i < 20; ++i)
        EXPECT_EQ(Random::nextInt(-3, 3), first[static_cast<std::size_t>(i)]);
    for (int v : first) {
        EXPECT_GE(v, -3);
        EXPECT_LE(v, 3);
    }
    for (int i = 0; i < 100; ++i) {
        float f = Random::nextFloat();
        EXPECT_GE(f, 0.f);
        EXPECT_LT(f, 1.f);
    }
    EXPECT_EQ(Random::nextInt(5, 5), 5);
    // An upside-down range answers its first argument instead of failing.
    EXPECT_EQ(Random::nextInt(5, 1), 5);
}

TEST_F(PlatformBitsTest, LogGoesToTheInstalledSink) {
    std::vector<std::string> lines;
    setLogSink([&](const std::string& l) { lines.push_back(l); });
    log("frame %d of %s", 3, "home");
    logLine("plain");
    // The sink holds a reference to the local lines, so it must be taken out before the test
    // returns.
    setLogSink(nullptr);
    EXPECT_EQ(lines, (std::vector<std::string>{"frame 3 of home", "plain"}));
}

}  // namespace
