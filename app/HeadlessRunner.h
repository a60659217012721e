// The headless play-through: reads a world, starts its loopback servers in
// this process, starts the client against them on a virtual clock and plays
// the road from the stored login to the world's goal (by default through
// the first match back to the home screen), tapping what the world's user
// taps. Every screen entered, call sent, reply handed over and check of the
// client state after a refusal becomes one line, then a summary.
#pragma once

#include <functional>
#include <string>
#include <utility>

#include "app/RunnerOptions.h"

namespace kickvale {

class HeadlessRunner {
public:
    using LineSink = std::function<void(const std::string& line)>;

    // The window the runner starts the client in.
    static constexpr int kWindowWidth = 960;
    static constexpr int kWindowHeight = 640;
    // A screen that stays on top this long (virtual seconds) is stuck.
    static constexpr double kStuckSeconds = 240.0;

    // Exit codes.
    static constexpr int kReachedGoal = 0;
    static constexpr int kStopped = 1;
    static constexpr int kBadInput = 2;

    // runFolder is the run's own private folder (saves, cache, generated
    // resources); the caller makes it fresh and owns it. Lines go to sink.
    HeadlessRunner(RunnerOptions options, std::string runFolder, LineSink sink);

    // kReachedGoal once every tap is made and the goal's screen is entered;
    // kStopped when the start failed, the limit passed, a screen was stuck,
    // a tap missed or a reply could not be decoded; kBadInput for a world
    // that cannot be read (nothing is started then).
    int run();

    // Tests only: called on the main thread as each finished reply of a
    // service (with its result) is about to be handed to its screen, after
    // the refusal check has copied the client state, so that a test can
    // play a client that changes the state on a refusal.
    using ReplyHook = std::function<void(int service, int result)>;
    void setReplyHookForTesting(ReplyHook hook) { replyHook_ = std::move(hook); }
    // Tests only: with --explore, called once a reply's screen hook has
    // returned, so that a test can play a screen that leaks a lock or the
    // loading hint.
    using HandledHook = std::function<void(int service)>;
    void setHandledHookForTesting(HandledHook hook) { handledHook_ = std::move(hook); }

private:
    RunnerOptions options_;
    std::string runFolder_;
    LineSink sink_;
    ReplyHook replyHook_;
    HandledHook handledHook_;
};

}  // namespace kickvale
