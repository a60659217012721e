// Horizontal lists and the picker, driven by touches through the real
// dispatcher at fixed frames of 1/60 s.
#include <cmath>

#include <gtest/gtest.h>

#include "ScrollTestSupport.h"
#include "engine/Sprite.h"
#include "quorvel/lists/ZelkHList.h"
#include "quorvel/lists/ZelkItem.h"
#include "quorvel/lists/ZelkScrollPicker.h"

using namespace QuorvelLib;

namespace {

// Drives a horizontal list and reads the result in two ways: the container's x, which falls as the
// content moves left, and the counts the sink keeps of the events it listens for. A test may call
// makeList repeatedly; it then clears the sink and removes the list before the next case, because
// scene and sink are shared.
class HListTest : public listtests::ScrollFixture {
protected:
    // A 200 x 100 list at (100, 60) with count rows of 100 x 40.
    ZelkHList* makeList(int count) {
        list = place(ZelkHList::create(), 100.f, 60.f, 200.f, 100.f);
        container = list->getItemContainer();
        auto r = rows(count);
        list->addItems(r, false, true);
        // Lets 1.1 s (66 frames) pass before the listeners are attached, so nothing sent while the
        // rows are being added is counted by a test.
        frames.advanceTime(1.1);
        sink->listen<258>(list);
        sink->listen<259>(list);
        sink->listen<260>(list);
        return list;
    }
    float x() const { return container->getPositionX(); }

