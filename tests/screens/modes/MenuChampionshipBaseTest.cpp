/*
 * Drives the cup screens through countdown, phase polls, result rows and replays against a
 * simulated server and clock. A test opens a screen with a cup, a phase, start and end times
 * around kNow and a sign-up flag, then lets time pass with run() and checks the calls made and the
 * screen on top. Phase replies for service 501 are used up one per poll, so they must be queued
 * before the step that triggers the poll. Results (service 702) and match logs (service 504)
 * likewise have to be set before the screen asks for them.
 */
#include <climits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Director.h"
#include "match/AClub.h"
#include "match/MenuLoadingIngame.h"
#include "quorvel/lists/ZelkItem.h"
#include "quorvel/lists/ZelkList.h"
#include "quorvel/util/TimeUtils.h"
#include "screens/modes/MenuAChampionship.h"
#include "screens/modes/MenuChampionshipFlow.h"
#include "screens/modes/MenuChart16.h"
#include "tests/screens/modes/CupFixture.h"

namespace {

using namespace cuptest;
using testserver::Reply;

class MenuChampionshipBaseTest : public CupFixture {
protected:
    // Queues one answer for the phase service. Calls add up in order, so two of them serve two
    // polls in a row; polls after that are answered from the world's own state.
    void scriptPhase(const tr::getChampionshipStateTime::Response& reply) {
        world.script(501, Reply::record(reply));
    }
};

// Builds one result row from the own id, the opponent and the round. The opponent's name and
// picture come from its id, so op 3 is "op3" with "op3.png", and the score is 2 to 1 throughout.
// Id 0 with round 0 is used for a match not yet played.
tr::getChampionshipResults::ChampionshipMatchResult result(int32_t id, int32_t op, int round) {
    tr::getChampionshipResults::ChampionshipMatchResult r;
    r.__set_Id(id);
    r.__set_opId(op);
    r.__set_opName("op" + std::to_string(op));
    r.__set_opProfile("op" + std::to_string(op) + ".png");
    r.__set_CalcRound(static_cast<int16_t>(round));
    r.__set_myScore(2);
    r.__set_opScore(1);
    return r;
}

TEST_F(MenuChampionshipBaseTest, StepTitlesFollowThePhase) {
    struct Case {
        int state;
        std::string title;
    };
    // Up to phase 11 the title has two parts: the first text moves on by one every two phases,
    // from T86, and the second is T92 for even phases and T93 for odd ones. Phase 6 gives 86 + 3,
    // so "T89T92", and phase 11 gives 86 + 5, so "T91T93". Phases 12 and 13 have a single text
    // each.
    const std::vector<Case> cases = {{0, "T86T92"},  {1, "T86T93"}, {6, "T89T92"},
                                     {11, "T91T93"}, {12, "T94"},   {13, "T93"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        EXPECT_EQ(ferv::MenuChampionshipBase::stepTitleOf(c.state), c.title);
    }
}

TEST_F(MenuChampionshipBaseTest, CountdownShowsTheOpeningThenTheEndAndParksTheButtons) {
    // The phase opens in 2 seconds and ends in 60, so the screen first counts towards the opening,
    // with its buttons moved away.
    auto* screen = open<ferv::MenuAChampionship>(cup(5, 6, 0), 0, kNow + 2, kNow + 60, false);
    EXPECT_TRUE(shown(screen, "n2"));
    EXPECT_FALSE(shown(screen, "n3"));
    EXPECT_EQ(screen->getControlByName("buttons")->getPositionY(),
              ferv::MenuChampionshipBase::kButtonsParkedY);
    EXPECT_EQ(labelOf(screen, "time0"), QuorvelLib::timeSnap2StringShort(2));
    // Three seconds take the clock past the opening. The countdown changes to the end and the
    // buttons come back to 0, all without a poll, because the end is still far off.
    run(3.f);
    EXPECT_FALSE(shown(screen, "n2"));
    EXPECT_TRUE(shown(screen, "n3"));
    EXPECT_EQ(screen->getControlByName("buttons")->getPositionY(), 0.f);
    EXPECT_EQ(calls(501), 0u);
}

TEST_F(MenuChampionshipBaseTest, RunOutPhasePollsOnceThenEveryFourSecondsWithoutStacking) {
    // The phase ends 5 seconds after opening. Stopping at 4.7 seconds shows that no poll goes out
    // early.
    auto* screen = open<ferv::MenuAChampionship>(cup(5, 6, 0), 0, kNow - 10, kNow + 5, false);
    run(4.7f);
    EXPECT_EQ(calls(501), 0u);
    // Two replies with the same phase, the end still past.
    scriptPhase(phase(0, kNow - 10, kNow + 5, kNow + 5));
    scriptPhase(phase(0, kNow - 10, kNow + 5, kNow + 9));
    // The third poll finds no queued reply left and is answered from this state. Its server time
    // of kNow + 13 continues the steps of 5 and 9, so the end stays in the past.
    world.edit([](testserver::WorldState& w) {
        w.cupPhases[5] = {ks::Chshp_State::CHSHPS_SIGNUP, kNow - 10, kNow + 5, kNow + 13};
    });
    // Total running time is now 5.2 seconds, just past the end, which brings the first poll. The
    // later steps stop at 8.6, 9.4, 12.8 and 13.6 seconds, on either side of the polls due about
    // four seconds apart. A stacked timer would show as an extra call.
    run(0.5f);
    EXPECT_EQ(calls(501), 1u);
    run(3.4f);
    EXPECT_EQ(calls(501), 1u);
    run(0.8f);
    EXPECT_EQ(calls(501), 2u);
    run(3.4f);
    EXPECT_EQ(calls(501), 2u);
    run(0.8f);
    EXPECT_EQ(calls(501), 3u);
    EXPECT_EQ(world.requests<tr::getChampionshipStateTime::Request>(501)[2].ChampionshipInstanceId,
              5);
    EXPECT_TRUE(topIs<ferv::MenuAChampionship>());
    EXPECT_EQ(screen->getChampionshipState(), 0);
}

TEST_F(MenuChampionshipBaseTest, PhaseTimesAtTheEndsOfTheirTypeKeepTheCountdownSane) {
    // The remaining time is a difference of two 32-bit values, so pairs such as INT_MAX and
    // INT_MIN would overflow if subtracted in that width. The cases put the limits into the end,
    // the server time and the start.
    struct Case {
        const char* name;
        int32_t start, end, server;
    } cases[] = {
        {"end at the lowest", kNow - 10, INT_MIN, kNow},
        {"server time at the lowest", kNow - 10, kNow + 60, INT_MIN},
        {"both at the lowest", INT_MIN, INT_MIN, INT_MIN},
        {"end at the highest, server at the lowest", INT_MIN, INT_MAX, INT_MIN},
        {"server time at the highest", kNow - 10, kNow + 60, INT_MAX},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The screen opens with ordinary times and an end one second away, so the first poll
        // brings the extreme values in through the normal reply path.
        auto* screen = open<ferv::MenuAChampionship>(cup(5, 6, 0), 0, kNow - 10, kNow + 1, false);
        // The poll's answer carries the hostile times into the countdown.
        scriptPhase(phase(0, c.start, c.end, c.server));
        run(1.5f);
        ASSERT_GE(calls(501), 1u);
        run(2.f);
        for (const char* label : {"time0", "time1"}) {
            const std::string text = labelOf(screen, label);
            // The exact text is left open; the limit of 24 characters catches a countdown that
            // prints a runaway number. Both labels are read, whichever of them is visible.
            EXPECT_LE(text.size(), 24u) << label << ": " << text;
        }
        EXPECT_TRUE(topIs<ferv::MenuAChampionship>());
        drain();
    }
}

TEST_F(MenuChampionshipBaseTest, LowerPhaseIsTreatedAsTheSamePhase) {
    auto* screen = open<ferv::MenuChampionshipFlow>(cup(5, 6, 5), 5, kNow - 10, kNow + 1, true);
    // The reply names phase 3 while the screen is already at 5. The screen does not step back and
    // keeps the four-second rhythm: no second poll at 4.5 seconds, one by 6 seconds, and the phase
    // is still 5.
    scriptPhase(phase(3, kNow - 10, kNow + 1, kNow + 1));
    run(1.5f);
    EXPECT_EQ(calls(501), 1u);
    run(3.0f);
    EXPECT_EQ(calls(501), 1u);
    run(1.5f);
    EXPECT_EQ(calls(501), 2u);
    EXPECT_EQ(screen->getChampionshipState(), 5);
}

TEST_F(MenuChampionshipBaseTest, SamePhaseWithAFutureEndPollsOnceMoreThenAtTheNewEnd) {
    open<ferv::MenuAChampionship>(cup(5, 6, 0), 0, kNow - 10, kNow + 1, false);
    // The end moves 10 s ahead of the reply's clock.
    scriptPhase(phase(0, kNow - 10, kNow + 11, kNow + 1));
    scriptPhase(phase(0, kNow - 10, kNow + 11, kNow + 5));
    run(1.5f);
    ASSERT_EQ(calls(501), 1u);
    // The first poll came at about 1 second, so the repeat is due at about 5. It goes out even
    // though the first reply already had an end in the future.
    run(4.0f);
    EXPECT_EQ(calls(501), 2u);
    // Then nothing until the new end, 6 s after the second reply.
    run(5.0f);
    EXPECT_EQ(calls(501), 2u);
    run(1.5f);
    EXPECT_EQ(calls(501), 3u);
    run(6.0f);
    EXPECT_EQ(calls(501), 3u);
}

TEST_F(MenuChampionshipBaseTest, LaterPhaseReplacesTheSignUpByProgressCarryingCupAndSignUp) {
    open<ferv::MenuAChampionship>(cup(5, 6, 0), 0, kNow - 10, kNow + 1, true);
    scriptPhase(phase(1, kNow + 1, kNow + 100, kNow + 1));
    run(1.5f);
    ASSERT_TRUE(pumpUntil([&] { return topIs<ferv::MenuChampionshipFlow>(); }));
    // The cast cannot give null, because the type of the top screen was asserted on the line
    // before.
    auto* flow = dynamic_cast<ferv::MenuChampionshipFlow*>(top());
    EXPECT_EQ(flow->getChampionship().Id, 5);
    EXPECT_TRUE(flow->getIsSignUp());
    EXPECT_EQ(flow->getChampionshipState(), 1);
    EXPECT_EQ(flow->getEndTime(), kNow + 100);
    EXPECT_EQ(labelOf(flow, "steptitle"), "T86T93");
    // The progress screen then refreshes in place and polls at its own end.
    scriptPhase(phase(2, kNow + 100, kNow + 200, kNow + 100));
    // Shortening the end saves waiting out the 100 seconds. The reply for phase 2 is already
    // queued, so the poll that follows has its answer.
    flow->setEndTime(kNow + 2);
    run(3.f);
    ASSERT_TRUE(pumpUntil([&] { return flow->getChampionshipState() == 2; }));
    // The same screen object is still on top, which shows that a later phase updates the progress
    // screen and does not open another one.
    EXPECT_EQ(top(), flow);
    EXPECT_EQ(labelOf(flow, "steptitle"), "T87T92");
    EXPECT_FALSE(flow->getIsPolling());
}

TEST_F(MenuChampionshipBaseTest, ReturningToTheScreenPollsAtOnce) {
    world.edit([](testserver::WorldState& w) {
        w.cupPhases[5] = {ks::Chshp_State::CHSHPS_32TO16, kNow - 10, kNow + 100, kNow};
    });
    auto* screen = open<ferv::MenuChampionshipFlow>(cup(5, 6, 3), 3, kNow - 10, kNow + 100, true);
    // The phase has 100 seconds left, so the countdown gives no reason to poll. With zero calls
    // here, the single call after coming back can be put down to the return itself.
    run(0.2f);
    ASSERT_EQ(calls(501), 0u);
    push(ferv::MenuChart16::create());
    QuorvelLib::Director::s_forceTransition = true;
    QuorvelLib::Director::popScene();
    frames.step(2);
    ASSERT_TRUE(pumpUntil([&] { return calls(501) == 1u; }));
    EXPECT_EQ(top(), screen);
}

TEST_F(MenuChampionshipBaseTest, LostSignUpShowsTheDialogAndClearsTheFlag) {
    auto* screen = open<ferv::MenuAChampionship>(cup(5, 6, 0), 0, kNow - 10, kNow + 1, true);
    // The last argument says that the user is not signed up, while the screen was opened as signed
    // up. That mismatch is what brings up the dialog and clears the flag. The reply also carries
    // phase 1, which would otherwise open the progress screen.
    scriptPhase(phase(1, kNow, kNow + 100, kNow + 1, false));
    run(1.5f);
    ASSERT_TRUE(pumpUntil([] { return ferv::ConfirmDialog::isShowing(); }));
    EXPECT_EQ(dialogTitle(), "T84");
    EXPECT_EQ(dialogMessage(), "T85");
    EXPECT_FALSE(screen->getIsSignUp());
    // The phase is left as it was: no progress screen.
    EXPECT_EQ(screen->getChampionshipState(), 0);
}

TEST_F(MenuChampionshipBaseTest, PollsAnsweringNoCupPhaseNeverMoveTheScreen) {
    struct Case {
        int state;
        bool dialog;
    };
    // State 14 brings up a dialog; 13, -1 and 15 are ignored without one. In each case the screen
    // keeps phase 0.
    for (const Case& c : std::vector<Case>{{14, true}, {13, false}, {-1, false}, {15, false}}) {
        SCOPED_TRACE(c.state);
        auto* screen = open<ferv::MenuAChampionship>(cup(5, 6, 0), 0, kNow - 10, kNow + 1, false);
        // The call counter runs on through all the cases, so each one measures from its own
        // starting value.
        const size_t before = calls(501);
        scriptPhase(phase(c.state, kNow, kNow + 100, kNow + 1));
        run(1.5f);
        ASSERT_EQ(calls(501), before + 1);
        EXPECT_EQ(ferv::ConfirmDialog::isShowing(), c.dialog);
        if (c.dialog) {
            EXPECT_EQ(dialogTitle(), "T99");
            EXPECT_EQ(dialogMessage(), "T98");
        } else {
            EXPECT_EQ(top(), screen);
        }
        EXPECT_EQ(screen->getChampionshipState(), 0);
        // Five seconds are longer than the four-second repeat, so an unchanged count shows that
        // such an answer ends the polling.
        run(5.f);
        EXPECT_EQ(calls(501), before + 1);
    }
}

TEST_F(MenuChampionshipBaseTest, FailedPollKeepsTheStateAndStaysQuiet) {
    auto* screen = open<ferv::MenuAChampionship>(cup(5, 6, 0), 0, kNow - 10, kNow + 1, false);
    world.scriptResult(501, -3, "down");
    run(1.5f);
    ASSERT_EQ(calls(501), 1u);
    // The polling flag stays raised after the failed call, and the next six seconds bring no
    // second one. The end time is left as it was.
    EXPECT_TRUE(screen->getIsPolling());
    run(6.f);
    EXPECT_EQ(calls(501), 1u);
    EXPECT_EQ(screen->getEndTime(), kNow + 1);
}

TEST_F(MenuChampionshipBaseTest, ResultsAreOrderedOpenRoundsFirstThenFromTheHighestRound) {
    tr::getChampionshipResults::Response reply;
    // The rounds are 3, 0, 5, 0 and 3 for opponents 1 to 5. Round 0 goes first, so opponents 2 and
    // 4 lead, followed by round 5 with opponent 3 and round 3 with 1 and 5. Equal rounds keep the
    // order of the reply, which needs a stable sort.
    reply.__set_ChampionshipMatchResults(
        {result(11, 1, 3), result(0, 2, 0), result(13, 3, 5), result(0, 4, 0), result(15, 5, 3)});
    cups.setResults(reply);
    auto* screen = open<ferv::MenuChampionshipFlow>(cup(5, 6, 3), 3, kNow - 10, kNow + 500, true);
    auto* list = screen->getControlByName<QuorvelLib::ZelkList>("lstResult");
    ASSERT_TRUE(pumpUntil([&] { return rowsOf(list).size() == 5; }));
    std::vector<int> order;
    // A row's GUID is the opponent's id, not the id of the result.
    for (const auto& row : rowsOf(list)) order.push_back(row->getGUID());
    EXPECT_EQ(order, (std::vector<int>{2, 4, 3, 1, 5}));
    const auto notPlayed = rowsOf(list)[0];
    // A match not yet played shows "vs" and blank scores in place of 0 to 0, and has no replay
    // button.
    EXPECT_EQ(stringOf(notPlayed, "vs.String"), "vs");
    EXPECT_EQ(stringOf(notPlayed, "score0.String"), "");
    EXPECT_EQ(stringOf(notPlayed, "score1.String"), "");
    EXPECT_FALSE(boolOf(notPlayed, "btnReplay.Visible"));
    const auto played = rowsOf(list)[2];
    EXPECT_EQ(stringOf(played, "vs.String"), ":");
    EXPECT_EQ(stringOf(played, "score0.String"), "2");
    EXPECT_EQ(stringOf(played, "name0.String"), "me");
    EXPECT_EQ(stringOf(played, "name1.String"), "op3");
    EXPECT_TRUE(boolOf(played, "btnReplay.Visible"));
    // The match id is the result's own id, 13, and the replay request depends on it. The user's
    // picture is also filed under 13, while the opponent's is filed under the opponent's id, 3.
    EXPECT_EQ(intOf(played, "matchId"), 13);
    EXPECT_TRUE(boolOf(played, "avatarright.Visible"));
    EXPECT_FALSE(boolOf(played, "emblemright.Visible"));
    EXPECT_EQ(data->getId2Profile()[3], "op3.png");
    EXPECT_EQ(data->getId2Profile()[13], "me.png");

    // A later reply refreshes the rows in place.
    reply.ChampionshipMatchResults[1].__set_opName("renamed");
    cups.setResults(reply);
    // Long enough for the screen to ask for the results a second time. The row count stays at
    // five, so rows are updated and not added again.
    run(10.5f);
    ASSERT_TRUE(pumpUntil([&] { return stringOf(rowsOf(list)[0], "name1.String") == "renamed"; }));
    EXPECT_EQ(rowsOf(list).size(), 5u);
    EXPECT_EQ(calls(702), 2u);
}

TEST_F(MenuChampionshipBaseTest, GuildResultsShowEmblemsFromTheCatalogueWithoutInsertingIntoIt) {
    ks::structGuildDetail guild;
    guild.GuildBase.__set_Id(44);
    guild.GuildBase.__set_Name("club");
    guild.GuildBase.__set_Symbol(7);
    data->setMyGuild(guild);
    ferv::SymbolSystem symbols;
    symbols.Symbols[7].__set_Name("sym7");
    data->setSymbolSystem(symbols);
    auto* screen = open<ferv::MenuChampionshipFlow>(cup(5, 6, 3), 3, kNow - 10, kNow + 500, true);
    // Lets the screen's own results request finish first, so that its reply cannot replace the
    // rows passed in directly below.
    drain();
    screen->setIsGuild(true);
    std::vector<tr::getChampionshipResults::ChampionshipMatchResult> results = {result(21, 8, 1)};
    screen->refreshResults(results);
    const auto rows = rowsOf(screen->getControlByName<QuorvelLib::ZelkList>("lstResult"));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(stringOf(rows[0], "name0.String"), "club");
    EXPECT_TRUE(boolOf(rows[0], "emblemleft.Visible"));
    EXPECT_FALSE(boolOf(rows[0], "avatarleft.Visible"));
    // The user's side takes the emblem name from the symbol catalogue and files it under the
    // result id, 21. The opponent's side uses the picture from the reply, under id 8.
    EXPECT_EQ(data->getId2Emblem()[21], "sym7");
    EXPECT_EQ(data->getId2Emblem()[8], "op8.png");
    // A guild symbol missing from the catalogue leaves the catalogue alone.
    guild.GuildBase.__set_Symbol(9);
    data->setMyGuild(guild);
    screen->refreshResults(results);
    // A lookup with the map's index operator would create an empty symbol 9 here. The missing
    // symbol has to give an empty emblem name and leave the catalogue as it was.
    EXPECT_EQ(data->getSymbolSystem().Symbols.count(9), 0u);
    EXPECT_EQ(data->getId2Emblem()[21], "");
    // Puts the guild and the catalogue back to empty, because both were changed in the shared
    // data.
    data->setMyGuild(ks::structGuildDetail());
    data->setSymbolSystem(ferv::SymbolSystem());
}

TEST_F(MenuChampionshipBaseTest, AHostileOpponentPictureNameNeverBecomesAPath) {
    tr::getChampionshipResults::Response reply;
    auto bad = result(11, 1, 3);
    bad.__set_opProfile("../../etc/passwd");
    reply.__set_ChampionshipMatchResults({bad});
    cups.setResults(reply);
    auto* screen = open<ferv::MenuChampionshipFlow>(cup(5, 6, 3), 3, kNow - 10, kNow + 500, true);
    auto* list = screen->getControlByName<QuorvelLib::ZelkList>("lstResult");
    ASSERT_TRUE(pumpUntil([&] { return rowsOf(list).size() == 1; }));
    // The name is dropped as a whole and an empty one is stored, not a shortened version of it.
    EXPECT_EQ(data->getId2Profile()[1], "");
    // Goes through every value of the row, so the name is caught in whichever property it might
    // turn up. Entries without a value are skipped because they have no string to read.
    for (const auto& entry : rowsOf(list)[0]->getValueMap()) {
        if (entry.second == nullptr) continue;
        EXPECT_EQ(std::string(entry.second->getStringValue()).find(".."), std::string::npos)
            << entry.first;
    }
}

TEST_F(MenuChampionshipBaseTest, SendersOutsideACellDoNothing) {
    auto* screen = open<ferv::MenuChampionshipFlow>(cup(5, 6, 3), 3, kNow - 10, kNow + 500, true);
    drain();
    // A replay needs the match id from the list cell around the button. A null sender and a button
    // outside the list have no such cell, so no match log is requested.
    screen->onReplay(nullptr);
    screen->onReplay(screen->getControlByName("btnSchedule"));
    frames.step(2);
    drain();
    EXPECT_EQ(calls(504), 0u);
}

// ---- Replays ---------------------------------------------------------------------------------

ks::Userteam team(int32_t id) {
    ks::Userteam t;
    t.__set_TeamID(id);
    t.__set_Name("team" + std::to_string(id));
    return t;
}

// Packs the three serialized parts of a match log, the two teams and the playback, as raw bytes.
// Tests can damage one part while the other two stay valid.
tr::getChampionshipMatchLog::Response matchLog(std::string team0, std::string team1,
                                               std::string playback) {
    tr::getChampionshipMatchLog::Response r;
    r.ChampionshipMatchLog.__set_UserTeam0(std::move(team0));
    r.ChampionshipMatchLog.__set_UserTeam1(std::move(team1));
    r.ChampionshipMatchLog.__set_Playback(std::move(playback));
    return r;
}

// Adds the replay press to the championship tests. The request for the match log is sent and
// answered inside the helper, so tests set the log before calling it.
class CupReplayTest : public MenuChampionshipBaseTest {
protected:
    // A progress screen with one played result, whose replay is pressed.
    ferv::MenuChampionshipFlow* pressReplay() {
        tr::getChampionshipResults::Response reply;
        reply.__set_ChampionshipMatchResults({result(31, 9, 2)});
        cups.setResults(reply);
        auto* screen =
            open<ferv::MenuChampionshipFlow>(cup(5, 6, 3), 3, kNow - 10, kNow + 500, true);
        auto* list = screen->getControlByName<QuorvelLib::ZelkList>("lstResult");
        EXPECT_TRUE(pumpUntil([&] { return rowsOf(list).size() == 1; }));
        // Remembers the count before the press, because a test may press replay several times and
        // the counter keeps running.
        const size_t asked = calls(504);
        QuorvelLib::ZelkItem* cell = rowsOf(list)[0]->getLinkItem();
        EXPECT_NE(cell, nullptr);
        // The expectation above records a failure but does not stop the helper, so the null check
        // is still needed before the cell is used.
        if (cell != nullptr) screen->onReplay(cell->getControlByName("btnReplay"));
        EXPECT_TRUE(pumpUntil([&] { return calls(504) == asked + 1; }));
        drain();
        return screen;
    }
};

TEST_F(CupReplayTest, GoodBlobsOpenTheLoadingScreenWithBothClubs) {
    ks::GameResult match;
    match.InitialHps[1] = 50.0;
    // The log has to be on the server before pressReplay, which waits for the request and handles
    // the reply.
    cups.setMatchLog(matchLog(Thriftserialize::serializeBinary(team(1)),
                              Thriftserialize::serializeBinary(team(2)),
                              Thriftserialize::serializeBinary(match)));
    auto* screen = pressReplay();
    ASSERT_TRUE(pumpUntil([&] { return data->getReplayMode(); }));
    // The loading screen hands over to the match once its pictures are in.
    frames.step(2);
    // The check is only that another screen is on top, since either the loading screen or the
    // match may be showing by now.
    EXPECT_NE(top(), screen);
    // The result was built with id 31, and that is the id requested. GuildId is -1 because the cup
    // is not a guild one.
    EXPECT_EQ(world.requests<tr::getChampionshipMatchLog::Request>(504)[0].MatchId, 31);
    EXPECT_EQ(world.requests<tr::getChampionshipMatchLog::Request>(504)[0].GuildId, -1);
    ASSERT_NE(data->getCurrentClub0(), nullptr);
    ASSERT_NE(data->getCurrentClub1(), nullptr);
    // Both teams must become clubs of their own; one object used for both sides would fail here.
    EXPECT_NE(data->getCurrentClub0(), data->getCurrentClub1());
    EXPECT_TRUE(data->getReplayMode());
    EXPECT_FALSE(data->getReplayGuild());
}

TEST_F(CupReplayTest, BadBlobsShowTheMessageAndOpenNothing) {
    const std::string good = Thriftserialize::serializeBinary(team(1));
    ks::GameResult match;
    match.InitialHps[1] = 50.0;
    const std::string playback = Thriftserialize::serializeBinary(match);
    // Field 1 of a team is a map; a count far beyond any limit.
    const std::string hugeCount("\x0D\x00\x01\x08\x0C\x7F\xFF\xFF\xFF", 9);
    // A field of a wire type that does not exist.
    const std::string wrongType("\x7E\x00\x01\x00\x00\x00\x01\x00", 8);
    struct Case {
        const char* name;
        tr::getChampionshipMatchLog::Response log;
    };
    // Each case damages a single part and keeps the other two valid, so the failure comes from
    // that part. Between them they cover the first team, the second team and the playback.
    const std::vector<Case> cases = {
        {"empty", matchLog(good, good, "")},
        {"truncated", matchLog(good.substr(0, good.size() / 2), good, playback)},
        {"wrong type", matchLog(good, wrongType, playback)},
        {"huge count", matchLog(hugeCount, good, playback)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        cups.setMatchLog(c.log);
        // The replay mode and the first club are cleared before each press, so the checks below
        // see what this press did and not something left from before.
        data->setReplayMode(false);
        data->setCurrentClub0(nullptr);
        auto* screen = pressReplay();
        frames.step(5);
        EXPECT_EQ(top(), screen);
        EXPECT_FALSE(data->getReplayMode());
        // A club set from the valid team before the damaged part was noticed would show here, so
        // all parts have to be read before anything is stored.
        EXPECT_EQ(data->getCurrentClub0(), nullptr);
        EXPECT_EQ(campaigntest::CampaignFixture::riseUp(screen), "T151");
    }
}

}  // namespace
