// The new-player screen and its server picker against the game world: the
// free avatars, the quick start with and without a binding, a failed
// binding pressed again, and the servers offered.
#include <string>

#include <gtest/gtest.h>

#include "bindUser_types.h"
#include "quickStart_types.h"
#include "quorvel/lists/ZelkGrid.h"
#include "quorvel/lists/ZelkItem.h"
#include "quorvel/lists/ZelkItemContainer.h"
#include "quorvel/lists/ZelkItemData.h"
#include "quorvel/util/DeviceId.h"
#include "screens/account/AccountScreenFixture.h"
#include "screens/account/MenuCleanServerList.h"
#include "screens/account/MenuCreateNewPlayer.h"
#include "screens/account/MenuLoginFlow.h"

namespace {

namespace tr = kickvale::transport;
using ferv::MenuCreateNewPlayer;
using testserver::AccountServices;
using testserver::GameWorld;

// Drives the new-player screen against a scripted game world and checks both the requests it sends
// and the account data it leaves behind. A test sets up avatars, stored accounts or partner
// settings first, opens the screen, and presses quick start. That sends a quick start (3001) to
// create the user and, when an account is chosen, a bind (2002) for that user before the login
// flow opens. Avatar and server choices travel through the shared global data, so they are set or
// read there.
class MenuCreateNewPlayerTest : public testsupport::AccountScreenFixture {
protected:
    // Replaces the whole avatar list with the given id and type pairs, so {7, FREE} becomes avatar
    // 7 named "p7". It has to run before open(), because the screen fills its grid while opening.
    static void catalogue(std::initializer_list<std::pair<int, int>> idsAndTypes) {
        ferv::AvatarSystem avatars;
        for (const auto& entry : idsAndTypes) {
            ferv::Avatar avatar;
            avatar.__set_Id(entry.first);
            avatar.__set_Name("p" + std::to_string(entry.first));
            avatar.__set_AType(entry.second);
            avatars.Avatars[entry.first] = avatar;
        }
        data()->setAvatarSystem(avatars);
    }
    // Opens the screen and waits for its opening timeline's avatar call.
    MenuCreateNewPlayer* open(bool waitForAvatars = true) {
        MenuCreateNewPlayer* screen = start(MenuCreateNewPlayer::create());
        // The grid fills at a point in the opening timeline, not at creation; 120 frames carry the
        // screen past it.
        if (waitForAvatars) frames.step(120);
        return screen;
    }
    static QuorvelLib::ZelkGrid* grid(MenuCreateNewPlayer* screen) {
        return screen->getControlByName<QuorvelLib::ZelkGrid>("grdFreeAvatar");
    }
    // The login flow on top is the sign that quick start, and the bind if there was one,
    // succeeded. False means it didn't appear in time.
    bool loggedIn() {
        return pumpUntil([] { return topIs<ferv::MenuLoginFlow>(); });
    }
};

TEST_F(MenuCreateNewPlayerTest, OnlyFreeAvatarsShowAndATapStoresTheChoice) {
    // Ids are given out of order and mixed with other types. Of 4, 7, 3 and 9, the two free ones
    // remain, sorted as 3 and 7, and the first is highlighted.
    catalogue({{4, ferv::AvatarType::ELITE},
               {7, ferv::AvatarType::FREE},
               {3, ferv::AvatarType::FREE},
               {9, ferv::AvatarType::LENGEND}});
    MenuCreateNewPlayer* screen = open();
    QuorvelLib::ZelkGrid* avatars = grid(screen);
    ASSERT_NE(avatars, nullptr);
    auto* cells = avatars->getItemContainer();
    ASSERT_EQ(cells->getItemDatasCount(), 2);
    EXPECT_EQ(cells->getItemData(0)->getGUID(), 3);
    EXPECT_EQ(cells->getItemData(1)->getGUID(), 7);
    EXPECT_EQ(screen->getCrtSelectId(), 3);
    // Highlighted only: the choice is not stored before a tap.
    EXPECT_EQ(data()->getSelectProfile(), 10000);

    QuorvelLib::ZelkItem* seven = avatars->getItemByGuid(7);
    ASSERT_NE(seven, nullptr);
    taps.tapNode(seven->getControlByName("btnSelect"));
    frames.step(6);
    EXPECT_EQ(screen->getCrtSelectId(), 7);
    EXPECT_EQ(data()->getSelectProfile(), 7);
    // The highlighted one again: stored, nothing else changes.
    data()->setSelectProfile(10000);
    // The stored value was overwritten just above, so finding 7 again proves that this second tap
    // wrote it and that it isn't left from the first.
    taps.tapNode(seven->getControlByName("btnSelect"));
    frames.step(6);
    EXPECT_EQ(screen->getCrtSelectId(), 7);
    EXPECT_EQ(data()->getSelectProfile(), 7);
}

TEST_F(MenuCreateNewPlayerTest, WithoutAFreeAvatarTheNewUserKeepsThePreviousChoice) {
    catalogue({{4, ferv::AvatarType::ELITE}});
    // With no free avatar nothing is highlighted and the screen's id is -1. The login must then
    // carry the stored 42 rather than that -1.
    data()->setSelectProfile(42);
    MenuCreateNewPlayer* screen = open();
    EXPECT_EQ(grid(screen)->getItemContainer()->getItemDatasCount(), 0);
    EXPECT_EQ(screen->getCrtSelectId(), -1);
    press(screen, "btnQuickStart");
    ASSERT_TRUE(loggedIn());
    EXPECT_EQ(accounts().ActiveLoginInfo.ProfileId, 42);
}

TEST_F(MenuCreateNewPlayerTest, QuickStartWithoutAnAccountLogsInAtOnce) {
    // Picking the second server shows that the request and the login follow the stored choice and
    // not simply the first server.
    data()->setCrtSelectServer(kOtherServerId);
    MenuCreateNewPlayer* screen = open();
    press(screen, "btnQuickStart");
    ASSERT_TRUE(loggedIn());
    const auto requests = world.requests<tr::quickStart::Request>(3001);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].ServerId, kOtherServerId);
    EXPECT_EQ(requests[0].UUID, QuorvelLib::getUserUID());
    // Without an account there is nothing to bind, so the login follows the quick start directly.
    EXPECT_TRUE(world.callsTo(2002).empty());
    const ferv::GlobalData::LoginInfo& active = accounts().ActiveLoginInfo;
    EXPECT_EQ(active.UserId, AccountServices::kFirstNewUserId);
    EXPECT_EQ(active.GameToken, AccountServices::kNewGameToken);
    EXPECT_EQ(active.ServerId, kOtherServerId);
    EXPECT_EQ(active.AccountId, "");
    EXPECT_EQ(accounts().DefaultAccountToken, AccountServices::kDefaultAccountToken);
    // Step reports may still be on their way when the login flow appears, so they are drained
    // before being checked.
    drain();
    EXPECT_TRUE(stepSent(70));
    EXPECT_TRUE(stepSent(80));
    EXPECT_TRUE(stepSent(100));
    // Step 100 belongs to the path without an account, 90 and 110 to the path with one; the next
    // test checks the reverse.
    EXPECT_FALSE(stepSent(90));
}