    ZelkHList* list = nullptr;
    ZelkItemContainer* container = nullptr;
};

TEST_F(HListTest, RowsArePlacedLeftToRightAfterTheReservedSpace) {
    const std::string wide = layout("w100", 100.f, 40.f);
    const std::string narrow = layout("w50", 50.f, 20.f);
    list = place(ZelkHList::create(), 100.f, 60.f, 200.f, 100.f);
    EXPECT_EQ(engine::Vec2(0.f, 0.f), list->getItemContainer()->getPosition());
    list->setItemInterval(10.f);
    list->setReverseSpaceSize(20.f);
    std::vector<ZelkItemDataPtr> r = {rows(1, wide, 1)[0], rows(1, narrow, 2)[0]};
    list->addItems(r, false, true);
    // The first row starts after the reserved 20, the second at 20 + 100 + 10 = 130. Each row is
    // centred vertically in the 100-high list: (100 - 40) / 2 = 30 and (100 - 20) / 2 = 40.
    EXPECT_EQ(engine::Point(20.f, 30.f), list->getItemDataByGuid(1)->getLBPos());
    EXPECT_EQ(engine::Point(130.f, 40.f), list->getItemDataByGuid(2)->getLBPos());
    EXPECT_EQ(engine::Size(50.f, 20.f), list->getItemDataByGuid(2)->getSize());
    // The width is 100 + 10 + 50 = 160, so the reserved 20 moves the rows but is not part of the
    // container's width.
    EXPECT_FLOAT_EQ(160.f, list->getItemContainer()->getWidth());
}

// One row is 100 wide in a list of 200, so there is no end to scroll to and the resting place is
// 0. The push of 80 exceeds the 64 that triggers 259 on long content, yet no event may come.
TEST_F(HListTest, ANarrowListPushedLeftBouncesHomeWithout259) {
    makeList(1);
    list->gotoPosition(engine::Point(-80.f, 0.f));
    list->checkBound();
    frames.advanceTime(0.6);
    EXPECT_FLOAT_EQ(0.f, x());
    EXPECT_EQ(0, sink->count(259));
}

// The distance is measured from the end at -300: -363 is 63 past it and stays silent, -364 is 64
// past it and reports.
TEST_F(HListTest, Event259FiresWhenTheBounceStartsAtLeast64PastTheEnd) {
    struct Case {
        float x;
        int expected;
    } cases[] = {{-363.f, 0}, {-364.f, 1}};  // the end is at 200 - 500 = -300
    for (const Case& c : cases) {
        makeList(5);
        sink->events.clear();
        list->gotoPosition(engine::Point(c.x, 0.f));
        list->checkBound();
        list->checkBound();  // the bounce runs: no second start, no second event
        EXPECT_EQ(c.expected, sink->count(259)) << c.x;
        frames.advanceTime(0.6);
        EXPECT_FLOAT_EQ(-300.f, x());
        list->removeFromParent();
    }
}

// Unlike 259, which is tied to the start of the bounce, 258 is sent again while the bounce is
// running. Two checks at 64 therefore give two events, and at 63 none.
TEST_F(HListTest, Event258FiresAtEveryCheckBoundOnceThePullReaches64) {
    struct Case {
        float x;
        int expected;
    } cases[] = {{63.f, 0}, {64.f, 2}};
    for (const Case& c : cases) {
        makeList(5);
        sink->events.clear();
        list->gotoPosition(engine::Point(c.x, 0.f));
        list->checkBound();
        list->checkBound();  // the bounce runs and the pull still stands
        EXPECT_EQ(c.expected, sink->count(258)) << c.x;
        // Two checks must leave one bounce action on the container; a second one would compete for
        // the same position.
        EXPECT_EQ(1u, container->getNumberOfRunningActions());
        frames.advanceTime(0.6);
        EXPECT_FLOAT_EQ(0.f, x());
        list->removeFromParent();
    }
}

// The sideways distance is compared with the vertical one, and a tie counts as sideways: 5 against
// 5 moves the list to -105, while 5 against 6 leaves it at -100.
TEST_F(HListTest, ADragMovesWhenItIsAtLeastAsSidewaysAsVertical) {
    struct Case {
        float dx;
        float dy;
        float expectedX;
    } cases[] = {{-5.f, 5.f, -105.f}, {-5.f, 6.f, -100.f}};
    for (const Case& c : cases) {
        makeList(5);
        // -100 lies between the start at 0 and the end at -300, so neither limit can influence the
        // result of a 5-point drag.
        list->gotoPosition(engine::Point(-100.f, 0.f));
        frames.step();
        // The middle of the list: 100 + 200 / 2 and 60 + 100 / 2.
        const engine::Vec2 from = view(200.f, 110.f);
        steps.down(from);
        const engine::Vec2 to(from.x + c.dx, from.y + c.dy);
        steps.move(to);
        EXPECT_FLOAT_EQ(c.expectedX, x()) << c.dx << "/" << c.dy;
        steps.move(to);
        steps.up(to);
        list->removeFromParent();
    }
}

TEST_F(HListTest, ADragStopsAt64PastTheStartAndAFlingBouncesBackWith258) {
    makeList(5);
    const engine::Vec2 from = view(150.f, 110.f);
    steps.down(from);
    engine::Vec2 p = from;
    // Five moves of 20 ask for 100 points, well beyond the 64 where the container has to stop.
    for (int i = 0; i < 5; ++i) {
        p.x += 20.f;
        steps.move(p);
    }
    EXPECT_FLOAT_EQ(64.f, x());
    steps.up(p);
    frames.advanceTime(0.7);
    EXPECT_FLOAT_EQ(0.f, x());
    // A lower bound, because 258 may be repeated for as long as the pull stands at 64 or more.
    EXPECT_GE(sink->count(258), 1);
}

TEST_F(HListTest, ClearKeepsOrDropsTheParkedCells) {
    makeList(3);
    // The number of cells is measured rather than assumed, since the test is about cells being
    // reused and not about how many the list makes for three rows.
    const std::size_t cells = container->getChildrenCount();
    list->clear(true);
    EXPECT_EQ(cells, container->getChildrenCount());
    auto r = rows(3);
    list->addItems(r, false, true);
    EXPECT_EQ(cells, container->getChildrenCount());
    list->clear(false);
    EXPECT_EQ(0u, container->getChildrenCount());
}

// Rows are 100 wide in a 300-wide picker, so the middle is at x = 150 and the neighbours of the
// centred row are 100 away. Event 66 is checked at the release of a drag, event 128 when a row has
// taken the focus.
class PickerTest : public listtests::ScrollFixture {
protected:
    // A 300 x 100 picker at (90, 60) with seven rows of 100 x 40: row 2
    // (index 1) stands in the middle at first.
    void SetUp() override {
        ScrollFixture::SetUp();
        picker = place(ZelkScrollPicker::create(), 90.f, 60.f, 300.f, 100.f);
        container = picker->getItemContainer();
        auto r = rows(7);
        picker->addItems(r, false, true);
        frames.advanceTime(1.1);
        sink->listen<66>(picker);
        sink->listen<128>(picker);
    }
    // The x of the centred row's middle, in the panel's space.
    float centreOf(ZelkItem* cell) const {
        // The cell must be linked to a row, as the pointer is used unchecked. At the start row 2
        // gives 0 + 100 + 100 / 2 = 150.
        ZelkItemData* row = cell->getLinkItemData();
        return container->getPositionX() + row->getLBPos().x + row->getSize().width / 2.f;
    }
    static uint8_t iconOpacity(ZelkItem* cell) {
        return cell->getControlByName<engine::Sprite>("icon")->getOpacity();
    }

