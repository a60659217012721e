/*
 * Tests the container that lends drawable cells to data rows, and the cells themselves. Cells are
 * pooled by layout path: taking one moves it to the used pool, and freeing it hides it, parks it
 * far away and makes it available to the next row with the same layout. Rows hold the data and a
 * link to the cell they are bound to, so most tests add rows, bind cells by hand, call one
 * container method and then compare pools, links and the id map. The last group needs no shared
 * container and covers cell opacity, named controls and images loaded over several frames.
 */
#include <algorithm>
#include <stdexcept>

#include <gtest/gtest.h>

#include "ListsTestSupport.h"
#include "engine/LabelTTF.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "quorvel/lists/ZelkItem.h"
#include "quorvel/lists/ZelkItemContainer.h"
#include "quorvel/lists/ZelkItemData.h"
#include "support/ImageFixtures.h"

using namespace QuorvelLib;

namespace {

// The container is never given a parent here, so the fixture keeps its own reference from SetUp to
// TearDown. Pools, rows and the id map therefore start empty in each test.
class CellPoolTest : public listtests::ListFixture {
protected:
    void SetUp() override {
        ListFixture::SetUp();
        container = ZelkItemContainer::create();
        container->retain();
    }
    // The container is released before the base class tears down, while the engine it was created
    // under is still up.
    void TearDown() override {
        container->release();
        ListFixture::TearDown();
    }
    // Counts direct children that are cells, whether lent out or free, because a freed cell stays
    // a child of the container. Comparing this number before and after a call shows whether a cell
    // was reused or newly made.
    int cellCount() const {
        int n = 0;
        for (engine::Node* child : container->getChildren())
            n += dynamic_cast<ZelkItem*>(child) != nullptr;
        return n;
    }
    // Rows stacked downward from the origin, 40 high each.
    void addStack(int count) {
        // The y passed is the lower edge, so row 0 covers [-40, 0] and row 1 covers [-80, -40].
        // Ids equal indexes and start at 0.
        for (int i = 0; i < count; ++i) container->addItem(makeRow(i, -40.f * (i + 1)));
    }

