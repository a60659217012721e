// The growth hub: which screen the entry opens for the pending tutorial
// steps and the user's level, the level gates of the tabs and shortcuts, a
// tab change that replaces the screen, and cards the team does not hold.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "quorvel/controls/ZelkCheckBox.h"
#include "screens/squad/MenuAdvance.h"
#include "screens/squad/MenuEvolution.h"
#include "screens/squad/MenuPlayerState.h"
#include "screens/squad/MenuPlayerUpdate.h"
#include "screens/squad/MenuTrainning.h"
#include "screens/squad/MenuUpdateSkill.h"
#include "support/LogCapture.h"
#include "tests/screens/squad/GrowthScreensFixture.h"

namespace {

namespace ks = kickvale::structs;
using ferv::MenuAdvance;
using ferv::MenuEvolution;
using ferv::MenuPlayerUpdate;
using ferv::MenuTrainning;
using squadtest::kCardId;

// Training, advance and evolution are all reached as MenuPlayerUpdate, so the tests treat the top
// screen as the hub and look at its mode or its concrete class to tell which one opened.
class MenuPlayerUpdateTest : public squadtest::GrowthScreensFixture {
protected:
    // Gives nullptr when the top screen is not a growth screen. Since a tab replaces the screen,
    // tests call this again after each press instead of keeping the old pointer.
    MenuPlayerUpdate* hub() const { return dynamic_cast<MenuPlayerUpdate*>(top()); }
    // Enters the hub for the card from the base screen.
    MenuPlayerUpdate* enter() {
        // The entry is static and decides by itself what to push. When it refuses, the base screen
        // stays on top and the result is nullptr.
        MenuPlayerUpdate::EnterPlayerUpdateMenu(screen, kCardId);
        frames.step(2);
        return hub();
    }
    static bool checked(MenuPlayerUpdate* on, int mode) {
        auto* box = on->getControlByName<QuorvelLib::ZelkCheckBox>("mode" + std::to_string(mode));
        return box != nullptr && box->getChecked();
    }
};

// Ranking up and breaking through open the same class and differ by a static flag, so they need
// separate values here.
enum class Opens { Nothing, Training, Advance, RankUp, BreakThrough };

struct WalkCase {
    const char* name;
    std::vector<int> steps;
    int level;
    Opens opens;
    int mode;
};

class WalkTest : public MenuPlayerUpdateTest, public ::testing::WithParamInterface<WalkCase> {};

TEST_P(WalkTest, PendingStepsAndTheLevelPickTheScreen) {
    const WalkCase& c = GetParam();
    // Steps and level are read on entry, so both are set before enter().
    setSteps(c.steps);
    setLevel(c.level);
    const size_t before = depth();
    MenuPlayerUpdate* opened = enter();
    // Returns early, because the checks below read the opened screen and there is none in this
    // case.
    if (c.opens == Opens::Nothing) {
        EXPECT_EQ(opened, nullptr);
        EXPECT_EQ(depth(), before);
        EXPECT_EQ(riseUpText(), "T1469 3");
        return;
    }
    ASSERT_NE(opened, nullptr);
    // One level deeper means the entry pushed a single screen and did not pass through a default
    // one first.
    EXPECT_EQ(depth(), before + 1);
    EXPECT_EQ(opened->getPlayerId(), kCardId);
    EXPECT_EQ(opened->getCurMode(), c.mode);
    EXPECT_TRUE(checked(opened, c.mode));
    switch (c.opens) {
        case Opens::Training:
            EXPECT_NE(dynamic_cast<MenuTrainning*>(opened), nullptr);
            break;
        case Opens::Advance:
            EXPECT_NE(dynamic_cast<MenuAdvance*>(opened), nullptr);
            break;
        case Opens::RankUp:
        case Opens::BreakThrough:
            EXPECT_NE(dynamic_cast<MenuEvolution*>(opened), nullptr);
            EXPECT_EQ(MenuEvolution::s_isBreakThrough, c.opens == Opens::BreakThrough);
            break;
        default:
            break;
    }
}

// Pending steps are tried in order, each with a level gate. With {90000, 70000} at level 6 the
// first needs level 7 and fails, the second needs 6 and opens the advance screen with mode 2. When
// no step applies, training opens with mode 0, provided the user has level 3.
INSTANTIATE_TEST_SUITE_P(
    Steps, WalkTest,
    ::testing::Values(WalkCase{"NoStep", {}, 3, Opens::Training, 0},
                      // Step 3 ends the walk before the rank-up step.
                      WalkCase{"StopStepFirst", {30000, 90000}, 7, Opens::Training, 0},
                      WalkCase{"RankUpStep", {90000}, 7, Opens::RankUp, 3},
                      WalkCase{"BreakThroughTooLow", {110000}, 10, Opens::Training, 0},
                      WalkCase{"BreakThroughStep", {110000}, 20, Opens::BreakThrough, 4},
                      WalkCase{"BallSoulTooLow", {50000}, 3, Opens::Training, 0},
                      WalkCase{"BallSoulStep", {50000}, 4, Opens::Training, 1},
                      // A failed gate tries the next step.
                      WalkCase{"NextStepAfterAFailedGate", {50000, 70000}, 3, Opens::Training, 0},
                      WalkCase{"AdvanceAfterAFailedGate", {90000, 70000}, 6, Opens::Advance, 2},
                      WalkCase{"OtherStepsAreSkipped", {10000, 70000}, 6, Opens::Advance, 2},
                      WalkCase{"LevelTwo", {}, 2, Opens::Nothing, 0}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(MenuPlayerUpdateTest, ALevelMessageWithoutACallerOpensNothing) {
    setLevel(2);
    const size_t before = depth();
    // Level 2 is too low, and without a caller there is no screen to show the message on. The
    // entry must cope with the null pointer and leave the stack as it was.
    MenuPlayerUpdate::EnterPlayerUpdateMenu(nullptr, kCardId);
    frames.step(2);
    EXPECT_EQ(depth(), before);
    EXPECT_EQ(riseUpText(), "");
}

TEST_F(MenuPlayerUpdateTest, ACardTheTeamLacksIsRefused) {
    // The capture starts before the call so that the refusal's log line is counted.
    testsupport::LogCapture log;
    const size_t before = depth();
    MenuPlayerUpdate::EnterPlayerUpdateMenu(screen, kCardId + 1);
    frames.step(2);
    EXPECT_EQ(depth(), before);
    EXPECT_EQ(log.count("not in the squad"), 1u);
    // The lookup for the missing card must not leave an empty entry behind in the team.
    EXPECT_EQ(ferv::GlobalData::sharedGlobalData()->getUserTeam().Players.count(kCardId + 1), 0u);
}

struct GateCase {
    int level;
    int mode;
    bool opens;
    std::string message;
};

class TabGateTest : public MenuPlayerUpdateTest, public ::testing::WithParamInterface<GateCase> {};

TEST_P(TabGateTest, ATabOpensItsScreenInPlaceOrSaysTheLevel) {
    const GateCase& c = GetParam();
    setLevel(c.level);
    MenuPlayerUpdate* first = enter();
    ASSERT_NE(first, nullptr);
    // Opening a tab replaces this screen and could free it. Holding a reference keeps the pointer
    // valid for the comparisons below and keeps a new screen from getting the same address.
    first->retain();
    const size_t before = depth();
    ASSERT_TRUE(press(first, "mode" + std::to_string(c.mode)));
    frames.step(2);
    // The depth is the same in both outcomes: an accepted tab swaps the top screen, a refused one
    // leaves it.
    EXPECT_EQ(depth(), before);
    if (c.opens) {
        ASSERT_NE(hub(), first);
        ASSERT_NE(hub(), nullptr);
        EXPECT_EQ(hub()->getCurMode(), c.mode);
        EXPECT_EQ(hub()->getPlayerId(), kCardId);
        EXPECT_TRUE(checked(hub(), c.mode));
    } else {
        EXPECT_EQ(hub(), first);
        EXPECT_EQ(riseUpOf(first), c.message);
        // The press had moved the check mark to the refused tab, so the screen has to set it back
        // to the tab it really shows.
        EXPECT_TRUE(checked(first, 0));
        EXPECT_FALSE(checked(first, c.mode));
        EXPECT_EQ(first->getCurMode(), 0);
    }
    first->release();
}

// Modes 1 to 4 are tried one level below their gate and exactly at it: 4, 6, 7 and 20. The last
// row presses the tab that is already open, which still counts as opening and puts a new screen in
// place.
INSTANTIATE_TEST_SUITE_P(
    Levels, TabGateTest,
    ::testing::Values(GateCase{3, 1, false, "T1469 4"}, GateCase{4, 1, true, ""},
                      GateCase{5, 2, false, "T1469 6"}, GateCase{6, 2, true, ""},
                      GateCase{6, 3, false, "T1469 7"}, GateCase{7, 3, true, ""},
                      GateCase{19, 4, false, "T1469 20"}, GateCase{20, 4, true, ""},
                      GateCase{3, 0, true, ""}));

TEST_F(MenuPlayerUpdateTest, BreakThroughAndRankUpTabsSetTheFlagFirst) {
    setLevel(20);
    ASSERT_NE(enter(), nullptr);
    // Level 20 meets both gates. The second press goes from one evolution screen to another of the
    // same class, so the static flag has to be cleared on the way or the rank-up tab would open as
    // a breakthrough.
    ASSERT_TRUE(press(hub(), "mode4"));
    frames.step(2);
    ASSERT_NE(dynamic_cast<MenuEvolution*>(hub()), nullptr);
    EXPECT_TRUE(MenuEvolution::s_isBreakThrough);
    ASSERT_TRUE(press(hub(), "mode3"));
    frames.step(2);
    ASSERT_NE(dynamic_cast<MenuEvolution*>(hub()), nullptr);
    EXPECT_EQ(hub()->getCurMode(), 3);
    EXPECT_FALSE(MenuEvolution::s_isBreakThrough);
}

struct ShortcutCase {
    const char* name;
    const char* button;
    int level;
    bool opens;
    std::string message;
};

class ShortcutTest : public MenuPlayerUpdateTest,
                     public ::testing::WithParamInterface<ShortcutCase> {};

// The form shortcut is gated at level 10 and the skill shortcut at 12. The hub itself opens at all
// the levels used here, so a refusal comes from the shortcut.
TEST_P(ShortcutTest, TheFormAndSkillShortcutsNeedTheirLevel) {
    const ShortcutCase& c = GetParam();
    setLevel(c.level);
    // The shortcuts work on the squad's copy.
    ferv::GlobalData::sharedGlobalData()->setCurPlayer(ks::Player());
    MenuPlayerUpdate* opened = enter();
    ASSERT_NE(opened, nullptr);
    ASSERT_TRUE(press(opened, c.button));
    frames.step(2);
    if (c.opens) {
        EXPECT_NE(top(), opened);
        // The current player was blanked before entry, so finding the card's id here shows that
        // the squad's card was stored as current by the time the new screen opened.
        EXPECT_EQ(current().PlayerId, kCardId);
        // Wrapped in a string because comparing two const char pointers with == would compare
        // addresses and not text.
        if (std::string(c.button) == "btnState")
            EXPECT_TRUE(topIs<ferv::MenuPlayerState>());
        else
            EXPECT_TRUE(topIs<ferv::MenuUpdateSkill>());
    } else {
        EXPECT_EQ(top(), opened);
        EXPECT_EQ(riseUpOf(opened), c.message);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Levels, ShortcutTest,
    ::testing::Values(ShortcutCase{"StateAt9", "btnState", 9, false, "T1469 10"},
                      ShortcutCase{"StateAt10", "btnState", 10, true, ""},
                      ShortcutCase{"SkillsAt11", "btnUpdateSkill", 11, false, "T1469 12"},
                      ShortcutCase{"SkillsAt12", "btnUpdateSkill", 12, true, ""}),
    [](const auto& row) { return std::string(row.param.name); });

// Entering pushes one screen over the base, so one press on the back button must restore both the
// depth and the very same base screen.
TEST_F(MenuPlayerUpdateTest, BackPopsTheHub) {
    const size_t before = depth();
    MenuPlayerUpdate* opened = enter();
    ASSERT_NE(opened, nullptr);
    ASSERT_TRUE(press(opened, "btnBack"));
    frames.step(2);
    EXPECT_EQ(depth(), before);
    EXPECT_EQ(top(), screen);
}

}  // namespace
