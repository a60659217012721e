// The headless play-through: starts the scripted game world on loopback,
// points the client's server configuration at it, starts the client as the
// host would and steps frames, reporting each screen entered and each call
// the world received, until the intro screen is up.
#pragma once

#include <functional>
#include <string>

#include "app/RunnerOptions.h"

namespace kickvale {

class HeadlessRunner {
public:
    using LineSink = std::function<void(const std::string& line)>;

    // The window the runner starts the client in.
    static constexpr int kWindowWidth = 960;
    static constexpr int kWindowHeight = 640;

    // writable is the folder the client may write (its saves and cache);
    // the caller owns it. Lines go to sink.
    HeadlessRunner(RunnerOptions options, std::string writable, LineSink sink);

    // 0 once the intro screen was entered; 1 when the start-up failed or the
    // intro was not reached within the frames allowed.
    int run();

private:
    bool writeServerConfig(const std::string& baseUrl);

    RunnerOptions options_;
    std::string writable_;
    LineSink sink_;
};

}  // namespace kickvale
