// The password change, password reset and e-mail screens against the game
// world: their checks and dialogs, the token and address stored, and the
// verification asked for only while the address is unverified.
#include <string>

#include <gtest/gtest.h>

#include "changePasswd_types.h"
#include "checkMailVerify_types.h"
#include "quorvel/util/Digest.h"
#include "resetPasswd_types.h"
#include "screens/account/AccountScreenFixture.h"
#include "screens/account/MenuBindEmail.h"
#include "screens/account/MenuChangePassword.h"
#include "screens/account/MenuResetPassword.h"
#include "setMail_types.h"

namespace {

namespace tr = kickvale::transport;
using testserver::AccountServices;

class AccountFormsTest : public testsupport::AccountScreenFixture {
protected:
    void SetUp() override {
        AccountScreenFixture::SetUp();
        storeAccount(kAccountId, "old-token");
    }
    // Returns a reference into the global account table, so the setters called on it change what
    // the screens see. It looks up kAccountId whichever account is active, and at() throws if that
    // record isn't stored.
    ferv::GlobalData::AccountRecord& account() { return accounts().Accounts.at(kAccountId); }
    template <class T>
    T* open() {
        // Puts a password screen at the bottom of the stack as a floor, whatever T is. With the
        // form open the stack holds two screens, so a size of 1 means that the form has closed.
        start(ferv::MenuChangePassword::create());
        return push(T::create());
    }
    template <class T>
    QuorvelLib::Scene* openAs() {
        // Gives the forms one common return type, which lets pointers to these functions sit in
        // one table although open<T> returns a different type for each.
        return open<T>();
    }
    // Shown on screen: the control and every node above it visible.
    static bool visible(QuorvelLib::Scene* screen, const char* name) {
        engine::Node* node = screen->getControlByName(name);
        // A name that isn't found counts as hidden, not as an error.
        if (node == nullptr) return false;
        // A node's own flag says nothing about its parents, so the walk checks each ancestor as
        // well. It stops before the screen, whose own visibility is not looked at.
        for (; node != nullptr && node != screen; node = node->getParent())
            if (!node->isVisible()) return false;
        return true;
    }
    // The success dialog's button closes the dialog and the screen.
    void closeWithSuccess(int successButton) {
        ASSERT_TRUE(tapDialogButton(successButton));
        // Closing takes several frames, so the helper waits for the stack to fall back to the
        // floor screen instead of checking once.
        ASSERT_TRUE(pumpUntil([] { return QuorvelLib::Director::s_sceneStack.size() == 1; }));
    }
};

TEST_F(AccountFormsTest, PasswordChangeChecksThenStoresTheNewToken) {
    auto* screen = open<ferv::MenuChangePassword>();
    struct Case {
        const char* old;
        const char* fresh;
        const char* repeat;
        const char* dialog;
    } cases[] = {
        {" ", "a", "a", "T114/T115"},
        {"old", "new", "nex", "T116/T117"},
        {"old", "  ", "", "T114/T118"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dialog);
        // All three boxes are filled again on each round, because the mismatch case empties the
        // two new-password boxes.
        fill(screen, "edtOldPassword", c.old);
        fill(screen, "edtLoginPassword1", c.fresh);
        fill(screen, "edtLoginPassword2", c.repeat);
        press(screen, "btnOk");
        ASSERT_TRUE(dialogUp());
        EXPECT_EQ(dialogTexts(), c.dialog);
        ASSERT_TRUE(closeTopDialog());
    }
    // The three refusals are decided on the screen itself, so no request may have gone out so far.
    // That also makes the request read below the first one.
    EXPECT_TRUE(world.callsTo(2003).empty());

    // Spaces stand on different sides of the two new entries, so they match only once trimmed.
    fill(screen, "edtOldPassword", " old ");
    fill(screen, "edtLoginPassword1", "new ");
    fill(screen, "edtLoginPassword2", " new");
    press(screen, "btnOk");
    ASSERT_TRUE(dialogUp());
    EXPECT_EQ(dialogTexts(), "T43/T119");
    const auto request = world.requests<tr::changePasswd::Request>(2003).at(0);
    EXPECT_EQ(request.Name, kAccountId);
    // What is sent is the MD5 of the trimmed text. Hashing " old " with its spaces would give
    // another digest, and the account's password would not match.
    EXPECT_EQ(request.OldPasswd, QuorvelLib::getMd5("old"));
    EXPECT_EQ(request.NewPasswd, QuorvelLib::getMd5("new"));
    // SetUp stored "old-token"; the token from the reply has to replace it, since later account
    // calls are made with the stored one.
    EXPECT_EQ(account().Token, AccountServices::kChangedToken);
    closeWithSuccess(ferv::MenuChangePassword::kSuccessButton);
}

// Each form's back button leaves it without a call, back on the screen below.
TEST_F(AccountFormsTest, BackButtonReturnsToTheScreenBelowAndSendsNothing) {
    struct Case {
        const char* name;
        QuorvelLib::Scene* (AccountFormsTest::*open)();
    } cases[] = {
        {"password change", &AccountFormsTest::openAs<ferv::MenuChangePassword>},
        {"password reset", &AccountFormsTest::openAs<ferv::MenuResetPassword>},
        {"e-mail", &AccountFormsTest::openAs<ferv::MenuBindEmail>},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the screens of the previous round, so that a stack size of 1 again means that this
        // round's form has closed.
        resetStack();
        QuorvelLib::Scene* screen = (this->*c.open)();
        ASSERT_NE(screen, nullptr);
        // Requests made on opening are finished before the count is taken, so a later difference
        // can only come from the back button.
        drain();
        const size_t calls = world.calls().size();
        press(screen, "btnBack");
        ASSERT_TRUE(pumpUntil([] { return QuorvelLib::Director::s_sceneStack.size() == 1; }));
        // Leaves time for a request triggered by closing to reach the world before the count is
        // compared.
        settle();
        // For the password form this check alone would prove little, as the floor screen has the
        // same type; there the stack size above shows that the form has gone.
        EXPECT_TRUE(topIs<ferv::MenuChangePassword>());
        EXPECT_EQ(world.calls().size(), calls);
    }
}

TEST_F(AccountFormsTest, PasswordMismatchEmptiesBothNewBoxes) {
    auto* screen = open<ferv::MenuChangePassword>();
    fill(screen, "edtOldPassword", "old");
    fill(screen, "edtLoginPassword1", "new");
    fill(screen, "edtLoginPassword2", "nex");
    press(screen, "btnOk");
    ASSERT_TRUE(dialogUp());
    // The boxes are read while the dialog is still up, so they are emptied along with showing it
    // and not when it is answered. The old password stays, so the user need not type it again.
    EXPECT_EQ(boxText(screen, "edtLoginPassword1"), "");
    EXPECT_EQ(boxText(screen, "edtLoginPassword2"), "");
    EXPECT_EQ(boxText(screen, "edtOldPassword"), "old");
}

TEST_F(AccountFormsTest, ResetChecksNameThenAddress) {
    auto* screen = open<ferv::MenuResetPassword>();
    // The address box hasn't been filled yet, but the complaint is about the name, which shows
    // that the name is checked first.
    fill(screen, "edtLoginName", " ");
    press(screen, "btnReset");
    ASSERT_TRUE(dialogUp());
    EXPECT_EQ(dialogTexts(), "T391/T392");
    ASSERT_TRUE(closeTopDialog());
    fill(screen, "edtLoginName", "alex");
    // A tab counts as blank just as spaces do.
    fill(screen, "edtEmail", "\t");
    press(screen, "btnReset");
    ASSERT_TRUE(dialogUp());
    EXPECT_EQ(dialogTexts(), "T72/T393");
    ASSERT_TRUE(closeTopDialog());
    // The screen checks only that something was entered, not that it looks like an address. The
    // text is sent with its outer spaces removed and its inner ones kept.
    fill(screen, "edtEmail", " not an address ");
    press(screen, "btnReset");
    ASSERT_TRUE(dialogUp());
    EXPECT_EQ(dialogTexts(), "T43/T394");
    const auto request = world.requests<tr::resetPasswd::Request>(2005).at(0);
    EXPECT_EQ(request.Name, "alex");
    EXPECT_EQ(request.Mail, "not an address");
    closeWithSuccess(ferv::MenuResetPassword::kSuccessButton);
}

TEST_F(AccountFormsTest, MailScreenOpensInTheStateOfTheAccount) {
    struct Case {
        const char* name;
        bool listed;
        const char* mail;
        bool verified;
        bool entry;
        bool checks;
    } cases[] = {
        {"no account", false, "", false, true, false},
        {"no address", true, "", false, true, false},
        {"unverified", true, "a@example.org", false, false, true},
        {"verified", true, "a@example.org", true, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetStack();
        // The "no account" case points the active id at an unknown name and leaves the stored
        // record in place, so account() still works on the next lines.
        accounts().ActiveLoginInfo.__set_AccountId(c.listed ? kAccountId : "nobody");
        account().__set_Email(c.mail);
        account().__set_HasEmailVerified(c.verified);
        // The world's call log keeps growing over the rounds, so the expected number is this
        // starting count plus one or zero.
        const size_t checks = world.callsTo(2006).size();
        auto* screen = open<ferv::MenuBindEmail>();
        drain();
        EXPECT_EQ(world.callsTo(2006).size(), checks + (c.checks ? 1 : 0));
        EXPECT_EQ(visible(screen, "nodeEnter"), c.entry);
        EXPECT_EQ(visible(screen, "nodeBinded"), !c.entry);
        EXPECT_EQ(visible(screen, "btnBind"), c.entry);
        EXPECT_EQ(visible(screen, "notVerified"), !c.entry && !c.verified);
        EXPECT_EQ(visible(screen, "btnBindAgain"), !c.entry && !c.verified);
    }
}

TEST_F(AccountFormsTest, VerificationReplyMarksTheAddressOnlyWhenItSaysSo) {
    account().__set_Email("a@example.org");
    auto* screen = open<ferv::MenuBindEmail>();
    drain();
    // The reply leaves the field out.
    EXPECT_FALSE(account().HasEmailVerified);
    EXPECT_TRUE(visible(screen, "notVerified"));
    EXPECT_EQ(world.requests<tr::checkMailVerify::Request>(2006).at(0).Token, "old-token");

    // The check is made when the screen opens, so the changed answer takes effect only after the
    // stack is reset and the screen opened again.
    accountCalls.setMailVerified(true);
    resetStack();
    screen = open<ferv::MenuBindEmail>();
    drain();
    EXPECT_TRUE(account().HasEmailVerified);
    EXPECT_FALSE(visible(screen, "notVerified"));
    EXPECT_FALSE(visible(screen, "btnBindAgain"));
}

TEST_F(AccountFormsTest, SettingAnAddressStoresItUnverified) {
    account().__set_Email("a@example.org");
    account().__set_HasEmailVerified(true);
    auto* screen = open<ferv::MenuBindEmail>();
    // The handler is called directly because the button is hidden while the address is verified,
    // which is the state this test starts in.
    screen->onBindAgain(nullptr);
    EXPECT_TRUE(visible(screen, "nodeEnter"));
    EXPECT_TRUE(visible(screen, "btnBind"));
    fill(screen, "edtMail", "   ");
    press(screen, "btnBind");
    ASSERT_TRUE(dialogUp());
    EXPECT_EQ(dialogTexts(), "T72/T73");
    ASSERT_TRUE(closeTopDialog());
    fill(screen, "edtMail", " a@example.org ");
    press(screen, "btnBind");
    ASSERT_TRUE(dialogUp());
    EXPECT_EQ(dialogTexts(), "T43/T74");
    EXPECT_EQ(world.requests<tr::vrxAccountSetMail::Request>(2004).at(0).Mail, "a@example.org");
    EXPECT_EQ(account().Email, "a@example.org");
    // The address sent is the one already stored, and still the verified mark is dropped: setting
    // an address makes it unverified even when the text hasn't changed.
    EXPECT_FALSE(account().HasEmailVerified);
    closeWithSuccess(ferv::MenuBindEmail::kSuccessButton);
}

}  // namespace