    ZelkScrollPicker* picker = nullptr;
    ZelkItemContainer* container = nullptr;
};

TEST_F(PickerTest, StartsWithRisingRowsAndShadesThemByDistance) {
    EXPECT_EQ(2, ZelkScrollPicker::create()->getAnimationAddType());
    ZelkItem* centred = picker->getItemByGuid(2);
    ASSERT_NE(nullptr, centred);
    EXPECT_EQ(255, iconOpacity(centred));
    // 125 * 100 / 150 is 83.33, which leaves 171.67; the opacity is a whole number and the
    // fraction is cut off, hence 171 and not 172.
    EXPECT_EQ(171, iconOpacity(picker->getItemByGuid(1)));  // 255 - 125 * 100 / 150
    EXPECT_EQ(171, iconOpacity(picker->getItemByGuid(3)));
    EXPECT_EQ(1024, centred->getLocalZOrder());
    EXPECT_EQ(1023, picker->getItemByGuid(3)->getLocalZOrder());
}

TEST_F(PickerTest, AFlingEndsWithOneRowCentredAndExactlyOneFocusEvent) {
    const engine::Vec2 from = view(240.f, 110.f);
    steps.down(from);
    engine::Vec2 p = from;
    // Three moves of 17 make 51 points, just over half a row, so row 3 is already nearer to the
    // middle than row 2 at the release.
    for (int i = 0; i < 3; ++i) {
        p.x -= 17.f;
        steps.move(p);
    }
    steps.up(p);
    EXPECT_EQ(1, sink->count(66));
    frames.advanceTime(2.0);
    ASSERT_EQ(1, sink->count(128));
    auto* cell = dynamic_cast<ZelkItem*>(sink->lastSender(128));
    ASSERT_NE(nullptr, cell);
    EXPECT_EQ(cell, picker->getFoucusItem());
    EXPECT_NEAR(150.f, centreOf(cell), 1e-3);
    EXPECT_NE(2, cell->getLinkItemData()->getGUID());  // it travelled
    EXPECT_EQ(255, iconOpacity(cell));
    // Another second at rest must not report the same focus again.
    frames.advanceTime(1.0);
    EXPECT_EQ(1, sink->count(128));
}

TEST_F(PickerTest, FocusingARowByIdCentresItAtOnce) {
    // No frame runs between this call and the checks, so both the event and the new position must
    // be there on return. Row 5 has its middle at 450, which takes the container to -300.
    picker->foucusItem(5);
    ASSERT_EQ(1, sink->count(128));
    ZelkItem* cell = picker->getItemByGuid(5);
    EXPECT_EQ(cell, sink->lastSender(128));
    EXPECT_EQ(cell, picker->getFoucusItem());
    EXPECT_FLOAT_EQ(150.f, centreOf(cell));
    // No row has the id 99, so the call must not send a second event.
    picker->foucusItem(99);
    EXPECT_EQ(1, sink->count(128));
}

TEST_F(PickerTest, ACentredRowWithoutACellIsReportedWithNoSender) {
    ZelkItemData* row = picker->getItemDataByGuid(2);
    // The cell goes back to the container before the link is cut, because the cell is looked up
    // through that link.
    container->freeOne(row->getCCBFile().c_str(), row->getLinkItem());
    row->unbindItem();
    picker->onFocusChanged(nullptr);
    ASSERT_EQ(1, sink->count(128));
    EXPECT_EQ(nullptr, sink->lastSender(128));
}

}  // namespace
