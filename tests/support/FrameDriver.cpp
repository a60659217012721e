/*
 * Drives the engine from a test: step() is the one place where frames run, and the time and wait
 * functions build on it. waitUntil() stands apart, running no frames itself and measuring real
 * time.
 */
#include "support/FrameDriver.h"

#include <chrono>
#include <cmath>
#include <thread>

#include "engine/Director.h"

namespace testsupport {

FrameDriver::FrameDriver(float dt, double startWallSeconds)
    : dt_(dt), clock_(startWallSeconds, 0.0), scoped_(&clock_) {}

FrameDriver::~FrameDriver() = default;

void FrameDriver::step(int frames) {
    for (int i = 0; i < frames; ++i) {
        // The clock moves before the frame runs, so code inside the frame already sees the new
        // time.
        clock_.advance(dt_);
        engine::Director::getInstance()->mainLoop(dt_);
        ++frames_;
        elapsed_ += dt_;
    }
}

void FrameDriver::advanceTime(double seconds) {
    if (seconds <= 0.0 || dt_ <= 0.f) return;
    // A small tolerance keeps 1.0 s at 1/60 s from becoming 61 frames.
    int frames = static_cast<int>(std::ceil(seconds / dt_ - 1e-6));
    // At 1/60 s, 0.02 s is 1.2 frames and runs 2.
    step(frames);
}

bool FrameDriver::waitFor(const std::function<bool()>& predicate, int maxFrames) {
    if (predicate()) return true;
    for (int i = 0; i < maxFrames; ++i) {
        step();
        if (predicate()) return true;
    }
    return false;
}

bool FrameDriver::waitForWithThreads(const std::function<bool()>& predicate, int maxFrames,
                                     int sleepMillis) {
    if (predicate()) return true;
    for (int i = 0; i < maxFrames; ++i) {
        // Sleeping before the step lets results the workers finish meanwhile be picked up by that
        // frame.
        std::this_thread::sleep_for(std::chrono::milliseconds(sleepMillis));
        step();
        if (predicate()) return true;
    }
    return false;
}

bool waitUntil(const std::function<bool()>& done, std::chrono::milliseconds limit,
               const std::function<void()>& between, std::chrono::milliseconds pause) {
    // The limit uses the steady clock, since the manual one stands still between frames.
    const auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        if (between) between();
        std::this_thread::sleep_for(pause);
    }
    return true;
}

}  // namespace testsupport
