// The analytics bridge over a recording SDK and a scripted install-tracking
// plug-in.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/state/AnalyticsManager.h"
#include "core/state/GlobalData.h"
#include "platform/DeviceServices.h"
#include "platform/FakePlugins.h"
#include "platform/PluginManager.h"
#include "platform/RecordingAnalyticsSdk.h"
#include "quorvel/util/Digest.h"
#include "support/EngineFixture.h"

namespace {

using ferv::AnalyticsManager;
using platform::RecordingAnalyticsSdk;
using StringMap = std::map<std::string, std::string>;

// Exercises the analytics bridge with both of its outlets replaced: a recording SDK and plug-ins
// made by factories registered in SetUp. A test sets package values or the SDK's device id, calls
// the manager, then reads back the recorded reports or plug-in calls. The SDK object is shared by
// every manager built here, so its reports add up until a test clears them. The tracker pointer is
// filled in only when the factory of that name runs.
class AnalyticsManagerTest : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        plugins.registerPlugin("tracker", [this] {
            auto plugin = std::make_unique<platform::FakeAnalyticsPlugin>("tracker");
            // Ownership leaves with the return, so this raw pointer is the test's only way to the
            // recorded calls, valid only as long as the plug-in lives.
            tracker = plugin.get();
            return plugin;
        });
        // A plug-in that can be found by name but is of the account kind, so a lookup by name
        // alone would wrongly accept it.
        plugins.registerPlugin(
            "partner", [] { return std::make_unique<platform::FakeAccountPlugin>("partner"); });
        data.getPackageSpecial().__set_AppCpaKey("cpa-key");
        data.getPackageSpecial().__set_ChannelName("desktop");
        DeviceServices::setHostBackend(nullptr);
    }

    ferv::GlobalData data;
    platform::PluginManager plugins;
    std::shared_ptr<RecordingAnalyticsSdk> sdk = std::make_shared<RecordingAnalyticsSdk>();
    // Declared after data, plugins and sdk because members are built in declaration order and this
    // one takes all three.
    AnalyticsManager analytics{data, plugins, sdk};
    platform::FakeAnalyticsPlugin* tracker = nullptr;
};

TEST_F(AnalyticsManagerTest, InitReportsToTheNamedPluginOnlyWhenItTracksInstalls) {
    struct Case {
        const char* name;
        const char* pluginName;
        bool loaded;
    };
    const Case cases[] = {
        {"install tracker", "tracker", true},
        {"account plug-in under that name", "partner", false},
        {"unknown name", "nowhere", false},
        {"no name", "", false},
    };
    for (const Case& c : cases) {
        // Each row starts with new registrations. The tracker pointer is not cleared here, so it
        // means something only in a row whose factory ran; the other rows leave the loop before
        // reading it.
        plugins.reset();
        SetUp();
        data.getPackageSpecial().__set_PluginAppCpaName(c.pluginName);
        AnalyticsManager manager(data, plugins, sdk);
        manager.init();
        EXPECT_EQ(manager.hasPlugin(), c.loaded) << c.name;
        // Also called in the rows without a tracker, where it has to return with no plug-in to
        // pass the login to.
        manager.AppCpaLogin({{"userid", "device-7"}});
        if (!c.loaded) continue;
        ASSERT_NE(tracker, nullptr);
        // Exactly two calls, init before login; stopping here on another count keeps the indexing
        // below in range.
        ASSERT_EQ(tracker->calls().size(), 2u) << c.name;
        EXPECT_EQ(tracker->calls()[0].operation, "AppCpaInit");
        EXPECT_EQ(tracker->calls()[0].values,
                  (StringMap{{"key", "cpa-key"}, {"channel", "desktop"}}));
        EXPECT_EQ(tracker->calls()[1].operation, "AppCpaLogin");
        EXPECT_EQ(tracker->calls()[1].values, (StringMap{{"userid", "device-7"}}));
    }
}

TEST_F(AnalyticsManagerTest, StartNamesTheAccountByTheSdkIdElseByTheInstallIdDigest) {
    sdk->deviceId = "td-device";
    analytics.start();
    ASSERT_EQ(sdk->count("setAccount"), 1u);
    EXPECT_EQ(sdk->reports().back().account, "td-device");

    // With no id from the SDK, a second start on the same manager must replace the account with
    // the digest.
    sdk->deviceId = "";
    analytics.start();
    const std::string installId = DeviceServices::getUUID();
    ASSERT_FALSE(installId.empty());
    EXPECT_EQ(sdk->reports().back().account, QuorvelLib::getMd5(installId));

    analytics.setLevel(12);
    analytics.setGameServer("Server 3");
    analytics.setAccountName("Kim");
    EXPECT_EQ(sdk->count("setLevel"), 1u);
    // The latest report is the one from setAccountName; it still carries the account of the last
    // start, and its arguments hold just the name.
    EXPECT_EQ(sdk->reports().back().account, QuorvelLib::getMd5(installId));
    EXPECT_EQ(sdk->reports().back().arguments, (std::vector<std::string>{"Kim"}));
}

