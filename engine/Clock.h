// The one source of time for the client. Wall-clock time (seconds since the
// epoch) and monotonic time (seconds since an arbitrary start) both come from
// the installed clock, so tests can set and advance time by hand.
#pragma once

#include <cstdint>

namespace engine {

class Clock {
public:
    virtual ~Clock() = default;
    // Seconds since 1970-01-01 00:00 UTC.
    virtual double wallSeconds() const = 0;
    // Seconds since some fixed start; never goes backwards.
    virtual double monotonicSeconds() const = 0;

    // The installed clock; the system clock unless one was installed.
    static Clock& get();
    // Installs `clock` (not owned; null restores the system clock).
    static void install(Clock* clock);

    // Shorthands for the installed clock.
    static double now() { return get().wallSeconds(); }
    static int64_t nowMillis() { return static_cast<int64_t>(get().wallSeconds() * 1000.0); }
    static double monotonic() { return get().monotonicSeconds(); }
};

class SystemClock : public Clock {
public:
    double wallSeconds() const override;
    double monotonicSeconds() const override;
};

// A clock that moves only when told to.
class ManualClock : public Clock {
public:
    explicit ManualClock(double wallSeconds = 0.0, double monotonicSeconds = 0.0)
        : wall_(wallSeconds), mono_(monotonicSeconds) {}
    double wallSeconds() const override { return wall_; }
    double monotonicSeconds() const override { return mono_; }
    void setWallSeconds(double s) { wall_ = s; }
    // Moves both clocks forward.
    void advance(double seconds) {
        wall_ += seconds;
        mono_ += seconds;
    }

private:
    double wall_;
    double mono_;
};

// Installs a clock for the life of a scope and restores the previous one.
class ScopedClock {
public:
    explicit ScopedClock(Clock* clock);
    ~ScopedClock();
    ScopedClock(const ScopedClock&) = delete;
    ScopedClock& operator=(const ScopedClock&) = delete;

private:
    Clock* previous_;
};

}  // namespace engine
