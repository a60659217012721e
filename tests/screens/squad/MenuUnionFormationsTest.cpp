// The formation catalogue: its rows, its buttons, the purchase with its two
// boxes and its reply, and the hand-back to the editor or the guild screen.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "buyFormation_types.h"
#include "core/base/MessageBox.h"
#include "engine/LabelTTF.h"
#include "engine/TimelineManager.h"
#include "quorvel/base/ScreenMetrics.h"
#include "quorvel/controls/Actor.h"
#include "quorvel/lists/ZelkGrid.h"
#include "quorvel/lists/ZelkItem.h"
#include "quorvel/lists/ZelkItemContainer.h"
#include "quorvel/lists/ZelkItemData.h"
#include "screens/shop/MenuShopDiamond.h"
#include "screens/social/MenuUnionFormation.h"
#include "screens/squad/MenuStorage.h"
#include "screens/squad/MenuUnionFormations.h"
#include "tests/screens/squad/FormationFixture.h"
#include "voteGuildFormation_types.h"

namespace {

namespace ks = kickvale::structs;
namespace tr = kickvale::transport;
using ferv::MenuFormation;
using ferv::MenuUnionFormations;

std::string labelText(QuorvelLib::NodeContainer* screen, const char* name) {
    auto* label = screen->getControlByName<engine::LabelTTF>(name);
    return label != nullptr ? label->getString() : "<none>";
}

std::string value(const QuorvelLib::ZelkItemDataPtr& row, const char* key) {
    QuorvelLib::VariantPtr v = row->getValue(key);
    return v != nullptr ? v->getStringValue() : "<none>";
}

// A control that the screen lacks counts as hidden. A check that something is not shown therefore
// also passes for a misspelt name, so each name should be expected visible in some test too.
bool shown(QuorvelLib::NodeContainer* screen, const char* name) {
    engine::Node* node = screen->getControlByName(name);
    return node != nullptr && node->isVisible();
}

// The tests share one cast: formations 1 and 2 are owned, 3 is not. Which of them is in use, and
// which screen lies below the catalogue, is chosen by each test.
class MenuUnionFormationsTest : public squadtest::FormationFixture {
protected:
    // The base runs first because the client data and the world edited here are set up by it.
    // Formation 3 goes into the client's templates but not into the team, which is what keeps it
    // unowned.
    void SetUp() override {
        FormationFixture::SetUp();
        // A third template the user does not own.
        data->getFormationSystem().Id2DefaultFormations[3] =
            squadtest::formationTemplate(3, "3-5-2", {10, 30, 31, 32}, {10, 30, 31, 32});
        // The name is held apart from the template under the same id, so a new template needs both
        // entries.
        data->getFormatioId2NameMap()[3] = "3-5-2";
        world.edit([&](testserver::WorldState& s) {
            s.user.__set_HardMoney(1000);
            s.globalVals.__set_BuyFormationHardCost(kPrice);
            // The world takes over the client's team, so both sides agree on what is owned before
            // a purchase or vote.
            s.team = team();
        });
    }
    // The scene below decides what a choice means: over the guild screen it is a vote. The
    // formation in use is static state and is set before create(), so the catalogue already has it
    // when it opens.
    MenuUnionFormations* openOver(QuorvelLib::Scene* below, int current) {
        start(below);
        MenuUnionFormations::setCurrentFormation(current);
        return push(MenuUnionFormations::create());
    }
    MenuFormation* openEditor() {
        start(ferv::MenuStorage::create());
        return push(MenuFormation::create());
    }
    // Both services are added up, so a zero shows that neither a purchase nor a vote was sent.
    size_t callsToCatalogueServices() {
        return world.callsTo(MenuUnionFormations::kBuyFormation).size() +
               world.callsTo(MenuUnionFormations::kVoteGuildFormation).size();
    }
};

TEST_F(MenuUnionFormationsTest, OwnedFormationsComeFirstWithoutAPriceThenTheOthersWithOne) {
    MenuUnionFormations* catalogue = openOver(ferv::MenuStorage::create(), 2);
    auto* grid = catalogue->getControlByName<QuorvelLib::ZelkGrid>("grid");
    ASSERT_NE(grid, nullptr);
    // The row data is checked here, not the cells, so the result does not depend on which rows are
    // bound to a cell. The tapping test below covers the cells.
    const auto& rows = grid->getItemContainer()->getItemDatas();
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0]->getGUID(), 1);
    EXPECT_EQ(rows[1]->getGUID(), 2);
    EXPECT_EQ(rows[2]->getGUID(), 3);
    EXPECT_EQ(value(rows[0], "name.String"), "4-4-2");
    EXPECT_FALSE(rows[0]->getValue("buy.Visible")->getBoolValue());
    EXPECT_TRUE(rows[1]->getValue("iconSelect.Visible")->getBoolValue());
    EXPECT_FALSE(rows[0]->getValue("iconSelect.Visible")->getBoolValue());
    EXPECT_TRUE(rows[2]->getValue("buy.Visible")->getBoolValue());
    EXPECT_EQ(value(rows[2], "price.String"), std::to_string(kPrice));
    EXPECT_EQ(grid->getColsCount(), MenuUnionFormations::kColumns);
    // At opening only the mark of the formation in use shows.
    EXPECT_TRUE(shown(catalogue, "lblInUsing"));
    EXPECT_FALSE(shown(catalogue, "btnChange"));
    EXPECT_FALSE(shown(catalogue, "btnBuy"));
}

