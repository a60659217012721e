/*
 * Runs queued jobs on a single worker thread and passes each finished job's completion to its
 * scheduler. Queueing, the worker loop and the idle checks share the job deque, the in-flight
 * count and the stop flag under one mutex. One condition variable carries every change of that
 * state, to the worker and to idle waiters alike.
 */
#include "engine/WorkerQueue.h"

#include <utility>

#include "engine/Director.h"
#include "engine/Scheduler.h"

namespace engine {

WorkerQueue* WorkerQueue::getInstance() {
    static WorkerQueue queue;
    return &queue;
}

WorkerQueue::~WorkerQueue() {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    if (worker_.joinable()) worker_.join();
}

void WorkerQueue::enqueue(std::function<void()> work, std::function<void()> done,
                          Scheduler* scheduler) {
    if (scheduler == nullptr) scheduler = Director::getInstance()->getScheduler();
    {
        std::lock_guard<std::mutex> lock(mutex_);
        jobs_.push_back(Job{std::move(work), std::move(done), scheduler});
        ++inFlight_;
        // Started under the lock, so two callers racing with the first job cannot each create a
        // thread.
        if (!worker_.joinable()) worker_ = std::thread(&WorkerQueue::workerMain, this);
    }
    changed_.notify_all();
}

void WorkerQueue::workerMain() {
    for (;;) {
        Job job;
        {
            std::unique_lock<std::mutex> lock(mutex_);
            changed_.wait(lock, [&] { return stopping_ || !jobs_.empty(); });
            // An empty deque after the wait means stopping, so jobs queued before destruction
            // still run.
            if (jobs_.empty()) return;
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        // Runs unlocked, so callers can queue more jobs meanwhile.
        if (job.work) job.work();
        {
            // Under the lock, so a queue being destroyed never hands over to
            // a scheduler that may already be gone.
            std::lock_guard<std::mutex> lock(mutex_);
            if (job.done && job.scheduler != nullptr && !stopping_)
                job.scheduler->performFunctionInMainThread(std::move(job.done));
            // Lowered after the hand-over, not at the pop, so a job still running keeps the queue
            // from looking idle.
            --inFlight_;
        }
        changed_.notify_all();
    }
}

bool WorkerQueue::waitForIdle(std::chrono::milliseconds timeout) const {
    std::unique_lock<std::mutex> lock(mutex_);
    return changed_.wait_for(lock, timeout, [&] { return inFlight_ == 0; });
}

bool WorkerQueue::isIdle() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return inFlight_ == 0;
}

}  // namespace engine
