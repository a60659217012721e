// The account entry screen against the game world: one user-list request
// per account and one for the device, the users each row shows, the add
// action run once by itself, partner builds, and logging a user in.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "getAccountUserList_types.h"
#include "quorvel/lists/ZelkHList.h"
#include "quorvel/lists/ZelkItem.h"
#include "quorvel/lists/ZelkItemContainer.h"
#include "quorvel/lists/ZelkItemData.h"
#include "quorvel/lists/ZelkList.h"
#include "quorvel/util/DeviceId.h"
#include "screens/account/AccountScreenFixture.h"
#include "screens/account/MenuAccountEnter.h"
#include "screens/account/MenuCreateNewPlayer.h"
#include "screens/account/MenuLogin.h"
#include "screens/account/MenuLoginFlow.h"

namespace {

namespace tr = kickvale::transport;
using ferv::MenuAccountEnter;
using testserver::GameWorld;

// A host that reports fixed ids, so the device has a user id.
class FixedDeviceIds : public QuorvelLib::DeviceIdSource {
public:
    std::string getUUID() override { return "install-1"; }
    std::string getUDID() override { return "device-1"; }
};

class MenuAccountEnterTest : public testsupport::AccountScreenFixture {
protected:
    // Must stay out of the server list built by the base fixture, since users on this server are
    // expected to be left out of the rows.
    static constexpr int16_t kUnlistedServerId = 77;

    void SetUp() override {
        AccountScreenFixture::SetUp();
        QuorvelLib::setDeviceIdSource(std::make_shared<FixedDeviceIds>());
        // Without a device id there would be no device request and no device row to count on, so
        // the set-up stops here instead of letting later checks fail obscurely.
        ASSERT_FALSE(QuorvelLib::getUserUID().empty());
        // The rows are counted and compared exactly, so each test has to begin without stored
        // accounts.
        accounts().Accounts.clear();
        QuorvelLib::Texts& texts = QuorvelLib::TextManager::sharedTextManager()->getTexts();
        // This is the name of the device's row. The text isn't among those prepared by the base
        // fixture.
        texts.m_id2String[1514].m_langString = {"This device"};
    }
    void TearDown() override {
        // The base tears down first, as it still works off pending requests and screens; these
        // have to see the same device ids as before.
        AccountScreenFixture::TearDown();
        QuorvelLib::setDeviceIdSource(nullptr);
    }
    MenuAccountEnter* open() {
        MenuAccountEnter* screen = start(MenuAccountEnter::create());
        // The screen holds a web lock while its user lists are being fetched, so a count of zero
        // means that the replies are in. EXPECT is used because ASSERT can't stand in a function
        // that returns a value.
        EXPECT_TRUE(pumpUntil([&] { return screen->getWebLockCount() == 0; }));
        // The opening timeline's avatar call.
        frames.step(30);
        return screen;
    }
    static QuorvelLib::ZelkList* rows(MenuAccountEnter* screen) {
        return screen->getControlByName<QuorvelLib::ZelkList>("lstAccounts");
    }
    static std::vector<std::string> rowNames(MenuAccountEnter* screen) {
        std::vector<std::string> out;
        // Reads the list's data and not its cells, so rows scrolled out of view are included too.
        auto* container = rows(screen)->getItemContainer();
        for (int i = 0; i < container->getItemDatasCount(); ++i)
            out.push_back(container->getItemData(i)->getValue("name.String")->getStringValue());
        return out;
    }
    // The user ids a row shows, in order.
    static std::vector<int> usersOf(MenuAccountEnter* screen, int rowId) {
        std::vector<int> out;
        QuorvelLib::ZelkItem* cell = rows(screen)->getItemByGuid(rowId);
        // A row without a cell gives an id no user has, which keeps it apart from a row that
        // exists but shows no users.
        if (cell == nullptr) return {-99};
        auto* users = cell->getControlByName<QuorvelLib::ZelkHList>("lstUsers");
        auto* container = users->getItemContainer();
        for (int i = 0; i < container->getItemDatasCount(); ++i)
            out.push_back(container->getItemData(i)->getGUID());
        return out;
    }
    // Gives the data behind a user's entry, which is there even if no cell has been built for it.
    // The account row itself must have a cell.
    static QuorvelLib::ZelkItemData* userRow(MenuAccountEnter* screen, int rowId, int userId) {
        QuorvelLib::ZelkItem* cell = rows(screen)->getItemByGuid(rowId);
        auto* users = cell->getControlByName<QuorvelLib::ZelkHList>("lstUsers");
        return users->getItemDataByGuid(userId);
    }
    // Gives the built cell, needed where a test works with the controls inside it. It is null
    // while the user's entry has no cell, so callers check it.
    static QuorvelLib::ZelkItem* userCell(MenuAccountEnter* screen, int rowId, int userId) {
        QuorvelLib::ZelkItem* cell = rows(screen)->getItemByGuid(rowId);
        auto* users = cell->getControlByName<QuorvelLib::ZelkHList>("lstUsers");
        return users->getItemByGuid(userId);
    }
};

TEST_F(MenuAccountEnterTest, AsksForEveryAccountAndTheDeviceAndListsTheirUsers) {
    ferv::GlobalData::LoginInfo fixing = user(12, kOtherServerId, 30, "Fix");
    fixing.__set_ServerStatus(MenuAccountEnter::kFixingStatus);
    // Stored as bob and then amy, but the table is sorted by id, so amy comes first in the
    // requests and in the rows.
    storeAccount("bob", "bob-token");
    storeAccount("amy", "amy-token");
    // User 13 has the latest login, 50, but plays on the unlisted server. That leaves 12 with 30
    // and 11 with 10, in this order.
    accountCalls.setAccountUsers("amy", {{11, user(11, GameWorld::kServerId, 10)},
                                         {12, fixing},
                                         {13, user(13, kUnlistedServerId, 50)}});
    accountCalls.setAccountUsers("bob", {{21, user(21, GameWorld::kServerId, 5)}});
    // 11 plays on this device too: it shows under its account only.
    accountCalls.setAccountUsers(
        QuorvelLib::getUserUID(),
        {{11, user(11, GameWorld::kServerId, 10)}, {31, user(31, kOtherServerId, 1)}});
    MenuAccountEnter* screen = open();

    const auto requests = world.requests<tr::getAccountUserList::Request>(3003);
    // Has to be an assertion that stops the test, because the lines below index into the list.
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].GUID, "amy");
    EXPECT_EQ(requests[0].Token, "amy-token");
    EXPECT_EQ(requests[0].GType, 5);
    EXPECT_EQ(requests[1].GUID, "bob");
    EXPECT_EQ(requests[2].GUID, QuorvelLib::getUserUID());
    // The device has no account token, so its id is sent in both places.
    EXPECT_EQ(requests[2].Token, QuorvelLib::getUserUID());
    EXPECT_EQ(requests[2].GType, 0);
    for (const auto& request : requests) {
        EXPECT_TRUE(request.ReadOnly);
        EXPECT_EQ(request.UserId, 0);
    }

    EXPECT_EQ(rowNames(screen), (std::vector<std::string>{"amy", "bob", "This device"}));
    // Newest first; the user on an unlisted server is left out.
    EXPECT_EQ(usersOf(screen, 0), (std::vector<int>{12, 11}));
    EXPECT_EQ(usersOf(screen, 1), (std::vector<int>{21}));
    // The device's reply named 11 and 31. User 11 already stands under amy, so 31 alone is left
    // for the device.
    EXPECT_EQ(usersOf(screen, 2), (std::vector<int>{31}));
    // Account rows bind their users' cells lazily: their row data say it.
    QuorvelLib::ZelkItemData* marked = userRow(screen, 0, 12);
    ASSERT_NE(marked, nullptr);
    // A server being fixed shows its mark in place of the user's avatar and "tb", so the three
    // flags have to change together.
    EXPECT_TRUE(marked->getValue("infix.Visible")->getBoolValue());
    EXPECT_FALSE(marked->getValue("tb.Visible")->getBoolValue());
    EXPECT_FALSE(marked->getValue("avatar.Visible")->getBoolValue());
    EXPECT_FALSE(userRow(screen, 0, 11)->getValue("infix.Visible")->getBoolValue());
    // The stored users carry their account.
    EXPECT_EQ(accounts().Accounts.at("amy").Users.at(11).AccountId, "amy");
    // With accounts stored, the add action that opens the login screen must not run by itself.
    EXPECT_FALSE(topIs<ferv::MenuLogin>());
}

