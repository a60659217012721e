// The partner account bridge: inert unless the package enables partner
// accounts, and then the plug-in's operations with the listener set first.
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/state/Account3rdManager.h"
#include "core/state/GlobalData.h"
#include "core/state/Server.h"
#include "platform/FakePlugins.h"
#include "platform/PluginManager.h"
#include "support/EngineFixture.h"
#include "support/LogCapture.h"

namespace {

using ferv::Account3rdManager;
using platform::FakeAccountPlugin;
using StringMap = std::map<std::string, std::string>;

// Keeps type, code and whether a value map came with each result, in arrival order. The map itself
// is not stored, because the pointer is only a parameter of the call. An empty map counts as info
// and a null pointer does not, which lets a test tell the two apart.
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

class Account3rdManagerTest : public testsupport::EngineFixture {
protected:
    // Registers factories only, so no plug-in exists until the bridge asks for one. The partner
    // factory notes the raw pointer as it builds the plug-in, and a null partner therefore proves
    // that the factory has not run.
    void SetUp() override {
        EngineFixture::SetUp();
        plugins.registerPlugin("partner", [this] {
            auto plugin = std::make_unique<FakeAccountPlugin>("partner");
            partner = plugin.get();
            return plugin;
        });
        // A registered plug-in of the wrong kind: its name resolves, but it cannot serve as an
        // account plug-in.
        plugins.registerPlugin(
            "tracker", [] { return std::make_unique<platform::FakeAnalyticsPlugin>("tracker"); });
        data.getPackageSpecial().__set_PluginAccountName("partner");
    }
    // Sets both package switches at once, so a test states the full combination and leaves nothing
    // over from an earlier call.
    void enable(bool type1, bool type2) {
        data.getPackageSpecial().__set_Use3rdAccount(type1);
        data.getPackageSpecial().__set_Use3rdAccountType2(type2);
    }

