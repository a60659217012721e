// The scrolling core and the vertical list, driven by touches through the
// real dispatcher at fixed frames of 1/60 s.
#include <cmath>

#include <gtest/gtest.h>

#include "ScrollTestSupport.h"
#include "engine/Director.h"
#include "engine/LabelTTF.h"
#include "engine/Scheduler.h"
#include "engine/Sprite.h"
#include "engine/TouchDispatcher.h"
#include "quorvel/lists/ZelkItem.h"
#include "quorvel/lists/ZelkList.h"
#include "support/ImageFixtures.h"

using namespace QuorvelLib;

namespace {

// Every test works in the container's y. It is 200 when the list rests at its start and grows as
// the content moves up, until it equals the content height at the end. Rows lie below the
// container's origin, so row n of height 40 has its lower edge at -40n and its centre 20 above
// that.
class ScrollListTest : public listtests::ScrollFixture {
protected:
    // A 200 x 200 list with its lower left corner at (100, 60) holding count
    // rows of 100 x 40, settled at the top.
    ZelkList* makeList(int count) {
        list = place(ZelkList::create(), 100.f, 60.f, 200.f, 200.f);
        container = list->getItemContainer();
        auto r = rows(count);
        list->addItems(r, false, true);
        // Adding rows locks the list against touches, so the wait must outlast that lock. Cells
        // late in a long list may still be sliding in afterwards, which does not affect the
        // container's y.
        frames.advanceTime(1.1);
        // Listening starts after the rows are in, so the events of the first layout are not
        // counted.
        sink->listen<66>(list);
        sink->listen<256>(list);
        sink->listen<257>(list);
        sink->listen<260>(list);
        sink->listen<10242>(list);
        return list;
    }

    // Jumps to y and lets one frame measure the (zero) velocity there.
    void jumpTo(float y) {
        list->gotoPosition(engine::Point(0.f, y));
        frames.step();
    }

    // Finger down at the panel's centre, `moves` moves of (dx, dy) in view
    // units, each followed by a frame.
    engine::Vec2 dragBy(float dx, float dy, int moves) {
        engine::Vec2 p(200.f, 160.f);
        steps.down(p);
        for (int i = 0; i < moves; ++i) {
            p = engine::Vec2(p.x + dx, p.y + dy);
            steps.move(p);
        }
        return p;
    }

    float y() const { return container->getPositionY(); }