TEST_F(MenuAccountEnterTest, WithoutAccountsOnlyTheDeviceRowAndTheLoginScreenOnce) {
    MenuAccountEnter* screen = open();
    ASSERT_TRUE(pumpUntil([] { return topIs<ferv::MenuLogin>(); }));
    // The login screen opened here is for signing in, not for binding the present user to an
    // account.
    EXPECT_FALSE(dynamic_cast<ferv::MenuLogin*>(top())->getBindUser());
    EXPECT_EQ(rowNames(screen), (std::vector<std::string>{"This device"}));
    EXPECT_TRUE(screen->getAutoAddDone());
    // A rebuild does not run it again.
    screen->initAccounts();
    frames.step(3);
    // The entry screen and one login screen make two. A second run of the add action would have
    // pushed a third.
    EXPECT_EQ(QuorvelLib::Director::s_sceneStack.size(), 2u);
}

// The new-user button and the new-player screen's way back each take the
// other's place on the stack.
TEST_F(MenuAccountEnterTest, NewUserAndBackEachReplaceTheScreen) {
    // A stored account keeps the login screen from opening by itself, which would cover the button
    // pressed below.
    storeAccount(kAccountId, "token", {{5, user(5, GameWorld::kServerId, 10)}});
    MenuAccountEnter* screen = open();
    press(screen, "btnNew");
    ASSERT_TRUE(pumpUntil([] { return topIs<ferv::MenuCreateNewPlayer>(); }));
    // A size of 1 shows that the new screen replaced the entry screen. Had it been pushed on top,
    // there would be two.
    EXPECT_EQ(QuorvelLib::Director::s_sceneStack.size(), 1u);
    frames.step(120);
    // The entry screen held in the local variable has been replaced, so from here on the test goes
    // through top() and must not use the old pointer.
    press(top(), "btnOther");
    ASSERT_TRUE(pumpUntil([] { return topIs<MenuAccountEnter>(); }));
    EXPECT_EQ(QuorvelLib::Director::s_sceneStack.size(), 1u);
    EXPECT_EQ(accounts().Accounts.count(kAccountId), 1u);
}