// Just one of the three controls shows for a selection: change for an owned formation not in use,
// the mark for the one in use, buy for one not owned.
TEST_F(MenuUnionFormationsTest, TheButtonsFollowOwnershipAndUse) {
    struct Row {
        int selected;
        bool change, buy, inUse;
    };
    // With 2 in use, the three ids cover the three cases: 1 is owned and free, 2 is in use, 3 is
    // not owned.
    MenuUnionFormations* catalogue = openOver(ferv::MenuStorage::create(), 2);
    for (const Row& row :
         {Row{1, true, false, false}, Row{2, false, false, true}, Row{3, false, true, false}}) {
        SCOPED_TRACE(row.selected);
        catalogue->selectFormation(row.selected);
        EXPECT_EQ(shown(catalogue, "btnChange"), row.change);
        EXPECT_EQ(shown(catalogue, "btnBuy"), row.buy);
        EXPECT_EQ(shown(catalogue, "lblInUsing"), row.inUse);
    }
    // The loop ended on 3, so selecting 1 again shows that the name and description follow a later
    // selection as well.
    catalogue->selectFormation(1);
    EXPECT_EQ(labelText(catalogue, "curName"), "4-4-2");
    EXPECT_EQ(labelText(catalogue, "desc"), "desc of 4-4-2");
}

// The limit is inclusive: with a price of 50, a balance of 50 opens the purchase box and 49 opens
// the box that leads to the shop.
TEST_F(MenuUnionFormationsTest, AnExactBalanceBuysAndOneDiamondLessLeadsToTheShop) {
    MenuUnionFormations* catalogue = openOver(ferv::MenuStorage::create(), 1);
    catalogue->selectFormation(3);
    // The client's balance is changed between the two attempts while the catalogue stays open, so
    // onBuy has to read it afresh each time.
    data->getUserbase().__set_HardMoney(kPrice);
    catalogue->onBuy(nullptr);
    ASSERT_TRUE(topIs<ferv::MessageBox>());
    EXPECT_EQ(labelText(top(), "title"), "buy 3-5-2");
    EXPECT_EQ(labelText(top(), "msg"), "pay 50 for 3-5-2");
    ASSERT_TRUE(press("btnBack"));
    // The closed box needs some frames to leave before the catalogue is on top again.
    frames.step(6);
    ASSERT_TRUE(topIs<MenuUnionFormations>());

    data->getUserbase().__set_HardMoney(kPrice - 1);
    // Formation 3 is not selected again: backing out of the box has to keep the selection.
    catalogue->onBuy(nullptr);
    ASSERT_TRUE(topIs<ferv::MessageBox>());
    EXPECT_EQ(labelText(top(), "msg"), "3-5-2 needs 50");
    ASSERT_TRUE(press("btnIgnore"));
    frames.step(6);
    EXPECT_TRUE(topIs<ferv::MenuShopDiamond>());
    // Pending work is finished before counting, so the zero cannot be a call still on its way.
    drain();
    EXPECT_EQ(callsToCatalogueServices(), 0u);
}

