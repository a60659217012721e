// The lantern: one row at a time, the next sliding up every 4 seconds.
#include <gtest/gtest.h>

#include "ScrollTestSupport.h"
#include "engine/LabelTTF.h"
#include "quorvel/lists/ZelkItem.h"
#include "quorvel/lists/ZelkLantern.h"

using namespace QuorvelLib;

namespace {

// Follows a lantern through its two cells: the current one, there from the first row on, and the
// next one, created for the first slide. The lantern is 200 x 50, so a cell rests at (100, 25) and
// has left once it stands 50 higher, at y = 75.
class LanternTest : public listtests::ScrollFixture {
protected:
    // With inScene false the lantern gets no parent, so the caller has to keep it alive. The size
    // is set before the initialisation, which stands in for the step a layout load would perform.
    ZelkLantern* makeLantern(bool inScene = true) {
        lantern = ZelkLantern::create();
        lantern->setContentSize(engine::Size(200.f, 50.f));
        if (inScene) scene->addChild(lantern);
        lantern->initAfterLoadingCCB();
        return lantern;
    }
    // Gives every row its own label text, so that a test can tell from a cell which row it is
    // showing.
    std::vector<ZelkItemDataPtr> named(const std::vector<std::string>& texts) {
        auto r = rows(static_cast<int>(texts.size()));
        for (std::size_t i = 0; i < texts.size(); ++i)
            r[i]->append("name.String", texts[i].c_str());
        return r;
    }
    static std::string textOf(ZelkItem* cell) {
        return cell->getControlByName<engine::LabelTTF>("name")->getString();
    }
    ZelkLantern* lantern = nullptr;
};

TEST_F(LanternTest, TheFirstRowShowsAtOnceAndTheFirstSlideComesFourSecondsLater) {
    makeLantern();
    auto r = named({"one", "two"});
    lantern->addItems(r, false, true);
    ZelkItem* current = lantern->getCurrentCell();
    ASSERT_NE(nullptr, current);
    EXPECT_EQ(nullptr, lantern->getNextCell());
    EXPECT_EQ("one", textOf(current));
    EXPECT_EQ(engine::Vec2(100.f, 25.f), current->getPosition());
    EXPECT_EQ(0u, current->getNumberOfRunningActions());
    // 3.9 s is just short of the interval and 0.2 s more is just past it, which brackets the first
    // slide between the two checks.
    frames.advanceTime(3.9);
    EXPECT_EQ(nullptr, lantern->getNextCell());
    frames.advanceTime(0.2);
    ZelkItem* next = lantern->getNextCell();
    ASSERT_NE(nullptr, next);
    EXPECT_EQ("two", textOf(next));
    frames.advanceTime(0.6);
    EXPECT_EQ(engine::Vec2(100.f, 75.f), current->getPosition());  // left upward
    EXPECT_EQ(engine::Vec2(100.f, 25.f), next->getPosition());     // came up into the middle
    EXPECT_EQ(1, lantern->getCurrentIndex());
    frames.advanceTime(4.0);  // seamless: the current cell takes over "two" in the middle
    EXPECT_EQ("two", textOf(current));
    EXPECT_EQ("one", textOf(next));
    // With two rows the index wraps from 1 back to 0 on the second slide.
    EXPECT_EQ(0, lantern->getCurrentIndex());
}

// A single row still needs both cells, since it leaves and arrives at the same time. Both show the
// same text, and the row's link moves on to the arriving cell.
TEST_F(LanternTest, OneRowLeavesUpwardAndComesBackFromBelowInTheOtherCell) {
    makeLantern();
    auto r = named({"only"});
    lantern->addItems(r, false, true);
    ZelkItem* current = lantern->getCurrentCell();
    frames.advanceTime(4.05);
    ZelkItem* next = lantern->getNextCell();
    ASSERT_NE(nullptr, next);
    EXPECT_EQ("only", textOf(next));
    EXPECT_EQ(next, r[0]->getLinkItem());
    frames.advanceTime(0.6);
    EXPECT_FLOAT_EQ(75.f, current->getPositionY());
    EXPECT_FLOAT_EQ(25.f, next->getPositionY());
    EXPECT_TRUE(next->isVisible());
}

TEST_F(LanternTest, AfterClearNewRowsSlideInAtOnce) {
    makeLantern();
    auto r = named({"a", "b"});
    lantern->addItems(r, false, true);
    // At 4.1 s the first slide has just begun, so clear has to cope with two cells in motion.
    frames.advanceTime(4.1);
    lantern->clear();
    EXPECT_EQ(nullptr, lantern->getCurrentCell());
    EXPECT_EQ(nullptr, r[0]->getLinkItem());  // the rows the screen holds point at no removed cell
    EXPECT_EQ(nullptr, r[1]->getLinkItem());
    auto again = named({"c", "d"});
    lantern->addItems(again, false, true);
    // No time has passed since the rows were added: after a clear the slide starts immediately,
    // whereas the very first rows appear at rest and wait 4 s.
    ASSERT_NE(nullptr, lantern->getNextCell());
    EXPECT_GT(lantern->getCurrentCell()->getNumberOfRunningActions(), 0u);
}

TEST_F(LanternTest, ALanternOutsideTheRunningSceneDoesNotAdvance) {
    makeLantern(false);
    lantern->retain();  // held by the test only
    auto r = named({"a", "b"});
    lantern->addItems(r, false, true);
    // 5 s would be enough for a slide in a running scene; here even the elapsed time must stay at
    // 0.
    frames.advanceTime(5.0);
    EXPECT_EQ(0, lantern->getCurrentIndex());
    EXPECT_EQ(nullptr, lantern->getNextCell());
    EXPECT_FLOAT_EQ(0.f, lantern->getElapsed());
    // Balances the retain above, which was the lantern's hold in place of a parent.
    lantern->release();
}

}  // namespace
