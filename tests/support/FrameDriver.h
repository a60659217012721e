// Frame stepping for tests, and the polling loop for waits on other threads.
#pragma once

#include <chrono>
#include <functional>

#include "engine/Clock.h"

namespace testsupport {

// Steps the Director frame by frame at a fixed dt. While it lives, a manual
// clock is installed that moves forward by dt with every frame, so the
// engine's wall-clock and monotonic time agree with the frames stepped.
class FrameDriver {
public:
    explicit FrameDriver(float dt = 1.f / 60.f, double startWallSeconds = 1700000000.0);
    ~FrameDriver();
    FrameDriver(const FrameDriver&) = delete;
    FrameDriver& operator=(const FrameDriver&) = delete;

    float dt() const { return dt_; }
    void setDt(float dt) { dt_ = dt; }

    // Runs `frames` frames.
    void step(int frames = 1);
    // Runs as many whole frames as cover `seconds` (rounded up).
    void advanceTime(double seconds);
    // Moves the clock without running frames (time spent in the background).
    void advanceClock(double seconds) { clock_.advance(seconds); }

    // Checks the predicate, then steps one frame at a time until it holds;
    // false when it still does not hold after maxFrames frames.
    bool waitFor(const std::function<bool()>& predicate, int maxFrames);
    // The same, letting worker threads run between frames (texture loader,
    // loopback servers): each frame waits up to sleepMillis first.
    bool waitForWithThreads(const std::function<bool()>& predicate, int maxFrames,
                            int sleepMillis = 5);

    unsigned long framesStepped() const { return frames_; }
    double elapsed() const { return elapsed_; }
    engine::ManualClock& clock() { return clock_; }

private:
    float dt_;
    engine::ManualClock clock_;
    engine::ScopedClock scoped_;
    unsigned long frames_ = 0;
    double elapsed_ = 0.0;
};

// Checks the predicate, then runs `between` (a frame, a manager's dispatch)
// and sleeps `pause` until it holds; false when it still does not hold once
// `limit` has passed. For waits on worker threads and loopback servers that
// are not counted in frames.
bool waitUntil(const std::function<bool()>& done,
               std::chrono::milliseconds limit = std::chrono::seconds(10),
               const std::function<void()>& between = {},
               std::chrono::milliseconds pause = std::chrono::milliseconds(2));

}  // namespace testsupport
