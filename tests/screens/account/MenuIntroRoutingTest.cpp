// The intro screen's routing of an own account: a user on a listed server,
// a second intro of the process, a return from the logout.
#include "tests/screens/account/MenuIntroFixture.h"

namespace introtest {

// The step tells which way was taken: 410 opens the login flow, 420 the account screen and 430 the
// new-player screen. The login flow needs both an active user and its server in the list; an
// account alone leads to 420.
TEST_F(MenuIntroTest, OwnAccountRoutingNeedsAUserOnAListedServer) {
    struct Case {
        const char* name;
        int32_t userId;
        bool listed;
        bool hasAccount;
        int32_t step;
    } cases[] = {
        {"server gone", GameWorld::kUserId, false, true, 420},
        {"nobody logged in", -1, true, true, 420},
        {"no account", -1, true, false, 430},
        {"listed", GameWorld::kUserId, true, true, 410},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Skips the boot steps, so the accounts and servers set below are what the routing sees.
        MenuIntro::s_initialDataLoaded = true;
        tr::getAccountUserList::AccountSystem accounts;
        accounts.ActiveLoginInfo.__set_UserId(c.userId);
        accounts.ActiveLoginInfo.__set_ServerId(GameWorld::kServerId);
        accounts.ActiveLoginInfo.__set_GameToken(kToken);
        if (c.hasAccount) {
            ferv::GlobalData::AccountRecord account;
            account.__set_GUID("own");
            account.__set_Token("own-token");
            // The user is filed under its own id, -1 included, so the account is never empty even
            // when nobody is logged in.
            account.Users[c.userId] = accounts.ActiveLoginInfo;
            accounts.Accounts["own"] = account;
        }
        data()->setAccountSystem(accounts);
        if (c.listed)
            listWorldServer();
        else
            data()->setId2ServerList({});
        // Reports add up over the cases; the difference has to be exactly one.
        const size_t before = steps().size();
        run();
        ASSERT_TRUE(reaches(MenuIntro::ILF_VRX_LOGIN_WAITING));
        // The boot states 10 to 71 are absent: the intro goes from its start state directly to the
        // routing.
        EXPECT_EQ(intro->states, (std::vector<int>{0, 80, 81}));
        if (c.step == 410) {
            EXPECT_TRUE(arrivesAt<ferv::MenuLoginFlow>());
        } else if (c.step == 420) {
            EXPECT_TRUE(arrivesAt<ferv::MenuAccountEnter>());
        } else {
            EXPECT_TRUE(arrivesAt<ferv::MenuCreateNewPlayer>());
        }
        // The report can still be on its way when the next screen is up, so the test waits before
        // it counts.
        ASSERT_TRUE(world.waitForCalls(before + 1, std::chrono::seconds(5)));
        drain();
        ASSERT_EQ(steps().size(), before + 1);
        EXPECT_EQ(steps().back(), c.step);
    }
}

// With the flag set, neither the shader program nor the tutorial delegate is created. The single
// report of the missing account is the only call.
TEST_F(MenuIntroTest, SecondIntroOfTheProcessLoadsAndSendsNothingBeforeRouting) {
    MenuIntro::s_initialDataLoaded = true;
    data()->setId2ServerList({});
    data()->getAccountSystem().Accounts.clear();
    run();
    ASSERT_TRUE(reaches(MenuIntro::ILF_VRX_LOGIN_WAITING));
    EXPECT_EQ(intro->states, (std::vector<int>{0, 80, 81}));
    EXPECT_EQ(engine::ShaderCache::getInstance()->programForKey("GRAY"), nullptr);
    EXPECT_EQ(QuorvelLib::TutorialRegistry::s_tutorialDelegate, nullptr);
    drain();
    EXPECT_EQ(introCalls(), std::vector<std::string>{"80000:430"});
}

TEST_F(MenuIntroTest, FromLogoutItWaitsForTheLoginButton) {
    enablePartner();
    listWorldServer();
    MenuIntro::s_initialDataLoaded = true;
    run(true);
    frames.step(30);
    // One entry only: the machine starts in 1000 and stays there during 30 frames, with no request
    // sent and no login asked for.
    EXPECT_EQ(intro->states, std::vector<int>{1000});
    EXPECT_TRUE(loginButtonShown());
    EXPECT_TRUE(world.calls().empty());
    EXPECT_EQ(partner->count("login"), 0u);

    taps.tapNode(intro->getControlByName("btnLogin"));
    frames.step(6);
    ASSERT_EQ(partner->count("login"), 1u);
    EXPECT_EQ(partner->calls().back().values,
              (platform::StringMap{{"IsLandscape", "1"}, {"IsTranspart", "1"}}));
    // The tap starts the login without moving the machine, so the partner's answer has to be
    // handled in state 1000 as well.
    EXPECT_EQ(intro->getState(), 1000);
    upkeep.setAccountUsers(kPartnerAccount, {{5, user(5, 100)}});
    partnerAnswers(0, loggedIn());
    ASSERT_TRUE(arrivesAt<ferv::MenuLoginFlow>());
    drain();
    // Begins with 30, where a login started by the intro itself begins with 10. The rest is the
    // same, since both share the handling of the answer.
    EXPECT_EQ(steps(), (std::vector<int32_t>{30, 20, 40, 60}));
}

// During the boot, button 10 sends the failed request again. Here the request was made from the
// idle state 1000, and the button moves the machine to 999, where nothing is sent.
TEST_F(MenuIntroTest, FailureWhileIdleLeavesTheMachineInAStateWithoutHandler) {
    enablePartner();
    MenuIntro::s_initialDataLoaded = true;
    world.script(3003, testserver::Reply::withStatus(500));
    run(true);
    taps.tapNode(intro->getControlByName("btnLogin"));
    frames.step(6);
    partnerAnswers(0, loggedIn());
    ASSERT_TRUE(pumpUntil([] { return dialog() != nullptr; }));
    // The dialog takes touches only once it has entered, hence the frames before the tap.
    frames.step(2);
    ASSERT_TRUE(tapDialogButton(10));
    frames.step(10);
    EXPECT_EQ(intro->getState(), 999);
    EXPECT_EQ(top(), intro);
    EXPECT_TRUE(loginButtonShown());
    // Still the one failed call: the button did not repeat it. The login button remains as the way
    // on.
    EXPECT_EQ(world.callsTo(3003).size(), 1u);
}

}  // namespace introtest
