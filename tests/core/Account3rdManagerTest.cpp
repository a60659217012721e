// The partner account bridge: inert unless the package enables partner
// accounts, and then the plug-in's operations with the listener set first.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/Account3rdManager.h"
#include "core/GlobalData.h"
#include "platform/FakePlugins.h"
#include "platform/PluginManager.h"

namespace {

using ferv::Account3rdManager;
using platform::FakeAccountPlugin;
using StringMap = std::map<std::string, std::string>;

struct ListenerProbe : AccountOperateListener {
    void onOperateResult(int type, int code, std::map<std::string, std::string>* info) override {
        results.push_back({type, code, info != nullptr});
    }
    struct Result {
        int type;
        int code;
        bool hasInfo;
    };
    std::vector<Result> results;
};

class Account3rdManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        plugins.registerPlugin("partner", [this] {
            auto plugin = std::make_unique<FakeAccountPlugin>("partner");
            partner = plugin.get();
            return plugin;
        });
        plugins.registerPlugin(
            "tracker", [] { return std::make_unique<platform::FakeAnalyticsPlugin>("tracker"); });
        data.getPackageSpecial().__set_PluginAccountName("partner");
    }
    void enable(bool type1, bool type2) {
        data.getPackageSpecial().__set_Use3rdAccount(type1);
        data.getPackageSpecial().__set_Use3rdAccountType2(type2);
    }

    ferv::GlobalData data;
    platform::PluginManager plugins;
    Account3rdManager bridge{data, plugins};
    FakeAccountPlugin* partner = nullptr;
    ListenerProbe screen;
};

TEST_F(Account3rdManagerTest, WithoutPartnerAccountsEveryOperationIsInert) {
    enable(false, false);
    bridge.init(&screen);
    bridge.logout(&screen);
    bridge.enterUserCenter(&screen);
    bridge.EnterBackground(nullptr);
    bridge.LeaveBackground(nullptr);
    EXPECT_FALSE(bridge.isLogined());
    EXPECT_EQ(partner, nullptr) << "the plug-in is never loaded";
    bridge.onOperateResult(Account3rdManager::kInitResultType, Account3rdManager::kInitResultCode,
                           nullptr);
    EXPECT_FALSE(bridge.get3rdAccountInited());
}

TEST_F(Account3rdManagerTest, EitherSwitchEnablesThePluginAndItsResultsReachTheLastListener) {
    const std::pair<bool, bool> switches[] = {{true, false}, {false, true}};
    for (const auto& s : switches) {
        plugins.reset();
        SetUp();
        enable(s.first, s.second);
        Account3rdManager manager(data, plugins);
        ListenerProbe probe;
        manager.init(nullptr);
        ASSERT_NE(partner, nullptr);
        EXPECT_EQ(manager.getAccountManager(), partner);
        // Without a listener of its own the bridge hears the set-up report,
        // here with no values at all.
        EXPECT_EQ(partner->listener(), &manager);
        partner->deliver({3, 0, std::nullopt});
        EXPECT_TRUE(manager.get3rdAccountInited());

        partner->script("logout", {{2, 0, StringMap{}}, {2, 1, std::nullopt}});
        manager.logout(&probe);
        EXPECT_EQ(partner->listener(), &probe);
        EXPECT_EQ(partner->calls().back().operation, "logout");
        EXPECT_EQ(partner->calls().back().values,
                  (StringMap{{"IsLandscape", "1"}, {"IsTranspart", "1"}}));
        ASSERT_EQ(probe.results.size(), 2u);
        EXPECT_TRUE(probe.results[0].hasInfo);
        EXPECT_FALSE(probe.results[1].hasInfo);

        EXPECT_FALSE(manager.isLogined());
        partner->setLogined(true);
        EXPECT_TRUE(manager.isLogined());

        manager.enterUserCenter(nullptr);
        EXPECT_EQ(partner->listener(), &manager);
        EXPECT_EQ(partner->count("enterUserCenter"), 1u);
        manager.EnterBackground(&probe);
        manager.LeaveBackground(&probe);
        EXPECT_EQ(partner->count("enterBackground"), 1u);
        EXPECT_EQ(partner->count("leaveBackground"), 1u);
    }
}

TEST_F(Account3rdManagerTest, APluginOfAnotherKindOrNoneLeavesTheOperationsInert) {
    enable(true, false);
    const char* names[] = {"tracker", "nowhere", ""};
    for (const char* name : names) {
        data.getPackageSpecial().__set_PluginAccountName(name);
        Account3rdManager manager(data, plugins);
        manager.init(&screen);
        EXPECT_EQ(manager.getAccountManager(), nullptr) << name;
        manager.logout(&screen);
        manager.enterUserCenter(&screen);
        manager.setResultListener(&screen);
        EXPECT_FALSE(manager.isLogined()) << name;
    }
    EXPECT_EQ(partner, nullptr);
}

}  // namespace
