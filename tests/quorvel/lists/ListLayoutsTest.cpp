// Where the one-column list, the grid and the grouped list put their rows.
#include <gtest/gtest.h>

#include "ScrollTestSupport.h"
#include "quorvel/lists/ZelkGrid.h"
#include "quorvel/lists/ZelkGroupList.h"
#include "quorvel/lists/ZelkItem.h"
#include "quorvel/lists/ZelkList.h"

using namespace QuorvelLib;

namespace {

// Compares exact row rectangles after the layout pass. Positions are lower left corners in the
// container's space, where y is 0 at the top and gets more negative downward, so a row's y
// includes its own height.
class ListLayoutsTest : public listtests::ScrollFixture {};

TEST_F(ListLayoutsTest, AListPlacesRowsDownwardWithGapsReservedSpaceAndExtraHeight) {
    const std::string tall = layout("h50", 100.f, 50.f);
    const std::string low = layout("h30", 100.f, 30.f);
    auto* list = place(ZelkList::create(), 0.f, 0.f, 200.f, 100.f);
    list->setItemInterval(10.f);
    list->setReverseSpaceSize(20.f);
    list->setExtraHeight(5.f);
    std::vector<ZelkItemDataPtr> r = {rows(1, tall, 1)[0], rows(1, low, 2)[0]};
    list->addItems(r, false, true);
    // x centres a 100-wide row in 200: (200 - 100) / 2 = 50. Going down, the first row ends at 20
    // + 50 = 70 and the second at 70 + 10 + 30 = 110.
    EXPECT_EQ(engine::Point(50.f, -70.f), r[0]->getLBPos());
    EXPECT_EQ(engine::Point(50.f, -110.f), r[1]->getLBPos());
    EXPECT_EQ(engine::Size(100.f, 30.f), r[1]->getSize());
    // 20 reserved + 50 + 10 + 30 + 5 extra = 115. The reserved space counts here, and the gap is
    // counted once for two rows.
    EXPECT_FLOAT_EQ(115.f, list->getItemContainer()->getHeight());
}

// The order is descending: the rows with ids 1, 2 and 3 carry the sort values 3, 1 and 2, so the
// ids end up as 1, 3, 2.
TEST_F(ListLayoutsTest, AddItemsSortsWhenAsked) {
    auto* list = place(ZelkList::create(), 0.f, 0.f, 200.f, 100.f);
    auto r = rows(3);
    r[0]->setSortValue(3);
    r[1]->setSortValue(1);
    r[2]->setSortValue(2);
    list->addItems(r, true, false);
    EXPECT_EQ(1, list->getItemContainer()->getItemData(0)->getGUID());
    EXPECT_EQ(3, list->getItemContainer()->getItemData(1)->getGUID());
    EXPECT_EQ(2, list->getItemContainer()->getItemData(2)->getGUID());
}

TEST_F(ListLayoutsTest, ARowThatAsksToBeResizedIsMeasuredWithItsContentBound) {
    auto* list = place(ZelkList::create(), 0.f, 0.f, 200.f, 100.f);
    sink->listen<10242>(list);
    auto r = rows(1);
    r[0]->setShouldResize(true);
    // The row goes straight into the container, so that the measuring is triggered by the
    // computePositions call below.
    list->getItemContainer()->addItem(r[0]);
    list->computePositions();
    ASSERT_EQ(1, sink->count(10242));
    auto* measuring = dynamic_cast<ZelkItem*>(sink->lastSender(10242));
    ASSERT_NE(nullptr, measuring);
    // The cell used for measuring is on loan: afterwards neither the cell nor the row may still
    // point at the other, or the row would seem to be on screen.
    EXPECT_EQ(nullptr, measuring->getLinkItemData());
    EXPECT_EQ(nullptr, r[0]->getLinkItem());
    EXPECT_EQ(engine::Size(100.f, 40.f), r[0]->getSize());
}

// No column count is set, so this also pins the default of three: seven rows fill lines of 3, 3
// and 1. A column is 300 / 3 = 100 wide, exactly one row.
TEST_F(ListLayoutsTest, ASevenRowGridMakesThreeLines) {
    auto* grid = place(ZelkGrid::create(), 0.f, 0.f, 300.f, 100.f);
    grid->setRowInterval(5.f);
    auto r = rows(7);
    grid->addItems(r, false, true);
    // Each line lies 40 + 5 = 45 below the one before.
    const float lineY[] = {-40.f, -85.f, -130.f};
    for (int i = 0; i < 7; ++i) {
        EXPECT_EQ(engine::Point(100.f * static_cast<float>(i % 3), lineY[i / 3]),
                  r[static_cast<std::size_t>(i)]->getLBPos())
            << i;
    }
    // There are as many gaps as lines, so the last line is followed by one too: 120 + 15 = 135.
    EXPECT_FLOAT_EQ(3 * 40.f + 3 * 5.f, grid->getItemContainer()->getHeight());
}

// Two columns of 150 have their middles at 75 and 225, and an 80-wide row starts 40 to the left of
// that. The 40-high row is stored with a height of 60, so both rows of the line share one lower
// edge.
TEST_F(ListLayoutsTest, RowsOfAGridLineShareTheTallestHeight) {
    const std::string low = layout("g40", 80.f, 40.f);
    const std::string tall = layout("g60", 80.f, 60.f);
    auto* grid = place(ZelkGrid::create(), 0.f, 0.f, 300.f, 100.f);
    grid->setColsCount(2);
    std::vector<ZelkItemDataPtr> r = {rows(1, low, 1)[0], rows(1, tall, 2)[0]};
    grid->addItems(r, false, true);
    EXPECT_EQ(engine::Size(80.f, 60.f), r[0]->getSize());
    EXPECT_EQ(engine::Size(80.f, 60.f), r[1]->getSize());
    EXPECT_EQ(engine::Point(75.f - 40.f, -60.f), r[0]->getLBPos());
    EXPECT_EQ(engine::Point(225.f - 40.f, -60.f), r[1]->getLBPos());
}

class GroupListTest : public listtests::ScrollFixture {
protected:
    // Group "A" with a header and two rows, group "B" without a header and
    // with one row; 40-high rows, gaps of 10 between groups and 4 in groups.
    void SetUp() override {
        ScrollFixture::SetUp();
        list = place(ZelkGroupList::create(), 0.f, 0.f, 200.f, 100.f);
        list->setGroupInterval(10.f);
        list->setItemInterval(4.f);
        auto a = std::make_shared<ItemGroup>();
        a->setName("A");
        // The header is a row as well, with the id 100, so it can be looked up by id and is
        // counted among the container's items.
        a->setGroupHeaderData(rows(1, kRow, 100)[0]);
        for (auto& r : rows(2, kRow, 1)) a->push_back(r);
        auto b = std::make_shared<ItemGroup>();
        b->setName("B");
        b->push_back(rows(1, kRow, 3)[0]);
        groups = std::make_shared<std::vector<ItemGroupPtr>>(std::vector<ItemGroupPtr>{a, b});
        list->addItems(groups);
        frames.advanceTime(1.1);
    }
    ZelkGroupList* list = nullptr;
    ItemGroupsPtr groups;
};

TEST_F(GroupListTest, AHeaderThenItsRowsAndAGroupWithoutHeaderStartsAtItsY) {
    EXPECT_FLOAT_EQ(-40.f, list->getItemDataByGuid(100)->getLBPos().y);
    EXPECT_FLOAT_EQ(-80.f, list->getItemDataByGuid(1)->getLBPos().y);  // no gap after the header
    // 80 + 4 + 40 = 124, as the gap of 4 applies between two rows of one group.
    EXPECT_FLOAT_EQ(-124.f, list->getItemDataByGuid(2)->getLBPos().y);
    EXPECT_FLOAT_EQ(-174.f,
                    list->getItemDataByGuid(3)->getLBPos().y);  // 10 before the group, no header
    EXPECT_FLOAT_EQ(174.f, list->getItemContainer()->getHeight());
    // Group B has no header and therefore gets no entry in the tops.
    EXPECT_EQ(1u, list->getGroupTops().size());
    EXPECT_FLOAT_EQ(0.f, list->getGroupTops().at("A"));
}

// The starting y of 150 lies between the top at 100 and the end at 174, so an unwanted jump in
// either direction would show. Group A has its top at 0, which puts the container at the panel's
// height of 100. The waits of 0.4 s give the animated variant time to arrive.
TEST_F(GroupListTest, ScrollingToAGroupWithoutAStoredTopDoesNothing) {
    list->gotoPosition(engine::Point(0.f, 150.f));
    list->scroll2GroupNoAnim("B");
    EXPECT_FLOAT_EQ(150.f, list->getItemContainer()->getPositionY());
    list->scroll2Group("missing");
    frames.advanceTime(0.4);
    EXPECT_FLOAT_EQ(150.f, list->getItemContainer()->getPositionY());
    list->scroll2Group("A");
    frames.advanceTime(0.4);
    EXPECT_FLOAT_EQ(100.f, list->getItemContainer()->getPositionY());
}

// The new groups leave out the header, and the second one has no name, yet the ids 1, 2 and 3
// match. The existing row objects must stay in place and take over the new content, so pointers
// and positions held elsewhere remain valid.
TEST_F(GroupListTest, RefreshWithTheSameIdsReplacesContentAndMovesNothing) {
    auto a = std::make_shared<ItemGroup>();
    a->setName("A");
    for (auto& r : rows(2, kRow, 1)) a->push_back(r);
    auto b = std::make_shared<ItemGroup>();
    b->push_back(rows(1, kRow, 3)[0]);
    (*b)[0]->append("name.String", "three");
    ZelkItemData* three = list->getItemDataByGuid(3);
    const engine::Point before = three->getLBPos();
    list->refreshItems(std::make_shared<std::vector<ItemGroupPtr>>(std::vector<ItemGroupPtr>{a, b}),
                       false);
    EXPECT_EQ(three, list->getItemDataByGuid(3));
    EXPECT_EQ(before, three->getLBPos());
    EXPECT_EQ(ITEM_STATE_NORMAL, list->getItemDataByGuid(100)->getState());  // the header stays
    EXPECT_EQ(std::string("three"), three->getValue("name.String")->getStringValue());
    EXPECT_EQ(4, list->getItemContainer()->getItemsCount());
    // Calling through the base type picks the variant that takes a flat vector of rows. Id 60 is
    // new to the list, so an added row would be found by the lookup below.
    auto* asBase = static_cast<ZelkScrollable*>(list);
    std::vector<ZelkItemDataPtr> ignored = rows(1, kRow, 60);
    asBase->refreshItems(ignored, false);  // the group list's own override does nothing
    EXPECT_EQ(nullptr, list->getItemDataByGuid(60));
}

// The group structure and the container's flat row list are separate records, and clear has to
// empty both.
TEST_F(GroupListTest, ClearEmptiesTheGroupsAndTheRows) {
    list->clear();
    EXPECT_TRUE(list->getItemGroupsPtr()->empty());
    EXPECT_EQ(0, list->getItemContainer()->getItemsCount());
}

}  // namespace
