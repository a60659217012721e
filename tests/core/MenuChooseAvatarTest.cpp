// The avatar chooser against the game world: the catalogue's order in the
// four grids, owned avatars set at once, purchases after the confirmation
// with their price, refusals and a catalogue call that fails.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/ScreenBaseFixture.h"
#include "core/home/MenuChooseAvatar.h"
#include "core/state/RecordFiles.h"
#include "engine/TimelineManager.h"
#include "getAvatarSystem_types.h"
#include "quorvel/controls/ZelkWebImage.h"
#include "quorvel/lists/ZelkGrid.h"
#include "quorvel/lists/ZelkItemContainer.h"
#include "setAvatar_types.h"
#include "tools/testserver/ProfileServices.h"

namespace {

namespace tr = kickvale::transport;
using testserver::ProfileServices;

// Builds a catalogue entry whose file and player names follow from its id, so a test can expect
// "face2.png" or "Player 4" without spelling them out. The type is the tier, 0 being the free one.
ferv::Avatar avatar(int32_t id, int32_t type, bool owned, int32_t prize = 0) {
    ferv::Avatar a;
    a.__set_Id(id);
    a.__set_Name("face" + std::to_string(id) + ".png");
    a.__set_PlayerName("Player " + std::to_string(id));
    a.__set_Prize(prize);
    a.__set_AType(type);
    a.__set_Owned(owned);
    return a;
}

// Keyed by id, so a later entry with the same id replaces the earlier one. The order of the list
// given here is lost, and the tests can't lean on it.
ProfileServices::Avatars catalogue(const std::vector<ferv::Avatar>& list) {
    ProfileServices::Avatars out;
    for (const ferv::Avatar& a : list) out[a.Id] = a;
    return out;
}

// Shared ground for the chooser tests. The profile services answer the catalogue and purchase
// calls; the helpers read the rows of the four grids and press tabs and cells as a player would.
class MenuChooseAvatarTest : public screenbase::ScreenBaseFixture {
protected:
    void SetUp() override {
        ScreenBaseFixture::SetUp();
        profiles = std::make_unique<ProfileServices>(world);
        QuorvelLib::Texts& texts = QuorvelLib::TextManager::sharedTextManager()->getTexts();
        // The patterns with %d take a price: 139 fills the question before a purchase, 141 the
        // price on a cell.
        texts.m_id2String[139].m_langString = {"T139 pay %d"};
        texts.m_id2String[140].m_langString = {"T140"};
        texts.m_id2String[141].m_langString = {"T141 %d"};
        texts.m_id2String[142].m_langString = {"T142"};
        ferv::GlobalData* data = ferv::GlobalData::sharedGlobalData();
        // The global data outlives a test, so the catalogue is emptied here and again in TearDown;
        // rows left from an earlier test could otherwise pass for freshly loaded ones.
        data->setAvatarSystem(ferv::AvatarSystem());
        user().__set_HardMoney(100);
        // The old picture is set in the user and in the active login, because a purchase must
        // change both and a refusal neither.
        user().__set_Profile("old.png");
        data->getAccountSystem().ActiveLoginInfo.__set_Profile("old.png");
        data->getAccountSystem().ActiveLoginInfo.__set_ProfileId(0);
    }
    void TearDown() override {
        chooser = nullptr;
        ferv::GlobalData::sharedGlobalData()->setAvatarSystem(ferv::AvatarSystem());
        ScreenBaseFixture::TearDown();
    }