TEST_F(MenuCreateNewPlayerTest, QuickStartWithAnAccountBindsBeforeTheLogin) {
    // The screen is given just the account name; the token sent in the bind comes from this stored
    // entry.
    storeAccount("vrx-name", "vrx-token");
    MenuCreateNewPlayer* screen = open();
    screen->setCrtAccountId("vrx-name");
    press(screen, "btnQuickStart");
    ASSERT_TRUE(loggedIn());
    const auto binds = world.requests<tr::bindUser::Request>(2002);
    ASSERT_EQ(binds.size(), 1u);
    // The bind carries the id that the quick start returned, so it can't be sent before that
    // answer.
    EXPECT_EQ(binds[0].UserId, AccountServices::kFirstNewUserId);
    EXPECT_EQ(binds[0].GUID, "vrx-name");
    EXPECT_EQ(binds[0].GType, 5);
    EXPECT_EQ(binds[0].Token, "vrx-token");
    // After the bind the new user is filed under the account as well as being made the active
    // login.
    const auto& stored = accounts().Accounts.at("vrx-name").Users;
    ASSERT_EQ(stored.count(AccountServices::kFirstNewUserId), 1u);
    EXPECT_EQ(stored.at(AccountServices::kFirstNewUserId).AccountId, "vrx-name");
    EXPECT_EQ(accounts().ActiveLoginInfo.AccountId, "vrx-name");
    drain();
    EXPECT_TRUE(stepSent(90));
    EXPECT_TRUE(stepSent(110));
    EXPECT_FALSE(stepSent(100));
}

