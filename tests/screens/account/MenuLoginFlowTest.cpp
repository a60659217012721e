// The login flow's chain: its calls and requests in order, the hand-over,
// the progress bar, the guild reply and the analytics of the login.
#include "tests/screens/account/MenuLoginFlowFixture.h"

namespace loginflowtest {

TEST_F(MenuLoginFlowTest, WholeChainRunsInOrderAndHandsOverToTheHomeScreen) {
    run();
    ASSERT_TRUE(handsOver());
    EXPECT_TRUE(topIs<ferv::MenuMain>());
    drain();
    // The home screen's own calls follow.
    std::vector<int32_t> sent = services();
    ASSERT_GE(sent.size(), 17u);
    sent.resize(17);
    EXPECT_EQ(sent, (std::vector<int32_t>{3002, 24, 20, 600, 8000, 8001, 30, 1300, 1301, 22000,
                                          8006, 23000, 1001, 1100, 17000, 800, 1500}));
    EXPECT_EQ(steps(), (std::vector<int32_t>{120, 130, 150, 170, 180, 200, 220, 240, 260, 280, 300,
                                             320, 340, 360, 380}));
    // The request fields.
    EXPECT_EQ(world.requests<tr::autoLogin::Request>(3002).at(0).AccountToken, kAccountToken);
    EXPECT_EQ(world.requests<tr::getGlobalVals::Request>(24).at(0).ClientMD5, "");
    EXPECT_EQ(world.requests<tr::getUserGameData::Request>(20).at(0).Profile, 7);
    EXPECT_TRUE(world.requests<tr::getPvPMatchLog::Request>(600).at(0).AttackNotice);
    const auto exchange = world.requests<tr::userGamblingTransaction::Request>(8006).at(0);
    EXPECT_EQ(exchange.BuyGamblingMoney.Value, 0);
    EXPECT_FALSE(exchange.BuyGamblingMoney.IsDefined);
    EXPECT_FALSE(exchange.BuyBundle);
    EXPECT_TRUE(world.requests<tr::getAnnouncements::Request>(1100).at(0).ExistIds.empty());
    EXPECT_TRUE(world.requests<tr::getBroadcasting::Request>(17000).at(0).IsGlobal);
    EXPECT_EQ(world.requests<tr::getGuildDetail::Request>(800).at(0).GuildId, -1);
    // The game token of the login goes with the game calls.
    EXPECT_EQ(world.requests<tr::getUserGameData::Request>(20).at(0).ClientInfo.Token,
              testserver::LoginServices::kNewGameToken);
    // The hand-over.
    const ferv::GlobalData::LoginInfo& active = data()->getAccountSystem().ActiveLoginInfo;
    EXPECT_EQ(active.LoginTime, 123456);
    EXPECT_EQ(active.ProfileId, 9);
    EXPECT_EQ(active.UserName, "Alex");
    EXPECT_EQ(ferv::ChatManager::sharedChatManager()->getWSUrl(), "ws://chat.example/chat");
    EXPECT_TRUE(overlay->getHasLogin());
    EXPECT_FALSE(data()->getAppCleanStart());
}

TEST_F(MenuLoginFlowTest, TutorialUserGoesToTheTutorialIntro) {
    world.edit([](testserver::WorldState& s) { s.user.__set_Tutorial(true); });
    run();
    ASSERT_TRUE(handsOver());
    EXPECT_TRUE(topIs<ferv::MenuGameIntro>());
    drain();
    EXPECT_TRUE(stepSent(370));
    EXPECT_FALSE(stepSent(380));
}

TEST_F(MenuLoginFlowTest, AServerWithoutAChatHostLeavesTheChatOff) {
    data()->getId2ServerList()[GameWorld::kServerId].__set_ChatServer("");
    ferv::ChatManager::sharedChatManager()->setWSUrl("ws://old.example/chat");
    run();
    ASSERT_TRUE(handsOver());
    EXPECT_EQ(ferv::ChatManager::sharedChatManager()->getWSUrl(), "");
}

TEST_F(MenuLoginFlowTest, AccountTokenIsTheActiveAccountsElseTheDefault) {
    struct Case {
        const char* accountId;
        const char* token;
    } cases[] = {{kAccountId, kAccountToken}, {"", kDefaultToken}, {"unknown", kDefaultToken}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.accountId);
        data()->getAccountSystem().ActiveLoginInfo.__set_AccountId(c.accountId);
        const size_t before = world.callsTo(3002).size();
        world.scriptResult(3002, -3);
        run();
        ASSERT_TRUE(pumpUntil([&] { return world.callsTo(3002).size() > before; }));
        EXPECT_EQ(world.requests<tr::autoLogin::Request>(3002).back().AccountToken, c.token);
        ASSERT_TRUE(dialogUp());
        drain();
        resetStack();
    }
}

TEST_F(MenuLoginFlowTest, PercentFollowsTheRepliesThatStoredSomething) {
    run();
    ASSERT_TRUE(handsOver());
    EXPECT_EQ(flow->percents,
              (std::vector<int>{10, 15, 20, 25, 30, 35, 40, 45, 50, 60, 65, 70, 75, 80, 85, 100}));
}

