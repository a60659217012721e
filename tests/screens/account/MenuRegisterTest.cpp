// Account registration against the game world: the form's checks and their
// dialogs, the digest sent, the binding and its reward, and a binding that
// fails after the account was made.
#include <string>

#include <gtest/gtest.h>

#include "bindUser_types.h"
#include "quorvel/util/Digest.h"
#include "regVRXUser_types.h"
#include "screens/account/AccountScreenFixture.h"
#include "screens/account/MenuRegister.h"

namespace {

namespace tr = kickvale::transport;
using ferv::MenuRegister;
using testserver::AccountServices;

// Drives the registration form through its boxes and buttons and checks both what the game world
// received and what the local account data then holds. SetUp puts the form on top of a second
// screen, so a closed form shows as a scene stack of size one. submit fills the three boxes and
// presses the button; a registration goes out as call 2000, and its success is followed by call
// 2002, which binds the user and brings the reward. The balance of 100 and the reward of 30 set
// here are the base of the sums checked later.
class MenuRegisterTest : public testsupport::AccountScreenFixture {
protected:
    void SetUp() override {
        AccountScreenFixture::SetUp();
        accounts().ActiveLoginInfo.__set_AccountId("");
        data()->getPackageSpecial().__set_GType(5);
        data()->getGlobalVals().__set_HardMoneyGotByBind(30);
        data()->getUserbase().__set_HardMoney(100);
        // The settings screen below, which the success dialog returns to.
        start(MenuRegister::create());
        screen = push(MenuRegister::create());
    }
    void submit(const std::string& name, const std::string& password, const std::string& repeat) {
        fill(screen, "edtRegName", name);
        fill(screen, "edtLoginPassword1", password);
        fill(screen, "edtLoginPassword2", repeat);
        press(screen, "btnReg");
    }

    MenuRegister* screen = nullptr;
};

// The second case fails the name check and has an empty password as well, yet expects the name's
// dialog, which pins the name check as the earlier one. In the last case three spaces and an empty
// repeat count as equal once trimmed, so it gets the dialog for an empty password and not the one
// for a mismatch.
TEST_F(MenuRegisterTest, ChecksComeInOrderAndSendNothing) {
    struct Case {
        const char* name;
        const char* password;
        const char* repeat;
        const char* dialog;
        bool boxesEmptied;
    } cases[] = {
        {"  ", "abc", "abc", "T288/T289", false},
        {"\t", "", "", "T288/T289", false},
        {"alex", "abc", "abd", "T116/T290", true},
        {"alex", "   ", "", "T114/T291", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.dialog) + " for '" + c.name + "'");
        submit(c.name, c.password, c.repeat);
        ASSERT_TRUE(dialogUp());
        EXPECT_EQ(dialogTexts(), c.dialog);
        // A box is also empty when nothing was typed into it, hence the second half of the
        // condition. The case with an empty password expects an empty box, while the last case
        // must still hold its three spaces.
        EXPECT_EQ(boxText(screen, "edtLoginPassword1").empty(), c.boxesEmptied || !*c.password);
        ASSERT_TRUE(closeTopDialog());
    }
    // Drained before counting, so that a request still under way would show up as a call.
    drain();
    EXPECT_TRUE(world.callsTo(2000).empty());
}

TEST_F(MenuRegisterTest, BackLeavesTheFormWithoutACall) {
    fill(screen, "edtRegName", "alex");
    press(screen, "btnBack");
    ASSERT_TRUE(pumpUntil([] { return QuorvelLib::Director::s_sceneStack.size() == 1; }));
    drain();
    EXPECT_TRUE(world.callsTo(2000).empty());
    // The form has left the stack, so the pointer must not be used any more.
    screen = nullptr;
}

