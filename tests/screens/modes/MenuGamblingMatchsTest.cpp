// The day carousel: three panels for the day before, the day and the day
// after; a slide moves them one place, refills the one coming in and is
// refused while a panel still moves.
#include <gtest/gtest.h>

#include "quorvel/controls/Actor.h"
#include "quorvel/util/TimeUtils.h"
#include "screens/modes/MenuGamblingMatchs.h"
#include "tests/screens/modes/BettingFixture.h"

namespace {

using bettingtest::matchId;
using bettingtest::rowsOf;
using campaigntest::labelOf;
using campaigntest::shown;
using ferv::MenuGamblingMatchs;

// A panel's tag names its place at the moment: 0 left, 1 middle, 2 right. A slide hands the tags
// on, so panelTagged() can return another node afterwards.
class MenuGamblingMatchsTest : public bettingtest::BettingFixture {
protected:
    // The first match of the panel now tagged so; -1 without one.
    static int firstMatch(MenuGamblingMatchs* screen, int tag) {
        auto rows = rowsOf(screen->panelTagged(tag), "matchList");
        return rows.empty() ? -1 : rows[0]->getGUID();
    }
};

TEST_F(MenuGamblingMatchsTest, PanelsShowTheDaysAroundTheDayShown) {
    // Day 3 is the last one, so the left panel shows day 2 and the right one has no day to show.
    data->setCurGamblingDay(3);
    MenuGamblingMatchs* screen = open<MenuGamblingMatchs>();
    ASSERT_NE(screen->panelTagged(1), nullptr);
    EXPECT_FLOAT_EQ(screen->panelTagged(0)->getScale(), 0.7f);
    EXPECT_FLOAT_EQ(screen->panelTagged(1)->getScale(), 1.f);
    EXPECT_FLOAT_EQ(screen->panelTagged(2)->getScale(), 0.7f);
    EXPECT_EQ(firstMatch(screen, 0), matchId(2, 0));
    EXPECT_EQ(firstMatch(screen, 1), matchId(3, 0));
    // Day 4 lies outside the days.
    EXPECT_FALSE(screen->panelTagged(2)->isVisible());
    EXPECT_FALSE(shown(screen, "btnNextDay"));
    // The handler is called although its button is hidden, to show that it checks the range
    // itself.
    screen->onNextDay(nullptr);
    EXPECT_EQ(screen->getCurDay(), 3);
    EXPECT_FALSE(screen->isMoving());
    auto rows = rowsOf(screen->panelTagged(1), "matchList");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(bettingtest::textOf(rows[0], "scoreA.String"), "--");
    EXPECT_TRUE(bettingtest::boolOf(rows[0], "btnGamble.Visible"));
}

TEST_F(MenuGamblingMatchsTest, ASlideMovesEachPanelOnePlaceAndRefillsTheOneComingIn) {
    MenuGamblingMatchs* screen = open<MenuGamblingMatchs>();
    // The nodes are kept from before the slide, so that they can be followed once their tags have
    // changed.
    engine::Node* right = screen->panelTagged(2);
    engine::Node* middle = screen->panelTagged(1);
    screen->onNextDay(nullptr);
    // The day and the title change as the slide starts; the panels take their new tags by the time
    // it ends.
    EXPECT_TRUE(screen->isMoving());
    EXPECT_EQ(screen->getCurDay(), 1);
    EXPECT_EQ(labelOf(screen, "title"), QuorvelLib::timeStamp2Date(bettingtest::kNow + 86400));
    // Refused while a panel moves.
    screen->onNextDay(nullptr);
    screen->onPrevDay(nullptr);
    EXPECT_EQ(screen->getCurDay(), 1);
    frames.advanceTime(0.8);
    EXPECT_FALSE(screen->isMoving());
    EXPECT_EQ(screen->panelTagged(1), right);
    EXPECT_EQ(screen->panelTagged(0), middle);
    EXPECT_EQ(right->getParent(), screen->getControlByName("panel1"));
    EXPECT_FLOAT_EQ(right->getScale(), 1.f);
    // The panel that left on the left side comes back in on the right, so it needs new content:
    // day 2, next to day 1 in the middle.
    EXPECT_EQ(firstMatch(screen, 2), matchId(2, 0));
    EXPECT_EQ(firstMatch(screen, 1), matchId(1, 0));

    screen->onPrevDay(nullptr);
    frames.advanceTime(0.8);
    EXPECT_EQ(screen->getCurDay(), 0);
    EXPECT_EQ(screen->panelTagged(1), middle);
    // Sliding back refills the left place with day -1, while the middle panel returns with the
    // content it had.
    EXPECT_EQ(firstMatch(screen, 0), matchId(-1, 0));
    EXPECT_EQ(firstMatch(screen, 1), matchId(0, 0));
    EXPECT_EQ(firstMatch(screen, 2), matchId(1, 0));
    EXPECT_FLOAT_EQ(middle->getPositionX(), 0.f);
}

}  // namespace
