// The server and user switch against the game world: the user counts per
// server, the "new" cell first, choosing the active or another user, and
// the way to the new-player screen. Users come in user-id order.
#include <string>

#include <gtest/gtest.h>

#include "quorvel/lists/ZelkGrid.h"
#include "quorvel/lists/ZelkItem.h"
#include "quorvel/lists/ZelkItemContainer.h"
#include "quorvel/lists/ZelkItemData.h"
#include "screens/account/AccountScreenFixture.h"
#include "screens/account/MenuCreateNewPlayer.h"
#include "screens/account/MenuLoginFlow.h"
#include "screens/account/MenuRegister.h"
#include "screens/account/MenuSwitchServer.h"
#include "screens/account/MenuSwitchUser.h"

namespace {

using ferv::MenuSwitchServer;
using ferv::MenuSwitchUser;
using testserver::GameWorld;

// Checks the server list and the user list that opens from it, reading grid cells and the
// resulting scene stack. SetUp stores one account whose four users are spread over two servers and
// adds a server with no users, so counts of one, three and zero are all covered. A screen stays at
// the bottom of the stack: a size of two means the switch screens replaced each other above it,
// and a size of one means the whole stack gave way to the next screen or the switch was left. Some
// tests press buttons, others call the handlers directly with a cell's control.
class MenuSwitchServerTest : public testsupport::AccountScreenFixture {
protected:
    // Has a host like the visible servers, so it is listed, but no stored user belongs to it.
    static constexpr int16_t kEmptyServerId = 4;

