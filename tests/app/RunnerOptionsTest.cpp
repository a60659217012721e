#include <gtest/gtest.h>

#include "app/HeadlessAppDelegate.h"
#include "app/RunnerOptions.h"
#include "engine/Application.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Scene.h"
#include "support/TempDir.h"

namespace {

struct Case {
    const char* what;
    std::vector<std::string> args;
    bool ok;
    long frames;
    std::string resources;
};

TEST(RunnerOptionsTest, ParsesTheCommandLine) {
    const std::vector<Case> cases = {
        {"defaults", {}, true, 120, ""},
        {"frames", {"--frames", "7"}, true, 7, ""},
        {"resources kept", {"--resources", "/tmp/res", "--frames", "0"}, true, 0, "/tmp/res"},
        {"frames without a value", {"--frames"}, false, 120, ""},
        {"frames not a number", {"--frames", "12x"}, false, 120, ""},
        {"negative frames", {"--frames", "-3"}, false, 120, ""},
        {"unknown option", {"--fast"}, false, 120, ""},
    };
    for (const auto& c : cases) {
        kickvale::RunnerOptions o;
        std::string error;
        EXPECT_EQ(kickvale::parseRunnerOptions(c.args, o, error), c.ok) << c.what;
        EXPECT_EQ(error.empty(), c.ok) << c.what;
        if (!c.ok) continue;
        EXPECT_EQ(o.frames, c.frames) << c.what;
        EXPECT_EQ(o.resources, c.resources) << c.what;
    }
}

TEST(HeadlessAppDelegateTest, AResourceFolderWithoutScreenSetupStopsTheStartUp) {
    engine::Director* d = engine::Director::getInstance();
    d->reset();
    testsupport::TempDir empty;
    kickvale::HeadlessAppDelegate delegate(empty.path());
    engine::Application app(&delegate);
    app.setWindowSize(960.f, 640.f);
    EXPECT_FALSE(app.launch());
    EXPECT_EQ(d->getSceneStackSize(), 0u);
    d->reset();
}

TEST(HeadlessAppDelegateTest, BringsUpAnEmptyFirstSceneAndSteps) {
    engine::Director* d = engine::Director::getInstance();
    d->reset();
    kickvale::HeadlessAppDelegate delegate(KV_SOURCE_DIR);
    engine::Application app(&delegate);
    app.setWindowSize(960.f, 640.f);
    EXPECT_EQ(app.runFixed(3, 1.f / 60.f), 3);
    EXPECT_EQ(d->getSceneStackSize(), 1u);
    ASSERT_NE(d->getRunningScene(), nullptr);
    EXPECT_EQ(d->getRunningScene()->getChildrenCount(), 0u);
    app.enterBackground();
    EXPECT_FALSE(d->isAnimating());
    app.enterForeground();
    EXPECT_TRUE(d->isAnimating());
    d->reset();
}

}  // namespace
