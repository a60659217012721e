// Frame pumping and small fixtures for the HTTP/RPC tests.
#pragma once

#include <chrono>
#include <functional>
#include <string>

#include "engine/Director.h"
#include "quorvel/net/HttpManager.h"
#include "support/FrameDriver.h"
#include "support/TempDir.h"

namespace nettest {

// Steps a manager of its own (not on the engine's scheduler) until the
// predicate holds or the time is up.
inline bool pumpManager(QuorvelLib::HttpManager& manager, const std::function<bool()>& done,
                        std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    return testsupport::waitUntil(done, limit, [&manager] { manager.dispatchFrame(); });
}

// One engine frame: the shared manager's clients deliver, then the rest.
inline void frame() {
    QuorvelLib::HttpManager::sharedHttpManager()->attachToScheduler();
    engine::Director::getInstance()->mainLoop(1.0f / 60.0f);
}

inline bool pumpFrames(const std::function<bool()>& done,
                       std::chrono::milliseconds limit = std::chrono::seconds(10)) {
    return testsupport::waitUntil(done, limit, frame);
}

// A URL on which nothing listens: a port just given up by a server.
std::string deadUrl();

}  // namespace nettest