    // Pushes the chooser and waits until its content shows.
    void open() {
        chooser = push(ferv::MenuChooseAvatar::create());
        ASSERT_NE(chooser, nullptr);
        // The content stays hidden until the catalogue has arrived. The lock is awaited as well,
        // since a tap made while input is locked would be lost.
        ASSERT_TRUE(pumpUntil([&] { return content()->isVisible() && idle(); }));
    }
    engine::Node* content() const { return chooser->getControlByName("root"); }
    bool idle() const { return chooser->getWebLockCount() == 0 && touchEnabled(); }
    QuorvelLib::ZelkGrid* grid(int tier) const {
        return chooser->getControlByName<QuorvelLib::ZelkGrid>("grd" + std::to_string(tier));
    }
    // The ids in the order in which the container holds them, which is the order the tests check.
    std::vector<int> rowIds(int tier) const {
        std::vector<int> ids;
        for (const auto& data : grid(tier)->getItemContainer()->getItemDatas())
            ids.push_back(data->getGUID());
        return ids;
    }
    void showTier(int tier) {
        // Indexed by tier, 0 to 3. These are the names the controls are looked up by, so they must
        // be kept exactly as spelled.
        const char* tabs[] = {"btnFree", "btnElite", "btnStar", "btnLengend"};
        engine::Node* tab = chooser->getControlByName(tabs[tier]);
        ASSERT_NE(tab, nullptr);
        taps.tapNode(tab);
        frames.step(6);
    }
    // Finds the cell through the data row, by avatar id. Gives null when the tier has no row for
    // that avatar, which callers check before use.
    QuorvelLib::ZelkItem* cellOf(int tier, int id) {
        for (const auto& data : grid(tier)->getItemContainer()->getItemDatas())
            if (data->getGUID() == id) return data->getLinkItem();
        return nullptr;
    }
    // Presses the row of that avatar in the free grid.
    void select(int id) {
        // Looks in tier 0 alone, so an avatar to be selected must be of type 0.
        QuorvelLib::ZelkItem* cell = cellOf(0, id);
        ASSERT_NE(cell, nullptr) << id;
        engine::Node* area = cell->getControlByName("btnSelect");
        ASSERT_NE(area, nullptr);
        taps.tapNode(area);
        frames.step(6);
    }
    // The avatar ids from the set-avatar calls the world received; an empty list means that
    // nothing was chosen on the server.
    std::vector<int32_t> chosenIds() const {
        std::vector<int32_t> ids;
        for (const auto& request : world.requests<tr::setAvatar::Request>(1601))
            ids.push_back(request.AvatarId);
        return ids;
    }

