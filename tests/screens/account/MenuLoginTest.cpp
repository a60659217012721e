// The account login screen against the game world: the account types each
// kind of build sends, the newest user in login mode, the stored account
// kept until the user list comes, and the partner login's values.
#include <map>
#include <string>

#include <gtest/gtest.h>

#include "bindUser_types.h"
#include "core/state/Account3rdManager.h"
#include "getAccountUserList_types.h"
#include "login_types.h"
#include "quorvel/util/Digest.h"
#include "screens/account/AccountScreenFixture.h"
#include "screens/account/MenuLogin.h"
#include "screens/account/MenuLoginFlow.h"
#include "screens/account/MenuRegister.h"
#include "screens/account/MenuResetPassword.h"

namespace {

namespace tr = kickvale::transport;
using ferv::MenuLogin;
using testserver::AccountServices;
using testserver::GameWorld;

// Fixture for the tests below. SetUp puts the account data into a known state, open() builds the
// screen on top of another one, and logIn() drives the form the way a user's input would. The
// tests then read the recorded requests from the world instead of looking inside the screen.
class MenuLoginTest : public testsupport::AccountScreenFixture {
protected:
    // The two types differ so that the GType in a recorded request shows which of the two settings
    // the screen picked.
    static constexpr int32_t kOwnType = 12;
    static constexpr int32_t kPartnerType = 3;