TEST_F(MenuLoginFlowTest, FailedOptionalCallsSkipTheirPercent) {
    for (int service : {22000, 8006, 23000}) world.scriptResult(service, -3);
    run();
    ASSERT_TRUE(handsOver());
    EXPECT_EQ(flow->percents,
              (std::vector<int>{10, 15, 20, 25, 30, 35, 40, 45, 50, 70, 75, 80, 85, 100}));
}

TEST_F(MenuLoginFlowTest, PreloadMovesThePercentFrom85) {
    run();
    flow->afterReply = [](HttpResponce* record) {
        if (!ferv::MenuCommon::isReplyOf(record, 800)) return;
        // 40 pictures queued, 11 waiting: the next frame loads one.
        QuorvelLib::ZelkPreloadImage::s_preloadImages.assign(11, "res/images/resui/panel.png");
        QuorvelLib::ZelkPreloadImage::s_imageMax = 40;
    };
    int seen = -1;
    flow->afterFrame = [&] {
        if (flow->getChainDone() && seen < 0 &&
            QuorvelLib::ZelkPreloadImage::getCurrentLoadingIndex() == 10)
            seen = flow->getPercent();
    };
    ASSERT_TRUE(handsOver());
    EXPECT_EQ(seen, 96);
    // The bar follows the percent.
    engine::Node* size = flow->getControlByName("progressSize");
    engine::Node* bar = flow->getControlByName("progressBar");
    ASSERT_NE(size, nullptr);
    EXPECT_FLOAT_EQ(size->getContentSize().width, bar->getContentSize().width);
    EXPECT_FLOAT_EQ(size->getContentSize().height, 40.f);
    EXPECT_FLOAT_EQ(flow->getControlByName("ball")->getPositionX(),
                    size->getPositionX() + bar->getContentSize().width);
}

TEST_F(MenuLoginFlowTest, GuildReplyStoresTheGuildOnlyForItsResults) {
    struct Case {
        int8_t result;
        bool inGuild;
        int32_t guildId;
    } cases[] = {{0, true, 31}, {1, false, 5}, {2, true, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.result));
        data()->setIsInGuild(true);
        kickvale::structs::structGuildDetail before;
        before.GuildBase.__set_Id(5);
        data()->getMyGuild() = before;
        tr::getGuildDetail::Response reply;
        reply.__set_Result(c.result);
        reply.GuildDetail.GuildBase.__set_Id(31);
        world.script(800, testserver::Reply::record(reply));
        run();
        ASSERT_TRUE(handsOver());
        EXPECT_EQ(data()->getIsInGuild(), c.inGuild);
        EXPECT_EQ(data()->getMyGuild().GuildBase.Id, c.guildId);
        drain();
        resetStack();
    }
}

TEST_F(MenuLoginFlowTest, LoginStartsAnalyticsAndReportsTheLoginToTheTracker) {
    platform::FakeAnalyticsPlugin* tracker = nullptr;
    platform::PluginManager::getInstance()->registerPlugin("login-tracker", [&tracker] {
        auto plugin = std::make_unique<platform::FakeAnalyticsPlugin>("login-tracker");
        tracker = plugin.get();
        return plugin;
    });
    data()->getPackageSpecial().__set_PluginAppCpaName("login-tracker");
    ferv::AnalyticsManager::sharedAnalyticsManager()->init();
    ASSERT_NE(tracker, nullptr);
    testsupport::LogCapture log;
    run();
    ASSERT_TRUE(handsOver());
    // The account of the local analytics log is named, then its user.
    EXPECT_GE(log.count("analytics: account "), 1u);
    EXPECT_GE(log.count(" name Alex"), 1u);
    bool loginReported = false;
    for (const auto& call : tracker->calls()) {
        if (call.operation != "AppCpaLogin") continue;
        loginReported = true;
        EXPECT_EQ(call.values, (std::map<std::string, std::string>{{"userid", kServerUdid}}));
    }
    EXPECT_TRUE(loginReported);
    data()->getPackageSpecial().__set_PluginAppCpaName("");
    ferv::AnalyticsManager::sharedAnalyticsManager()->init();
    platform::PluginManager::getInstance()->unloadPlugin("login-tracker");
}

// The account's name, level and server are told on the first login of a
// run only; every login still starts the account and reports to the tracker.
TEST_F(MenuLoginFlowTest, AnalyticsAccountIsDescribedOnTheFirstLoginOnly) {
    struct Case {
        const char* name;
        const char* user;
        bool described;
    } cases[] = {{"first login", "Alex", true}, {"later login", "Blair", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        world.edit([&](testserver::WorldState& s) { s.user.__set_Name(c.user); });
        testsupport::LogCapture log;
        run();
        ASSERT_TRUE(handsOver());
        EXPECT_GE(log.count("analytics: account "), 1u);
        EXPECT_EQ(log.count(std::string(" name ") + c.user), c.described ? 1u : 0u);
        EXPECT_EQ(log.count(" level "), c.described ? 1u : 0u);
        EXPECT_EQ(log.count(" server First"), c.described ? 1u : 0u);
        EXPECT_FALSE(data()->getAppCleanStart());
        drain();
    }
}

}  // namespace loginflowtest