    ferv::GlobalData data;
    platform::PluginManager plugins;
    // Must stay below data and plugins: members are initialised in declaration order, and the
    // bridge is built from both.
    Account3rdManager bridge{data, plugins};
    // Not owned: the factory gives the plug-in away as a unique_ptr and leaves only this view of
    // it.
    FakeAccountPlugin* partner = nullptr;
    ListenerProbe screen;
};

// With both switches off the operations must return without asking the plug-in manager for
// anything, although a valid partner name is set in SetUp.
TEST_F(Account3rdManagerTest, WithoutPartnerAccountsEveryOperationIsInert) {
    enable(false, false);
    bridge.init(&screen);
    bridge.logout(&screen);
    bridge.enterUserCenter(&screen);
    bridge.EnterBackground(nullptr);
    bridge.LeaveBackground(nullptr);
    EXPECT_FALSE(bridge.isLogined());
    EXPECT_EQ(partner, nullptr) << "the plug-in is never loaded";
    // Even the report that normally marks the set-up as done, handed straight to the bridge, must
    // not count while partner accounts are disabled.
    bridge.onOperateResult(Account3rdManager::kInitResultType, Account3rdManager::kInitResultCode,
                           nullptr);
    EXPECT_FALSE(bridge.get3rdAccountInited());
}

TEST_F(Account3rdManagerTest, EitherSwitchEnablesThePluginAndItsResultsReachTheLastListener) {
    const std::pair<bool, bool> switches[] = {{true, false}, {false, true}};
    for (const auto& s : switches) {
        // Each pass clears the manager and registers the factories again, so the second switch is
        // tried on a newly built plug-in and not on the one left from the first pass.
        plugins.reset();
        SetUp();
        enable(s.first, s.second);
        Account3rdManager manager(data, plugins);
        ListenerProbe probe;
        // A null listener makes the bridge its own listener, which is how it learns of the set-up
        // result delivered below.
        manager.init(nullptr);
        ASSERT_NE(partner, nullptr);
        EXPECT_EQ(manager.getAccountManager(), partner);
        // Without a listener of its own the bridge hears the set-up report,
        // here with no values at all.
        EXPECT_EQ(partner->listener(), &manager);
        partner->deliver({3, 0, std::nullopt});
        EXPECT_TRUE(manager.get3rdAccountInited());

        // Two results answer a single logout: one with an empty map, one without a map. The probe
        // must see true and then false for hasInfo, so the bridge's plug-in may not blur the
        // difference.
        partner->script("logout", {{2, 0, StringMap{}}, {2, 1, std::nullopt}});
        manager.logout(&probe);
        EXPECT_EQ(partner->listener(), &probe);
        // Setting the listener is recorded as a call too, so the operation itself is the last
        // entry, not the first.
        EXPECT_EQ(partner->calls().back().operation, "logout");
        EXPECT_EQ(partner->calls().back().values,
                  (StringMap{{"IsLandscape", "1"}, {"IsTranspart", "1"}}));
        ASSERT_EQ(probe.results.size(), 2u);
        EXPECT_TRUE(probe.results[0].hasInfo);
        EXPECT_FALSE(probe.results[1].hasInfo);

        EXPECT_FALSE(manager.isLogined());
        partner->setLogined(true);
        EXPECT_TRUE(manager.isLogined());

        // Passing null after a real listener must put the bridge back in place; the probe from the
        // logout may not linger.
        manager.enterUserCenter(nullptr);
        EXPECT_EQ(partner->listener(), &manager);
        EXPECT_EQ(partner->count("enterUserCenter"), 1u);
        manager.EnterBackground(&probe);
        manager.LeaveBackground(&probe);
        EXPECT_EQ(partner->count("enterBackground"), 1u);
        EXPECT_EQ(partner->count("leaveBackground"), 1u);
    }
}

// Three ways to end without an account plug-in: a name registered for analytics, a name nobody
// registered and an empty name. In each case the operations must cope with a null account manager,
// and the partner factory must stay untouched.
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

TEST_F(Account3rdManagerTest, InitHandsThePluginExactlyTheDeveloperInfo) {
    enable(true, false);
    kickvale::structs::PackageSpecial& package = data.getPackageSpecial();
    package.__set_AppId("app-id-1");
    package.__set_AppKey("app-key-1");
    package.__set_ChannelName("channel-1");
    package.__set_ExtParam0("e0");
    package.__set_ExtParam1("e1");
    package.__set_ExtParam2("e2");
    package.__set_ExtParam3("not handed on");
    // Written before init, because the secret comes from the settings file and not from the
    // package record.
    resources.write("res/datas/config_default.json",
                    R"({"login":"http://l","partner_app_secret":"Sx9q2"})");
    ferv::Server* server = ferv::Server::sharedServer();
    // The server object is shared by the whole process, so its login host is remembered here and
    // put back at the end of the test.
    const std::string loginHost = server->getLoginHostIp();
    server->setLoginHostIp("http://login.example");
    // The service addresses are rebuilt from the new host here; the expected SessionVerifyURL is
    // read from them afterwards.
    server->refreshUrls();
    testsupport::LogCapture log;
    bridge.init(nullptr);
    ASSERT_NE(partner, nullptr);
    // Despite its name, getAppKey answers with the package's AppId, not its AppKey.
    EXPECT_EQ(bridge.getAppKey(), "app-id-1");
    ASSERT_EQ(partner->count("configDeveloperInfo"), 1u);
    const StringMap expected = {
        {"AppId", "app-id-1"},
        {"AppKey", "app-key-1"},
        {"AppSecret", "Sx9q2"},
        {"Channel", "channel-1"},
        {"ExtParam0", "e0"},
        {"ExtParam1", "e1"},
        {"ExtParam2", "e2"},
        {"SessionVerifyURL", server->getUrl(2900)},
        {"ServerHostIp", "http://login.example"},
        {"DEBUG", "NO"},
    };
    // Comparing the whole map also catches extra entries: ExtParam3 is set on the package but must
    // not appear.
    EXPECT_EQ(partner->calls().back().values, expected);
    // A search limited to position 0 succeeds only if the address starts with the new host, which
    // shows that refreshUrls took effect.
    EXPECT_EQ(server->getUrl(2900).rfind("http://login.example/", 0), 0u);
    // The listener is in place before the plug-in is configured.
    EXPECT_EQ(partner->calls().front().operation, "setResultListener");
    // The secret goes to the plug-in but must not turn up in a log line.
    for (const std::string& line : log.lines()) EXPECT_EQ(line.find("Sx9q2"), std::string::npos);

    // An update pack's settings win; without any the secret is empty, said once.
    resources.write("res/datas/config.json", R"({"partner_app_secret":"Nw7k1"})");
    EXPECT_EQ(bridge.developerInfo().at("AppSecret"), "Nw7k1");
    // The default settings still hold Sx9q2, yet the secret becomes empty: a pack's file replaces
    // the default as a whole and is not merged with it key by key.
    resources.write("res/datas/config.json", R"({"login":"http://l"})");
    log.clear();
    EXPECT_EQ(bridge.developerInfo().at("AppSecret"), "");
    EXPECT_EQ(log.count("no application secret"), 1u);
    server->setLoginHostIp(loginHost);
    server->refreshUrls();
}

TEST_F(Account3rdManagerTest, LoginSetsTheListenerAndAsksWithThePageOptions) {
    enable(false, true);
    bridge.init(nullptr);
    ASSERT_NE(partner, nullptr);
    // Type 0 is the login result. It is scripted beforehand because the fake answers during the
    // login call itself.
    partner->script("login", {{0, 0, StringMap{{"userId", "u"}, {"token", "t"}}}});
    bridge.login(&screen);
    EXPECT_EQ(partner->listener(), &screen);
    EXPECT_EQ(bridge.getResultListener(), &screen);
    EXPECT_EQ(partner->calls().back().operation, "login");
    EXPECT_EQ(partner->calls().back().values,
              (StringMap{{"IsLandscape", "1"}, {"IsTranspart", "1"}}));
    ASSERT_EQ(screen.results.size(), 1u);
    EXPECT_EQ(screen.results[0].type, 0);
    // Results of other kinds reach the bridge without effect.
    bridge.setResultListener(nullptr);
    // With the bridge listening, type 0 is the wrong kind and type 3 with code 1 the wrong code.
    // Only type 3 with code 0 marks the set-up as done.
    partner->deliver({0, 0, StringMap{}});
    partner->deliver({3, 1, std::nullopt});
    EXPECT_FALSE(bridge.get3rdAccountInited());
    partner->deliver({3, 0, std::nullopt});
    EXPECT_TRUE(bridge.get3rdAccountInited());
}

TEST_F(Account3rdManagerTest, LoginWithoutThePluginIsAnsweredAtOnceAsFailed) {
    enable(true, false);
    data.getPackageSpecial().__set_PluginAccountName("nowhere");
    testsupport::LogCapture log;
    bridge.init(&screen);
    bridge.login(&screen);
    // The answer is there as soon as login returns, as type 0 with code 1, so a waiting screen is
    // not left hanging.
    ASSERT_EQ(screen.results.size(), 1u);
    EXPECT_EQ(screen.results[0].type, 0);
    EXPECT_EQ(screen.results[0].code, 1);
    EXPECT_EQ(log.count("login without the account plug-in"), 1u);
    // Not enabled: not even that answer.
    enable(false, false);
    bridge.login(&screen);
    EXPECT_EQ(screen.results.size(), 1u);
}

// Both values must be present, non-empty, at most 256 bytes long and printable ASCII: 256 bytes
// pass and 257 fail. A nickname is optional. The control byte row gives an explicit length of 3,
// since the literal would otherwise end at its zero byte.
TEST(Account3rdManagerValuesTest, LoginValuesMustBeShortPrintableTextBothPresent) {
    struct Case {
        const char* name;
        std::optional<StringMap> info;
        bool usable;
    } cases[] = {
        {"both", StringMap{{"userId", "u-1"}, {"token", "t 1"}, {"nickName", "N"}}, true},
        {"no nickname", StringMap{{"userId", "u-1"}, {"token", "t"}}, true},
        {"longest", StringMap{{"userId", std::string(256, 'u')}, {"token", "t"}}, true},
        {"too long", StringMap{{"userId", "u"}, {"token", std::string(257, 't')}}, false},
        {"no token", StringMap{{"userId", "u"}}, false},
        {"empty user", StringMap{{"userId", ""}, {"token", "t"}}, false},
        {"control byte", StringMap{{"userId", "u"}, {"token", std::string("t\0x", 3)}}, false},
        {"high byte", StringMap{{"userId", "\xc3\xa9"}, {"token", "t"}}, false},
        {"no values", std::nullopt, false},
    };
    for (const Case& c : cases) {
        // The outputs start with a marker, so a refusal that had already written the user id would
        // show.
        std::string userId = "old", token = "old", nick = "old";
        StringMap copy = c.info.value_or(StringMap());
        testsupport::LogCapture log;
        // A row without values passes a null pointer, not an empty map, to cover results that
        // arrive without info.
        EXPECT_EQ(Account3rdManager::readLoginValues(c.info ? &copy : nullptr, userId, token, nick),
                  c.usable)
            << c.name;
        if (c.usable) {
            EXPECT_EQ(userId, copy["userId"]) << c.name;
            EXPECT_EQ(token, copy["token"]) << c.name;
        } else {
            EXPECT_EQ(userId, "old") << c.name;
            // Each refusal is logged exactly once.
            EXPECT_EQ(log.lines().size(), 1u) << c.name;
        }
    }
}

}  // namespace
