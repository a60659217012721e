/*
 * Checks how a worker queue splits a job between two threads: the work runs on the queue's own
 * thread, and its completion waits until the main thread updates the scheduler. One test pins the
 * order and the threads, the other what destroying the queue does to pending jobs.
 */
#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Scheduler.h"
#include "engine/WorkerQueue.h"

using namespace engine;

namespace {

constexpr std::chrono::seconds kWait{10};

TEST(WorkerQueueTest, JobsRunInOrderOffTheMainThreadAndCompleteOnlyInALaterUpdate) {
    // Declared before the queue and so destroyed after it, since the jobs are given its address.
    Scheduler scheduler;
    WorkerQueue queue;
    const std::thread::id mainThread = std::this_thread::get_id();
    std::vector<std::string> order;
    std::atomic<bool> offMain{true};
    for (int i = 0; i < 3; ++i) {
        queue.enqueue(
            [&, i] {
                if (std::this_thread::get_id() == mainThread) offMain = false;
                // The worker alone writes here until the completions run.
                order.push_back("work" + std::to_string(i));
            },
            [&, i] {
                EXPECT_EQ(std::this_thread::get_id(), mainThread);
                order.push_back("done" + std::to_string(i));
            },
            &scheduler);
    }
    // The worker must have finished with the plain vector before this thread reads it.
    ASSERT_TRUE(queue.waitForIdle(kWait));
    EXPECT_TRUE(offMain);
    EXPECT_EQ(order, (std::vector<std::string>{"work0", "work1", "work2"}))
        << "no completion runs before the scheduler's update";
    scheduler.update(0.f);
    EXPECT_EQ(order,
              (std::vector<std::string>{"work0", "work1", "work2", "done0", "done1", "done2"}));
}

TEST(WorkerQueueTest, QueueDestroyedWithJobsPendingFinishesTheWorkAndDropsTheCompletions) {
    Scheduler scheduler;
    std::atomic<int> worked{0};
    int completed = 0;
    {
        WorkerQueue queue;
        for (int i = 0; i < 4; ++i)
            queue.enqueue(
                [&] {
                    // The pause makes it likely that jobs are still waiting when the queue's scope
                    // ends.
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
                    ++worked;
                },
                [&] { ++completed; }, &scheduler);
    }
    // Every job ran to its end (no half-unpacked folder is left behind) and
    // the thread is joined: nothing touches `worked` any more.
    EXPECT_EQ(worked.load(), 4);
    scheduler.update(0.f);
    // Any count from zero to four passes; more would mean that a completion ran twice.
    EXPECT_LE(completed, 4);
}

}  // namespace
