/*
 * Drives the Director with one mainLoop() call per frame, using either a constant step or the time
 * measured between frames. Both loops go through launch() first, which asks the delegate once and
 * remembers the answer. Both also ask shouldStop() before each frame, so an end requested during a
 * frame takes effect once that frame returns.
 */
#include "engine/Application.h"

#include <chrono>
#include <thread>

#include "engine/Clock.h"
#include "engine/Director.h"

namespace engine {

namespace {
Application* g_current = nullptr;
}

Application::Application(ApplicationDelegate* delegate) : delegate_(delegate) { g_current = this; }

Application::~Application() {
    // A newer application may have taken over the pointer; it stays current then.
    if (g_current == this) g_current = nullptr;
}

Application* Application::getInstance() { return g_current; }

void Application::setWindowSize(float width, float height) {
    Director* d = Director::getInstance();
    d->setFrameSize(width, height);
    d->setDesignResolutionSize(width, height);
}

bool Application::launch() {
    // A failure is stored as -1, so a later call returns false without asking the delegate again.
    // A null delegate counts as a failure too.
    if (launched_ == 0)
        launched_ = (delegate_ && delegate_->applicationDidFinishLaunching()) ? 1 : -1;
    return launched_ == 1;
}

bool Application::shouldStop(long frames, long done) const {
    if (endRequested_) return true;
    if (Director::getInstance()->isEnded()) return true;
    return frames >= 0 && done >= frames;
}

long Application::runFixed(long frames, float dt) {
    if (!launch()) return 0;
    long done = 0;
    Director* d = Director::getInstance();
    while (!shouldStop(frames, done)) {
        d->mainLoop(dt);
        ++done;
        ++framesRun_;
    }
    return done;
}

long Application::runRealTime(long frames) {
    if (!launch()) return 0;
    long done = 0;
    Director* d = Director::getInstance();
    double last = Clock::monotonic();
    while (!shouldStop(frames, done)) {
        const double interval = d->getAnimationInterval();
        double now = Clock::monotonic();
        // With an interval of 20 ms and 5 ms spent since the last frame began, 15 ms are left to
        // sleep.
        const double wait = interval - (now - last);
        if (wait > 0.0) {
            std::this_thread::sleep_for(std::chrono::duration<double>(wait));
            now = Clock::monotonic();
        }
        // A stalled process (debugger, suspended machine) must not make
        // every action jump to its end.
        double dt = now - last;
        if (dt < 0.0) dt = 0.0;
        // A gap of 2 s becomes one interval rather than 0.25 s, while a gap of 0.2 s passes
        // through unchanged.
        if (dt > 0.25) dt = interval;
        last = now;
        d->mainLoop(static_cast<float>(dt));
        ++done;
        ++framesRun_;
    }
    return done;
}

void Application::enterBackground() {
    if (background_) return;
    background_ = true;
    if (delegate_) delegate_->applicationDidEnterBackground();
}

void Application::enterForeground() {
    if (!background_) return;
    background_ = false;
    if (delegate_) delegate_->applicationWillEnterForeground();
}

}  // namespace engine
