// Per-frame timers: update callbacks ordered by priority, keyed interval
// timers, pause per target, a global time scale, and the one hand-over point
// from worker threads to the main thread.
#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "engine/PointerSet.h"

namespace engine {

class Scheduler {
public:
    static constexpr unsigned kRepeatForever = 0xfffffffeu;
    // The action manager steps before every other update callback.
    static constexpr int kPrioritySystem = -2147483647 - 1;

    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // One deterministic step: runs the functions handed over from other
    // threads, then the update callbacks (priority ascending, then in the
    // order they were scheduled), then the interval timers in the order they
    // were scheduled. dt is multiplied by the time scale first.
    void update(float dt);
    void step(float dt) { update(dt); }

    void setTimeScale(float scale) { timeScale_ = scale; }
    float getTimeScale() const { return timeScale_; }

    // A target has at most one update callback; scheduling it again while it
    // is scheduled changes nothing. `paused` pauses the whole target.
    void scheduleUpdate(void* target, int priority, bool paused,
                        std::function<void(float)> callback);
    void unscheduleUpdate(void* target);
    bool isUpdateScheduled(void* target) const;

    // See Node::schedule for the meaning of interval, repeat and delay. The
    // callback receives the time since it last ran (or since it was scheduled).
    void schedule(std::function<void(float)> callback, void* target, const std::string& key,
                  float interval, unsigned repeat, float delay, bool paused);
    void schedule(std::function<void(float)> callback, void* target, const std::string& key,
                  float interval, bool paused) {
        schedule(std::move(callback), target, key, interval, kRepeatForever, 0.f, paused);
    }
    void unschedule(const std::string& key, void* target);
    bool isScheduled(const std::string& key, void* target) const;

    // Removes the target's update callback, its timers and its pause mark.
    void unscheduleAllForTarget(void* target);
    // Removes everything except the callbacks at system priority.
    void unscheduleAll();
    void unscheduleAllWithMinPriority(int minPriority);

    void pauseTarget(void* target);
    void resumeTarget(void* target);
    bool isTargetPaused(void* target) const;

    // Thread-safe. Runs `fn` on the main thread at the start of the next
    // update; functions queued while the queue runs wait for the update after.
    void performFunctionInMainThread(std::function<void()> fn);
    std::size_t pendingMainThreadFunctions() const;
    // Runs the queued functions now (update does this first); the Director
    // calls it while paused so hand-overs still arrive.
    void runMainThreadFunctions();

    std::size_t updateCount() const;
    std::size_t timerCount() const;

private:
    struct UpdateEntry {
        void* target;
        int priority;
        unsigned long order;
        std::function<void(float)> callback;
        bool dead = false;
    };
    struct TimerEntry {
        void* target;
        std::string key;
        float interval;
        unsigned repeat;
        float delay;
        std::function<void(float)> callback;
        double elapsed = 0.0;
        unsigned timesRun = 0;
        bool dead = false;
    };

    void insertUpdate(UpdateEntry entry);
    void purgeDead();

    std::vector<UpdateEntry> updates_;
    std::vector<TimerEntry> timers_;
    // Scheduled while a step runs; joined at its end.
    std::vector<UpdateEntry> pendingUpdates_;
    std::vector<TimerEntry> pendingTimers_;
    // Every node kept off the tree stays paused while it is out, and a
    // screen keeps a few thousand of them ready (a battle's spare cards).
    PointerSet<void> paused_{kPausedRoom};
    bool updating_ = false;
    bool needsPurge_ = false;
    unsigned long nextOrder_ = 0;
    float timeScale_ = 1.f;

    mutable std::mutex mainThreadMutex_;
    std::vector<std::function<void()>> mainThreadFunctions_;
};

}  // namespace engine
