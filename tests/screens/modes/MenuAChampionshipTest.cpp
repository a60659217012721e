/*
 * Drives the sign-up screen of one cup: what it shows, signing up and out, the look back at last
 * season and the way to the line-up editor. Each test opens the screen through openSignUp, sets
 * the server's answers before calling a handler, and then pumps until the dialog or the next
 * screen appears. Tests that loop over cases share one world and its call log, so they count the
 * calls before acting and compare with that count.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "getChampionTeamFormation_types.h"
#include "getChampionshipVsMap_types.h"
#include "screens/modes/MenuAChampionship.h"
#include "screens/modes/MenuChart16.h"
#include "screens/squad/MenuFormation.h"
#include "signOutChampion_types.h"
#include "signUpChampion_types.h"
#include "tests/screens/modes/CupFixture.h"

namespace {

using namespace cuptest;

class MenuAChampionshipTest : public CupFixture {
protected:
    // The flag goes both into the cup and into the last argument of open, so the two agree from
    // the start. In cup(8, 6, ...) 8 is the instance id sent on sign-up and 6 the championship id
    // sent with the season request.
    ferv::MenuAChampionship* openSignUp(bool signedUp, int season = 2) {
        ks::Championship c = cup(8, 6, 0, signedUp);
        c.__set_Season(static_cast<int8_t>(season));
        c.__set_RuleBrief("rules");
        c.__set_Reward1(10);
        c.__set_lastChampionName("winner");
        return open<ferv::MenuAChampionship>(c, 0, kNow - 10, kNow + 900, signedUp);
    }
};

TEST_F(MenuAChampionshipTest, ShowsTheCupAndTheButtonsOfTheSignedUpFlag) {
    for (bool signedUp : {false, true}) {
        SCOPED_TRACE(signedUp);
        auto* screen = openSignUp(signedUp);
        // The scales of the two button groups are read after 30 frames, once they have reached 0
        // and 1.
        frames.step(30);
        EXPECT_EQ(textOf(screen, "cupName"), "T48(3,cup8)");
        EXPECT_EQ(labelOf(screen, "r0"), "10");
        EXPECT_EQ(labelOf(screen, "championName"), "winner");
        EXPECT_EQ(shown(screen, "n1"), signedUp);
        EXPECT_EQ(shown(screen, "n0"), !signedUp);
        // The group that does not apply must be scaled to 0 as well as hidden: for a signed-up
        // user n0 is at 0 and n1 at 1.
        EXPECT_EQ(screen->getControlByName(signedUp ? "n0" : "n1")->getScale(), 0.f);
        EXPECT_EQ(screen->getControlByName(signedUp ? "n1" : "n0")->getScale(), 1.f);
    }
}

TEST_F(MenuAChampionshipTest, SignUpAndSignOutChangeTheFlagOnlyOnSuccess) {
    struct Case {
        int service;
        bool signedUp;
        int result;
        const char* title;
        bool after;
    };
    // Each service is tried with result 0, which flips the flag, and with 3, which leaves it as it
    // was. The dialog title depends on the service and not on the result.
    const std::vector<Case> cases = {{700, false, 0, "T49", true},
                                     {700, false, 3, "T49", false},
                                     {701, true, 0, "T51", false},
                                     {701, true, 3, "T51", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.service) + " " + std::to_string(c.result));
        // Both services get the same result; c.service decides which of the two is called.
        tr::signUpChampion::Response up;
        up.__set_Result(static_cast<int8_t>(c.result));
        up.__set_Message("said");
        cups.setSignUp(up);
        tr::signOutChampion::Response out;
        out.__set_Result(static_cast<int8_t>(c.result));
        out.__set_Message("said");
        cups.setSignOut(out);
        auto* screen = openSignUp(c.signedUp);
        const size_t before = calls(c.service);
        if (c.service == 700)
            screen->onSignUp(nullptr);
        else
            screen->onCancelSignUp(nullptr);
        ASSERT_TRUE(pumpUntil([] { return ferv::ConfirmDialog::isShowing(); }));
        EXPECT_EQ(calls(c.service), before + 1);
        EXPECT_EQ(dialogTitle(), c.title);
        EXPECT_EQ(dialogMessage(), "said");
        EXPECT_EQ(screen->getIsSignUp(), c.after);
        EXPECT_EQ(shown(screen, "n1"), c.after);
    }
    // The first sign-up request must carry the cup's instance id 8, not its championship id 6.
    EXPECT_EQ(world.requests<tr::signUpChampion::Request>(700)[0].CpInstanceId, 8);
}

TEST_F(MenuAChampionshipTest, LastSeasonOfTheFirstSeasonAsksForSeasonMinusOne) {
    // Season 2 asks for 1, and season 0 asks for -1: the subtraction is not clamped at zero.
    for (int season : {0, 2}) {
        SCOPED_TRACE(season);
        auto* screen = openSignUp(false, season);
        const size_t before = calls(502);
        screen->onLastSeason(nullptr);
        ASSERT_TRUE(pumpUntil([&] { return topIs<ferv::MenuChart16>(); }));
        // Requests are kept in order, so the index taken before the tap picks the one this row
        // caused.
        const auto request = world.requests<tr::getChampionshipVsMap::Request>(502)[before];
        EXPECT_EQ(request.Season, season - 1);
        EXPECT_EQ(request.ChampionshipId, 6);
        EXPECT_EQ(dynamic_cast<ferv::MenuChart16*>(top())->getSeason(), season - 1);
    }
}

TEST_F(MenuAChampionshipTest, FormationLoadsTheCupLineUpOnceThenOpensTheEditor) {
    tr::getChampionTeamFormation::Response lineUp;
    // The key, the FormationId and the current id all say 3, so the reply names a formation that
    // it contains.
    lineUp.FormationList[3].__set_FormationId(3);
    lineUp.__set_currentFormationId(3);
    cups.setTeamFormation(lineUp);
    auto* screen = openSignUp(true);
    // Cleared by hand, so that finding it true later shows that opening the editor through this
    // screen switched it on.
    ferv::MenuFormation::s_isEnableEditing = false;
    screen->onFormation(nullptr);
    ASSERT_TRUE(pumpUntil([&] { return topIs<ferv::MenuFormation>(); }));
    EXPECT_TRUE(data->getChampionFormation().IsLoaded);
    EXPECT_EQ(data->getChampionFormation().CurrentFormationId, 3);
    EXPECT_EQ(data->getCurFormationType(), 1);
    EXPECT_TRUE(ferv::MenuFormation::s_isEnableEditing);
    // The line-up is now marked as loaded in the shared data, so a new screen reaches the editor
    // without a second call and the count of 506 stays at 1.
    auto* again = openSignUp(true);
    again->onFormation(nullptr);
    frames.step(3);
    EXPECT_TRUE(topIs<ferv::MenuFormation>());
    EXPECT_EQ(calls(506), 1u);
}

}  // namespace