    std::unique_ptr<ProfileServices> profiles;
    ferv::MenuChooseAvatar* chooser = nullptr;
};

// A catalogue and the rows expected from it, one list for each tier. The test indexes rows from 0
// to 3, so all four must be given, empty ones too.
struct OrderCase {
    const char* name;
    std::vector<ferv::Avatar> avatars;
    std::vector<std::vector<int>> rows;
};

class AvatarOrderTest : public MenuChooseAvatarTest,
                        public ::testing::WithParamInterface<OrderCase> {};

TEST_P(AvatarOrderTest, OwnedFirstThenUnownedEachByIdInTheGridOfItsTier) {
    const OrderCase& c = GetParam();
    // Must come before open(), because the chooser asks for the catalogue as it opens.
    profiles->setAvatars(catalogue(c.avatars));
    open();
    // The free grid is filled by opening; the other three are shown once here before their rows
    // are read.
    for (int tier = 1; tier < 4; ++tier) showTier(tier);
    for (int tier = 0; tier < 4; ++tier) {
        EXPECT_EQ(rowIds(tier), c.rows[tier]) << "tier " << tier;
        EXPECT_EQ(grid(tier)->getColsCount(), 3);
        EXPECT_FLOAT_EQ(grid(tier)->getReverseSpaceSize(), 40.f);
    }
    // Showing a tier again fills it no second time.
    showTier(1);
    EXPECT_EQ(rowIds(1), c.rows[1]);
}

// In the mixed catalogue tier 0 holds 5, 2, 9 and 1, of which 2 and 9 are owned: owned by id, then
// the rest by id, gives 2, 9, 1, 5. Tier 3 shows that being owned outweighs the id: 7 comes before
// 6. Types 4 and -1 fit none of the grids and get no row, owned or not.
INSTANTIATE_TEST_SUITE_P(
    Catalogues, AvatarOrderTest,
    ::testing::Values(OrderCase{"Mixed",
                                {avatar(5, 0, false), avatar(2, 0, true), avatar(9, 0, true),
                                 avatar(1, 0, false), avatar(4, 1, false, 10), avatar(3, 1, true),
                                 avatar(8, 2, false, 20), avatar(7, 3, true),
                                 avatar(6, 3, false, 50)},
                                {{2, 9, 1, 5}, {3, 4}, {8}, {7, 6}}},
                      OrderCase{"OtherTypesGetNoRow",
                                {avatar(1, 4, true), avatar(2, -1, false), avatar(3, 2, true)},
                                {{}, {}, {3}, {}}},
                      OrderCase{"EmptyCatalogue", {}, {{}, {}, {}, {}}}),
    [](const auto& row) { return std::string(row.param.name); });

// The marker follows the pressed tab, back to the free one as well, and a
// tab shown again keeps its rows.
TEST_F(MenuChooseAvatarTest, TheMarkerFollowsEachTabBackToTheFreeOne) {
    profiles->setAvatars(catalogue({avatar(1, 0, true), avatar(2, 1, false, 10)}));
    open();
    engine::Node* marker = chooser->getControlByName("curChoice");
    ASSERT_NE(marker, nullptr);
    // Taken before a tab is pressed, as the height the marker must come back to.
    const float freeY = chooser->getControlByName("btnFree")->getPositionY();
    showTier(1);
    EXPECT_FLOAT_EQ(marker->getPositionY(), chooser->getControlByName("btnElite")->getPositionY());
    // Makes sure the two tabs stand at different heights; if they didn't, a marker that stayed put
    // would pass as well.
    EXPECT_NE(marker->getPositionY(), freeY);
    showTier(0);
    EXPECT_FLOAT_EQ(marker->getPositionY(), freeY);
    EXPECT_EQ(rowIds(0), std::vector<int>{1});
    EXPECT_EQ(rowIds(1), std::vector<int>{2});
}

TEST_F(MenuChooseAvatarTest, FreeTierShowsItsRowsWithTheirKeys) {
    // One avatar for each state a free cell can show: owned, unowned at 25, and unowned at price
    // 0. The fourth belongs to tier 1 and is there for the name check at the end.
    profiles->setAvatars(catalogue({avatar(1, 0, true), avatar(2, 0, false, 25),
                                    avatar(3, 0, false, 0), avatar(4, 1, false, 7)}));
    open();
    // The whole catalogue is stored, though the free tier is the one on show.
    EXPECT_EQ(ferv::GlobalData::sharedGlobalData()->getAvatarSystem().Avatars.size(), 4u);
    QuorvelLib::ZelkItem* owned = cellOf(0, 1);
    QuorvelLib::ZelkItem* priced = cellOf(0, 2);
    QuorvelLib::ZelkItem* free = cellOf(0, 3);
    ASSERT_TRUE(owned && priced && free);
    // An owned cell shows neither price nor lock cover, and its click mark instead.
    EXPECT_FALSE(owned->getControlByName("prizeNode")->isVisible());
    EXPECT_FALSE(owned->getControlByName("secret")->isVisible());
    EXPECT_TRUE(owned->getControlByName("click")->isVisible());
    EXPECT_TRUE(priced->getControlByName("prizeNode")->isVisible());
    EXPECT_TRUE(priced->getControlByName("secret")->isVisible());
    EXPECT_EQ(labelOf(priced, "prize"), "T141 25");
    // A price of 0 isn't written on the cell, although the avatar still has to be confirmed before
    // it is taken.
    EXPECT_FALSE(free->getControlByName("prizeNode")->isVisible());
    // Cells of the free tier carry a fixed text in place of the player's name; the cell of tier 1
    // below shows "Player 4".
    EXPECT_EQ(labelOf(owned, "name"), "T142");
    auto* picture = owned->getControlByName<QuorvelLib::ZelkWebImage>("avatar");
    ASSERT_NE(picture, nullptr);
    // The bundled file and the web address are both made from the avatar's name, here face1.png.
    EXPECT_EQ(picture->getBoundleFilePath(), "res/images/profiles/face1.png");
    EXPECT_EQ(picture->getUrl(), world.baseUrl() + "/ferv/playerProfile/face1.png");
    showTier(1);
    ASSERT_NE(cellOf(1, 4), nullptr);
    EXPECT_EQ(labelOf(cellOf(1, 4), "name"), "Player 4");
}

TEST_F(MenuChooseAvatarTest, AvatarNameThatIsNoPlainFileNameGetsNoPicture) {
    ferv::Avatar odd = avatar(1, 0, true);
    // A plain name ends up in a file path and in a web address. One with folder parts could lead
    // out of the picture folder, so the cell must get neither the paths nor the address. The row
    // itself stays.
    odd.__set_Name("../../save/accountsystem");
    profiles->setAvatars(catalogue({odd}));
    open();
    ASSERT_NE(cellOf(0, 1), nullptr);
    auto* picture = cellOf(0, 1)->getControlByName<QuorvelLib::ZelkWebImage>("avatar");
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->getBoundleFilePath(), "");
    EXPECT_EQ(picture->getLocalFilePath(), "");
    EXPECT_EQ(picture->getUrl(), "");
}