    void SetUp() override {
        AccountScreenFixture::SetUp();
        // This is a copy of the server map, so the added server takes effect only through the
        // setter below.
        auto servers = data()->getId2ServerList();
        servers[kEmptyServerId] = server(kEmptyServerId, "Fourth", world.baseUrl());
        data()->setId2ServerList(servers);
        accounts().ActiveLoginInfo.__set_GType(5);
        // One user, 21, is on kServerId; the other three are on kOtherServerId. The counts and the
        // id lists in the tests follow from this table.
        storeAccount(kAccountId, "token",
                     {{GameWorld::kUserId, user(GameWorld::kUserId, kOtherServerId, 10, "Me")},
                      {21, user(21, GameWorld::kServerId, 10, "A")},
                      {22, user(22, kOtherServerId, 10, "B")},
                      {23, user(23, kOtherServerId, 10, "C")}});
        // The settings screen stays underneath.
        start(ferv::MenuRegister::create());
    }
    static QuorvelLib::ZelkGrid* grid(QuorvelLib::Scene* screen) {
        return screen->getControlByName<QuorvelLib::ZelkGrid>("grid");
    }
    // The server id is set between creation and doinit, so the screen already knows its server
    // when it initialises.
    MenuSwitchUser* users(int serverId) {
        MenuSwitchUser* screen = MenuSwitchUser::create_noinit();
        screen->setServerId(serverId);
        screen->doinit();
        return push(screen);
    }
};

TEST_F(MenuSwitchServerTest, BadgesShowTheExactCountAndNoneForZero) {
    MenuSwitchServer* screen = push(MenuSwitchServer::create());
    // The counts come from the stored account: user 21 here, then kUserId, 22 and 23 on the other
    // server, and no one on the empty one.
    EXPECT_EQ(screen->getUserNumInServer(GameWorld::kServerId), 1);
    EXPECT_EQ(screen->getUserNumInServer(kOtherServerId), 3);
    EXPECT_EQ(screen->getUserNumInServer(kEmptyServerId), 0);
    QuorvelLib::ZelkGrid* servers = grid(screen);
    ASSERT_NE(servers, nullptr);
    // The server without a host is left out.
    EXPECT_EQ(servers->getItemContainer()->getItemDatasCount(), 3);
    // Looked up by id as well, since a total of three alone would not tell which server was left
    // out.
    EXPECT_EQ(servers->getItemByGuid(kHiddenServerId), nullptr);
    struct Case {
        int16_t server;
        bool badge;
        const char* count;
    } cases[] = {{GameWorld::kServerId, true, "1"},
                 {kOtherServerId, true, "3"},
                 {kEmptyServerId, false, "0"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.server);
        QuorvelLib::ZelkItem* cell = servers->getItemByGuid(c.server);
        ASSERT_NE(cell, nullptr);
        // For zero the badge node is hidden, yet its label still carries the text 0, so both are
        // checked.
        EXPECT_EQ(cell->getControlByName("nodeNum")->isVisible(), c.badge);
        EXPECT_EQ(cell->getControlByName<engine::LabelTTF>("num")->getString(), c.count);
    }
    // The selected server is marked.
    EXPECT_TRUE(
        servers->getItemByGuid(GameWorld::kServerId)->getControlByName("selected")->isVisible());
    EXPECT_FALSE(servers->getItemByGuid(kOtherServerId)->getControlByName("selected")->isVisible());

    taps.tapNode(servers->getItemByGuid(kOtherServerId)->getControlByName("btnSelect"));
    frames.step(6);
    ASSERT_TRUE(pumpUntil([] { return topIs<MenuSwitchUser>(); }));
    EXPECT_EQ(dynamic_cast<MenuSwitchUser*>(top())->getServerId(), kOtherServerId);
    // The user screen took the place of the server screen, so the depth stays at two.
    EXPECT_EQ(QuorvelLib::Director::s_sceneStack.size(), 2u);
}

TEST_F(MenuSwitchServerTest, TheNewCellComesFirst) {
    struct Case {
        int16_t server;
        // The user ids are in rising order behind the new cell, which relies on kUserId being
        // above 23. The empty server still offers the new cell.
        std::vector<int> ids;
    } cases[] = {{kOtherServerId, {MenuSwitchUser::kNewCellId, 22, 23, GameWorld::kUserId}},
                 {kEmptyServerId, {MenuSwitchUser::kNewCellId}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.server);
        MenuSwitchUser* screen = users(c.server);
        auto* cells = grid(screen)->getItemContainer();
        // Collected from the list's data by index, so the comparison covers the order as well as
        // the members.
        std::vector<int> ids;
        for (int i = 0; i < cells->getItemDatasCount(); ++i)
            ids.push_back(cells->getItemData(i)->getGUID());
        EXPECT_EQ(ids, c.ids);
        EXPECT_EQ(screen->getControlByName<engine::LabelTTF>("serverName")->getString(),
                  data()->getServerNameById(c.server));
    }
}

TEST_F(MenuSwitchServerTest, TheActiveUserKeepsItsLoginAndAnotherIsLoggedIn) {
    MenuSwitchUser* screen = users(kOtherServerId);
    QuorvelLib::ZelkGrid* cells = grid(screen);
    QuorvelLib::ZelkItem* me = cells->getItemByGuid(GameWorld::kUserId);
    ASSERT_NE(me, nullptr);
    // Selecting a cell swaps its info node for the login button.
    screen->onSelectUser(me->getControlByName("btnSelect"), 0);
    EXPECT_TRUE(me->getControlByName("btnLogin")->isVisible());
    EXPECT_FALSE(me->getControlByName("infoNode")->isVisible());
    // Logging in as the user who is already active asks with a dialog, and confirming it leads
    // back to this same screen with the user unchanged.
    screen->onLogin(me->getControlByName("btnLogin"));
    ASSERT_TRUE(dialogUp());
    EXPECT_EQ(dialogTexts(), "T110/T445");
    ASSERT_TRUE(tapDialogButton(ferv::ConfirmDialog::kOk));
    ASSERT_TRUE(pumpUntil([] { return topIs<MenuSwitchUser>(); }));
    EXPECT_EQ(accounts().ActiveLoginInfo.UserId, GameWorld::kUserId);

    QuorvelLib::ZelkItem* other = cells->getItemByGuid(22);
    // Selecting another cell must close the first one again, so its login button goes and its info
    // node returns.
    screen->onSelectUser(other->getControlByName("btnSelect"), 0);
    EXPECT_FALSE(me->getControlByName("btnLogin")->isVisible());
    EXPECT_TRUE(me->getControlByName("infoNode")->isVisible());
    screen->onLogin(other->getControlByName("btnLogin"));
    ASSERT_TRUE(pumpUntil([] { return topIs<ferv::MenuLoginFlow>(); }));
    EXPECT_EQ(accounts().ActiveLoginInfo.UserId, 22);
    // Logging in as another user replaces the whole stack, including the settings screen, so the
    // cells fetched above must not be used after this.
    EXPECT_EQ(QuorvelLib::Director::s_sceneStack.size(), 1u);
}

TEST_F(MenuSwitchServerTest, NewUserLogsOutAndHandsTheAccountOn) {
    MenuSwitchUser* screen = users(kOtherServerId);
    // Index 0 is the new cell. The handler needs a control of its bound cell, so the test stops if
    // the row has none.
    QuorvelLib::ZelkItem* fresh = grid(screen)->getItemContainer()->getItemData(0)->getLinkItem();
    ASSERT_NE(fresh, nullptr);
    screen->onCreateNewUser(fresh->getControlByName("btnNew"), 0);
    ASSERT_TRUE(pumpUntil([] { return topIs<ferv::MenuCreateNewPlayer>(); }));
    auto* next = dynamic_cast<ferv::MenuCreateNewPlayer*>(top());
    // The next screen receives the account's id and type from the active login, the 5 being the
    // type set in SetUp, while the server travels through the global data.
    EXPECT_EQ(next->getCrtAccountId(), kAccountId);
    EXPECT_EQ(next->getCrtAccountType(), 5);
    EXPECT_EQ(data()->getCrtSelectServer(), kOtherServerId);
    // The user is logged out, shown by the id -1, although the account itself was handed on.
    EXPECT_EQ(accounts().ActiveLoginInfo.UserId, -1);
    EXPECT_EQ(QuorvelLib::Director::s_sceneStack.size(), 1u);
}

TEST_F(MenuSwitchServerTest, BackFromServersReturnsToTheSettingsWithTheSameUser) {
    MenuSwitchServer* screen = push(MenuSwitchServer::create());
    // Set after the screen was pushed, so the last check compares against a known user.
    accounts().ActiveLoginInfo.__set_UserId(GameWorld::kUserId);
    press(screen, "btnBack");
    ASSERT_TRUE(pumpUntil([] { return QuorvelLib::Director::s_sceneStack.size() == 1; }));
    EXPECT_TRUE(topIs<ferv::MenuRegister>());
    EXPECT_EQ(accounts().ActiveLoginInfo.UserId, GameWorld::kUserId);
}

// The user screen was opened here without a server screen beneath it, so going back has to create
// one. It replaces the user screen above the settings, which keeps the depth at two.
TEST_F(MenuSwitchServerTest, BackFromUsersShowsANewServerScreen) {
    MenuSwitchUser* screen = users(kOtherServerId);
    screen->onBack(nullptr);
    ASSERT_TRUE(pumpUntil([] { return topIs<MenuSwitchServer>(); }));
    EXPECT_EQ(QuorvelLib::Director::s_sceneStack.size(), 2u);
}

}  // namespace