TEST_F(MenuRegisterTest, TrimmedPasswordsMatchAndTravelAsTheirDigest) {
    // Pins the digest function itself first, so that a wrong value in the request below points to
    // the form.
    EXPECT_EQ(QuorvelLib::getMd5("abc"), "9098b617171e5464c43a69093fed6963");
    for (const char* box : {"edtLoginPassword1", "edtLoginPassword2"}) {
        auto* field = screen->getControlByName<QuorvelLib::ZelkTextEditBox>(box);
        ASSERT_NE(field->getTextBox(), nullptr) << box;
        EXPECT_TRUE(field->getTextBox()->isPassword()) << box;
    }
    EXPECT_FALSE(screen->getControlByName<QuorvelLib::ZelkTextEditBox>("edtRegName")
                     ->getTextBox()
                     ->isPassword());
    // The blanks sit on different sides, so the two passwords differ as typed and match once
    // trimmed.
    submit(" alex ", " abc", "abc ");
    // The bind follows the registration, so once it has arrived both requests are recorded and
    // binds[0] exists.
    ASSERT_TRUE(pumpUntil([&] { return world.callsTo(2002).size() == 1; }));
    const auto requests = world.requests<tr::regVRXUser::Request>(2000);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].Name, "alex");
    EXPECT_EQ(requests[0].Passwd, "9098b617171e5464c43a69093fed6963");
    const auto binds = world.requests<tr::bindUser::Request>(2002);
    EXPECT_EQ(binds[0].GUID, "alex");
    EXPECT_EQ(binds[0].GType, 5);
    EXPECT_EQ(binds[0].Token, AccountServices::tokenFor("alex"));
    EXPECT_EQ(binds[0].UserId, testserver::GameWorld::kUserId);

    ASSERT_TRUE(dialogUp());
    EXPECT_EQ(dialogTexts(), "T43/T169");
    EXPECT_EQ(accounts().ActiveLoginInfo.AccountId, "alex");
    const auto& account = accounts().Accounts.at("alex");
    EXPECT_EQ(account.Token, AccountServices::tokenFor("alex"));
    EXPECT_EQ(account.Users.count(testserver::GameWorld::kUserId), 1u);
    // 100 at the start plus the 30 for binding.
    EXPECT_EQ(data()->getUserbase().HardMoney, 130);
    // The dialog's button closes the dialog and the screen.
    ASSERT_TRUE(tapDialogButton(MenuRegister::kSuccessButton));
    ASSERT_TRUE(pumpUntil([&] { return QuorvelLib::Director::s_sceneStack.size() == 1; }));
    EXPECT_NE(top(), screen);
}

TEST_F(MenuRegisterTest, AFailedBindKeepsTheAccountAndALaterBindPaysOnce) {
    // The scripted refusal is used up by the first bind; the second one below succeeds without
    // further setup.
    world.scriptResult(2002, -1, "bind refused");
    submit("alex", "abc", "abc");
    ASSERT_TRUE(pumpUntil([&] { return world.callsTo(2002).size() == 1; }));
    drain();
    // Made on the account service: kept here with its token, no users yet.
    ASSERT_EQ(accounts().Accounts.count("alex"), 1u);
    EXPECT_EQ(accounts().Accounts.at("alex").Token, AccountServices::tokenFor("alex"));
    EXPECT_TRUE(accounts().Accounts.at("alex").Users.empty());
    // The account is stored but not made the active one, and the balance stays at 100 until a bind
    // succeeds.
    EXPECT_EQ(accounts().ActiveLoginInfo.AccountId, "");
    EXPECT_EQ(data()->getUserbase().HardMoney, 100);
    ASSERT_TRUE(closeTopDialog());

    // Nothing is typed again: the form still holds its text after the failure.
    press(screen, "btnReg");
    ASSERT_TRUE(dialogUp());
    EXPECT_EQ(dialogTexts(), "T43/T169");
    // The stored account lets the second press go straight to the bind, hence one registration but
    // two binds.
    EXPECT_EQ(world.callsTo(2000).size(), 1u);
    EXPECT_EQ(world.callsTo(2002).size(), 2u);
    // Paid once: 100 plus 30, although two binds were sent.
    EXPECT_EQ(data()->getUserbase().HardMoney, 130);
    EXPECT_EQ(accounts().Accounts.at("alex").Users.count(testserver::GameWorld::kUserId), 1u);
}

TEST_F(MenuRegisterTest, ARefusedRegistrationStoresNothing) {
    world.scriptResult(2000, -2, "name taken");
    submit("alex", "abc", "abc");
    ASSERT_TRUE(pumpUntil([&] { return world.callsTo(2000).size() == 1; }));
    drain();
    // Without an account there is no token to bind with, so the refusal must end the sequence
    // here.
    EXPECT_TRUE(world.callsTo(2002).empty());
    EXPECT_EQ(accounts().Accounts.count("alex"), 0u);
    // The screen base's message; the screen stays for a retry.
    ASSERT_TRUE(closeTopDialog());
    EXPECT_EQ(top(), screen);
}

}  // namespace
