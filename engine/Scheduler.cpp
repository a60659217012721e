/*
 * Steps update callbacks and timers from lists that callbacks may change while they are being
 * walked. While updating_ is set, removals just mark entries dead and additions go to the pending
 * lists; the end of update purges the dead and merges the rest. Outside a step both take effect at
 * once. Pause marks sit in one set keyed by target, apart from the entries, so a mark stops a
 * target's update callback and its timers alike. The mutex guards the main-thread queue and
 * nothing else, so the other calls belong on the thread that runs update.
 */
#include "engine/Scheduler.h"

#include <algorithm>
#include <unordered_set>

namespace engine {

namespace {
// Float steps of a fixed dt rarely add up exactly to an interval; a timer due
// within this margin runs now rather than one frame late.
constexpr double kTimeEpsilon = 1e-6;
}  // namespace

Scheduler::Scheduler() = default;
Scheduler::~Scheduler() = default;

// Keeps updates_ sorted by priority, then by order, so that update can walk it front to back. With
// priorities 0, 0, 5 in the list, a new entry of priority 0 lands at index 2, because its order
// number is the highest so far.
void Scheduler::insertUpdate(UpdateEntry entry) {
    auto pos = std::upper_bound(
        updates_.begin(), updates_.end(), entry, [](const UpdateEntry& a, const UpdateEntry& b) {
            return a.priority < b.priority || (a.priority == b.priority && a.order < b.order);
        });
    updates_.insert(pos, std::move(entry));
}

void Scheduler::scheduleUpdate(void* target, int priority, bool paused,
                               std::function<void(float)> callback) {
    // Dead entries do not count here, so a callback may unschedule itself and schedule again
    // within one step, for instance to change its priority.
    if (isUpdateScheduled(target)) return;
    // Only true has an effect: passing false does not resume a target that is already paused.
    if (paused) paused_.insert(target);
    UpdateEntry entry{target, priority, nextOrder_++, std::move(callback)};
    if (updating_)
        pendingUpdates_.push_back(std::move(entry));
    else
        insertUpdate(std::move(entry));
}

void Scheduler::unscheduleUpdate(void* target) {
    for (auto& e : updates_)
        if (e.target == target && !e.dead) {
            e.dead = true;
            needsPurge_ = true;
        }
    for (auto& e : pendingUpdates_)
        if (e.target == target && !e.dead) {
            e.dead = true;
            needsPurge_ = true;
        }
    if (!updating_) purgeDead();
}

bool Scheduler::isUpdateScheduled(void* target) const {
    for (const auto& e : updates_)
        if (e.target == target && !e.dead) return true;
    for (const auto& e : pendingUpdates_)
        if (e.target == target && !e.dead) return true;
    return false;
}

void Scheduler::schedule(std::function<void(float)> callback, void* target, const std::string& key,
                         float interval, unsigned repeat, float delay, bool paused) {
    // Unlike scheduleUpdate, this replaces: a timer with the same key and target is dropped, so
    // its elapsed time and run count start over.
    unschedule(key, target);
    if (paused) paused_.insert(target);
    TimerEntry entry{
        target, key, std::max(0.f, interval), repeat, std::max(0.f, delay), std::move(callback)};
    if (updating_)
        pendingTimers_.push_back(std::move(entry));
    else
        timers_.push_back(std::move(entry));
}

void Scheduler::unschedule(const std::string& key, void* target) {
    for (auto* list : {&timers_, &pendingTimers_})
        for (auto& e : *list)
            if (e.target == target && !e.dead && e.key == key) {
                e.dead = true;
                needsPurge_ = true;
            }
    if (!updating_) purgeDead();
}

bool Scheduler::isScheduled(const std::string& key, void* target) const {
    for (const auto* list : {&timers_, &pendingTimers_})
        for (const auto& e : *list)
            if (e.target == target && !e.dead && e.key == key) return true;
    return false;
}

void Scheduler::unscheduleAllForTarget(void* target) {
    for (auto* list : {&timers_, &pendingTimers_})
        for (auto& e : *list)
            if (e.target == target) {
                e.dead = true;
                needsPurge_ = true;
            }
    for (auto* list : {&updates_, &pendingUpdates_})
        for (auto& e : *list)
            if (e.target == target) {
                e.dead = true;
                needsPurge_ = true;
            }
    // Removing callbacks one by one leaves the pause mark; here it goes too, so a later object at
    // the same address does not start out paused.
    paused_.erase(target);
    if (!updating_) purgeDead();
}

// The system priority is the lowest int, so a minimum one above it spares exactly the entries at
// that priority.
void Scheduler::unscheduleAll() { unscheduleAllWithMinPriority(kPrioritySystem + 1); }

// Timers have no priority, so they are all removed whatever the minimum is. A pause mark survives
// only if its target still has a live update callback, which is what kept collects.
void Scheduler::unscheduleAllWithMinPriority(int minPriority) {
    std::unordered_set<void*> kept;
    for (auto* list : {&updates_, &pendingUpdates_})
        for (auto& e : *list) {
            if (e.priority >= minPriority) {
                e.dead = true;
                needsPurge_ = true;
            } else if (!e.dead) {
                kept.insert(e.target);
            }
        }
    for (auto* list : {&timers_, &pendingTimers_})
        for (auto& e : *list) {
            e.dead = true;
            needsPurge_ = true;
        }
    for (auto it = paused_.begin(); it != paused_.end();)
        it = kept.count(*it) ? std::next(it) : paused_.erase(it);
    if (!updating_) purgeDead();
}

void Scheduler::pauseTarget(void* target) { paused_.insert(target); }
void Scheduler::resumeTarget(void* target) { paused_.erase(target); }
bool Scheduler::isTargetPaused(void* target) const { return paused_.count(target) != 0; }

void Scheduler::performFunctionInMainThread(std::function<void()> fn) {
    std::lock_guard<std::mutex> lock(mainThreadMutex_);
    mainThreadFunctions_.push_back(std::move(fn));
}

std::size_t Scheduler::pendingMainThreadFunctions() const {
    std::lock_guard<std::mutex> lock(mainThreadMutex_);
    return mainThreadFunctions_.size();
}

void Scheduler::runMainThreadFunctions() {
    std::vector<std::function<void()>> functions;
    {
        std::lock_guard<std::mutex> lock(mainThreadMutex_);
        // Swapping the queue out lets the functions run without the lock. A function may then
        // queue another one without deadlocking, and that one waits for the next call.
        functions.swap(mainThreadFunctions_);
    }
    for (auto& fn : functions) fn();
}

std::size_t Scheduler::updateCount() const {
    std::size_t n = 0;
    for (const auto* list : {&updates_, &pendingUpdates_})
        for (const auto& e : *list) n += e.dead ? 0 : 1;
    return n;
}

std::size_t Scheduler::timerCount() const {
    std::size_t n = 0;
    for (const auto* list : {&timers_, &pendingTimers_})
        for (const auto& e : *list) n += e.dead ? 0 : 1;
    return n;
}

// Erasing shifts indices, so this must not run while update walks the lists; callers check
// updating_ first. The flag spares the scans when nothing has died.
void Scheduler::purgeDead() {
    if (!needsPurge_) return;
    needsPurge_ = false;
    updates_.erase(std::remove_if(updates_.begin(), updates_.end(),
                                  [](const UpdateEntry& e) { return e.dead; }),
                   updates_.end());
    pendingUpdates_.erase(std::remove_if(pendingUpdates_.begin(), pendingUpdates_.end(),
                                         [](const UpdateEntry& e) { return e.dead; }),
                          pendingUpdates_.end());
    timers_.erase(
        std::remove_if(timers_.begin(), timers_.end(), [](const TimerEntry& e) { return e.dead; }),
        timers_.end());
    pendingTimers_.erase(std::remove_if(pendingTimers_.begin(), pendingTimers_.end(),
                                        [](const TimerEntry& e) { return e.dead; }),
                         pendingTimers_.end());
}

void Scheduler::update(float rawDt) {
    // Runs before updating_ is set, so what these functions schedule joins the lists directly and
    // takes part in this same step. A time scale they set also applies to it.
    runMainThreadFunctions();
    const float dt = rawDt * timeScale_;

    // A nested update (a callback stepping the scheduler) would corrupt the
    // iteration below.
    if (updating_) return;
    updating_ = true;

    // Entries are only marked dead during the loops and new ones wait in the
    // pending lists, so indices stay valid while callbacks run.
    for (std::size_t i = 0; i < updates_.size(); ++i) {
        // Both marks are read as each entry's turn comes, so a callback that pauses or removes a
        // later target stops it within this step.
        if (updates_[i].dead || paused_.count(updates_[i].target)) continue;
        updates_[i].callback(dt);
    }

    for (std::size_t i = 0; i < timers_.size(); ++i) {
        // A paused timer gathers no time and later continues from the elapsed time it had.
        if (timers_[i].dead || paused_.count(timers_[i].target)) continue;
        TimerEntry& t = timers_[i];
        t.elapsed += dt;
        // A delay replaces the first interval and is not added to it: interval 1 with delay 0.5 is
        // due at 0.5, then 1.5. With delay 0 the first run waits one full interval.
        const double due = (t.timesRun == 0 && t.delay > 0.f) ? t.delay : t.interval;
        if (t.elapsed + kTimeEpsilon < due) continue;
        const float passed = static_cast<float>(t.elapsed);
        // The overshoot is not carried over, and a timer runs at most once per step. With interval
        // 0.25 and steps of 0.1 it runs after 0.3, receives 0.3, and needs another 0.3 for the
        // next run.
        t.elapsed = 0.0;
        ++t.timesRun;
        // repeat counts the runs after the first: 0 runs once, 2 runs three times. The entry is
        // dead before its last callback, so isScheduled is already false there and the callback
        // may schedule the same key again.
        const bool last = t.repeat != kRepeatForever && t.timesRun > t.repeat;
        if (last) {
            t.dead = true;
            needsPurge_ = true;
        }
        // The callback may unschedule this timer; the entry stays in place
        // until the purge below.
        timers_[i].callback(passed);
    }

    updating_ = false;
    purgeDead();
    // Entries scheduled during the step join only now, so their first turn comes in the next
    // update.
    for (auto& e : pendingUpdates_)
        if (!e.dead) insertUpdate(std::move(e));
    pendingUpdates_.clear();
    for (auto& e : pendingTimers_)
        if (!e.dead) timers_.push_back(std::move(e));
    pendingTimers_.clear();
}

}  // namespace engine