// Account and type come from the active login and the package settings, so no account is set on
// the screen, and the button for choosing another is hidden. The type sent is 12, where the
// ordinary bind sends 5.
TEST_F(MenuCreateNewPlayerTest, PartnerBuildsAlwaysBindToTheActiveAccount) {
    ferv::GlobalData::LoginInfo& active = accounts().ActiveLoginInfo;
    active.__set_AccountId("partner-7");
    storeAccount("partner-7", "partner-token");
    data()->getPackageSpecial().__set_Use3rdAccount(true);
    data()->getPackageSpecial().__set_GType(12);
    MenuCreateNewPlayer* screen = open();
    EXPECT_FALSE(screen->getControlByName("btnOther")->isVisible());
    EXPECT_EQ(screen->getCrtAccountType(), 12);
    press(screen, "btnQuickStart");
    ASSERT_TRUE(loggedIn());
    const auto binds = world.requests<tr::bindUser::Request>(2002);
    ASSERT_EQ(binds.size(), 1u);
    EXPECT_EQ(binds[0].GUID, "partner-7");
    EXPECT_EQ(binds[0].GType, 12);
}

TEST_F(MenuCreateNewPlayerTest, AFailedBindIsRetriedForTheSameUser) {
    storeAccount("vrx-name", "vrx-token");
    MenuCreateNewPlayer* screen = open();
    screen->setCrtAccountId("vrx-name");
    // The scripted refusal covers one call, so the second bind gets the normal answer.
    world.scriptResult(2002, -1, "bind refused");
    press(screen, "btnQuickStart");
    // Waits until the bind has been sent, then drains so that its refusal has been handled before
    // the screen is checked.
    ASSERT_TRUE(pumpUntil([&] { return world.callsTo(2002).size() == 1; }));
    drain();
    EXPECT_FALSE(topIs<ferv::MenuLoginFlow>());
    // The screen base's message; the screen stays for a retry.
    ASSERT_TRUE(closeTopDialog());
    ASSERT_TRUE(topIs<MenuCreateNewPlayer>());
    press(screen, "btnQuickStart");
    ASSERT_TRUE(loggedIn());
    // The retry must repeat just the bind. A second quick start would create another user and
    // leave the first one unbound.
    EXPECT_EQ(world.callsTo(3001).size(), 1u);
    const auto binds = world.requests<tr::bindUser::Request>(2002);
    ASSERT_EQ(binds.size(), 2u);
    EXPECT_EQ(binds[1].UserId, binds[0].UserId);
    EXPECT_EQ(accounts().ActiveLoginInfo.UserId, AccountServices::kFirstNewUserId);
}

TEST_F(MenuCreateNewPlayerTest, PickerOffersServersWithAHostAndStoresTheChoice) {
    MenuCreateNewPlayer* screen = open();
    press(screen, "btnChooseServer");
    ASSERT_TRUE(pumpUntil([] { return topIs<ferv::MenuCleanServerList>(); }));
    auto* picker = dynamic_cast<ferv::MenuCleanServerList*>(top());
    auto* servers = picker->getControlByName<QuorvelLib::ZelkGrid>("grdServers");
    ASSERT_NE(servers, nullptr);
    ASSERT_EQ(servers->getItemContainer()->getItemDatasCount(), 2);
    EXPECT_EQ(servers->getItemContainer()->getItemData(0)->getGUID(), GameWorld::kServerId);
    EXPECT_EQ(servers->getItemContainer()->getItemData(1)->getGUID(), kOtherServerId);
    // The picker opens with the server already in use marked.
    EXPECT_TRUE(
        servers->getItemByGuid(GameWorld::kServerId)->getControlByName("selected")->isVisible());
    taps.tapNode(servers->getItemByGuid(kOtherServerId)->getControlByName("btnSelect"));
    frames.step(6);
    // The tap itself stores the choice and moves the mark; the back button merely closes the
    // picker.
    EXPECT_EQ(data()->getCrtSelectServer(), kOtherServerId);
    EXPECT_FALSE(
        servers->getItemByGuid(GameWorld::kServerId)->getControlByName("selected")->isVisible());
    EXPECT_TRUE(servers->getItemByGuid(kOtherServerId)->getControlByName("selected")->isVisible());
    press(picker, "btnBack");
    ASSERT_TRUE(pumpUntil([] { return topIs<MenuCreateNewPlayer>(); }));
    frames.step(2);
    // The new-player screen stayed beneath the picker, so the pointer is still good, and its label
    // must show the new server's name without being reopened.
    auto* label = screen->getControlByName<engine::LabelTTF>("crtServer");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getString(), "Second");
}

}  // namespace
