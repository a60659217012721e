// The intro screen's partner login: the choice of the account's newest
// user, cancels, failures and refusals, and the plug-in's listener.
#include "tests/screens/account/MenuIntroFixture.h"

namespace introtest {

// The search keeps a user only if its login time is above the best so far, which starts at 0. With
// 5 at 100, 6 at 300 and 7 at 300 it takes 6, as 7 is equal and not later. Times 0 and -4 never
// pass, so nobody is chosen.
TEST_F(MenuIntroTest, PartnerLoginChoosesTheNewestUserOfTheAccount) {
    struct Case {
        const char* name;
        testserver::UpkeepServices::Users users;
        int32_t chosen;  // -1: the new-player screen
        // Step 60 goes with a chosen user. 450 is reported when users exist but none qualifies; an
        // empty list ends at 40.
        std::vector<int32_t> steps;
    } cases[] = {
        {"newest, first of equals",
         {{5, user(5, 100)}, {6, user(6, 300)}, {7, user(7, 300)}},
         6,
         {10, 20, 40, 60}},
        {"no login time above 0", {{5, user(5, 0)}, {6, user(6, -4)}}, -1, {10, 20, 40, 450}},
        {"no users", {}, -1, {10, 20, 40}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        data()->setAccountSystem(tr::getAccountUserList::AccountSystem());
        // The world keeps its records across the cases, so each case compares just the reports
        // after this count.
        const size_t before = steps().size();
        upkeep.setAccountUsers(kPartnerAccount, c.users);
        // The next load builds a new fake, so the count of one login in startPartnerLogin() holds
        // for each case.
        platform::PluginManager::getInstance()->unloadPlugin("partner");
        startPartnerLogin();
        partnerAnswers(0, loggedIn());
        // The account is stored, nobody active, while its users are asked for.
        auto& accounts = data()->getAccountSystem();
        ASSERT_EQ(accounts.Accounts.count(kPartnerAccount), 1u);
        EXPECT_EQ(accounts.Accounts[kPartnerAccount].Token, kPartnerToken);
        EXPECT_EQ(accounts.Accounts[kPartnerAccount].GType, 9);
        EXPECT_EQ(accounts.Accounts[kPartnerAccount].NickName, "Nick");
        EXPECT_EQ(accounts.ActiveLoginInfo.AccountId, kPartnerAccount);
        EXPECT_TRUE(intro->isRunning());
        // The reply may or may not have come by now: either the lock of the user list call is
        // still held or touches are enabled again.
        EXPECT_TRUE(touchEnabled() || intro->getWebLockCount() > 0);

        if (c.chosen >= 0) {
            ASSERT_TRUE(arrivesAt<ferv::MenuLoginFlow>());
            EXPECT_EQ(data()->getAccountSystem().ActiveLoginInfo.UserId, c.chosen);
            EXPECT_EQ(data()->getAccountSystem().ActiveLoginInfo.AccountId, kPartnerAccount);
        } else {
            ASSERT_TRUE(arrivesAt<ferv::MenuCreateNewPlayer>());
        }
        const auto asked = world.requests<tr::getAccountUserList::Request>(3003);
        ASSERT_FALSE(asked.empty());
        EXPECT_EQ(asked.back().GUID, kPartnerAccount);
        EXPECT_EQ(asked.back().Token, kPartnerToken);
        EXPECT_EQ(asked.back().GType, 9);
        // No user is active yet, so the request names the account by id and token and leaves the
        // user at 0.
        EXPECT_EQ(asked.back().UserId, 0);
        EXPECT_FALSE(asked.back().ReadOnly);
        // Reports may still be under way when the next screen appears, so they are collected
        // before the comparison.
        drain();
        const std::vector<int32_t> all = steps();
        EXPECT_EQ(std::vector<int32_t>(all.begin() + static_cast<long>(before), all.end()),
                  c.steps);
    }
}

TEST_F(MenuIntroTest, CancelWhileTheUserListIsAskedForLeavesTheScreenIdle) {
    upkeep.setAccountUsers(kPartnerAccount, {{5, user(5, 100)}});
    startPartnerLogin();
    partnerAnswers(0, loggedIn());
    // Set after the answer but before the list has been handled. The intro then drops into its
    // idle state and opens no further screen.
    overlay->setUserCancelLogin(true);
    ASSERT_TRUE(reaches(MenuIntro::ILF_JUST_WAITING));
    frames.step(10);
    EXPECT_EQ(top(), intro);
    EXPECT_FALSE(overlay->isWebLoadingShown());
}

// An answer with code 0 still needs a non-empty token of acceptable length and a user id without
// control characters. Each of the others ends like a cancel: button visible, screen running,
// nothing stored and nothing asked.
TEST_F(MenuIntroTest, FailedCancelledOrIncompletePartnerLoginShowsTheButtonAgain) {
    struct Case {
        const char* name;
        int code;
        std::optional<platform::StringMap> values;
    } cases[] = {
        {"failed", 1, std::nullopt},
        {"cancelled", 2, platform::StringMap{}},
        {"no token", 0, platform::StringMap{{"userId", "u1"}}},
        {"empty token", 0, platform::StringMap{{"userId", "u1"}, {"token", ""}}},
        {"no values", 0, std::nullopt},
        {"token too long", 0,
         platform::StringMap{{"userId", "u1"}, {"token", std::string(257, 't')}}},
        {"user id with a newline", 0, platform::StringMap{{"userId", "u\n1"}, {"token", "t"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        platform::PluginManager::getInstance()->unloadPlugin("partner");
        data()->setAccountSystem(tr::getAccountUserList::AccountSystem());
        startPartnerLogin();
        // Cleared first, so that the true expected below can come only from the answer.
        overlay->setUserCancelLogin(false);
        partnerAnswers(c.code, c.values);
        EXPECT_TRUE(loginButtonShown());
        EXPECT_TRUE(overlay->getUserCancelLogin());
        EXPECT_TRUE(intro->isRunning());
        EXPECT_TRUE(touchEnabled());
        frames.step(5);
        // The state does not change; the player starts again with the button, not through the
        // machine.
        EXPECT_EQ(intro->getState(), MenuIntro::ILF_3RD_LOGIN_WAITING);
        EXPECT_TRUE(world.callsTo(3003).empty());
        EXPECT_TRUE(data()->getAccountSystem().Accounts.empty());
        drain();
    }
}

// The values would do for a login, but operations 2 and 3 are not the login's. The intro stays
// paused and asks for no user list.
TEST_F(MenuIntroTest, AnswerOfAnotherOperationChangesNothing) {
    startPartnerLogin();
    partner->deliver({2, 0, loggedIn()});
    partner->deliver({3, 0, loggedIn()});
    frames.step(5);
    EXPECT_FALSE(intro->isRunning());
    EXPECT_FALSE(overlay->getUserCancelLogin());
    EXPECT_TRUE(world.callsTo(3003).empty());
}

TEST_F(MenuIntroTest, RefusedUserListShowsItsMessageAndTheButton) {
    world.scriptResult(3003, -7, "no such account");
    startPartnerLogin();
    partnerAnswers(0, loggedIn());
    ASSERT_TRUE(pumpUntil([] { return dialog() != nullptr; }));
    EXPECT_EQ(dialogText(), "no such account");
    // Button 0 without a delegate just closes the dialog. Code 10, used for failed requests, has
    // the intro as its delegate and leads to a retry.
    EXPECT_EQ(dialog()->getButtonCodes(), std::vector<int>{0});
    EXPECT_EQ(dialog()->getDelegate(), nullptr);
    EXPECT_TRUE(loginButtonShown());
    EXPECT_EQ(intro->getState(), MenuIntro::ILF_3RD_LOGIN_WAITING);
}

// No factory is registered under this name, so no plug-in exists to answer. The failure has to
// come from the bridge, or the intro would stay paused for good.
TEST_F(MenuIntroTest, WithoutTheAccountPluginALoginIsAnsweredAtOnceAsFailed) {
    kickvale::structs::PackageSpecial& package = data()->getPackageSpecial();
    package.__set_Use3rdAccount(true);
    package.__set_PluginAccountName("nowhere");
    ferv::Account3rdManager::sharedAccount3rdManager()->init(nullptr);
    MenuIntro::s_initialDataLoaded = true;
    testsupport::LogCapture log;
    // From the logout, so the login starts with the tap and not by itself.
    run(true);
    taps.tapNode(intro->getControlByName("btnLogin"));
    frames.step(6);
    EXPECT_TRUE(intro->isRunning());
    EXPECT_TRUE(loginButtonShown());
    EXPECT_TRUE(overlay->getUserCancelLogin());
    EXPECT_EQ(log.count("without the account plug-in"), 1u);
}

TEST_F(MenuIntroTest, DestroyedIntroGivesThePartnerListenerBackToTheOverlay) {
    enablePartner();
    MenuIntro::s_initialDataLoaded = true;
    // Built but never put on the stack, so nothing keeps it past the end of the frame.
    IntroProbe* screen = IntroProbe::make(true);
    ASSERT_NE(screen, nullptr);
    // The listener at once, as the service is initialised.
    EXPECT_EQ(partner->listener(), screen);
    // Never shown: the end of the frame frees it.
    frames.step();
    EXPECT_EQ(partner->listener(), overlay);
}

}  // namespace introtest
