// The path that ./dev.sh run takes: the game world on loopback, the client
// started against it, and the report up to the intro screen.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "app/HeadlessRunner.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "platform/DeviceServices.h"
#include "quorvel/scene/Director.h"
#include "support/EngineFixture.h"

namespace {

// The runner starts the same client on the same static scene state, so the overlay and the stack
// are cleared here as well, before the engine fixture goes.
class HeadlessRunnerTest : public testsupport::EngineFixture {
protected:
    void TearDown() override {
        QuorvelLib::Director::setNotificationScene(nullptr);
        QuorvelLib::Director::s_sceneStack.clear();
        EngineFixture::TearDown();
        DeviceServices::setHostBackend(nullptr);
    }
};

TEST_F(HeadlessRunnerTest, ReachesTheIntroScreenAndReportsTheWay) {
    kickvale::RunnerOptions options;
    options.resources = KV_SOURCE_DIR;
    std::vector<std::string> lines;
    kickvale::HeadlessRunner runner(options, resources.path() + "writable",
                                    [&](const std::string& line) { lines.push_back(line); });
    EXPECT_EQ(runner.run(), 0);
    // Exactly three lines: any further call or scene on the way to the intro fails the test, and
    // the message prints them all.
    ASSERT_EQ(lines.size(), 3u) << ::testing::PrintToString(lines);
    EXPECT_EQ(lines[0], "call 80000 userVisitLog step=0");
    EXPECT_EQ(lines[1], "scene MenuIntro");
    // A search from the back limited to position 0 tests for a prefix. The rest of the line varies
    // from run to run, so only its ", ok" is looked for.
    EXPECT_EQ(lines[2].rfind("kickvale-client: intro screen reached after ", 0), 0u);
    EXPECT_NE(lines[2].find(", ok"), std::string::npos);
}

TEST_F(HeadlessRunnerTest, AResourceFolderWithoutScreenSetupFailsTheStart) {
    kickvale::RunnerOptions options;
    // The test writes nothing into this folder, so the start finds no screen setup there.
    options.resources = resources.path() + "empty";
    std::vector<std::string> lines;
    kickvale::HeadlessRunner runner(options, resources.path() + "writable",
                                    [&](const std::string& line) { lines.push_back(line); });
    EXPECT_EQ(runner.run(), 1);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), "kickvale-client: start-up failed");
    // A start that fails must not leave a scene behind on the engine's stack.
    EXPECT_EQ(engine::Director::getInstance()->getSceneStackSize(), 0u);
}

}  // namespace
