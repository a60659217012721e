/*
 * Drives the personal progress screen through its button layout, its repeated request for results,
 * and the ways to the bracket, the schedule and the line-up. openFlow opens cup instance 9 of
 * championship 8 in a chosen phase; the tests then step frames or seconds, or call a button
 * handler, and compare controls, request counts and the user data. Replies arrive only while
 * frames are pumped, so a test drains or polls before it reads what a reply changes. The name of
 * the line-up event is checked on the static function alone, without a screen.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/base/ConfirmDialog.h"
#include "getChampionTeamFormation_types.h"
#include "getChampionshipResults_types.h"
#include "getChampionshipSchedule_types.h"
#include "screens/modes/MenuChampionshipFlow.h"
#include "screens/modes/MenuChart16.h"
#include "screens/modes/MenuSchedule.h"
#include "screens/squad/MenuFormation.h"
#include "tests/screens/modes/CupFixture.h"

namespace {

using namespace cuptest;

class MenuChampionshipFlowTest : public CupFixture {
protected:
    ferv::MenuChampionshipFlow* openFlow(int state, bool signedUp) {
        return open<ferv::MenuChampionshipFlow>(cup(9, 8, state), state, kNow - 10, kNow + 900,
                                                signedUp);
    }
};

// Without a sign-up only "notJoin" shows, whatever the phase. With one, phase 2 offers the line-up
// for editing and phase 3 the check of the team, while phase 12 offers neither and also hides the
// "nodeCB" group. The nodes "s0" and "s1" swap with the parity of the phase: 2 and 12 show "s0", 3
// shows "s1".
TEST_F(MenuChampionshipFlowTest, ButtonsFollowSignUpAndPhase) {
    struct Case {
        bool signedUp;
        int state;
        bool notJoin, formation, checkTeam, group;
    };
    const std::vector<Case> cases = {
        {false, 2, true, false, false, true},   {false, 3, true, false, false, true},
        {true, 2, false, true, false, true},    {true, 3, false, false, true, true},
        {false, 12, true, false, false, false}, {true, 12, false, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.signedUp) + " " + std::to_string(c.state));
        auto* screen = openFlow(c.state, c.signedUp);
        frames.step(2);
        EXPECT_EQ(shown(screen, "notJoin"), c.notJoin);
        EXPECT_EQ(shown(screen, "btnFormation"), c.formation);
        EXPECT_EQ(shown(screen, "btnCheckTeam"), c.checkTeam);
        EXPECT_EQ(shown(screen, "nodeCB"), c.group);
        EXPECT_EQ(shown(screen, "s0"), c.state % 2 == 0);
        EXPECT_EQ(shown(screen, "s1"), c.state % 2 != 0);
    }
}

TEST_F(MenuChampionshipFlowTest, ClosingSlidesTheTwoButtonsTogetherOnce) {
    auto* screen = openFlow(12, true);
    engine::Node* group = screen->getControlByName("nodeCB");
    engine::Node* schedule = screen->getControlByName("btnSchedule");
    engine::Node* chart = screen->getControlByName("btnChart16");
    // Half the distance of the group from 100 is added for one button and taken off for the other.
    // With the group at 140, x is 20 and the buttons must rest at 120 and 180. Sixty frames leave
    // room for a repeated slide to show up as a wrong position.
    const float x = (group->getPositionX() - 100.f) / 2.f;
    frames.step(60);
    EXPECT_FLOAT_EQ(schedule->getPositionX(), 100.f + x);
    EXPECT_FLOAT_EQ(chart->getPositionX(), 200.f - x);
}

TEST_F(MenuChampionshipFlowTest, ResultsAreAskedAtTheFirstFramePastTenSecondsAndNotWhenClosed) {
    openFlow(3, true);
    drain();
    // The first request goes out on opening, without waiting for the interval.
    ASSERT_EQ(calls(702), 1u);
    const auto request = world.requests<tr::getChampionshipResults::Request>(702)[0];
    EXPECT_EQ(request.ChampionshipInstanceId, 9);
    EXPECT_EQ(request.GuildId, -1);
    EXPECT_EQ(request.Type, ks::Chshp_Type::CHSHPTYPE_NORMAL);
    // Both sides of the limit are tested: 9.5 seconds add no request, and 0.8 more make 10.3 and
    // add one. The second round works the same way because the wait starts again at the request:
    // about 0.3 left over plus 9.5 is 9.8, still under ten.
    run(9.5f);
    EXPECT_EQ(calls(702), 1u);
    run(0.8f);
    EXPECT_EQ(calls(702), 2u);
    run(9.5f);
    EXPECT_EQ(calls(702), 2u);
    run(0.8f);
    EXPECT_EQ(calls(702), 3u);

    openFlow(12, true);
    drain();
    // The count is taken after the opening replies, so only requests from the following 25
    // seconds, more than two intervals, could change it.
    const size_t closed = calls(702);
    run(25.f);
    EXPECT_EQ(calls(702), closed);
}

TEST_F(MenuChampionshipFlowTest, WashedOutMovesTheLineUpButtonsAway) {
    tr::getChampionshipResults::Response reply;
    reply.__set_WashedOut(true);
    cups.setResults(reply);
    auto* screen = openFlow(4, true);
    // The reply has to arrive before the buttons move, so the position is polled. The exact float
    // comparison holds because the group comes to rest on the constant itself.
    ASSERT_TRUE(pumpUntil([&] {
        return screen->getControlByName("nodeCB")->getPositionY() ==
               ferv::MenuChampionshipFlow::kWashedOutY;
    }));
    EXPECT_FALSE(shown(screen, "washout"));
}

TEST_F(MenuChampionshipFlowTest, LineUpEventNamesCarryTheCupKindAndStage) {
    struct Case {
        int kind, state;
        const char* name;
    };
    // The first number follows the kind: 3, 6, 8 and 10 give 00, 01, 02 and 03. The last one
    // follows the phase: 5, 7, 8 and 11 give 16, 8, 4 and 2, and phase 1 leaves it out. The two
    // rows of kind 6 differ in the phase alone, so they show that the suffix does not depend on
    // the kind.
    const std::vector<Case> cases = {{8, 5, "CUP_MANAGEMENT_COUNT_02_16"},
                                     {3, 1, "CUP_MANAGEMENT_COUNT_00"},
                                     {10, 11, "CUP_MANAGEMENT_COUNT_03_2"},
                                     {6, 7, "CUP_MANAGEMENT_COUNT_01_8"},
                                     {6, 8, "CUP_MANAGEMENT_COUNT_01_4"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(ferv::MenuChampionshipFlow::lineUpEventName(c.kind, c.state), c.name);
    }
}

TEST_F(MenuChampionshipFlowTest, BracketAndScheduleOfTheCurrentSeason) {
    tr::getChampionshipSchedule::Response schedule;
    schedule.__set_Schedule({"A|10:00", "B|11:00"});
    cups.setSchedule(schedule);
    auto* screen = openFlow(5, true);
    drain();
    screen->onChart16(nullptr);
    ASSERT_TRUE(pumpUntil([&] { return topIs<ferv::MenuChart16>(); }));
    EXPECT_EQ(world.requests<tr::getChampionshipVsMap::Request>(502)[0].Season, 2);
    // The bracket is asked for by the championship, 8, and not by the cup instance, 9, which the
    // results request uses.
    EXPECT_EQ(world.requests<tr::getChampionshipVsMap::Request>(502)[0].ChampionshipId, 8);
    EXPECT_EQ(dynamic_cast<ferv::MenuChart16*>(top())->getSeason(), 2);

    screen = openFlow(5, true);
    drain();
    screen->onSchedule(nullptr);
    ASSERT_TRUE(pumpUntil([&] { return topIs<ferv::MenuSchedule>(); }));
    EXPECT_EQ(dynamic_cast<ferv::MenuSchedule*>(top())->getScheduleText().size(), 2u);
    EXPECT_EQ(world.requests<tr::getChampionshipSchedule::Request>(503)[0].GuildId, -1);
}

TEST_F(MenuChampionshipFlowTest, TheLineUpButtonsLoadTheCupLineUpOnceAndSetTheEditingFlag) {
    tr::getChampionTeamFormation::Response lineUp;
    lineUp.FormationList[4].__set_FormationId(4);
    lineUp.__set_currentFormationId(4);
    cups.setTeamFormation(lineUp);
    // The phase the screen polls for when it is back on top.
    world.edit([](testserver::WorldState& w) {
        w.cupPhases[9] = {ks::Chshp_State::CHSHPS_32TO16, kNow - 10, kNow + 900, kNow};
    });
    // A refusal opens nothing and keeps the line-up unloaded.
    world.scriptResult(506, -3, "not now");
    // The first press meets the scripted refusal and the second one succeeds, which makes two
    // requests in total. The formation opened later from phase 4 must reuse the loaded line-up, so
    // the count stays at two.
    auto* screen = openFlow(3, true);
    drain();
    screen->onCheckTeam(nullptr);
    drain();
    frames.step(3);
    EXPECT_TRUE(ferv::ConfirmDialog::isShowing());
    EXPECT_FALSE(data->getChampionFormation().IsLoaded);
    ASSERT_TRUE(pressDialogButton(ferv::ConfirmDialog::kClose));
    ASSERT_TRUE(pumpUntil([&] { return top() == screen; }));
    // Back on top it asks for the phase; its answer gives the input back.
    drain();
    frames.step(2);
    EXPECT_TRUE(touchEnabled());
    EXPECT_EQ(screen->getWebLockCount(), 0);

    // Set to true beforehand so that the false expected below can only come from the check-team
    // press. The line-up button later has to turn it back to true.
    ferv::MenuFormation::s_isEnableEditing = true;
    screen->onCheckTeam(nullptr);
    ASSERT_TRUE(pumpUntil([] { return topIs<ferv::MenuFormation>(); }));
    EXPECT_FALSE(ferv::MenuFormation::s_isEnableEditing);
    EXPECT_TRUE(data->getChampionFormation().IsLoaded);
    EXPECT_EQ(data->getChampionFormation().CurrentFormationId, 4);
    EXPECT_EQ(data->getCurFormationType(), 1);
    EXPECT_EQ(calls(506), 2u);

    screen = openFlow(4, true);
    drain();
    screen->onFormation(nullptr);
    frames.step(3);
    EXPECT_TRUE(topIs<ferv::MenuFormation>());
    EXPECT_TRUE(ferv::MenuFormation::s_isEnableEditing);
    EXPECT_EQ(calls(506), 2u);
}

}  // namespace
