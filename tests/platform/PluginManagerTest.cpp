// Plug-ins loaded by name, and the scripted account plug-in that reports to
// whichever listener was set last.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/FakePlugins.h"
#include "platform/PluginManager.h"

namespace {

using platform::FakeAccountPlugin;
using platform::FakeAnalyticsPlugin;
using platform::PluginManager;

struct ListenerProbe : AccountOperateListener {
    struct Result {
        int type;
        int code;
        bool hasInfo;
        std::map<std::string, std::string> info;
    };
    void onOperateResult(int type, int code, std::map<std::string, std::string>* info) override {
        // The map is copied because the probe gets just a pointer to it. A null pointer is stored
        // as an empty map with hasInfo false, so a test can tell missing info from an empty map.
        results.push_back({type, code, info != nullptr, info ? *info : decltype(Result::info)()});
    }
    std::vector<Result> results;
};

TEST(PluginManagerTest, LoadsByNameOnceAndKnowsNoOtherName) {
    PluginManager plugins;
    int made = 0;
    // The factory counts its own runs, which shows whether a load built a plug-in or handed back
    // the one that was there.
    plugins.registerPlugin("tracker", [&made] {
        ++made;
        return std::make_unique<FakeAnalyticsPlugin>("tracker");
    });
    platform::PluginProtocol* first = plugins.loadPlugin("tracker");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getPluginName(), "tracker");
    EXPECT_EQ(plugins.loadPlugin("tracker"), first);
    EXPECT_EQ(made, 1);
    EXPECT_EQ(plugins.loadPlugin("other"), nullptr);
    EXPECT_EQ(plugins.loadPlugin(""), nullptr);

    // Unloading drops the instance but keeps the registration, so the next load runs the factory a
    // second time. After reset the registration is gone too and the same name gives null.
    plugins.unloadPlugin("tracker");
    EXPECT_NE(plugins.loadPlugin("tracker"), nullptr);
    EXPECT_EQ(made, 2);
    plugins.reset();
    EXPECT_EQ(plugins.loadPlugin("tracker"), nullptr);
}

TEST(PluginManagerTest, ScriptedResultsReachTheListenerSetLast) {
    FakeAccountPlugin plugin("partner");
    ListenerProbe first, second;
    // One logout call is scripted to give two results. The entry with nullopt arrives at the
    // listener as a null info pointer.
    plugin.script("logout", {{2, 0, std::map<std::string, std::string>{{"userId", "9"}}},
                             {2, 1, std::nullopt}});
    plugin.setResultListener(&first);
    plugin.setResultListener(&second);
    plugin.logout({{"IsLandscape", "1"}});

    EXPECT_TRUE(first.results.empty());
    ASSERT_EQ(second.results.size(), 2u);
    EXPECT_TRUE(second.results[0].hasInfo);
    EXPECT_EQ(second.results[0].info.at("userId"), "9");
    EXPECT_EQ(second.results[1].code, 1);
    EXPECT_FALSE(second.results[1].hasInfo);
    // The count goes by calls and not by results: one logout, though two results were reported.
    EXPECT_EQ(plugin.count("logout"), 1u);
    EXPECT_EQ(plugin.calls().back().values.at("IsLandscape"), "1");
}

}  // namespace