    ZelkItemContainer* container = nullptr;
};

TEST_F(CellPoolTest, LoadCCBBuildsTheCellFromItsLayout) {
    ZelkItem* cell = ZelkItem::create();
    cell->loadCCB(kRow, nullptr);
    EXPECT_EQ(engine::Size(100, 40), cell->getContentSize());
    EXPECT_EQ(engine::Vec2(0, 0), cell->getAnchorPoint());
    EXPECT_FALSE(cell->isIgnoreAnchorPointForPosition());
    EXPECT_EQ(kRow, cell->getCCBFile());
    EXPECT_NE(nullptr, cell->getControlByName<engine::LabelTTF>("name"));
    // The name "#root#" resolves to the cell itself, although the layout text declares no such
    // member.
    EXPECT_EQ(cell, cell->getControlByName<ZelkItem>("#root#"));
    // Loading another layout forgets the names of the first.
    cell->loadCCB(kWide, nullptr);
    EXPECT_EQ(nullptr, cell->getControlByName("name"));
    EXPECT_EQ(engine::Size(200, 60), cell->getContentSize());
}

TEST_F(CellPoolTest, FindOneTwiceMakesOneCellAndLeavesItFree) {
    // findOne makes a cell when the pool has none but does not take it out, so a second call sees
    // the same one. useOne is the call that moves a cell to the used pool.
    ZelkItem* first = container->findOne(kRow, container);
    ZelkItem* second = container->findOne(kRow, container);
    EXPECT_EQ(first, second);
    EXPECT_EQ(1, cellCount());
    EXPECT_EQ(1u, container->getFreePools().at(kRow)->size());
    EXPECT_FALSE(first->isVisible());
    // Exact comparison of floats works here because 10240000 is a whole number below 2^24, which a
    // float holds without rounding.
    EXPECT_EQ(engine::Vec2(-10240000.f, -10240000.f), first->getPosition());
}

TEST_F(CellPoolTest, UseOneAfterFreeOneGetsTheFreedCell) {
    ZelkItem* cell = container->useOne(kRow, container);
    container->freeOne(kRow, cell);
    EXPECT_FALSE(cell->isVisible());
    EXPECT_EQ(engine::Vec2(-10240000.f, -10240000.f), cell->getPosition());
    EXPECT_EQ(cell, container->useOne(kRow, container));
    EXPECT_EQ(1, cellCount());
    // Another layout has its own pool.
    EXPECT_NE(cell, container->useOne(kWide, container));
    EXPECT_EQ(2, cellCount());
}

// If the second freeOne put the same pointer into the pool again, the two useOne calls would
// return one cell and two rows would draw into it.
TEST_F(CellPoolTest, FreeingACellTwiceDoesNotHandItOutTwice) {
    ZelkItem* cell = container->useOne(kRow, container);
    container->freeOne(kRow, cell);
    container->freeOne(kRow, cell);
    ZelkItem* a = container->useOne(kRow, container);
    ZelkItem* b = container->useOne(kRow, container);
    EXPECT_NE(a, b);
}

TEST_F(CellPoolTest, PreparedCellsStayInTheUsedPool) {
    container->prepareItems(kRow, 3);
    EXPECT_EQ(3, cellCount());
    EXPECT_EQ(3u, container->getUsedPools().at(kRow)->size());
    // The free pool for this layout exists but is empty; at() would throw if preparing cells had
    // not created the entry.
    EXPECT_TRUE(container->getFreePools().at(kRow)->empty());
    // A row asks for a cell: the prepared ones are not free, so a new one comes.
    container->useOne(kRow, container);
    EXPECT_EQ(4, cellCount());
}

TEST_F(CellPoolTest, NearestRowByY) {
    EXPECT_EQ(-1, container->findNearestItemByY(0.f));
    // One row: answered without looking at it.
    container->addItem(makeRow(0, 500.f));
    // The row covers [500, 540] and the query is far below it, yet index 0 comes back: with a
    // single row the result does not depend on y.
    EXPECT_EQ(0, container->findNearestItemByY(-1000.f));
    container->clear();

    addStack(10);  // row i spans [-40(i+1), -40i]
    // Points inside the stack give the row that covers them: -380 lies in [-400, -360], row 9, and
    // -121 in [-160, -120], row 3. Points outside clamp to an end: -5000 gives the last row and
    // 100 the first.
    struct Case {
        float y;
        int index;
    } cases[] = {{-20.f, 0}, {-380.f, 9}, {-200.f, 4}, {-121.f, 3}, {-5000.f, 9}, {100.f, 0}};
    for (const Case& c : cases) EXPECT_EQ(c.index, container->findNearestItemByY(c.y)) << c.y;
    // Both edges of the middle row (index 4, [-200, -160]) belong to it.
    EXPECT_EQ(4, container->findNearestItemByY(-160.f));
    EXPECT_EQ(4, container->findNearestItemByY(-200.f));
}

TEST_F(CellPoolTest, NearestRowByX) {
    EXPECT_EQ(-1, container->findNearestItemByX(0.f));
    for (int i = 0; i < 5; ++i) {
        // makeRow gives a width of 100, so row i covers [100i, 100i + 100]. The query at 200 is on
        // the edge between rows 1 and 2 and goes to 2, the middle of the five.
        auto row = makeRow(i);
        row->setLBPos(engine::Point(100.f * i, 0.f));
        container->addItem(row);
    }
    EXPECT_EQ(2, container->findNearestItemByX(250.f));
    EXPECT_EQ(2, container->findNearestItemByX(200.f));
    EXPECT_EQ(4, container->findNearestItemByX(450.f));
    EXPECT_EQ(0, container->findNearestItemByX(10.f));
}

TEST_F(CellPoolTest, RangeTestsTruncateTowardZero) {
    // A corner at -0.6 counts as 0: with the range top at -0.5 the row is out
    // only if its corner had been rounded down to -1.
    auto row = makeRow(1, -0.6f, 40.f);
    // The last position is put far outside too, since a row that was in range at its last place is
    // kept whatever its new y is, and that would mask the rounding under test.
    row->setLastLBPos(engine::Point(0.f, 5000.f));
    row->setState(ITEM_STATE_NORMAL);
    // y0 = 0 > top -0.5: out of range at both positions, so the scan stops.
    EXPECT_FALSE(container->tryBindItemsWithVRange(-0.5f, -100.f, row.get()));
    // y0 = 0 is not above top 0: in range.
    EXPECT_TRUE(container->tryBindItemsWithVRange(0.f, -100.f, row.get()));
}

TEST_F(CellPoolTest, VRangeDecisionKeepsRowsThatStillHaveSomethingToShow) {
    // The range runs from 0 down to -400. A normal row is kept if its new or its last place is
    // inside, so a row moving out can still be seen leaving. An adding row gets no credit for its
    // last place, and rows being deleted or already deleted are kept even when both places are
    // outside.
    struct Case {
        const char* label;
        ItemStates state;
        float y;
        float lastY;
        bool expected;
    } cases[] = {
        {"in range", ITEM_STATE_NORMAL, -40.f, 5000.f, true},
        {"out at both", ITEM_STATE_NORMAL, -4000.f, 5000.f, false},
        {"was in range", ITEM_STATE_NORMAL, -4000.f, -40.f, true},
        {"adding counts as out at its last place", ITEM_STATE_ADDING, -4000.f, -40.f, false},
        {"deleting", ITEM_STATE_DELETING, -4000.f, 5000.f, true},
        {"deleted", ITEM_STATE_DELETED, -4000.f, 5000.f, true},
    };
    for (const Case& c : cases) {
        auto row = makeRow(1, c.y);
        row->setLastLBPos(engine::Point(0.f, c.lastY));
        row->setState(c.state);
        EXPECT_EQ(c.expected, container->tryBindItemsWithVRange(0.f, -400.f, row.get())) << c.label;
        // The vertical test just decides: even the row in range is left without a cell. The
        // horizontal one, tested next, binds the row itself.
        EXPECT_EQ(nullptr, row->getLinkItem()) << c.label;
    }
}

TEST_F(CellPoolTest, HRangeBindsRowsInRange) {
    auto near = makeRow(1);
    near->setLBPos(engine::Point(50.f, 0.f));
    auto far = makeRow(2);
    far->setLBPos(engine::Point(5000.f, 0.f));
    // Both places must lie beyond 400 for the row to be refused without a cell.
    far->setLastLBPos(engine::Point(6000.f, 0.f));
    EXPECT_TRUE(container->tryBindItemsWithHRange(0.f, 400.f, near.get()));
    EXPECT_NE(nullptr, near->getLinkItem());
    EXPECT_FALSE(container->tryBindItemsWithHRange(0.f, 400.f, far.get()));
    EXPECT_EQ(nullptr, far->getLinkItem());
}

TEST_F(CellPoolTest, FreeingOutOfRangeReturnsOnlyTheFarCells) {
    addStack(4);
    for (int i = 0; i < 4; ++i) {
        auto row = container->getItemData(i);
        row->bindItem(container->useOne(kRow, container), false);
        row->setState(ITEM_STATE_NORMAL);
    }
    // The lower limit of -79 cuts one point into row 1, which covers [-80, -40], so partial
    // overlap is enough to keep a cell.
    container->freeItemsOutOfVRange(0.f, -79.f);  // keeps rows 0 and 1 (row 2's top is at -80)
    EXPECT_NE(nullptr, container->getItemData(0)->getLinkItem());
    EXPECT_NE(nullptr, container->getItemData(1)->getLinkItem());
    EXPECT_EQ(nullptr, container->getItemData(2)->getLinkItem());
    EXPECT_EQ(nullptr, container->getItemData(3)->getLinkItem());
    // Losing its cell also resets the row's state from normal to not placed.
    EXPECT_EQ(ITEM_STATE_NOT_PLACED, container->getItemData(3)->getState());
    // Two free and two used make the four cells taken above, so freeing moves cells between pools
    // and destroys none.
    EXPECT_EQ(2u, container->getFreePools().at(kRow)->size());
    EXPECT_EQ(2u, container->getUsedPools().at(kRow)->size());
}

TEST_F(CellPoolTest, ValidCountLeavesOutRowsWithoutIdOrPlace) {
    // Id -1 means no id, while 0 is a valid one. Rows not placed, deleting or deleted are left out
    // too, but an adding row counts, which leaves 3 of the 7.
    struct Case {
        int id;
        ItemStates state;
    } rows[] = {{1, ITEM_STATE_NORMAL}, {-1, ITEM_STATE_NORMAL},  {2, ITEM_STATE_NOT_PLACED},
                {3, ITEM_STATE_ADDING}, {4, ITEM_STATE_DELETING}, {5, ITEM_STATE_DELETED},
                {0, ITEM_STATE_NORMAL}};
    for (const Case& c : rows) {
        auto row = makeRow(c.id);
        row->setState(c.state);
        container->addItem(row);
    }
    EXPECT_EQ(7, container->getItemsCount());
    EXPECT_EQ(3, container->getValidItemCount());  // ids 1, 3 and 0
}

TEST_F(CellPoolTest, DeletingARowKeepsTheNewerRowOfTheSameId) {
    auto older = makeRow(7);
    auto newer = makeRow(7);
    container->addItem(older);
    container->addItem(newer);
    EXPECT_EQ(newer.get(), container->getId2ItemData().at(7));
    // Both rows have id 7 and the map points to the one added last. Erasing by id without
    // comparing the row would make the newer row impossible to find by id.
    container->deleteItem(0);  // the older row
    ASSERT_EQ(1u, container->getId2ItemData().count(7));
    EXPECT_EQ(newer.get(), container->getId2ItemData().at(7));
    // The first deletion moved the newer row down to index 0.
    container->deleteItem(0);  // the newer row
    EXPECT_EQ(0u, container->getId2ItemData().count(7));
    EXPECT_EQ(0, container->getItemsCount());
}

TEST_F(CellPoolTest, ChangeGUIDReKeysOnlyItsOwnEntry) {
    auto a = makeRow(1);
    auto b = makeRow(1);
    container->addItem(a);
    container->addItem(b);
    // Entry 1 belongs to b, the later row, so giving a its new id must add entry 2 and leave entry
    // 1 alone.
    container->changeGUID(a.get(), 2);
    EXPECT_EQ(b.get(), container->getId2ItemData().at(1));
    EXPECT_EQ(a.get(), container->getId2ItemData().at(2));
    EXPECT_EQ(2, a->getGUID());
}

TEST_F(CellPoolTest, ReadingARowOutOfRangeIsACheckedError) {
    addStack(2);
    EXPECT_NO_THROW(container->getItemData(1));
    EXPECT_THROW(container->getItemData(2), std::out_of_range);
    EXPECT_THROW(container->getItemData(-1), std::out_of_range);
    // The bad index throws before anything is removed, so the count below is still 2.
    EXPECT_THROW(container->deleteItem(2), std::out_of_range);
    EXPECT_EQ(2, container->getItemsCount());
}

TEST_F(CellPoolTest, AddToTopAndPropertyLookup) {
    auto a = makeRow(1);
    a->append("name.String", "Ada");
    auto b = makeRow(2);
    b->append("name.String", "Bea");
    container->addItem(a);
    container->addItemToTop(b);
    EXPECT_EQ(b, container->getItemData(0));
    std::string key = "name.String", value = "Ada", none = "Cy";
    EXPECT_EQ(a.get(), container->getItemWithProperty(key, value));
    EXPECT_EQ(nullptr, container->getItemWithProperty(key, none));
}

TEST_F(CellPoolTest, SortComparatorsUseTheSecondKeyOnTies) {
    auto a = makeRow(1);
    a->setSortValue(1);
    a->setSecondSortValue(5);
    auto b = makeRow(2);
    b->setSortValue(1);
    b->setSecondSortValue(3);
    auto c = makeRow(3);
    // The second key of c is left unset because its first key is unique and no tie has to be
    // broken.
    c->setSortValue(0);
    std::vector<ZelkItemDataPtr> rows{a, b, c};
    // Ascending puts c first with 0, then settles the tie at 1 by second key: b with 3 before a
    // with 5. std::sort is not stable, so without the second key the order of a and b would be
    // unspecified.
    std::sort(rows.begin(), rows.end(), &ZelkItemContainer::sortMothedAscending);
    EXPECT_EQ((std::vector<ZelkItemDataPtr>{c, b, a}), rows);
    std::sort(rows.begin(), rows.end(), &ZelkItemContainer::sortMothedDescending);
    EXPECT_EQ((std::vector<ZelkItemDataPtr>{a, b, c}), rows);
}

TEST_F(CellPoolTest, ClearRemainControlsKeepsTheCellsWhileClearRemovesThem) {
    addStack(3);
    // Copying the shared pointers keeps the rows alive after the container drops them, so their
    // links can still be checked.
    std::vector<ZelkItemDataPtr> held = container->getItemDatas();
    for (auto& row : held) row->bindItem(container->useOne(kRow, container), false);
    container->clearRemainControls();
    EXPECT_EQ(0, container->getItemsCount());
    EXPECT_TRUE(container->getId2ItemData().empty());
    EXPECT_EQ(3, cellCount());
    EXPECT_EQ(3u, container->getFreePools().at(kRow)->size());
    for (auto& row : held) EXPECT_EQ(nullptr, row->getLinkItem());

    addStack(2);
    held = container->getItemDatas();
    for (auto& row : held) row->bindItem(container->useOne(kRow, container), false);
    EXPECT_EQ(3, cellCount());  // reused, none new
    // clear removes the pools as well as the cells, so the layout's key is gone, whereas
    // clearRemainControls leaves a filled free pool behind.
    container->clear();
    EXPECT_EQ(0, cellCount());
    EXPECT_EQ(0, container->getItemsCount());
    EXPECT_TRUE(container->getFreePools().empty());
    // Rows the screen still holds no longer point at the removed cells.
    for (auto& row : held) EXPECT_EQ(nullptr, row->getLinkItem());
}

TEST_F(CellPoolTest, EditModeRebindsOnlyOnAChange) {
    auto row = makeRow(1);
    row->append("name.String", "Ada");
    container->addItem(row);
    row->bindItem(container->useOne(kRow, container), false);
    auto* label = row->getLinkItem()->getControlByName<engine::LabelTTF>("name");
    ASSERT_NE(nullptr, label);
    EXPECT_EQ("Ada", label->getString());
    // This text is a marker written past the row: it survives as long as no rebind happens, and a
    // rebind overwrites it with the row's "Ada".
    label->setString("changed");
    container->setIsInEditMode(false);  // the current value
    EXPECT_EQ("changed", label->getString());
    container->setIsInEditMode(true);
    EXPECT_TRUE(container->getIsInEditMode());
    EXPECT_EQ("Ada", label->getString());
}

TEST_F(CellPoolTest, ParentLookupsFindTheCellAndItsRow) {
    // The row is not added to the container, so its lookup from the label can succeed just through
    // the cell it is bound to.
    auto row = makeRow(9);
    ZelkItem* cell = container->useOne(kRow, container);
    row->bindItem(cell, false);
    engine::Node* label = cell->getControlByName("name");
    ASSERT_NE(nullptr, label);
    EXPECT_EQ(cell, ZelkItem::findParentZelkItem(label));
    EXPECT_EQ(row.get(), ZelkItem::findParentZelkItemData(label));
    EXPECT_EQ(nullptr, ZelkItem::findParentZelkItem(cell));  // not the node itself
    EXPECT_EQ(nullptr, cell->getPanel());                    // the container has no panel
}

}  // namespace