TEST_F(MenuUnionFormationsTest, ABoughtFormationStartsEmptyAndTheEditorSwitchesAfterItsUpload) {
    MenuFormation* editor = openEditor();
    // An unsaved change: the switch waits for its upload.
    editor->getEditFormation().__set_Captain(2);
    // Formation 1 is the one being edited, so it is marked as in use before the catalogue is
    // created over the editor.
    MenuUnionFormations::setCurrentFormation(1);
    MenuUnionFormations* catalogue = push(MenuUnionFormations::create());
    catalogue->selectFormation(3);
    catalogue->onBuy(nullptr);
    ASSERT_TRUE(press("btnIgnore"));
    // This wait spans the purchase reply and the upload of the old formation, since the editor
    // takes up id 3 only after both.
    ASSERT_TRUE(pumpUntil([&] { return editor->getCurrentFormationId() == 3; }));
    ASSERT_EQ(world.requests<tr::buyFormation::Request>(93).size(), 1u);
    EXPECT_EQ(world.requests<tr::buyFormation::Request>(93)[0].FormationId, 3);
    const ks::TeamFormation& bought = team().Formations[3];
    EXPECT_EQ(bought.Captain, -1);
    // The four positions are the 10, 30, 31 and 32 of the template added in SetUp. Each is present
    // and holds -1, meaning no player.
    ASSERT_EQ(bought.TeamPositions.position2players.size(), 4u);
    for (const auto& position : bought.TeamPositions.position2players)
        EXPECT_EQ(position.second, -1);
    // The world's user was given 1000 diamonds, so 0 is the client's own balance after paying, not
    // the world's figure less the price, which would be 950.
    EXPECT_EQ(data->getUserbase().HardMoney, 0);
    ASSERT_EQ(world.callsTo(MenuFormation::kUpdateFormation).size(), 1u);
    // The unsaved captain must land in formation 1, the one that was edited, and not get lost or
    // move to the bought one.
    EXPECT_EQ(team().Formations[1].Captain, 2);
    EXPECT_TRUE(pumpUntil([&] { return topIs<MenuFormation>(); }));
}

// The client and the world each need the guild. The client's copy must list a member with the
// user's own id, because that entry is the one whose favourite changes from 1 to 2.
TEST_F(MenuUnionFormationsTest, FromTheGuildScreenAChoiceIsAVoteThatBecomesTheFavourite) {
    ks::structGuildDetail guild;
    guild.GuildBase.__set_Id(77);
    ks::structGuildMember self;
    self.GuildUserBase.__set_Id(data->getUserbase().Id);
    self.__set_FavoriteFormation(1);
    guild.GuildMembers.push_back(self);
    data->setMyGuild(guild);
    world.edit([](testserver::WorldState& s) {
        s.inGuild = true;
        s.guild.GuildBase.__set_Id(77);
    });
    // The pointer is kept because the label of this screen is read after the catalogue has closed
    // over it.
    auto* guildScreen = ferv::MenuUnionFormation::create();
    MenuUnionFormations* catalogue = openOver(guildScreen, 1);
    catalogue->selectFormation(2);
    catalogue->onChange(nullptr);
    // The catalogue closes once the vote is answered, so waiting for the guild screen also waits
    // for the request checked next.
    ASSERT_TRUE(pumpUntil([&] { return topIs<ferv::MenuUnionFormation>(); }));
    const auto votes = world.requests<tr::voteGuildFormation::Request>(808);
    ASSERT_EQ(votes.size(), 1u);
    EXPECT_EQ(votes[0].FormationId, 2);
    EXPECT_EQ(votes[0].GuildId, 77);
    ASSERT_NE(data->getGuildMemberSelf(), nullptr);
    EXPECT_EQ(data->getGuildMemberSelf()->FavoriteFormation, 2);
    // The screen was built while the favourite was 1, so the name of formation 2 shows that it was
    // refreshed on return.
    EXPECT_EQ(labelText(guildScreen, "myFormation"), "4-3-3");
}