TEST_F(AnalyticsManagerTest, AccountReportsWaitForAnAccountButMissionsAndEventsDoNot) {
    // Nothing has called start in this test, so there is no account and these three calls leave no
    // report.
    analytics.setLevel(3);
    analytics.setAccountName("Kim");
    analytics.setGameServer("S1");
    EXPECT_TRUE(sdk->reports().empty());

    analytics.onMissionBegin("1-2");
    analytics.onMissionFailed("1-2", "lost");
    analytics.onMissionCompleted("1-2");
    ASSERT_EQ(sdk->reports().size(), 3u);
    EXPECT_EQ(sdk->reports()[1].arguments, (std::vector<std::string>{"1-2", "lost"}));
}

TEST_F(AnalyticsManagerTest, EventParametersKeepOnlyWholePairsAndTheFirstValueOfAKey) {
    // Each row sends its own literal list: a list kept in a table would not
    // outlive the row's construction.
    struct Case {
        const char* name;
        std::function<void(AnalyticsManager&)> send;
        // Tells an event sent without a map from one sent with a map, which comparing the map
        // alone could not show when it is empty.
        bool hasMap;
        StringMap map;
    };
    const std::vector<Case> cases = {
        {"empty key or value dropped",
         [](AnalyticsManager& m) {
             // Read as pairs: (a, 1) stays, (empty, 2) falls for its key and (b, empty) for its
             // value.
             m.onEvent("SIGN_UP_CUP", {"a", "1", "", "2", "b", ""});
         },
         true,
         {{"a", "1"}}},
        {"nothing", [](AnalyticsManager& m) { m.onEvent("SIGN_UP_CUP", {}); }, false, {}},
        {"only dropped pairs",
         [](AnalyticsManager& m) {
             m.onEvent("SIGN_UP_CUP", {"", "x", "y", ""});
         },
         false,
         {}},
        {"repeated key",
         [](AnalyticsManager& m) {
             // The second pair does not overwrite the first, so a stays 1.
             m.onEvent("SIGN_UP_CUP", {"a", "1", "a", "2"});
         },
         true,
         {{"a", "1"}}},
        {"odd last key",
         [](AnalyticsManager& m) {
             m.onEvent("SIGN_UP_CUP", {"a", "1", "b"});
         },
         true,
         {{"a", "1"}}},
        {"null value ends the list",
         [](AnalyticsManager& m) {
             // The null stands where the value of b belongs, so b is lost and the whole pair (c,
             // 3) after it is never read.
             m.onEvent("SIGN_UP_CUP", {"a", "1", "b", nullptr, "c", "3"});
         },
         true,
         {{"a", "1"}}},
        {"null key ends the list",
         [](AnalyticsManager& m) {
             m.onEvent("SIGN_UP_CUP", {nullptr, "1", "c", "3"});
         },
         false,
         {}},
    };
    for (const Case& c : cases) {
        sdk->clear();
        c.send(analytics);
        // One report in every row: the event goes out even when all its pairs are dropped.
        ASSERT_EQ(sdk->reports().size(), 1u) << c.name;
        const RecordingAnalyticsSdk::Report& report = sdk->reports()[0];
        EXPECT_EQ(report.arguments, (std::vector<std::string>{"SIGN_UP_CUP"})) << c.name;
        EXPECT_EQ(report.hasMap, c.hasMap) << c.name;
        EXPECT_EQ(report.map, c.map) << c.name;
    }

    sdk->clear();
    analytics.onEventNP("SIGN_UP_CUP");
    analytics.onEvent("SIGN_UP_CUP", {});
    ASSERT_EQ(sdk->reports().size(), 2u);
    // The call without parameters and the call with an empty list must leave the same report.
    EXPECT_EQ(sdk->reports()[0].hasMap, sdk->reports()[1].hasMap);
    EXPECT_EQ(sdk->reports()[0].arguments, sdk->reports()[1].arguments);
}

}  // namespace
