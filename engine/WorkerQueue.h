// One worker thread for jobs too long for a frame (checking and unpacking a
// big download). Jobs run one after another in the order queued; each job's
// completion then runs on the main thread through the scheduler, at the start
// of a later frame, never inside the call that queued it.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

namespace engine {

class Scheduler;

class WorkerQueue {
public:
    // The engine's queue; its thread starts with the first job.
    static WorkerQueue* getInstance();

    WorkerQueue() = default;
    // Finishes the queued jobs, then joins; completions not yet run are dropped.
    ~WorkerQueue();
    WorkerQueue(const WorkerQueue&) = delete;
    WorkerQueue& operator=(const WorkerQueue&) = delete;

    // `work` runs on the worker and must not touch nodes or the scheduler;
    // `done` runs on the main thread through `scheduler` (the Director's when
    // null) once `work` returned.
    void enqueue(std::function<void()> work, std::function<void()> done,
                 Scheduler* scheduler = nullptr);

    // Waits until every queued job has run and its completion was handed to
    // the main thread (tests). False on timeout.
    bool waitForIdle(std::chrono::milliseconds timeout) const;
    bool isIdle() const;

private:
    struct Job {
        std::function<void()> work;
        std::function<void()> done;
        Scheduler* scheduler;
    };

    void workerMain();

    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    std::deque<Job> jobs_;
    // Jobs queued and not yet handed over.
    std::size_t inFlight_ = 0;
    bool stopping_ = false;
    std::thread worker_;
};

}  // namespace engine