    ZelkList* list = nullptr;
    ZelkItemContainer* container = nullptr;
};

// A pull of 9 stays under the 64 needed for event 256, and 3 per frame is too slow to start a
// fling. The release therefore goes straight to the bounce.
TEST_F(ScrollListTest, ASlowReleaseDoesNotMoveAndBouncesAtOnce) {
    makeList(10);
    const engine::Vec2 p = dragBy(0.f, 3.f, 3);  // pulled 9 past the start, 3 per frame
    EXPECT_FLOAT_EQ(191.f, y());
    EXPECT_FLOAT_EQ(-3.f, list->getDeltaMove().y);
    steps.up(p);
    EXPECT_FLOAT_EQ(191.f, y());
    EXPECT_FALSE(list->getInDeaccelerateScrolling());
    EXPECT_NE(nullptr, container->getActionByTag(ZelkScrollable::kBounceTag));
    EXPECT_EQ(1, sink->count(66));
    EXPECT_EQ(0, sink->count(256));
    // Longer than the bounce lasts, so the list has settled before it is measured.
    frames.advanceTime(0.6);
    EXPECT_FLOAT_EQ(200.f, y());
}

// The release speed of 20 per frame, shrinking by a factor of 0.95, could carry the list about 20
// / 0.05 = 400. Only 104 lie between 240 and the limit at 200 - 64 = 136, so the limit stops it
// and not the decay.
TEST_F(ScrollListTest, AFlingTowardTheStartStopsExactly64PastItThenBouncesWith256) {
    makeList(10);  // content 400 in a 200 panel: y runs from 200 to 400
    jumpTo(300.f);
    const engine::Vec2 p = dragBy(0.f, 20.f, 3);
    EXPECT_FLOAT_EQ(240.f, y());
    steps.up(p);
    ASSERT_TRUE(frames.waitFor([&] { return !list->getInDeaccelerateScrolling(); }, 300));
    EXPECT_FLOAT_EQ(136.f, y());
    EXPECT_EQ(1, sink->count(256));
    frames.advanceTime(0.6);
    EXPECT_FLOAT_EQ(200.f, y());
    // The bounce back must not report the same pull a second time.
    EXPECT_EQ(1, sink->count(256));
}

// The cap applies to the fling and not to the finger: the drag moves the full 100, while the speed
// kept for the release is 64.
TEST_F(ScrollListTest, TheVelocityIsCappedAt64PointsPerFrame) {
    makeList(20);  // content 800: y runs from 200 to 800
    jumpTo(300.f);
    const engine::Vec2 p = dragBy(0.f, -100.f, 1);
    EXPECT_FLOAT_EQ(400.f, y());
    EXPECT_FLOAT_EQ(64.f, list->getDeltaMove().y);
    steps.up(p);
    // The frame that follows the release already moves the list at full speed; the decay sets in
    // one frame later, giving 464 + 60.8 = 524.8.
    EXPECT_FLOAT_EQ(464.f, y());  // one step of 64, not 100
    frames.step();
    EXPECT_NEAR(464.f + 64.f * 0.95f, y(), 1e-3);
}

// The two pulls are 9 x 7 = 63 and 8 x 8 = 64, so the threshold itself counts as reached.
TEST_F(ScrollListTest, Event256FiresAtAPullOf64AndNotOf63) {
    struct Case {
        float perMove;
        int moves;
        int expected;
    } cases[] = {{9.f, 7, 0}, {8.f, 8, 1}};
    for (const Case& c : cases) {
        makeList(10);
        // The sink outlives each list in the loop, so the counts of the previous case have to be
        // dropped.
        sink->events.clear();
        const engine::Vec2 p = dragBy(0.f, c.perMove, c.moves);
        steps.move(p);  // hold still for a frame: no fling
        steps.up(p);
        EXPECT_EQ(c.expected, sink->count(256)) << c.perMove * c.moves;
        frames.advanceTime(0.6);
        EXPECT_FLOAT_EQ(200.f, y());
        // The old list would otherwise stay in the scene at the same place and compete for the
        // next case's touches.
        list->removeFromParent();
    }
}

// Event 257 reports being at or past the end, so it fires on each check, even during a bounce and
// after the list has settled at 400. The bounce is guarded separately: the second check finds one
// running and adds none.
TEST_F(ScrollListTest, AtTheEndEveryCheckBoundFires257AndNoSecondBounceStarts) {
    makeList(10);
    jumpTo(430.f);  // 30 past the end
    list->checkBound();
    list->checkBound();
    EXPECT_EQ(2, sink->count(257));
    EXPECT_EQ(1u, container->getNumberOfRunningActions());
    frames.advanceTime(0.6);
    EXPECT_FLOAT_EQ(400.f, y());
    list->checkBound();
    EXPECT_EQ(3, sink->count(257));
}

// With less content than panel, the start is the only resting place. A y of 250 is beyond the
// content height of 120, yet it must not count as reaching the end.
TEST_F(ScrollListTest, AShortListPushedUpBouncesToTheTopWithout257) {
    makeList(3);  // content 120 in a 200 panel
    jumpTo(250.f);
    list->checkBound();
    frames.advanceTime(0.6);
    EXPECT_FLOAT_EQ(200.f, y());
    EXPECT_EQ(0, sink->count(257));
}

// A y of 120 is 80 past the start, enough for event 256. Unlike 257 at the end, it is tied to the
// start of the bounce, so checking again before the list is home stays silent.
TEST_F(ScrollListTest, ASecondCheckBoundDuringABounceStartsNoBounceAndNo256) {
    makeList(10);
    jumpTo(120.f);
    list->checkBound();
    frames.step();
    list->checkBound();
    EXPECT_EQ(1, sink->count(256));
    EXPECT_EQ(1u, container->getNumberOfRunningActions());
}

// The target is 100, half the panel, minus the row's centre, clamped to the range 200 to 400. Row
// 1 would give 100 + 20 = 120 and is raised to 200; row 10 would give 100 + 380 = 480 and is
// lowered to 400.
TEST_F(ScrollListTest, ScrollToItemCentresARowAndKeepsTheFirstAtTheTop) {
    makeList(10);
    list->scrollToItem(1);
    frames.advanceTime(0.4);
    EXPECT_FLOAT_EQ(200.f, y());
    list->scrollToItem(6);  // centre -220: the container goes to 100 + 220
    frames.advanceTime(0.4);
    EXPECT_FLOAT_EQ(320.f, y());
    // An unknown id leaves the list where it is.
    list->scrollToItem(99);
    frames.advanceTime(0.4);
    EXPECT_FLOAT_EQ(320.f, y());
    // Unlike scrollToItem, this takes effect at once, so no frames run before the check.
    list->gotoToItem(10);  // the last row clamps to the end
    EXPECT_FLOAT_EQ(400.f, y());
}

// Equal amounts count as vertical: (5, -5) moves the list by 5, while (6, -5) leaves it still.
TEST_F(ScrollListTest, ADragMovesWhenItIsAtLeastAsVerticalAsSideways) {
    struct Case {
        float dx;
        float dy;
        float expectedY;
    } cases[] = {{5.f, -5.f, 305.f}, {6.f, -5.f, 300.f}};
    for (const Case& c : cases) {
        makeList(10);
        jumpTo(300.f);
        const engine::Vec2 p = dragBy(c.dx, c.dy, 1);
        EXPECT_FLOAT_EQ(c.expectedY, y()) << c.dx << "/" << c.dy;
        steps.move(p);
        steps.up(p);
        list->removeFromParent();
    }
}

// The ratio is inclusive: 7 to 1 fires and 6 to 1 does not. The sideways distance is readable only
// while the finger is down, so a handler has to use it before the release clears it.
TEST_F(ScrollListTest, Event260FiresForADragSevenTimesAsSidewaysAsUp) {
    struct Case {
        float dx;
        int expected;
    } cases[] = {{7.f, 1}, {6.f, 0}};
    for (const Case& c : cases) {
        makeList(10);
        sink->events.clear();
        const engine::Vec2 p = dragBy(c.dx, 1.f, 1);
        EXPECT_EQ(c.expected, sink->count(260)) << c.dx;
        EXPECT_FLOAT_EQ(c.expected ? c.dx : 0.f, list->getMoveDeltaXForAction());
        steps.up(p);
        EXPECT_FLOAT_EQ(0.f, list->getMoveDeltaXForAction());
        list->removeFromParent();
    }
}

// A lock that lasts one frame is enough to let a whole touch through, because the list decides
// when the finger goes down.
TEST_F(ScrollListTest, ALockedListLetsTheTouchPassToTheDelegatesBelow) {
    makeList(10);
    struct Below : public QuorvelLib::Layer {
        int began = 0;
        void onTouchesBegan(const engine::TouchList&) override { ++began; }
    };
    auto* below = new Below();
    below->init();
    below->autorelease();
    scene->addChild(below);
    frames.step();
    // No frame may run between this call and the touch below, or the lock would be gone. The
    // driver delivers the touch first and steps the frame afterwards, so the second touch finds
    // the list unlocked.
    list->deleteItemAndFlush(5);  // locks until the next frame
    EXPECT_TRUE(list->getIsLocked());
    steps.down(engine::Vec2(200.f, 160.f));
    steps.up(engine::Vec2(200.f, 160.f));
    EXPECT_EQ(1, below->began);
    steps.down(engine::Vec2(200.f, 160.f));  // unlocked now: the list swallows it
    steps.up(engine::Vec2(200.f, 160.f));
    EXPECT_EQ(1, below->began);
}

// Deletion has two steps: deleteItem marks the row, and the flush starts the animation and closes
// the gap. The record stays in the list until a later flush, so code that walks the rows must
// expect deleted ones in between.
TEST_F(ScrollListTest, DeletionsUnlockOnTheNextFrameAndTheCellStaysVisibleUntilItsAnimationEnds) {
    makeList(5);
    ZelkItemData* row = list->getItemDataByGuid(3);
    // Fetched before the deletion, since the row may no longer lead to its cell once the animation
    // is over.
    ZelkItem* cell = row->getLinkItem();
    ASSERT_NE(nullptr, cell);
    list->deleteItem(3);
    EXPECT_EQ(ITEM_STATE_DELETING, row->getState());
    list->flushItemsState();
    EXPECT_EQ(ITEM_STATE_DELETED, row->getState());
    EXPECT_TRUE(list->getIsLocked());
    EXPECT_TRUE(cell->isVisible());
    frames.step();
    EXPECT_FALSE(list->getIsLocked());
    // With the frame above, about 0.42 of the 0.5 s have passed, so the cell is still shrinking.
    // The 0.2 s further down take it past the end.
    frames.advanceTime(0.4);  // 0.1 + 0.1 + 0.3 s of scaling
    EXPECT_TRUE(cell->isVisible());
    EXPECT_LT(cell->getScale(), 1.f);
    frames.advanceTime(0.2);
    EXPECT_FALSE(cell->isVisible());
    // The rows after it moved up at once; the next flush removes it.
    EXPECT_FLOAT_EQ(-120.f, list->getItemDataByGuid(4)->getLBPos().y);
    // Nothing in this test keeps the record alive past this flush, so row must not be read after
    // it.
    list->flushItemsState();
    EXPECT_EQ(4, container->getItemsCount());
    EXPECT_EQ(nullptr, list->getItemDataByGuid(3));
}

// The lock and the slides run on different clocks: touches work again after one second, although
// the twentieth row first moves at 0.3 + 1.9 = 2.2 s. Code that runs on unlock must not assume the
// cells are in place.
TEST_F(ScrollListTest, TwentyAddsAreStaggeredFromPointThreeSecondsAndUnlockAfterOneSecond) {
    list = place(ZelkList::create(), 100.f, 60.f, 200.f, 200.f);
    container = list->getItemContainer();
    auto r = rows(20);
    list->addItems(r, false, true);
    std::vector<ZelkItem*> cells;
    std::vector<float> startX;
    // The vector still holds its rows here, because addItems leaves it filled, whereas
    // refreshItems empties the one it gets.
    for (auto& row : r) {
        ASSERT_NE(nullptr, row->getLinkItem());
        cells.push_back(row->getLinkItem());
        startX.push_back(row->getLinkItem()->getPositionX());
        EXPECT_FLOAT_EQ(100.f + 200.f + 100.f, startX.back());  // x0 + W + w
    }
    std::vector<int> firstMove(20, -1);
    // 150 frames are 2.5 s, enough for the last start at frame 132. The lock is sampled at frames
    // 59 and 61 because rounding of the summed frame times could tip frame 60 either way.
    for (int f = 1; f <= 150; ++f) {
        frames.step();
        for (std::size_t k = 0; k < cells.size(); ++k)
            if (firstMove[k] < 0 && cells[k]->getPositionX() != startX[k]) firstMove[k] = f;
        if (f == 59) {
            EXPECT_TRUE(list->getIsLocked());
        }
        if (f == 61) {
            EXPECT_FALSE(list->getIsLocked());
        }
    }
    for (std::size_t k = 0; k < cells.size(); ++k) {
        // Row 0 is due at frame 18 and each row after it 6 frames later. The tolerance of 1.5 is
        // well below that step, so a row starting in its neighbour's slot still fails.
        const double expected = (0.3 + 0.1 * static_cast<double>(k)) * 60.0;
        EXPECT_NEAR(expected, firstMove[k], 1.5) << k;
    }
    frames.advanceTime(0.5);
    for (auto& row : r) EXPECT_FLOAT_EQ(100.f, row->getLinkItem()->getPositionX());
}

// Turning the animation off removes the slide but not the lock, so callers still have to wait
// about 0.3 s before touches work. The samples at 0.28 s and 0.33 s enclose that moment.
TEST_F(ScrollListTest,
       WithoutAnAddAnimationRowsShowInPlaceAndTheListStillLocksForPointThreeSeconds) {
    list = place(ZelkList::create(), 100.f, 60.f, 200.f, 200.f);
    list->setAnimationAddType(-1);
    auto r = rows(3);
    list->addItems(r, false, true);
    EXPECT_FLOAT_EQ(100.f, r[0]->getLinkItem()->getPositionX());
    EXPECT_FLOAT_EQ(-20.f, r[0]->getLinkItem()->getPositionY());
    frames.advanceTime(0.28);
    EXPECT_TRUE(list->getIsLocked());
    frames.advanceTime(0.05);
    EXPECT_FALSE(list->getIsLocked());
}

// The new rows are a full replacement set: a shared id updates the existing row, a new id is
// added, and an id that is absent is deleted. Here 1, 2, 3 merged with 2, 3, 4 deletes 1 and adds
// 4.
TEST_F(ScrollListTest, RefreshItemsMergesByIdAddingNewAndDeletingMissingRows) {
    makeList(3);
    ZelkItemData* kept = list->getItemDataByGuid(2);
    ZelkItemData* gone = list->getItemDataByGuid(1);
    auto fresh = rows(3, kRow, 2);  // ids 2, 3, 4
    fresh[0]->append("name.String", "renamed");
    list->refreshItems(fresh, false);
    EXPECT_TRUE(fresh.empty());
    // The old object survives and takes over the new values, so pointers to a kept row and its
    // cell stay usable after a refresh.
    EXPECT_EQ(kept, list->getItemDataByGuid(2));
    ASSERT_TRUE(kept->getValue("name.String"));
    EXPECT_EQ(std::string("renamed"), kept->getValue("name.String")->getStringValue());
    ASSERT_NE(nullptr, kept->getLinkItem());
    auto* label = kept->getLinkItem()->getControlByName<engine::LabelTTF>("name");
    ASSERT_NE(nullptr, label);
    EXPECT_EQ("renamed", label->getString());
    // This row can still be read because a refresh only marks it deleted and leaves the record for
    // a later flush.
    EXPECT_EQ(ITEM_STATE_DELETED, gone->getState());
    ZelkItemData* added = list->getItemDataByGuid(4);
    ASSERT_NE(nullptr, added);
    EXPECT_EQ(ITEM_STATE_NORMAL, added->getState());
    ASSERT_NE(nullptr, added->getLinkItem());
    EXPECT_GT(added->getLinkItem()->getNumberOfRunningActions(), 0u);  // sliding in

    auto front = rows(2, kRow, 7);  // 7, 8 in front, in their order
    auto again = rows(3, kRow, 2);
    front.insert(front.end(), again.begin(), again.end());
    // With true, rows with new ids go before the existing ones and keep their own order, 7 and
    // then 8.
    list->refreshItems(front, true);
    EXPECT_EQ(7, container->getItemData(0)->getGUID());
    EXPECT_EQ(8, container->getItemData(1)->getGUID());
}

// Forcing positions in the middle of an animation cuts it short. Live rows snap to their final
// places, and a deleted row must be hidden instead of being laid out again. Row 3 takes the second
// place: lower edge -80, centre -60.
TEST_F(ScrollListTest, ForceSetPositionDoesNotBringBackRowsOnTheirWayOut) {
    makeList(4);
    ZelkItemData* row = list->getItemDataByGuid(2);
    ZelkItem* cell = row->getLinkItem();
    list->setForceSetPositionAfterAnim(true);
    list->deleteItemAndFlush(2);
    // Stops inside the 0.5 s delete animation, so the forced placement has something to interrupt.
    frames.advanceTime(0.1);
    list->forceSetPosition();
    EXPECT_EQ(ITEM_STATE_DELETED, row->getState());
    EXPECT_FALSE(cell->isVisible());
    EXPECT_EQ(ITEM_STATE_NORMAL, list->getItemDataByGuid(3)->getState());
    EXPECT_FLOAT_EQ(-60.f, list->getItemDataByGuid(3)->getLinkItem()->getPositionY());
}

TEST_F(ScrollListTest, OnlyRowsNearTheMiddleHoldCells) {
    list = place(ZelkList::create(), 100.f, 60.f, 200.f, 200.f);
    // This has to come after place(), which sets a range of 1000 that would give all 30 rows a
    // cell.
    list->setShowRange(200.f);
    container = list->getItemContainer();
    auto r = rows(30);
    list->addItems(r, false, true);
    int bound = 0;
    for (auto& row : r) bound += row->getLinkItem() != nullptr;
    // A loose limit on purpose: it shows that cells are limited without fixing the exact number
    // held around the panel.
    EXPECT_LT(bound, 15);
    EXPECT_NE(nullptr, r[0]->getLinkItem());
    EXPECT_EQ(nullptr, r[29]->getLinkItem());
    frames.advanceTime(1.1);
    list->gotoToItem(30);
    // Rows trade cells during a frame, so the jump alone is not enough for the checks below.
    frames.step();
    EXPECT_NE(nullptr, r[29]->getLinkItem());
    EXPECT_EQ(nullptr, r[0]->getLinkItem());
}

// The range may narrow the band of rows with cells, but never below what the panel shows. Even at
// 0, the 200 / 40 = 5 rows in view must have one.
TEST_F(ScrollListTest, ARangeShorterThanThePanelStillGivesEveryRowInViewACell) {
    list = place(ZelkList::create(), 100.f, 60.f, 200.f, 200.f);
    list->setShowRange(0.f);
    container = list->getItemContainer();
    auto r = rows(30);
    list->addItems(r, false, true);
    int bound = 0;
    for (auto& row : r) bound += row->getLinkItem() != nullptr;
    EXPECT_LT(bound, 15);
    // Rows 40 high from the panel's top: the first five fill the view.
    for (int i = 0; i < 5; ++i) EXPECT_NE(nullptr, r[static_cast<size_t>(i)]->getLinkItem()) << i;
    EXPECT_EQ(nullptr, r[29]->getLinkItem());
}

TEST_F(ScrollListTest, ARowDeletedFarFromThePanelGetsNoCellForItsAnimation) {
    list = place(ZelkList::create(), 100.f, 60.f, 200.f, 200.f);
    list->setShowRange(200.f);
    container = list->getItemContainer();
    auto r = rows(30);
    list->addItems(r, false, true);
    // Run before the children are counted, so the measuring cell is already in the baseline and
    // the deletion below is the only thing that could add another.
    list->flushItemsState();  // a layout pass parks one cell for measuring
    frames.advanceTime(1.1);
    const std::size_t cells = container->getChildrenCount();
    list->deleteItemAndFlush(30);
    EXPECT_EQ(nullptr, r[29]->getLinkItem());
    EXPECT_EQ(ITEM_STATE_DELETED, r[29]->getState());
    EXPECT_EQ(cells, container->getChildrenCount());
    list->deleteItemAndFlush(2);  // on screen: it animates in its cell
    EXPECT_NE(nullptr, r[1]->getLinkItem());
}

// Full init overrides the range. A range of 50 would normally leave the far rows empty, and the
// jump to the last row would take cells from the first ones.
TEST_F(ScrollListTest, WithFullInitEveryRowHoldsACellAndNoneIsReleased) {
    list = place(ZelkList::create(), 100.f, 60.f, 200.f, 200.f);
    list->setShowRange(50.f);
    list->setFullInit(true);
    auto r = rows(30);
    list->addItems(r, false, true);
    frames.advanceTime(1.1);
    list->gotoToItem(30);
    frames.step(3);
    for (auto& row : r) EXPECT_NE(nullptr, row->getLinkItem()) << row->getGUID();
}

TEST_F(ScrollListTest, EveryRowBoundToACellIsReported) {
    list = place(ZelkList::create(), 100.f, 60.f, 200.f, 200.f);
    // Registered before the rows are added, unlike in makeList, since the events of the first
    // layout are the ones under test.
    sink->listen<10242>(list);
    auto r = rows(4);
    list->addItems(r, false, true);
    ASSERT_EQ(4, sink->count(10242));
    for (auto& row : r) EXPECT_EQ(ITEM_STATE_NORMAL, row->getState());
    EXPECT_EQ(r[3]->getLinkItem(), sink->lastSender(10242));
}

// Ticking a row only marks it; the flush turns the marks into deletions and closes the gap in the
// same pass. Row 4 moves up two places, from -160 to -80.
TEST_F(ScrollListTest, TickedRowsAreDeletedByTheFlushWithDelete) {
    makeList(4);
    list->getItemDataByGuid(2)->setIsDeleteChecked(true);
    list->getItemDataByGuid(3)->setIsDeleteChecked(true);
    EXPECT_EQ(2u, list->getAllDeleteCheckedItemDatas()->size());
    list->flushItemsStateWithDelete();
    EXPECT_EQ(ITEM_STATE_DELETED, list->getItemDataByGuid(2)->getState());
    EXPECT_EQ(ITEM_STATE_DELETED, list->getItemDataByGuid(3)->getState());
    EXPECT_EQ(ITEM_STATE_NORMAL, list->getItemDataByGuid(4)->getState());
    EXPECT_FLOAT_EQ(-80.f, list->getItemDataByGuid(4)->getLBPos().y);
}

// Under the touch lock a drag is ignored entirely: no movement and no event 66. Two moves of 20
// would otherwise have put y at 340.
TEST_F(ScrollListTest, TheTouchLockKeepsTheListStill) {
    makeList(10);
    jumpTo(300.f);
    list->lockTouch();
    const engine::Vec2 p = dragBy(0.f, -20.f, 2);
    steps.up(p);
    EXPECT_FLOAT_EQ(300.f, y());
    EXPECT_EQ(0, sink->count(66));
    list->unlockTouch();
    dragBy(0.f, -20.f, 1);
    EXPECT_FLOAT_EQ(320.f, y());
}

// The thumb runs opposite to the content: as y goes from 200 to 400, the centre of the 20 high
// thumb goes from 190 down to 10. A list range of 200 thus maps to 180 of thumb travel, and
// pulling the thumb down raises y, where the same move on the rows would lower it.
TEST_F(ScrollListTest, TheNavigatorFollowsTheListAndDraggingItScrolls) {
    resources.write(
        "nav.png", testsupport::encodePng(10, 20, 4, testsupport::solidPixels(10, 20, 4, 9, 9, 9)));
    makeList(10);
    list->setNavigator("nav.png");
    engine::Vec2 p = dragBy(0.f, 0.f, 1);  // a drag shows the thumb
    steps.up(p);
    frames.advanceTime(0.6);  // the release bounced the list back to where it was
    engine::Sprite* thumb = list->getNavigatorSprite();
    ASSERT_NE(nullptr, thumb);
    EXPECT_EQ(engine::Vec2(190.f, 190.f), thumb->getPosition());  // at the start: at the top
    jumpTo(400.f);
    EXPECT_EQ(engine::Vec2(190.f, 10.f), thumb->getPosition());  // at the end: at the bottom
    jumpTo(200.f);
    frames.advanceTime(0.6);
    list->showNavigator();
    frames.advanceTime(0.6);
    // Finger on the thumb (centre at (290, 250) in the window), 18 down.
    steps.down(view(290.f, 250.f));
    EXPECT_TRUE(list->getInNavigating());
    // The finger moves 18 down, so the thumb goes from 190 to 172 and the list moves 18 x 200 /
    // 180 = 20.
    steps.move(view(290.f, 232.f));
    EXPECT_FLOAT_EQ(172.f, thumb->getPositionY());
    EXPECT_FLOAT_EQ(220.f, y());  // 200 + (180 - 172 + 10) * 200 / 180
    steps.up(view(290.f, 232.f));
    EXPECT_FALSE(list->getInNavigating());
}

// With nothing to scroll there is no range to map, and the thumb is parked at 0, below the 10
// where a long list's thumb stops.
TEST_F(ScrollListTest, TheNavigatorOfAShortListStaysAtTheBottom) {
    resources.write(
        "nav.png", testsupport::encodePng(10, 20, 4, testsupport::solidPixels(10, 20, 4, 9, 9, 9)));
    makeList(3);
    list->setNavigator("nav.png");
    list->showNavigator();
    frames.step();
    EXPECT_EQ(engine::Vec2(190.f, 0.f), list->getNavigatorSprite()->getPosition());
}

// Only the cells move: they jump to the start of the slide, x = 100 + 200 + 100 = 400, and return,
// while the rows stay normal throughout. The lock lasts 0.6 s for three rows, hence the samples at
// 0.55 s and 0.65 s.
TEST_F(ScrollListTest, APureAnimationReplaysTheAddAnimationOfTheRowsOnScreen) {
    makeList(3);
    list->doPureAnimation();
    EXPECT_TRUE(list->getIsLocked());
    for (int id = 1; id <= 3; ++id)
        EXPECT_FLOAT_EQ(400.f, list->getItemByGuid(id)->getPositionX()) << id;
    frames.advanceTime(0.55);
    EXPECT_TRUE(list->getIsLocked());  // 0.3 + 3 x 0.1 s
    frames.advanceTime(0.1);
    EXPECT_FALSE(list->getIsLocked());
    frames.advanceTime(0.5);
    for (int id = 1; id <= 3; ++id) {
        EXPECT_FLOAT_EQ(100.f, list->getItemByGuid(id)->getPositionX()) << id;
        EXPECT_EQ(ITEM_STATE_NORMAL, list->getItemDataByGuid(id)->getState());
    }
}

// With nothing measured the slide time is 0. Then 500 in 0.5 s is a speed of 1000 per second, and
// the distance is that speed times the slide time: 1000 x 0.1 = 100.
TEST_F(ScrollListTest, TheSlideTimeAndDistanceFollowTheMeasuredSpeed) {
    makeList(3);
    EXPECT_FLOAT_EQ(0.f, list->getSlideTime());
    list->setMoveDistanceCount(500.f);
    list->setMoveTimeCount(0.5f);
    EXPECT_FLOAT_EQ(0.1f, list->getSlideTime());
    EXPECT_FLOAT_EQ(100.f, list->getSlideDistance());
}

}  // namespace
