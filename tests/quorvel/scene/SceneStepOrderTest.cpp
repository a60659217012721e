// The order inside one screen step: a waiting reply is delivered first, then
// the return step after a pause, then the screen's update.
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "NetSceneFixture.h"
#include "quorvel/net/HttpManager.h"

using QuorvelLib::Director;
using QuorvelLib::HttpManager;
using scenetest::ProbeScene;

namespace {

using SceneStepOrderTest = scenetest::NetSceneFixture;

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
