/*
 * Checks a single row record in three stages: its plain values, the way it copies them, and its
 * link to a visual cell. Rows keep named values behind shared pointers, so copies share the value
 * objects while each keeps its own id and map. The cell tests then link a row to a cell and follow
 * both sides of the link through bind, unbind and rebind. Rebinding needs the full parent chain of
 * panel, container and cell, because the container supplies the pools and the panel above it
 * receives the event.
 */
#include <climits>

#include <gtest/gtest.h>

#include "ListsTestSupport.h"
#include "quorvel/base/EventCollection.h"
#include "quorvel/lists/ZelkItem.h"
#include "quorvel/lists/ZelkItemContainer.h"
#include "quorvel/lists/ZelkItemData.h"

using namespace QuorvelLib;

namespace {

// Tests that load a layout or build a row through the fixture's helpers use this class. Tests of
// plain values use TEST and need no engine set-up.
class RowDataTest : public listtests::ListFixture {};

// A panel stand-in: the container's parent that carries the event registry.
class EventParent : public engine::Node, public EventCollection {
public:
    // The panel goes to the autorelease pool, so a test must not release it itself.
    static EventParent* create() {
        auto* n = new EventParent();
        n->init();
        n->autorelease();
        return n;
    }
    void onBound(engine::Ref* sender) { senders.push_back(sender); }
    // These pointers are not retained. They serve for counting and for comparing addresses within
    // one test.
    std::vector<engine::Ref*> senders;
};

TEST(RowDataDefaults, ANewRowIsNotPlacedAndHasNoIds) {
    ZelkItemData row;
    EXPECT_EQ(ITEM_STATE_NOT_PLACED, row.getState());
    // Pins the number as well as the name, so renumbering the enum fails here.
    EXPECT_EQ(32767, static_cast<int>(row.getState()));
    EXPECT_EQ(nullptr, row.getLinkItem());
    EXPECT_EQ(-1, row.getGUID());
    EXPECT_EQ(-1, row.getCategory());
    // INT_MIN is a power of two in magnitude, so its conversion to float is exact and the
    // comparison needs no tolerance. It also keeps an unplaced row apart from one placed at (0,
    // 0).
    EXPECT_EQ(engine::Point(static_cast<float>(INT_MIN), static_cast<float>(INT_MIN)),
              row.getLBPos());
    EXPECT_EQ(row.getLBPos(), row.getLastLBPos());
    EXPECT_EQ(engine::Size(0, 0), row.getSize());
    EXPECT_EQ("", row.getCCBFile());
    EXPECT_FALSE(row.getIsDeleteChecked());
    EXPECT_FALSE(row.getIsInEditMode());
    EXPECT_FALSE(row.getShouldResize());
    EXPECT_EQ(0, row.getSortValue());
    EXPECT_EQ(0, row.getSecondSortValue());
    EXPECT_EQ(nullptr, row.getTagObject());
}

TEST(RowDataCopy, ACopySharesTheValuesButNotLaterPointersOrItsId) {
    ZelkItemData source;
    source.setGUID(4);
    source.append("name.String", "Ada");
    ZelkItemData copy(source);
    source.setGUID(5);
    EXPECT_EQ(4, copy.getGUID());
    // The same value object in both maps.
    EXPECT_EQ(source.getValue("name.String").get(), copy.getValue("name.String").get());
    // A new value replaces the pointer in one row only.
    copy.append("name.String", "Bea");
    EXPECT_STREQ("Ada", source.getValue("name.String")->getStringValue());
    EXPECT_STREQ("Bea", copy.getValue("name.String")->getStringValue());
}

// Putting a row into a Variant takes a copy of the row, so the later id 8 does not reach it. The
// copy is shallow, though: a nested list stays one object reachable from both sides.
TEST(RowDataCopy, ARowValueKeepsItsIdButSeesChangesInsideSharedValues) {
    ZelkItemData source;
    source.setGUID(7);
    ZelkItemDataList inner{std::make_shared<ZelkItemData>()};
    source.append("list.Items", inner);
    VariantPtr held = Variant::create(source);
    source.setGUID(8);
    ASSERT_NE(nullptr, held->getItemDataValue());
    EXPECT_EQ(7, held->getItemDataValue()->getGUID());
    // The inner list value is one object shared by source and copy.
    source.getValue("list.Items")->getItemDataListValue()->front()->setGUID(99);
    EXPECT_EQ(99, held->getItemDataValue()
                      ->getValue("list.Items")
                      ->getItemDataListValue()
                      ->front()
                      ->getGUID());
}

// The narrow integer types widen to int with sign and value kept, while bool stays a type of its
// own. An overload change that sent true to the int case would fail at c.Visible.
TEST(RowDataAppend, SmallIntegersBecomeIntValues) {
    ZelkItemData row;
    row.append("a.Tag", static_cast<signed char>(-3));
    row.append("b.Tag", static_cast<short>(300));
    row.append("c.Visible", true);
    row.append("d.Scale", 0.5f);
    row.append("e.Color", engine::Color3B(1, 2, 3));
    EXPECT_EQ(Variant::TYPE_INT, row.getValue("a.Tag")->getType());
    EXPECT_EQ(-3, row.getValue("a.Tag")->getIntValue());
    EXPECT_EQ(Variant::TYPE_INT, row.getValue("b.Tag")->getType());
    EXPECT_EQ(300, row.getValue("b.Tag")->getIntValue());
    EXPECT_EQ(Variant::TYPE_BOOL, row.getValue("c.Visible")->getType());
    EXPECT_EQ(Variant::TYPE_FLOAT, row.getValue("d.Scale")->getType());
    EXPECT_EQ(Variant::TYPE_COLOR3, row.getValue("e.Color")->getType());
    // A missing key gives an empty pointer, so callers have to test the result before using it.
    EXPECT_FALSE(row.getValue("missing"));
}

// Binding turns the row's lower left corner into a centre: (0, -80) with a 100 x 40 cell gives (0
// + 50, -80 + 20) = (50, -60). Unbinding clears both ends of the link, but a row on its way out
// keeps its state, or it would look like a row waiting to be placed.
TEST_F(RowDataTest, BindCentresTheCellAndUnbindKeepsDeletingStates) {
    struct Case {
        ItemStates before;
        ItemStates after;
    } cases[] = {
        {ITEM_STATE_NORMAL, ITEM_STATE_NOT_PLACED},
        {ITEM_STATE_ADDING, ITEM_STATE_NOT_PLACED},
        {ITEM_STATE_DELETING, ITEM_STATE_DELETING},
        {ITEM_STATE_DELETED, ITEM_STATE_DELETED},
    };
    for (const Case& c : cases) {
        ZelkItem* cell = ZelkItem::create();
        cell->loadCCB(kRow, nullptr);
        auto row = makeRow(1, -80.f);
        row->bindItem(cell, false);
        EXPECT_EQ(cell, row->getLinkItem());
        EXPECT_EQ(row.get(), cell->getLinkItemData());
        EXPECT_EQ(engine::Vec2(50.f, -60.f), cell->getPosition());
        EXPECT_EQ(engine::Vec2(0.5f, 0.5f), cell->getAnchorPoint());
        EXPECT_TRUE(cell->isVisible());

        // The state is set after the bind, so the result below depends on unbindItem alone.
        row->setState(c.before);
        row->unbindItem();
        EXPECT_EQ(c.after, row->getState());
        EXPECT_EQ(nullptr, row->getLinkItem());
        EXPECT_EQ(nullptr, cell->getLinkItemData());
        EXPECT_FALSE(cell->isVisible());
    }
}

// The reset to not placed belongs to giving up a cell; a row that has none keeps its state.
TEST(RowDataUnbind, WithoutACellNothingChanges) {
    ZelkItemData row;
    row.setState(ITEM_STATE_NORMAL);
    row.unbindItem();
    EXPECT_EQ(ITEM_STATE_NORMAL, row.getState());
}

// Rebinding has two early exits: no cell is linked, or the cell's parent is not an item container.
// The second must keep the old link, because there is no pool to take a replacement from.
TEST_F(RowDataTest, RebindOutsideAContainerChangesNothing) {
    auto row = makeRow(3);
    row->setState(ITEM_STATE_NORMAL);
    row->rebindItem(nullptr);  // no cell at all
    EXPECT_EQ(nullptr, row->getLinkItem());

    ZelkItem* loose = ZelkItem::create();
    loose->loadCCB(kRow, nullptr);
    engine::Node* holder = engine::Node::create();
    holder->addChild(loose);
    row->bindItem(loose, false);
    row->setState(ITEM_STATE_NORMAL);
    row->rebindItem(nullptr);
    EXPECT_EQ(loose, row->getLinkItem());
    EXPECT_EQ(ITEM_STATE_NORMAL, row->getState());
}

// The old cell has to go back under the layout it was built from. Filing it under the row's new
// layout would later hand a 100 x 40 cell to a row that expects 200 x 60.
TEST_F(RowDataTest, RebindReturnsTheCellToThePoolItWasMadeForAndFiresRowBound) {
    EventParent* panel = EventParent::create();
    panel->registerEvent(10242, panel, &EventParent::onBound);
    ZelkItemContainer* container = ZelkItemContainer::create();
    panel->addChild(container);

    auto row = makeRow(5);
    container->addItem(row);
    ZelkItem* oldCell = container->useOne(kRow, container);
    row->bindItem(oldCell, false);
    row->setState(ITEM_STATE_NORMAL);

    // The screen moves the row to another layout; the old cell still belongs
    // to the pool of the first one.
    row->setCCBFile(kWide);
    row->rebindItem(nullptr);

    ZelkItem* fresh = row->getLinkItem();
    ASSERT_NE(nullptr, fresh);
    EXPECT_NE(oldCell, fresh);
    EXPECT_EQ(kWide, fresh->getCCBFile());
    EXPECT_EQ(engine::Size(200, 60), fresh->getContentSize());
    // at() throws when no pool exists for the layout, so a cell filed elsewhere fails the test
    // here too.
    const auto& freeRow = *container->getFreePools().at(kRow);
    ASSERT_EQ(1u, freeRow.size());
    EXPECT_EQ(oldCell, freeRow[0]);
    EXPECT_TRUE(container->getUsedPools().at(kRow)->empty());
    EXPECT_EQ(ITEM_STATE_NORMAL, row->getState());
    ASSERT_EQ(1u, panel->senders.size());
    EXPECT_EQ(fresh, panel->senders[0]);
    // A rebind swaps the cell only; the id still leads to the same row object.
    EXPECT_EQ(row.get(), container->getId2ItemData().at(5));
}

// A deleted row stays deleted through a rebind, and listeners do not hear of it as if it were a
// live row.
TEST_F(RowDataTest, RebindOfADeletedRowFiresNothing) {
    EventParent* panel = EventParent::create();
    panel->registerEvent(10242, panel, &EventParent::onBound);
    ZelkItemContainer* container = ZelkItemContainer::create();
    panel->addChild(container);
    auto row = makeRow(6);
    container->addItem(row);
    row->bindItem(container->useOne(kRow, container), false);
    row->setState(ITEM_STATE_DELETED);
    row->rebindItem(kRow);
    EXPECT_TRUE(panel->senders.empty());
    EXPECT_EQ(ITEM_STATE_DELETED, row->getState());
}

}  // namespace
