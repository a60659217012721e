// Screens that talk to a loopback game server through the shared HTTP manager.
#pragma once

#include <chrono>
#include <thread>

#include "SceneTestSupport.h"
#include "quorvel/net/HttpManager.h"
#include "support/FrameDriver.h"
#include "tools/testserver/GameServer.h"

namespace scenetest {

class NetSceneFixture : public SceneFixture {
protected:
    // The shared manager outlives the test: wait until every client is idle.
    void TearDown() override {
        QuorvelLib::HttpManager* manager = QuorvelLib::HttpManager::sharedHttpManager();
        for (int i = 0; i < 500; ++i) {
            bool idle = true;
            for (int c = 0; c < QuorvelLib::HttpManager::kClientCount; ++c) {
                idle = idle && manager->getClient(c).isDispatchPaused();
            }
            if (idle) break;
            manager->attachToScheduler();
            engineDirector()->mainLoop(1.f / 60.f);
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        SceneFixture::TearDown();
    }
    // Waits (up to 10 s) until client has finished count transfers in all.
    bool finishedOn(int client, int count) {
        return testsupport::waitUntil([client, count] {
            return QuorvelLib::HttpManager::sharedHttpManager()
                       ->getClient(client)
                       .getFinishedCount() >= count;
        });
    }
    // Frames with the shared manager stepping ahead of the screens.
    void frame(int n = 1) {
        for (int i = 0; i < n; ++i) {
            QuorvelLib::HttpManager::sharedHttpManager()->attachToScheduler();
            frames.step();
        }
    }
    testserver::GameServer server;
};

}  // namespace scenetest
