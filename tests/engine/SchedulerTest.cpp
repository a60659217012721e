/*
 * Drives a scheduler by hand with fixed steps and compares which callbacks ran, in what order and
 * with what dt. Each entry belongs to a target, known by its address, and timers also carry a key,
 * so the same key on two targets gives two timers. One call of update runs the per-step updates
 * before the timers, and also the functions queued from other threads.
 */
#include <atomic>
#include <thread>

#include <gtest/gtest.h>

#include "CoreFixture.h"
#include "engine/Scheduler.h"

using namespace engine;

namespace {

// A bare scheduler: no Director involved.
class SchedulerTest : public ::testing::Test {
protected:
    Scheduler s;
    std::vector<std::string> calls;
    int a = 0, b = 0, c = 0;  // distinct target addresses
    std::function<void(float)> log(const std::string& name) {
        return [this, name](float) { calls.push_back(name); };
    }
};

TEST_F(SchedulerTest, UpdatesRunByPriorityThenRegistrationThenTimers) {
    // Registered first but expected after every update, which shows that the two kinds are not
    // mixed by registration.
    s.schedule(log("timer1"), &a, "t", 0.f, false);
    s.scheduleUpdate(&a, 5, false, log("upd5"));
    s.scheduleUpdate(&b, -1, false, log("upd-1"));
    s.scheduleUpdate(&c, 5, false, log("upd5b"));
    s.schedule(log("timer2"), &b, "t", 0.f, false);
    s.update(0.1f);
    EXPECT_EQ(calls, (std::vector<std::string>{"upd-1", "upd5", "upd5b", "timer1", "timer2"}));
}

// The repeat count is the number of calls after the first one: 0 gives one call and 2 gives three.
// The delay replaces the interval for the first call only. With delay 0.1, interval 0.2 and repeat
// 2 the calls fall at 0.1, 0.3 and 0.5 s, which are steps 1, 3 and 5.
struct TimerCase {
    const char* what;
    float interval;
    unsigned repeat;
    float delay;
    int steps;                 // steps of 0.1 s
    std::vector<int> firesAt;  // step numbers (1-based) that fire
};

TEST_F(SchedulerTest, IntervalRepeatAndDelayTable) {
    const std::vector<TimerCase> cases = {
        {"every step", 0.f, Scheduler::kRepeatForever, 0.f, 3, {1, 2, 3}},
        {"every 0.3 s", 0.3f, Scheduler::kRepeatForever, 0.f, 7, {3, 6}},
        {"once after a delay", 0.f, 0, 0.2f, 5, {2}},
        {"delay then interval, two repeats", 0.2f, 2, 0.1f, 9, {1, 3, 5}},
        {"repeat 1 means two calls", 0.1f, 1, 0.f, 5, {1, 2}},
    };
    for (const auto& tc : cases) {
        Scheduler sched;
        std::vector<int> fired;
        int step = 0;
        sched.schedule([&](float) { fired.push_back(step); }, &a, "k", tc.interval, tc.repeat,
                       tc.delay, false);
        // The loop counts in the outer variable, since the callback holds a reference to it and
        // records the step in progress.
        for (step = 1; step <= tc.steps; ++step) sched.update(0.1f);
        EXPECT_EQ(fired, tc.firesAt) << tc.what;
    }
}

TEST_F(SchedulerTest, CallbackGetsTimeSinceItsLastCall) {
    std::vector<float> dts;
    s.schedule([&](float dt) { dts.push_back(dt); }, &a, "k", 0.25f, false);
    // With steps of 0.1 the interval of 0.25 is first passed at step 3, and again at step 6. Both
    // calls get the 0.3 that really went by, not the nominal 0.25.
    for (int i = 0; i < 6; ++i) s.update(0.1f);
    ASSERT_EQ(dts.size(), 2u);
    EXPECT_NEAR(dts[0], 0.3f, 1e-5);
    EXPECT_NEAR(dts[1], 0.3f, 1e-5);
}

TEST_F(SchedulerTest, UnscheduleFromInsideACallback) {
    int selfCount = 0, otherCount = 0;
    s.schedule([&](float) { ++otherCount; }, &b, "other", 0.f, false);
    s.schedule(
        [&](float) {
            ++selfCount;
            s.unschedule("k", &a);
            s.unscheduleUpdate(&c);
        },
        &a, "k", 0.f, false);
    int updates = 0;
    // Updates precede timers, so this one has already run in the first step when the timer removes
    // it. That is why it counts 1 and not 0.
    s.scheduleUpdate(&c, 0, false, [&](float) { ++updates; });
    s.update(0.1f);
    s.update(0.1f);
    EXPECT_EQ(selfCount, 1);
    // The other timer runs in both steps, although entries were removed while the step was going
    // on.
    EXPECT_EQ(otherCount, 2);
    EXPECT_EQ(updates, 1);
    EXPECT_FALSE(s.isScheduled("k", &a));
}

TEST_F(SchedulerTest, TimerScheduledInsideACallbackStartsNextStep) {
    int inner = 0;
    s.schedule(
        [&](float) {
            // Without this check the outer timer would schedule the inner one anew in every step
            // and replace it each time.
            if (!s.isScheduled("inner", &b))
                s.schedule([&](float) { ++inner; }, &b, "inner", 0.f, false);
        },
        &a, "outer", 0.f, false);
    s.update(0.1f);
    // The new timer is registered at once but not called in the step that created it, even with an
    // interval of 0.
    EXPECT_EQ(inner, 0);
    EXPECT_TRUE(s.isScheduled("inner", &b));
    s.update(0.1f);
    EXPECT_EQ(inner, 1);
}

TEST_F(SchedulerTest, PausedTargetsAreSkippedAndAnswerTheQuery) {
    int n = 0;
    s.scheduleUpdate(&a, 0, false, [&](float) { ++n; });
    s.schedule([&](float) { ++n; }, &a, "k", 0.f, false);
    s.pauseTarget(&a);
    EXPECT_TRUE(s.isTargetPaused(&a));
    s.update(0.1f);
    EXPECT_EQ(n, 0);
    s.resumeTarget(&a);
    EXPECT_FALSE(s.isTargetPaused(&a));
    s.update(0.1f);
    // One step after resuming gives one update and one timer call; the step missed during the
    // pause is not made up.
    EXPECT_EQ(n, 2);
}

TEST_F(SchedulerTest, RescheduleReplacesTheKeyedTimer) {
    int first = 0, second = 0;
    s.schedule([&](float) { ++first; }, &a, "k", 0.f, false);
    s.schedule([&](float) { ++second; }, &a, "k", 0.f, false);
    s.update(0.1f);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    // Target and key together identify a timer, so the second call took the first one's place
    // instead of adding to it.
    EXPECT_EQ(s.timerCount(), 1u);
}

TEST_F(SchedulerTest, TimeScaleMultipliesEveryDt) {
    float seen = 0.f;
    s.scheduleUpdate(&a, 0, false, [&](float dt) { seen = dt; });
    s.setTimeScale(2.f);
    s.update(0.1f);
    EXPECT_FLOAT_EQ(seen, 0.2f);
}

TEST_F(SchedulerTest, UnscheduleAllKeepsSystemPriority) {
    int sys = 0, user = 0;
    // Only this priority survives unscheduleAll; the update at priority 0 is removed.
    s.scheduleUpdate(&a, Scheduler::kPrioritySystem, false, [&](float) { ++sys; });
    s.scheduleUpdate(&b, 0, false, [&](float) { ++user; });
    s.unscheduleAll();
    s.update(0.1f);
    EXPECT_EQ(sys, 1);
    EXPECT_EQ(user, 0);
}

TEST_F(SchedulerTest, FunctionsFromOtherThreadsRunOnTheUpdatingThreadInOrder) {
    std::vector<int> order;
    std::thread::id ranOn;
    std::thread worker([&] {
        for (int i = 0; i < 3; ++i)
            s.performFunctionInMainThread([&, i] {
                order.push_back(i);
                ranOn = std::this_thread::get_id();
            });
    });
    // Joining first means that all three functions are queued before the update, so the result
    // does not depend on thread timing.
    worker.join();
    EXPECT_TRUE(order.empty()) << "nothing runs before the next update";
    // A dt of zero still runs the queue.
    s.update(0.f);
    EXPECT_EQ(order, (std::vector<int>{0, 1, 2}));
    EXPECT_EQ(ranOn, std::this_thread::get_id());
}

TEST_F(SchedulerTest, FunctionQueuedWhileTheQueueRunsWaitsForTheNextUpdate) {
    int n = 0;
    s.performFunctionInMainThread([&] {
        ++n;
        // Waits for the second update, so a function that queues itself again cannot keep one
        // update running forever.
        s.performFunctionInMainThread([&] { ++n; });
    });
    s.update(0.f);
    EXPECT_EQ(n, 1);
    s.update(0.f);
    EXPECT_EQ(n, 2);
}

TEST_F(SchedulerTest, ManyThreadsQueueSafely) {
    std::atomic<int> ran{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            for (int i = 0; i < 250; ++i) s.performFunctionInMainThread([&] { ++ran; });
        });
    for (auto& t : threads) t.join();
    // One update empties the whole queue: 4 threads with 250 functions each give 1000, and a lost
    // one would show.
    s.update(0.f);
    EXPECT_EQ(ran.load(), 1000);
}

}  // namespace