TEST_F(MenuUnionFormationsTest, RefusedChoicesSendNothing) {
    MenuUnionFormations* catalogue = openOver(ferv::MenuUnionFormation::create(), 1);
    // Nothing chosen yet.
    catalogue->onBuy(nullptr);
    // The step behind the purchase box is called directly, so it has to refuse an empty selection
    // by itself and not rely on onBuy having done so.
    catalogue->onBuyFormation(nullptr);
    EXPECT_FALSE(topIs<ferv::MessageBox>());
    // Not owned.
    catalogue->selectFormation(3);
    catalogue->onChange(nullptr);
    // Owned, but no guild to vote in.
    catalogue->selectFormation(2);
    catalogue->onChange(nullptr);
    drain();
    EXPECT_EQ(callsToCatalogueServices(), 0u);
    // A refusal leaves the catalogue open, so the user can choose again.
    EXPECT_TRUE(topIs<MenuUnionFormations>());
}

TEST_F(MenuUnionFormationsTest, TappingARowSelectsItAndEachBoundRowPreviewsItsFormation) {
    // Lists bind the rows within a screen's height of their middle.
    struct Height {
        // The height is shared by all screens. The destructor puts it back even when a failed
        // ASSERT leaves the test early, so later tests keep their own value.
        float saved = QuorvelLib::ScreenMetrics::s_deviceHeight;
        ~Height() { QuorvelLib::ScreenMetrics::s_deviceHeight = saved; }
    } height;
    QuorvelLib::ScreenMetrics::s_deviceHeight = 960.f;
    MenuUnionFormations* catalogue = openOver(ferv::MenuStorage::create(), 2);
    // Cells are bound while frames run, so they are looked up only afterwards.
    frames.step(3);
    auto* grid = catalogue->getControlByName<QuorvelLib::ZelkGrid>("grid");
    // The previews layout holds the two owned formations' timelines.
    QuorvelLib::ZelkItem* cell = grid->getItemByGuid(1);
    ASSERT_NE(cell, nullptr);
    engine::Node* holder = cell->getControlByName("nodePreview");
    ASSERT_NE(holder, nullptr);
    auto* preview =
        dynamic_cast<QuorvelLib::Actor*>(holder->getChildByTag(MenuUnionFormations::kPreviewTag));
    ASSERT_NE(preview, nullptr);
    // The preview's timeline goes by the formation's name, so a template name and its timeline
    // have to match exactly.
    EXPECT_EQ(preview->getAnimationManager()->getRunningSequenceName(), "4-4-2");
    QuorvelLib::ZelkItem* other = grid->getItemByGuid(3);
    ASSERT_NE(other, nullptr);
    // The sender matters here: the handler finds the row from the button inside it, and this
    // button sits in the row of formation 3.
    catalogue->onSelectFormation(other->getControlByName("btnSelect"), 32);
    EXPECT_EQ(catalogue->getSelectedId(), 3);
    EXPECT_TRUE(shown(catalogue, "btnBuy"));
    EXPECT_EQ(labelText(catalogue, "curName"), "3-5-2");
    // A tap outside any row changes nothing.
    catalogue->onSelectFormation(catalogue, 32);
    EXPECT_EQ(catalogue->getSelectedId(), 3);
    // Leaving without a choice returns to the screen below, though an unowned formation is still
    // selected.
    catalogue->onBack(nullptr);
    frames.step(3);
    EXPECT_TRUE(topIs<ferv::MenuStorage>());
}

}  // namespace
