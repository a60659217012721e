// The one wait of a test for the client: until no request is out in any
// HTTP client, every reply that came in has been handed to its screen and
// the servers have nothing unanswered. Frames run only to hand replies over,
// never while a transfer is still running, so the virtual time a test sees
// is the same on an idle machine and on a busy one.
//
// Header only: it reads the library's HTTP manager, which the harness's own
// library does not link.
#pragma once

#include <chrono>
#include <functional>
#include <thread>

#include "quorvel/net/HttpManager.h"
#include "support/FrameDriver.h"

namespace testsupport {

// True once the client is idle; false when it is not after `limit` of real
// time (a transfer that never ends, a reply no screen takes). serversIdle
// tells whether the test's servers have answered everything they took.
inline bool settleClient(FrameDriver& frames, const std::function<bool()>& serversIdle,
                         std::chrono::milliseconds limit = std::chrono::minutes(2)) {
    QuorvelLib::HttpManager* manager = QuorvelLib::HttpManager::sharedHttpManager();
    const auto end = std::chrono::steady_clock::now() + limit;
    for (;;) {
        if (std::chrono::steady_clock::now() > end) return false;
        // A reset engine may have dropped the manager's step.
        manager->attachToScheduler();
        int running = 0;
        int outstanding = 0;
        for (int c = 0; c < QuorvelLib::HttpManager::kClientCount; ++c) {
            HttpWorkerClient& client = manager->getClient(c);
            running += client.getRunningCount();
            outstanding += client.getOutstandingCount();
        }
        const bool serversDone = !serversIdle || serversIdle();
        if (running == 0 && serversDone) {
            const size_t unsolved = manager->getUnsolvedCount();
            if (outstanding == 0 && unsolved == 0) return true;
            // Finished transfers reach their records in the manager's step and
            // the records their screens' polls in the same frame.
            frames.step();
            // A reply whose screen does not poll any more stays with the
            // manager: the client is idle as far as it can get.
            if (outstanding == 0 && manager->getUnsolvedCount() >= unsolved) {
                bool sent = false;
                for (int c = 0; c < QuorvelLib::HttpManager::kClientCount; ++c)
                    sent = sent || manager->getClient(c).getOutstandingCount() > 0;
                if (!sent) return true;
            }
            continue;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

}  // namespace testsupport