    // The base set-up runs first, then the values the tests count on. No account is active at the
    // start, and the balance of 100 with a binding reward of 30 makes each reward visible in the
    // final sum.
    void SetUp() override {
        AccountScreenFixture::SetUp();
        accounts().ActiveLoginInfo.__set_AccountId("");
        data()->getPackageSpecial().__set_GType(kOwnType);
        data()->getPackageSpecial().__set_GType3rd(kPartnerType);
        data()->getGlobalVals().__set_HardMoneyGotByBind(30);
        data()->getUserbase().__set_HardMoney(100);
    }
    // The mode has to be set between create_noinit() and doinit(), so that initialisation already
    // knows whether to show the bind or the login button.
    MenuLogin* open(bool bindMode) {
        // A screen below to come back to.
        start(ferv::MenuRegister::create());
        MenuLogin* screen = MenuLogin::create_noinit();
        screen->setBindUser(bindMode);
        screen->doinit();
        return push(screen);
    }
    // The password is padded with blanks on purpose: the digest checked later is that of the bare
    // word, so the screen must trim it before hashing.
    void logIn(MenuLogin* screen, const std::string& name) {
        fill(screen, "edtLoginName", name);
        fill(screen, "edtLoginPassword", " secret ");
        screen->onLogin(nullptr);
    }
    static std::map<std::string, std::string> partnerValues(const char* userId, const char* token) {
        return {{"userId", userId}, {"token", token}, {"nickName", "Nick"}};
    }
};

TEST_F(MenuLoginTest, EachBuildSendsItsAccountTypes) {
    // The last three columns are what the requests must carry. In the "partner accounts" row the
    // two calls differ: the list is asked for with 5, while the binding goes out with an empty
    // GUID and the own type 12.
    struct Case {
        const char* name;
        bool use3rd;
        bool type2;
        bool partnerLogin;
        int32_t listType;
        const char* bindGuid;
        int32_t bindType;
    } cases[] = {
        {"own build", false, false, false, kOwnType, "alex", kOwnType},
        {"partner accounts", true, false, false, 5, "", kOwnType},
        {"second kind, own login", false, true, false, kOwnType, "alex", kOwnType},
        {"second kind, partner login", false, true, true, kPartnerType, "p-77", kPartnerType},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetStack();
        data()->getPackageSpecial().__set_Use3rdAccount(c.use3rd);
        data()->getPackageSpecial().__set_Use3rdAccountType2(c.type2);
        // The login info outlives a case, so the account left by the previous round is cleared
        // before the next screen opens.
        accounts().ActiveLoginInfo.__set_AccountId("");
        // The world keeps its calls across all cases. The counts taken here serve as indexes of
        // this case's first new request: with one binding already made, binds is 1 and at(1) is
        // the second case's own.
        const size_t lists = world.callsTo(3003).size();
        const size_t binds = world.callsTo(2002).size();
        MenuLogin* screen = open(true);
        EXPECT_EQ(screen->getControlByName("btn3rdBind")->isVisible(), c.type2);
        EXPECT_FALSE(screen->getControlByName("btn3rdLogin")->isVisible());
        EXPECT_TRUE(screen->getControlByName("btnBind")->isVisible());
        if (c.partnerLogin) {
            // Without a loaded plug-in the bridge answers at once as failed.
            screen->on3rdLogin(nullptr);
            // The failed answer must give touch input back, or the player would be stuck on the
            // screen, and it must not have asked for a user list.
            EXPECT_TRUE(touchEnabled());
            EXPECT_TRUE(world.callsTo(3003).size() == lists);
            // The partner's answer is handed in directly, since no plug-in is there to deliver it.
            auto values = partnerValues("p-77", "p-token");
            screen->onOperateResult(0, 0, &values);
        } else {
            logIn(screen, " alex ");
        }
        // The binding is the last request of the chain, so once it has arrived the list request
        // can be read too.
        ASSERT_TRUE(pumpUntil([&] { return world.callsTo(2002).size() == binds + 1; }));
        const auto list = world.requests<tr::getAccountUserList::Request>(3003).at(lists);
        EXPECT_EQ(list.GType, c.listType);
        EXPECT_FALSE(list.ReadOnly);
        const auto bind = world.requests<tr::bindUser::Request>(2002).at(binds);
        EXPECT_EQ(bind.GUID, c.bindGuid);
        EXPECT_EQ(bind.GType, c.bindType);
        EXPECT_EQ(bind.UserId, GameWorld::kUserId);
        // A partner token is passed on as received; the own login uses the token the server issued
        // for the trimmed name.
        EXPECT_EQ(bind.Token, c.partnerLogin ? "p-token" : AccountServices::tokenFor("alex"));
        ASSERT_TRUE(dialogUp());
        EXPECT_EQ(dialogTexts(), "T43/T169");
        EXPECT_EQ(accounts().ActiveLoginInfo.GType, c.partnerLogin ? kPartnerType : kOwnType);
        ASSERT_TRUE(tapDialogButton(MenuLogin::kSuccessButton));
        drain();
    }
    // One reward per successful binding.
    EXPECT_EQ(data()->getUserbase().HardMoney, 100 + 4 * 30);
    // Only the first login is looked at; it comes from the "own build" case, typed as " alex ".
    const auto logins = world.requests<tr::vrxAccountLogin::Request>(2001);
    ASSERT_FALSE(logins.empty());
    EXPECT_EQ(logins[0].Name, "alex");
    EXPECT_EQ(logins[0].Passwd, QuorvelLib::getMd5("secret"));
}

TEST_F(MenuLoginTest, LoginModeLogsTheNewestUserIn) {
    // Users 5 and 6 tie at 200 and user 4 has 0. The expected pick is 5, so on a tie the lower id
    // wins.
    accountCalls.setAccountUsers("alex", {{4, user(4, GameWorld::kServerId, 0)},
                                          {5, user(5, GameWorld::kServerId, 200)},
                                          {6, user(6, GameWorld::kServerId, 200)}});
    MenuLogin* screen = open(false);
    EXPECT_TRUE(screen->getControlByName("btnLogin")->isVisible());
    EXPECT_FALSE(screen->getControlByName("btnBind")->isVisible());
    logIn(screen, "alex");
    ASSERT_TRUE(pumpUntil([] { return topIs<ferv::MenuLoginFlow>(); }));
    EXPECT_EQ(accounts().ActiveLoginInfo.UserId, 5);
    EXPECT_EQ(accounts().ActiveLoginInfo.AccountId, "alex");
    EXPECT_TRUE(world.callsTo(2002).empty());
    for (const auto& entry : accounts().Accounts.at("alex").Users)
        EXPECT_EQ(entry.second.AccountId, "alex");
}

// The forgotten-password button opens the reset form above the screen; the
// back buttons leave each screen in turn without a call.
TEST_F(MenuLoginTest, ForgotOpensTheResetFormAndBackLeavesWithoutACall) {
    MenuLogin* screen = open(false);
    drain();
    // Counted after drain(), so that calls made while opening the screen don't distort the
    // comparison at the end.
    const size_t calls = world.calls().size();
    press(screen, "btnForgot");
    ASSERT_TRUE(pumpUntil([] { return topIs<ferv::MenuResetPassword>(); }));
    // The three are the register screen from open(), the login screen and the reset form.
    EXPECT_EQ(QuorvelLib::Director::s_sceneStack.size(), 3u);
    press(top(), "btnBack");
    ASSERT_TRUE(pumpUntil([] { return topIs<MenuLogin>(); }));
    press(screen, "btnBack");
    ASSERT_TRUE(pumpUntil([] { return QuorvelLib::Director::s_sceneStack.size() == 1; }));
    // Gives a late request time to show up before the calls are compared.
    settle();
    EXPECT_TRUE(topIs<ferv::MenuRegister>());
    EXPECT_EQ(world.calls().size(), calls);
}

// A user whose time is 0 is never picked as newest. The screen goes back and the active user stays
// as it was, yet the fetched list is still stored under the account.
TEST_F(MenuLoginTest, LoginModeWithoutALoginTimeGoesBack) {
    accountCalls.setAccountUsers("alex", {{4, user(4, GameWorld::kServerId, 0)}});
    MenuLogin* screen = open(false);
    logIn(screen, "alex");
    ASSERT_TRUE(pumpUntil([] { return topIs<ferv::MenuRegister>(); }));
    EXPECT_EQ(accounts().ActiveLoginInfo.UserId, GameWorld::kUserId);
    EXPECT_EQ(accounts().Accounts.at("alex").Users.size(), 1u);
}

TEST_F(MenuLoginTest, AStoredAccountOnlyTakesTheMailBeforeItsUserList) {
    storeAccount("alex", "old-token", {{9, user(9, GameWorld::kServerId, 50)}});
    accountCalls.setLoginMail("a@example.org", true);
    // User 10 would show up in the stored account only if this list were delivered.
    accountCalls.setAccountUsers("alex", {{10, user(10, GameWorld::kServerId, 60)}});
    MenuLogin* screen = open(true);
    // Held back until the stored account has been looked at.
    world.script(3003, testserver::Reply::withStatus(500));
    logIn(screen, "alex");
    ASSERT_TRUE(pumpUntil([&] { return world.callsTo(3003).size() == 1; }));
    drain();
    // The login itself succeeded, but only its mail is taken over. The old token and user 9 stay
    // until a list arrives, and without one no binding is sent.
    const auto& stored = accounts().Accounts.at("alex");
    EXPECT_EQ(stored.Email, "a@example.org");
    EXPECT_EQ(stored.Token, "old-token");
    EXPECT_EQ(stored.Users.count(9), 1u);
    EXPECT_TRUE(world.callsTo(2002).empty());
}

TEST_F(MenuLoginTest, ChecksAndBadPartnerValuesSendNothing) {
    MenuLogin* screen = open(true);
    // Blanks alone count as an empty name.
    fill(screen, "edtLoginName", "   ");
    screen->onLogin(nullptr);
    ASSERT_TRUE(dialogUp());
    EXPECT_EQ(dialogTexts(), "T288/T289");
    ASSERT_TRUE(closeTopDialog());
    // The name is checked first, so it needs a valid value for the password check to be reached.
    fill(screen, "edtLoginName", "alex");
    fill(screen, "edtLoginPassword", " ");
    screen->onLogin(nullptr);
    ASSERT_TRUE(dialogUp());
    EXPECT_EQ(dialogTexts(), "T114/T291");
    ASSERT_TRUE(closeTopDialog());

    const std::string tooLong(ferv::Account3rdManager::kMaxLoginValueBytes + 1, 'x');
    // In order: no token, an empty user id, a control character in the id, and a token one byte
    // over the limit.
    std::map<std::string, std::string> bad[] = {
        {{"userId", "p-1"}},
        {{"userId", ""}, {"token", "t"}},
        {{"userId", "p\x01"}, {"token", "t"}},
        {{"userId", "p-1"}, {"token", tooLong}},
    };
    for (auto& values : bad) screen->onOperateResult(0, 0, &values);
    // A failed or cancelled partner login changes nothing either.
    auto good = partnerValues("p-1", "t");
    // The values are valid here, so only the non-zero code in either argument can cause the
    // refusal.
    screen->onOperateResult(0, 1, &good);
    screen->onOperateResult(1, 0, &good);
    screen->onOperateResult(0, 0, nullptr);
    // Pending work runs first, so that a request wrongly queued above would be seen by the checks.
    drain();
    EXPECT_TRUE(world.callsTo(2001).empty());
    EXPECT_TRUE(world.callsTo(3003).empty());
    EXPECT_EQ(accounts().Accounts.count("p-1"), 0u);
    EXPECT_EQ(accounts().ActiveLoginInfo.AccountId, "");
}

}  // namespace