TEST_F(MenuAccountEnterTest, PartnerBuildsListOnlyTheActiveAccount) {
    // In this mode neither the other stored account nor the device gets a row, so the active
    // account's row has id 0.
    data()->getPackageSpecial().__set_Use3rdAccount(true);
    storeAccount("other", "t1");
    storeAccount(kAccountId, "t2");
    accountCalls.setAccountUsers(kAccountId, {{41, user(41, GameWorld::kServerId, 3)}});
    MenuAccountEnter* screen = open();
    EXPECT_EQ(rowNames(screen), (std::vector<std::string>{kAccountId}));
    EXPECT_EQ(usersOf(screen, 0), (std::vector<int>{41}));
}

TEST_F(MenuAccountEnterTest, UnchangedOrUnnamedRepliesChangeNothing) {
    storeAccount("amy", "amy-token", {{11, user(11, GameWorld::kServerId, 10)}});
    // The world offers user 12 while 11 is stored. Had the reply been applied, 11 would have given
    // way to 12, so the two counts below show whether it was.
    accountCalls.setAccountUsers("amy", {{12, user(12, GameWorld::kServerId, 10)}});
    // The scripted result is used up by the first request, and amy's goes out before the device's.
    world.scriptResult(3003, 1);
    MenuAccountEnter* screen = open();
    // The first reply (amy's) said unchanged.
    EXPECT_EQ(accounts().Accounts.at("amy").Users.count(11), 1u);
    EXPECT_EQ(accounts().Accounts.at("amy").Users.count(12), 0u);
    // The row is built from the stored users, so it still has content when the reply brings none.
    EXPECT_EQ(usersOf(screen, 0), (std::vector<int>{11}));
}

TEST_F(MenuAccountEnterTest, LoginLogsTheRowsUserInAndReports) {
    storeAccount("amy", "amy-token");
    accountCalls.setAccountUsers("amy", {{11, user(11, GameWorld::kServerId, 10, "Amy")}});
    accountCalls.setAccountUsers(
        QuorvelLib::getUserUID(),
        {{31, user(31, kOtherServerId, 1, "Dev")}, {32, user(32, kOtherServerId, 2, "Dev2")}});
    MenuAccountEnter* screen = open();
    // Row 0 is amy and the device comes last, so its users are found in row 1.
    QuorvelLib::ZelkItem* device = userCell(screen, 1, 31);
    ASSERT_NE(device, nullptr);
    screen->onSelect(device->getControlByName("btnSelect"), 0);
    // Selecting a user swaps the information in its cell for the login button.
    EXPECT_TRUE(device->getControlByName("btnLogin")->isVisible());
    EXPECT_FALSE(device->getControlByName("infoNode")->isVisible());
    QuorvelLib::ZelkItem* other = userCell(screen, 1, 32);
    ASSERT_NE(other, nullptr);
    screen->onSelect(other->getControlByName("btnSelect"), 0);
    // One user is selected at a time: choosing 32 hides the button of 31 again.
    EXPECT_FALSE(device->getControlByName("btnLogin")->isVisible());
    // The handler is called with the button of 31 although 32 is the selected one. The user is
    // taken from the row the button belongs to, so 31 is logged in.
    screen->onLogin(device->getControlByName("btnLogin"));
    ASSERT_TRUE(pumpUntil([] { return topIs<ferv::MenuLoginFlow>(); }));
    EXPECT_EQ(accounts().ActiveLoginInfo.UserId, 31);
    EXPECT_EQ(accounts().ActiveLoginInfo.UserName, "Dev");
    // The visit report travels on its own, so outstanding calls are finished before the log is
    // searched.
    drain();
    EXPECT_TRUE(stepSent(440));
}

TEST_F(MenuAccountEnterTest, NewestFirstKeepsTiesInOrder) {
    ferv::GlobalData::LoginInfo a = user(1, 1, 5), b = user(2, 1, 9);
    // The function takes pointers and answers whether the first user comes before the second: 9 is
    // later than 5, so b precedes a.
    EXPECT_TRUE(ferv::compLoginTime(&b, &a));
    EXPECT_FALSE(ferv::compLoginTime(&a, &b));
    // Equal times must give false. Sorting needs a strict order, and an answer of true for both
    // directions would break it; with false, a stable sort leaves ties as they were.
    EXPECT_FALSE(ferv::compLoginTime(&a, &a));
}

}  // namespace