TEST_F(MenuChooseAvatarTest, OwnedAvatarIsSetAtOnceWithoutADialog) {
    profiles->setAvatars(catalogue({avatar(1, 0, true), avatar(2, 0, true)}));
    open();
    select(2);
    // Owned avatars cost nothing, so there is no question to answer: the press sends the choice at
    // once.
    EXPECT_EQ(dialog(), nullptr);
    ASSERT_TRUE(pumpUntil([&] { return top() == screen; }));
    EXPECT_EQ(chosenIds(), std::vector<int32_t>{2});
    EXPECT_EQ(user().Profile, "face2.png");
    EXPECT_EQ(user().HardMoney, 100);
}

// The question depends on ownership, not on the price: at 0 the cell hides its price, yet the
// dialog still comes up and nothing is sent before the answer.
TEST_F(MenuChooseAvatarTest, UnownedAvatarAtPriceZeroStillAsks) {
    profiles->setAvatars(catalogue({avatar(3, 0, false, 0)}));
    open();
    select(3);
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(labelOf(dialog(), "title"), "T140");
    EXPECT_EQ(labelOf(dialog(), "msg"), "T139 pay 0");
    // Code 0 cancels and code 10 buys, as the tests below use them.
    EXPECT_EQ(dialog()->getButtonCodes(), (std::vector<int>{0, 10}));
    EXPECT_EQ(dialog()->getGuid(), 0);
    // The answer goes back to the chooser, which sends the purchase.
    EXPECT_EQ(dialog()->getDelegate(), chooser);
    EXPECT_TRUE(chosenIds().empty());
}

// The price of the purchase called off must not stick: choosing avatar 1 after backing out of
// avatar 2 at 30 diamonds has to leave all 100.
TEST_F(MenuChooseAvatarTest, OwnedChoiceAfterACancelledPurchaseCostsNothing) {
    profiles->setAvatars(catalogue({avatar(1, 0, true), avatar(2, 0, false, 30)}));
    open();
    select(2);
    ASSERT_NE(dialog(), nullptr);
    frames.step(3);
    ASSERT_TRUE(tapDialogButton(0));
    // The dialog must be gone and touch back on, or the next press would miss the chooser.
    ASSERT_TRUE(pumpUntil([&] { return top() == chooser && touchEnabled(); }));
    select(1);
    ASSERT_TRUE(pumpUntil([&] { return top() == screen; }));
    EXPECT_EQ(chosenIds(), std::vector<int32_t>{1});
    EXPECT_EQ(user().HardMoney, 100);
    EXPECT_EQ(user().Profile, "face1.png");
}

TEST_F(MenuChooseAvatarTest, PurchaseSpendsThePriceSavesTheProfileAndCloses) {
    profiles->setAvatars(catalogue({avatar(1, 0, true), avatar(2, 0, false, 30)}));
    open();
    select(2);
    ASSERT_NE(dialog(), nullptr);
    frames.step(3);
    ASSERT_TRUE(tapDialogButton(10));
    ASSERT_TRUE(pumpUntil([&] { return top() == screen; }));
    EXPECT_EQ(chosenIds(), std::vector<int32_t>{2});
    // 100 - 30 = 70, taken off the client's own copy of the user.
    EXPECT_EQ(user().HardMoney, 70);
    EXPECT_EQ(user().Profile, "face2.png");
    kickvale::transport::getAccountUserList::AccountSystem saved;
    // Loads the saved account again to show that the new picture and its id, 0 before, were
    // written to the file.
    ASSERT_TRUE(ferv::RecordFiles::loadSaveFile(saved, ferv::GlobalData::kAccountSystemFile, "t"));
    EXPECT_EQ(saved.ActiveLoginInfo.Profile, "face2.png");
    EXPECT_EQ(saved.ActiveLoginInfo.ProfileId, 2);
    // The server took its diamonds once.
    EXPECT_EQ(world.state().user.HardMoney, 70);
}

