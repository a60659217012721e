// The order inside one screen step: a waiting reply is delivered first, then
// the return step after a pause, then the screen's update.
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "SceneTestSupport.h"
#include "quorvel/net/HttpManager.h"
#include "tools/testserver/GameServer.h"

using QuorvelLib::Director;
using QuorvelLib::HttpManager;
using scenetest::ProbeScene;

namespace {

class SceneStepOrderTest : public scenetest::SceneFixture {
 protected:
  // The shared manager outlives the test: wait until every client is idle.
  void TearDown() override {
    HttpManager* manager = HttpManager::sharedHttpManager();
    for (int i = 0; i < 500; ++i) {
      bool idle = true;
      for (int c = 0; c < HttpManager::kClientCount; ++c) idle = idle && manager->getClient(c).isDispatchPaused();
      if (idle) break;
      manager->attachToScheduler();
      engineDirector()->mainLoop(1.f / 60.f);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    scenetest::SceneFixture::TearDown();
  }
  bool finishedOn(int client, int count) {
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (HttpManager::sharedHttpManager()->getClient(client).getFinishedCount() < count) {
      if (std::chrono::steady_clock::now() > end) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
  }
  void frame(int n = 1) {
    for (int i = 0; i < n; ++i) {
      HttpManager::sharedHttpManager()->attachToScheduler();
      frames.step();
    }
  }
  testserver::GameServer server;
};

TEST_F(SceneStepOrderTest, AfterAPauseTheStepTakesTheReplyThenTheReturnThenTheUpdate) {
  ProbeScene* a = start("A");
  HttpManager* manager = HttpManager::sharedHttpManager();
  const int before = manager->getClient(0).getFinishedCount();
  a->registerHttpResponce(manager->sendPostRequest("order reply", server.urlFor(1500), 0));
  ASSERT_TRUE(finishedOn(0, before + 1));
  EXPECT_EQ(a->finished, 0);

  // The application went to the background while the reply came in.
  recorder.clear();
  Director::pause();
  frame();
  EXPECT_EQ(a->finished, 1);
  EXPECT_EQ(a->returns, 1);
  EXPECT_EQ(recorder.names(), (std::vector<std::string>{"A.finished", "A.return", "A.update"}));

  frame(2);
  EXPECT_EQ(a->returns, 1);
  EXPECT_EQ(recorder.count("A.update"), 3u);
}

}  // namespace