namespace {

class CellExtrasTest : public listtests::ListFixture {};

TEST_F(CellExtrasTest, CellOpacityReachesOnlyItsSprites) {
    ZelkItem* cell = ZelkItem::create();
    cell->loadCCB(kRow, nullptr);
    cell->setOpacity(40);
    EXPECT_EQ(40, cell->getControlByName("icon")->getOpacity());
    EXPECT_EQ(40, cell->getControlByName("name")->getOpacity());  // a text label is a sprite too
    // The qualified call bypasses any override and reads the base node's own value, which stays at
    // 255 while the sprites inside go to 40.
    EXPECT_EQ(255, cell->engine::Node::getOpacity());
}

TEST_F(CellExtrasTest, NamedContainersLearnTheCellsNames) {
    ZelkItem* cell = ZelkItem::create();
    cell->loadCCB(kRow, nullptr);
    EXPECT_EQ(nullptr, cell->getNodeContainerControl("name"));  // a label is no container
    EXPECT_EQ(nullptr, cell->getNodeContainerControl("missing"));
    NodeContainer* bar = cell->getNodeContainerControl("bar");
    ASSERT_NE(nullptr, bar);
    // The icon is the bar's sibling in the layout, not its child, so the bar can find it just
    // because the cell passed its names on.
    EXPECT_EQ(cell->getControlByName("icon"), bar->getControlByName("icon"));
}

TEST_F(CellExtrasTest, DeferredImagesLoadOnePerFrameAndFadeIn) {
    // The image is 20 x 10 and the first request asks for 40 x 30, giving scales of 40 / 20 = 2
    // and 30 / 10 = 3. The second request names no size and keeps scale 1.
    resources.write("res/img/a.png", testsupport::encodePng(
                                         20, 10, 4, testsupport::solidPixels(20, 10, 4, 1, 1, 1)));
    engine::Scene* scene = runScene();
    ZelkItemContainer* container = ZelkItemContainer::create();
    scene->addChild(container);
    engine::Sprite* first = engine::Sprite::create();
    engine::Sprite* second = engine::Sprite::create();
    // A non-default anchor shows that loading the image leaves the sprite's anchor alone.
    first->setAnchorPoint(engine::Vec2(1, 1));
    scene->addChild(first);
    scene->addChild(second);
    container->queueImage(first, "res/img/a.png:40:30");
    container->queueImage(second, "res/img/a.png");
    frames.step();
    // Counting loaded textures instead of naming a sprite checks the limit of one per frame
    // without fixing which is served first.
    const int loaded = (first->getTexture() != nullptr) + (second->getTexture() != nullptr);
    EXPECT_EQ(1, loaded);
    frames.step();
    ASSERT_NE(nullptr, first->getTexture());
    ASSERT_NE(nullptr, second->getTexture());
    EXPECT_EQ(engine::Vec2(1, 1), first->getAnchorPoint());
    EXPECT_EQ(2.f, first->getScaleX());
    EXPECT_EQ(3.f, first->getScaleY());
    EXPECT_EQ(1.f, second->getScaleX());
    frames.advanceTime(0.6);
    EXPECT_EQ(255, first->getOpacity());
}

TEST_F(CellExtrasTest, AMissingImageLeavesTheSpriteAsItWas) {
    engine::Sprite* sprite = engine::Sprite::create();
    // Called directly, without the queue. The requested 10 x 10 size must not change the scale
    // when there is no texture to apply it to.
    ZelkItem::onLoadImage(sprite, "res/img/none.png:10:10");
    EXPECT_EQ(nullptr, sprite->getTexture());
    EXPECT_EQ(1.f, sprite->getScaleX());
}

}  // namespace