TEST_F(MenuChooseAvatarTest, ShortOfDiamondsOffersTheShopAndSendsNothing) {
    // One diamond less than the price of 30. The dialog offers code 30 beside cancel, and the
    // buying question with code 10 doesn't appear.
    user().__set_HardMoney(29);
    profiles->setAvatars(catalogue({avatar(2, 0, false, 30)}));
    open();
    select(2);
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(labelOf(dialog(), "msg"), "T163");
    EXPECT_EQ(dialog()->getButtonCodes(), (std::vector<int>{0, 30}));
    EXPECT_TRUE(chosenIds().empty());
}

TEST_F(MenuChooseAvatarTest, RefusalChangesNothingAndShowsTheServersMessage) {
    profiles->setAvatars(catalogue({avatar(2, 0, false, 30)}));
    open();
    // As with a refused nickname, the result is positive, so the base lets the reply through and
    // the chooser itself has to turn it down.
    tr::setAvatar::Response refused;
    refused.__set_Result(3);
    refused.__set_Message("sold out");
    world.script(1601, testserver::Reply::record(refused));
    select(2);
    frames.step(3);
    ASSERT_TRUE(tapDialogButton(10));
    ASSERT_TRUE(pumpUntil([&] { return dialog() != nullptr && idle(); }));
    EXPECT_EQ(labelOf(dialog(), "msg"), "sold out");
    EXPECT_EQ(dialog()->getButtonCodes(), std::vector<int>{40});
    EXPECT_EQ(user().HardMoney, 100);
    EXPECT_EQ(user().Profile, "old.png");
    EXPECT_EQ(ferv::GlobalData::sharedGlobalData()->getAccountSystem().ActiveLoginInfo.Profile,
              "old.png");
    frames.step(3);
    ASSERT_TRUE(tapDialogButton(40));
    // The chooser stays open after the message, so another avatar can be picked.
    EXPECT_EQ(top(), chooser);
}

TEST_F(MenuChooseAvatarTest, ChoiceMissingFromTheCatalogueAppliesNothing) {
    profiles->setAvatars(catalogue({avatar(1, 0, true)}));
    open();
    // Pressed without a frame in between, so the reply cannot come before
    // the catalogue changes.
    QuorvelLib::ZelkItem* cell = cellOf(0, 1);
    ASSERT_NE(cell, nullptr);
    chooser->onSelect(cell->getControlByName("btnSelect"), 32);
    // The catalogue changed while the call was out.
    ferv::GlobalData::sharedGlobalData()->getAvatarSystem().Avatars.clear();
    // Waits until the call has been made and its lock is gone, then drains, so the unchanged
    // values are read after the reply and not before it.
    ASSERT_TRUE(pumpUntil([&] { return chosenIds().size() == 1 && idle(); }));
    drain();
    EXPECT_EQ(user().Profile, "old.png");
    EXPECT_EQ(user().HardMoney, 100);
    EXPECT_EQ(top(), chooser);
}

TEST_F(MenuChooseAvatarTest, FailedCatalogueCallClosesTheChooser) {
    // The chooser's content is still hidden when its first call fails, so it backs out instead of
    // staying on top empty.
    world.script(1600, testserver::Reply::withStatus(500));
    chooser = push(ferv::MenuChooseAvatar::create());
    ASSERT_TRUE(pumpUntil([&] { return top() == screen; }));
    EXPECT_TRUE(world.requests<tr::setAvatar::Request>(1601).empty());
}

// One call brings the avatars of all tiers (FreeOnly is false), which is why changing tabs later
// needs no further request.
TEST_F(MenuChooseAvatarTest, CatalogueCallAsksForEveryAvatarThenFadesIn) {
    open();
    auto asked = world.requests<tr::getAvatarSystem::Request>(1600);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_FALSE(asked[0].FreeOnly);
    EXPECT_EQ(asked[0].UserId, testserver::GameWorld::kUserId);
    EXPECT_EQ(chooser->getAnimationManager()->getRunningSequenceName(), "fadein");
}

}  // namespace
