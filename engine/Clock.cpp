/*
 * Reads time from std::chrono and hands out the clock in use, an atomic pointer that is null while
 * nothing is installed; get() then falls back to the static system clock.
 */
#include "engine/Clock.h"

#include <atomic>
#include <chrono>

namespace engine {

namespace {
SystemClock g_systemClock;
std::atomic<Clock*> g_installed{nullptr};
}  // namespace

double SystemClock::wallSeconds() const {
    using namespace std::chrono;
    return duration<double>(system_clock::now().time_since_epoch()).count();
}

double SystemClock::monotonicSeconds() const {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

Clock& Clock::get() {
    // Pairs with the release store in install(): a thread that sees a new clock also sees it fully
    // constructed.
    Clock* c = g_installed.load(std::memory_order_acquire);
    return c ? *c : g_systemClock;
}

void Clock::install(Clock* clock) { g_installed.store(clock, std::memory_order_release); }

// Nested scopes must end in reverse order, as each puts back the clock it found.
ScopedClock::ScopedClock(Clock* clock) : previous_(g_installed.load()) { Clock::install(clock); }
ScopedClock::~ScopedClock() { Clock::install(previous_); }

}  // namespace engine
