// The emblem picker: one cell per catalogue emblem in id order, the pick
// handed to the guild screen below and nowhere else, and the empty catalogue.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "quorvel/lists/ZelkGrid.h"
#include "quorvel/lists/ZelkItem.h"
#include "quorvel/lists/ZelkItemContainer.h"
#include "quorvel/lists/ZelkItemData.h"
#include "quorvel/scene/Scene.h"
#include "quorvel/util/Variant.h"
#include "screens/social/MenuUnion.h"
#include "screens/social/MenuUnionIconSet.h"
#include "tests/screens/modes/CampaignFixture.h"

namespace {

namespace ks = kickvale::structs;
using ferv::MenuUnionIconSet;

// Runs the picker over a scene each test chooses and checks where a pick leads. SetUp puts the
// user in no guild and fills the catalogue out of id order; openOver then builds the lower scene
// afresh and pushes the picker on it, so a closed picker shows as that scene being on top again.
// The catalogue has to be set before openOver.
class MenuUnionIconSetTest : public campaigntest::CampaignFixture {
protected:
    void SetUp() override {
        CampaignFixture::SetUp();
        data->setIsInGuild(false);
        data->setMyGuild(ks::structGuildDetail());
        catalogue({{300, "wolf"}, {100, "lion"}, {200, "bear"}});
    }
    void TearDown() override {
        CampaignFixture::TearDown();
        data->setSymbolSystem(ferv::SymbolSystem());
    }
    // Replaces the whole catalogue, so an empty list clears what SetUp put in. Entries are keyed
    // by id: a repeated id would keep only its last name.
    void catalogue(const std::vector<std::pair<int32_t, std::string>>& entries) {
        ferv::SymbolSystem symbols;
        for (const auto& entry : entries) {
            ferv::Symbol symbol;
            symbol.__set_Id(entry.first);
            symbol.__set_Name(entry.second);
            symbols.Symbols[entry.first] = symbol;
        }
        data->setSymbolSystem(symbols);
    }
    MenuUnionIconSet* openOver(QuorvelLib::Scene* below) {
        startFresh(below);
        return push(MenuUnionIconSet::create());
    }
    static QuorvelLib::ZelkGrid* gridOf(MenuUnionIconSet* picker) {
        return picker->getControlByName<QuorvelLib::ZelkGrid>("iconGrid");
    }
    // The select button of the cell of that emblem, with every cell bound.
    engine::Node* selectButton(MenuUnionIconSet* picker, int emblem) {
        QuorvelLib::ZelkGrid* grid = gridOf(picker);
        // A cell is linked to its row only once it is bound, so the range is widened to take in
        // the rows and frames run before the link is read. Null means no bound cell has that
        // emblem.
        grid->setShowRange(2000.f);
        frames.step(30);
        for (const auto& row : grid->getItemContainer()->getItemDatas())
            if (row->getGUID() == emblem && row->getLinkItem() != nullptr)
                return row->getLinkItem()->getControlByName("btnSelect");
        return nullptr;
    }
};

TEST_F(MenuUnionIconSetTest, EveryEmblemGetsACellInIdOrder) {
    MenuUnionIconSet* picker = openOver(QuorvelLib::Scene::create());
    QuorvelLib::ZelkGrid* grid = gridOf(picker);
    ASSERT_NE(grid, nullptr);
    EXPECT_EQ(grid->getColsCount(), MenuUnionIconSet::kColumns);
    EXPECT_FLOAT_EQ(grid->getRowInterval(), 3.0f);
    EXPECT_TRUE(grid->getWithClip());
    const auto& rows = grid->getItemContainer()->getItemDatas();
    ASSERT_EQ(rows.size(), 3u);
    // SetUp gave 300, 100, 200, so this order cannot come from the order of entry.
    const int ids[] = {100, 200, 300};
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows[i]->getGUID(), ids[i]);
        EXPECT_EQ(rows[i]->getCCBFile(), MenuUnionIconSet::kIconRowFile);
        // Keys without a prefix.
        for (const char* key : {"emblem.BoundleFilePath", "emblem.LocalFilePath", "emblem.Url"})
            EXPECT_NE(rows[i]->getValue(key), nullptr) << key;
    }
    // Row 0 is emblem 100, which SetUp named "lion"; the name has to reach the address.
    EXPECT_NE(std::string(rows[0]->getValue("emblem.Url")->getStringValue()).find("lion"),
              std::string::npos);
    drain();
    // The emblems of the cells in view may be looked up; no call is posted.
    for (const testserver::RecordedCall& call : world.calls())
        EXPECT_NE(call.method, "POST") << call.path;
}

TEST_F(MenuUnionIconSetTest, APickOverTheGuildScreenHandsTheEmblemBack) {
    ferv::MenuUnion* guildScreen = ferv::MenuUnion::create();
    MenuUnionIconSet* picker = openOver(guildScreen);
    engine::Node* button = selectButton(picker, 200);
    ASSERT_NE(button, nullptr);
    picker->onSelect(button, 0);
    // Read before any frame runs: touches are off from the pick itself, so no second pick can land
    // while the picker closes.
    EXPECT_FALSE(touchEnabled());
    ASSERT_TRUE(pumpUntil([&] { return top() == guildScreen; }));
    EXPECT_EQ(guildScreen->getFormEmblem(), 200);
}

TEST_F(MenuUnionIconSetTest, APickOverAnyOtherScreenOnlyCloses) {
    auto* below = QuorvelLib::Scene::create();
    MenuUnionIconSet* picker = openOver(below);
    // A null button would make this press do nothing, as the next test shows, and the wait below
    // would then fail.
    picker->onSelect(selectButton(picker, 100), 0);
    ASSERT_TRUE(pumpUntil([&] { return top() == below; }));
}

TEST_F(MenuUnionIconSetTest, APressOutsideACellDoesNothing) {
    MenuUnionIconSet* picker = openOver(QuorvelLib::Scene::create());
    // btnBack belongs to the picker but to no cell, so no emblem can be found from it; the null
    // sender is the other way to have none.
    picker->onSelect(picker->getControlByName("btnBack"), 0);
    picker->onSelect(nullptr, 0);
    // Gives a close started by mistake some frames to show before the top scene is read.
    frames.step(5);
    EXPECT_EQ(top(), picker);
}

TEST_F(MenuUnionIconSetTest, AnEmptyCatalogueLeavesOnlyTheWayBack) {
    // Has to come before the picker is created, or it would open with the three emblems of SetUp.
    catalogue({});
    auto* below = QuorvelLib::Scene::create();
    MenuUnionIconSet* picker = openOver(below);
    EXPECT_TRUE(gridOf(picker)->getItemContainer()->getItemDatas().empty());
    picker->onBack(nullptr);
    ASSERT_TRUE(pumpUntil([&] { return top() == below; }));
}

}  // namespace
