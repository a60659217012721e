/*
 * Drives the guild vote screen and the championship flow screen against the test server and reads
 * back what they show, send and store. The usual path is to put a guild record into the shared
 * data, script the server's replies, open the screen, call one of its handlers and pump frames
 * until the request is counted. Labels, recorded requests and the stored guild are compared after
 * that. The order matters: records and replies have to be in place before the screen opens or the
 * handler runs, and a reply has to be drained before its effects are read.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "getChampionshipMatchLog_types.h"
#include "getChampionshipResults_types.h"
#include "getChampionshipSchedule_types.h"
#include "getChampionshipVsMap_types.h"
#include "getGuildDetail_types.h"
#include "quorvel/lists/ZelkItem.h"
#include "quorvel/lists/ZelkList.h"
#include "screens/modes/MenuChart16.h"
#include "screens/modes/MenuGuildChampionship.h"
#include "screens/modes/MenuGuildChampionshipFlow.h"
#include "signOutChampion_types.h"
#include "tests/screens/modes/CupFixture.h"
#include "tools/testserver/Reply.h"
#include "voteGuildLeague_types.h"

namespace {

using namespace cuptest;

// The club has the test user as its sole member, so the lookup of the own member finds ownVote
// there. The club's totals are fixed at 3 votes and 10 members, which is where the expected "3/10"
// comes from; ownVote does not change them. A cupTeam of -1 stands for a guild that has not
// joined, while 0 is already a valid team.
ks::structGuildDetail guildOf(int32_t id, int ownVote, int32_t cupTeam = -1) {
    ks::structGuildDetail g;
    g.GuildBase.__set_Id(id);
    g.GuildBase.__set_Name("club" + std::to_string(id));
    g.GuildBase.__set_Symbol(7);
    g.GuildBase.__set_VoteLeague(3);
    g.GuildBase.__set_CurMembers(10);
    g.GuildBase.__set_guildChampionshipTeamId(cupTeam);
    ks::structGuildMember self;
    self.GuildUserBase.__set_Id(testserver::GameWorld::kUserId);
    self.__set_VoteLeague(static_cast<int8_t>(ownVote));
    g.__set_GuildMembers({self});
    return g;
}

class GuildCupFixture : public CupFixture {
protected:
    void SetUp() override {
        CupFixture::SetUp();
        ferv::SymbolSystem symbols;
        // Key 7 is the symbol that guildOf gives its clubs, so the screens find an entry for it.
        symbols.Symbols[7].__set_Name("sym7");
        data->setSymbolSystem(symbols);
    }
    void TearDown() override {
        CupFixture::TearDown();
        // The guild and the symbols are replaced by empty records, so neither stays in the data
        // for a later test.
        data->setMyGuild(ks::structGuildDetail());
        data->setSymbolSystem(ferv::SymbolSystem());
    }
    // The guild goes into the data before the screen opens, because the screen shows the vote from
    // it at once. The end lies 900 after kNow, far enough that no change of phase interferes with
    // a test.
    ferv::MenuGuildChampionship* openSignUp(int ownVote, int season = 2) {
        data->setMyGuild(guildOf(44, ownVote));
        ks::Championship c = cup(30, 12, 0);
        c.__set_Season(static_cast<int8_t>(season));
        return open<ferv::MenuGuildChampionship>(c, 0, kNow - 10, kNow + 900, false);
    }
};

class MenuGuildChampionshipTest : public GuildCupFixture {};

// Nothing is pumped between opening and reading, so the buttons have to follow from the stored
// member record alone. The count reads "3/10" in both passes because it comes from the club's
// total and not from the own vote.
TEST_F(MenuGuildChampionshipTest, TheOwnVoteShowsTheVotedButtonsAtOnce) {
    for (int vote : {0, 1}) {
        SCOPED_TRACE(vote);
        auto* screen = openSignUp(vote);
        EXPECT_EQ(shown(screen, "n1"), vote == 1);
        EXPECT_EQ(shown(screen, "n0"), vote == 0);
        EXPECT_EQ(shown(screen, "signuped"), vote == 1);
        EXPECT_EQ(screen->getIsSignUp(), vote == 1);
        EXPECT_EQ(labelOf(screen, "voted"), "3/10");
        EXPECT_EQ(labelOf(screen, "unionName"), "club44");
        EXPECT_TRUE(screen->getIsGuild());
    }
}

TEST_F(MenuGuildChampionshipTest, AVoteCountsOnlyWhenAccepted) {
    struct Case {
        int result;
        const char* voted;
        bool n1;
    };
    // Result 0 raises the total from 3 to 4, flips the buttons and marks the own member as voted.
    // Result 2 leaves the count, the buttons and the member as they were and puts another screen
    // on top.
    for (const Case& c : std::vector<Case>{{0, "4/10", true}, {2, "3/10", false}}) {
        SCOPED_TRACE(c.result);
        tr::voteGuildLeague::Response reply;
        reply.__set_Result(static_cast<int8_t>(c.result));
        reply.__set_Message("no vote");
        cups.setVote(reply);
        auto* screen = openSignUp(0);
        // Calls add up over both passes, so the count from before the press is also the index of
        // this pass's request.
        const size_t before = calls(809);
        screen->onSignUp(nullptr);
        // A counted call proves no more than that the request went out. The drain and the frames
        // after it let the reply take effect before the labels are read.
        ASSERT_TRUE(pumpUntil([&] { return calls(809) == before + 1; }));
        drain();
        frames.step(30);
        EXPECT_EQ(world.requests<tr::voteGuildLeague::Request>(809)[before].GuildId, 44);
        EXPECT_EQ(labelOf(screen, "voted"), c.voted);
        EXPECT_EQ(shown(screen, "n1"), c.n1);
        EXPECT_EQ(shown(screen, "signuped"), c.n1);
        EXPECT_EQ(data->getGuildMemberSelf()->VoteLeague, c.n1 ? 1 : 0);
        EXPECT_EQ(top() == screen, c.result == 0);
    }
}

TEST_F(MenuGuildChampionshipTest, CancelChangesNothingAndLastSeasonIsAGuildBracket) {
    // Season 0 is the edge case for the last-season button: the season before it is 0 - 1 = -1,
    // and it is sent as that, without being clamped.
    auto* screen = openSignUp(1, 0);
    screen->onCancelSignUp(nullptr);
    ASSERT_TRUE(pumpUntil([&] { return calls(701) == 1u; }));
    drain();
    EXPECT_EQ(world.requests<tr::signOutChampion::Request>(701)[0].CpInstanceId, 30);
    // The request to sign out carries the cup's id 30, but its reply takes back neither the vote
    // nor the count.
    EXPECT_TRUE(screen->getIsSignUp());
    EXPECT_EQ(labelOf(screen, "voted"), "3/10");
    screen->onLastSeason(nullptr);
    ASSERT_TRUE(pumpUntil([&] { return topIs<ferv::MenuChart16>(); }));
    const auto request = world.requests<tr::getChampionshipVsMap::Request>(502)[0];
    EXPECT_EQ(request.Season, -1);
    EXPECT_EQ(request.Type, ks::Chshp_Type::CHSHPTYPE_GUILD);
    // The bracket of the last season is asked for with guild id -1 although the own guild is 44.
    // The bracket opened from the flow screen sends the guild's id instead.
    EXPECT_EQ(request.GuildId, -1);
    EXPECT_TRUE(dynamic_cast<ferv::MenuChart16*>(top())->getIsGuild());
}

TEST_F(MenuGuildChampionshipTest, ALaterPhaseReplacesItByTheGuildProgressScreen) {
    world.edit([](testserver::WorldState& w) {
        w.inGuild = true;
        // The server's guild has team 0 while the local copy keeps the default -1. The phase entry
        // for cup 30 is what the screen gets when it asks after its own end.
        w.guild = guildOf(44, 1, 0);
        w.cupPhases[30] = {ks::Chshp_State::CHSHPS_QUALIFIER, kNow, kNow + 500, kNow + 1};
    });
    data->setMyGuild(guildOf(44, 1));
    open<ferv::MenuGuildChampionship>(cup(30, 12, 0), 0, kNow - 10, kNow + 1, false);
    // The screen was opened with an end of kNow + 1, so running 1.5 passes it and starts the
    // question for the next phase.
    run(1.5f);
    ASSERT_TRUE(pumpUntil([&] { return topIs<ferv::MenuGuildChampionshipFlow>(); }));
    auto* flow = dynamic_cast<ferv::MenuGuildChampionshipFlow*>(top());
    EXPECT_EQ(flow->getChampionship().Id, 30);
    EXPECT_EQ(flow->getChampionshipState(), 1);
    // The base's failed sign-up dialog never shows on the guild road.
    EXPECT_FALSE(ferv::ConfirmDialog::isShowing());
}

TEST_F(MenuGuildChampionshipTest, WithoutAGuildTheScreenShowsNothingOfOneAndStillVotes) {
    // An empty record has no members, so there is no own vote to find and the screen falls back to
    // the state of someone who has not voted.
    data->setMyGuild(ks::structGuildDetail());
    auto* screen =
        open<ferv::MenuGuildChampionship>(cup(30, 12, 0), 0, kNow - 10, kNow + 900, false);
    EXPECT_TRUE(shown(screen, "n0"));
    EXPECT_FALSE(shown(screen, "signuped"));
    EXPECT_EQ(labelOf(screen, "unionName"), "");
    screen->onSignUp(nullptr);
    ASSERT_TRUE(pumpUntil([&] { return calls(809) == 1u; }));
    // Compared with the id of a default record, so the test holds whatever that default is.
    EXPECT_EQ(world.requests<tr::voteGuildLeague::Request>(809)[0].GuildId,
              ks::structGuildBase().Id);
    // The reply is taken in while the screen still stands, before the fixture is torn down.
    drain();
    frames.step(3);
}

class MenuGuildChampionshipFlowTest : public GuildCupFixture {
protected:
    // The state goes in twice, once inside the cup and once as the screen's own state, so that the
    // two agree.
    ferv::MenuGuildChampionshipFlow* openFlow(int state = 3) {
        return open<ferv::MenuGuildChampionshipFlow>(cup(30, 12, state), state, kNow - 10,
                                                     kNow + 900, false);
    }
    // The flow of the last 32 pushed over the bracket; its guild record is
    // asked for at once.
    ferv::MenuGuildChampionshipFlow* pushFlow() {
        // The bracket lies beneath so that a flow which leaves has a screen to fall back to.
        startFresh(ferv::MenuChart16::create());
        // The screen is created without its init because the cup, the state and the times have to
        // be set before doinit runs.
        ferv::MenuGuildChampionshipFlow* flow = ferv::MenuGuildChampionshipFlow::create_noinit();
        flow->setChampionship(cup(30, 12, 3));
        flow->setChampionshipState(ks::Chshp_State::CHSHPS_32TO16);
        flow->setEndTime(kNow + 900);
        flow->setServerTime(kNow);
        EXPECT_NE(flow->doinit(), nullptr);
        push(flow);
        return flow;
    }
};

TEST_F(MenuGuildChampionshipFlowTest, TheGuildRecordDecidesNotJoinAndShowsTheContent) {
    // The two values stand on either side of the limit: -1 shows the hint for not having joined, 0
    // shows the team button.
    for (int32_t team : {-1, 0}) {
        SCOPED_TRACE(team);
        world.edit([&](testserver::WorldState& w) {
            w.inGuild = true;
            w.guild = guildOf(44, 0, team);
        });
        auto* screen = openFlow();
        // The content stays hidden until the guild record has arrived, so this has to be read
        // before the first pump.
        EXPECT_FALSE(shown(screen, "root"));
        ASSERT_TRUE(pumpUntil([&] { return shown(screen, "root"); }));
        EXPECT_EQ(shown(screen, "notJoin"), team < 0);
        EXPECT_EQ(shown(screen, "btnCheckTeam"), team >= 0);
        EXPECT_TRUE(data->getIsInGuild());
        EXPECT_EQ(top(), screen);
    }
}

TEST_F(MenuGuildChampionshipFlowTest, AnyOtherGuildAnswerLeavesTheScreenWithItsMessage) {
    struct Case {
        int result;
        bool inGuildAfter;
    };
    // Result 1 clears the mark for being in a guild, while 3 and -5 leave it set. In all three
    // cases the flow goes away.
    for (const Case& c : std::vector<Case>{{1, false}, {3, true}, {-5, true}}) {
        SCOPED_TRACE(c.result);
        // Set beforehand, since the clearing by result 1 would not be noticeable otherwise.
        data->setIsInGuild(true);
        world.scriptResult(800, static_cast<int8_t>(c.result), "gone");
        ferv::MenuGuildChampionshipFlow* flow = pushFlow();
        ASSERT_TRUE(pumpUntil([] { return !topIs<ferv::MenuGuildChampionshipFlow>(); }));
        drain();
        frames.step(5);
        EXPECT_EQ(data->getIsInGuild(), c.inGuildAfter);
        bool flowLeft = true;
        // The whole stack is searched, as the flow could also lie hidden under a message. The
        // pointer is compared by address and not followed, because the screen may be gone by now.
        for (auto* scene : QuorvelLib::Director::getSceneStack())
            if (scene == flow) flowLeft = false;
        EXPECT_TRUE(flowLeft);
    }
}

// The achievement bit of the guild record's reply starts a check and is
// read off before the result counts.
TEST_F(MenuGuildChampionshipFlowTest, TheGuildRecordsAchievementBitIsReadOff) {
    struct Case {
        const char* name;
        int8_t result;
        bool stays;
        bool inGuildAfter;
    } cases[] = {{"guild", 0x40, true, true}, {"no guild", 0x40 | 1, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        data->setIsInGuild(true);
        overlay->achievementChecks = 0;
        tr::getGuildDetail::Response reply;
        reply.__set_Result(c.result);
        reply.__set_GuildDetail(guildOf(44, 0, 0));
        world.script(800, testserver::Reply::record(reply));
        ferv::MenuGuildChampionshipFlow* flow = pushFlow();
        if (c.stays) {
            EXPECT_TRUE(pumpUntil([&] { return shown(flow, "root"); }));
        } else {
            EXPECT_TRUE(pumpUntil([] { return !topIs<ferv::MenuGuildChampionshipFlow>(); }));
        }
        drain();
        EXPECT_EQ(overlay->achievementChecks, 1);
        EXPECT_EQ(data->getIsInGuild(), c.inGuildAfter);
        EXPECT_EQ(topIs<ferv::MenuGuildChampionshipFlow>(), c.stays);
    }
}

TEST_F(MenuGuildChampionshipFlowTest, AFailedTransferOfTheGuildRecordLeavesTheScreen) {
    // A failed status brings no record at all, and the flow falls back to the bracket beneath it.
    world.script(800, testserver::Reply::withStatus(500));
    pushFlow();
    EXPECT_TRUE(pumpUntil([] { return topIs<ferv::MenuChart16>(); }));
}

TEST_F(MenuGuildChampionshipFlowTest, CallsCarryTheGuildIdHeldAtTheRequest) {
    world.edit([](testserver::WorldState& w) {
        w.inGuild = true;
        // The server knows guild 55 while the local copy is still 44, so the id in a request tells
        // whether it was sent before or after the record came in.
        w.guild = guildOf(55, 0, 0);
    });
    tr::getChampionshipResults::Response results;
    tr::getChampionshipResults::ChampionshipMatchResult played;
    // One played match with id 61 gives the result list a row whose replay button can be pressed
    // later.
    played.__set_Id(61);
    played.__set_opId(2);
    played.__set_CalcRound(1);
    results.__set_ChampionshipMatchResults({played});
    cups.setResults(results);
    data->setMyGuild(guildOf(44, 0));
    auto* screen = openFlow(5);
    ASSERT_TRUE(pumpUntil([&] { return shown(screen, "root"); }));
    // The first results went out before the guild record came back.
    EXPECT_EQ(world.requests<tr::getChampionshipResults::Request>(702)[0].GuildId, 44);
    EXPECT_EQ(world.requests<tr::getChampionshipResults::Request>(702)[0].Type,
              ks::Chshp_Type::CHSHPTYPE_GUILD);
    // Long enough for the results to be asked for a second time, now with the id 55 from the
    // fetched record.
    run(10.5f);
    ASSERT_GE(calls(702), 2u);
    EXPECT_EQ(world.requests<tr::getChampionshipResults::Request>(702)[1].GuildId, 55);
    screen->onSchedule(nullptr);
    ASSERT_TRUE(pumpUntil([&] { return calls(503) == 1u; }));
    EXPECT_EQ(world.requests<tr::getChampionshipSchedule::Request>(503)[0].GuildId, 55);
    drain();
    screen = openFlow(5);
    ASSERT_TRUE(pumpUntil([&] { return shown(screen, "root"); }));
    auto* list = screen->getControlByName<QuorvelLib::ZelkList>("lstResult");
    // The rows come with the results reply and not with the guild record, so a visible root does
    // not yet mean that row 0 exists.
    ASSERT_TRUE(pumpUntil([&] { return !rowsOf(list).empty(); }));
    // The handler gets the button inside the row and has to find the match from it; the request
    // then names match 61.
    screen->onReplay(rowsOf(list)[0]->getLinkItem()->getControlByName("btnReplay"));
    ASSERT_TRUE(pumpUntil([&] { return calls(504) == 1u; }));
    EXPECT_EQ(world.requests<tr::getChampionshipMatchLog::Request>(504)[0].GuildId, 55);
    EXPECT_EQ(world.requests<tr::getChampionshipMatchLog::Request>(504)[0].MatchId, 61);
    drain();
    screen->onChart16(nullptr);
    ASSERT_TRUE(pumpUntil([&] { return topIs<ferv::MenuChart16>(); }));
    EXPECT_EQ(world.requests<tr::getChampionshipVsMap::Request>(502)[0].GuildId, 55);
    EXPECT_TRUE(dynamic_cast<ferv::MenuChart16*>(top())->getIsGuild());
}

TEST_F(MenuGuildChampionshipFlowTest, ALaterPhaseRedrawsTheScreenInPlace) {
    world.edit([](testserver::WorldState& w) {
        w.inGuild = true;
        w.guild = guildOf(44, 0, 0);
    });
    auto* screen =
        open<ferv::MenuGuildChampionshipFlow>(cup(30, 12, 3), 3, kNow - 10, kNow + 1, false);
    ASSERT_TRUE(pumpUntil([&] { return shown(screen, "root"); }));
    EXPECT_TRUE(shown(screen, "btnCheckTeam"));
    const std::string before = labelOf(screen, "steptitle");
    // Scripted before the clock passes kNow + 1, so the poll at the end of phase 3 is answered
    // with phase 4 and an end of kNow + 300.
    world.script(501, testserver::Reply::record(phase(4, kNow + 1, kNow + 300, kNow + 1)));
    run(1.5f);
    ASSERT_TRUE(pumpUntil([&] { return screen->getChampionshipState() == 4; }));
    frames.step(30);
    // The same screen object has to be on top: this change of phase redraws it, whereas the vote
    // screen is replaced.
    EXPECT_EQ(top(), screen);
    EXPECT_EQ(screen->getEndTime(), kNow + 300);
    EXPECT_FALSE(screen->getIsPolling());
    EXPECT_NE(labelOf(screen, "steptitle"), before);
    // Phase 4 swaps the team button for the formation button, so a redraw that merely added
    // controls would fail here.
    EXPECT_TRUE(shown(screen, "btnFormation"));
    EXPECT_FALSE(shown(screen, "btnCheckTeam"));
    EXPECT_TRUE(shown(screen, "s0"));
    EXPECT_FALSE(shown(screen, "s1"));
    // The new end is far: no further poll.
    const size_t polls = calls(501);
    run(5.f);
    EXPECT_EQ(calls(501), polls);
}

}  // namespace
