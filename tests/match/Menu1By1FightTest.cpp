// The one-by-one fight against the game world: one load for the same club on
// both sides, the own team toggled off again, the server's refusal in an OK
// box, a failed load that leaves the screen as it was and an empty chapter.
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/MessageBox.h"
#include "getClubTeam_types.h"
#include "match/AClub.h"
#include "match/Menu1By1Fight.h"
#include "match/ScnGameResultDetail.h"
#include "support/GameWorldFixture.h"

namespace {

namespace ks = kickvale::structs;
namespace cm = kickvale::transport::calcMatch;
namespace ct = kickvale::transport::getClubTeam;
using ferv::Menu1By1Fight;

class Menu1By1FightTest : public testsupport::GameWorldFixture {
protected:
    void SetUp() override {
        GameWorldFixture::SetUp();
        ks::ChapterInfo chapter;
        for (int i = 0; i < 2; ++i) {
            ks::clubInfo club;
            club.Id = 101 + i;
            club.Name = i == 0 ? "Alpha" : "Beta";
            chapter.ClubList.push_back(club);
        }
        state()->getChapterList() = {chapter};
        world.answer<ct::Request, ct::Response>(
            Menu1By1Fight::kGetClubTeam,
            [](const ct::Request& request, ct::Response& reply, auto&) {
                reply.UserTeam.Name = "club " + std::to_string(request.ClubId);
                reply.UserTeam.TeamID = request.ClubId;
            });
        answerMatch(0);
    }
    void TearDown() override {
        GameWorldFixture::TearDown();
        state()->getChapterList().clear();
        state()->setCurrentClub0(nullptr);
        state()->setCurrentClub1(nullptr);
        state()->setGameResult(ks::GameResult());
        ferv::GlobalData::s_initResult = ks::GameResult();
        ferv::ScnGameResultDetail::m_lastClub0.reset();
        ferv::ScnGameResultDetail::m_lastClub1.reset();
        ferv::ScnGameResultDetail::m_crtClub0.reset();
        ferv::ScnGameResultDetail::m_crtClub1.reset();
    }
    void answerMatch(int8_t result) {
        world.answer<cm::Request, cm::Response>(
            Menu1By1Fight::kCalcMatch, [result](const cm::Request&, cm::Response& reply, auto&) {
                reply.Result = result;
                reply.Message = "not today %s";
                reply.MatchResult.Score0 = 2;
            });
    }
    static ferv::GlobalData* state() { return ferv::GlobalData::sharedGlobalData(); }
    Menu1By1Fight* open() {
        QuorvelLib::Director::runWithScene(QuorvelLib::Scene::create());
        frames.step();
        return push(Menu1By1Fight::create());
    }
    size_t callsTo(int service) const { return world.callsTo(service).size(); }
};

TEST_F(Menu1By1FightTest, OneClubOnBothSidesIsLoadedOnceIntoTwoClubs) {
    Menu1By1Fight* fight = open();
    ASSERT_NE(fight, nullptr);
    fight->selectClub(0);
    fight->onSetAsClub0(nullptr);
    fight->selectClub(0);
    fight->onFight(nullptr);
    ASSERT_TRUE(pumpUntil([] { return topIs<ferv::ScnGameResultDetail>(); }));
    EXPECT_EQ(callsTo(Menu1By1Fight::kGetClubTeam), 1u);
    EXPECT_EQ(callsTo(Menu1By1Fight::kCalcMatch), 1u);
    auto club0 = state()->getCurrentClub0();
    auto club1 = state()->getCurrentClub1();
    ASSERT_NE(club0, nullptr);
    ASSERT_NE(club1, nullptr);
    EXPECT_NE(club0, club1);
    EXPECT_EQ(club1->getTeamData().Name, "club 101");
    EXPECT_EQ(state()->getGameResult().Score0, 2);
    const auto requests = world.requests<cm::Request>(Menu1By1Fight::kCalcMatch);
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].TeamId0, 101);
    EXPECT_EQ(requests[0].TeamType0, cm::MatchTeamType::MTT_STORY);
}

TEST_F(Menu1By1FightTest, TheOwnTeamToggledTwiceLeavesClubZeroUnset) {
    Menu1By1Fight* fight = open();
    fight->selectClub(1);
    fight->onChooseUserTeam(nullptr);
    fight->onChooseUserTeam(nullptr);
    EXPECT_EQ(fight->getClub0Id(), -1);
    EXPECT_EQ(fight->getMatchRequest().TeamType0, cm::MatchTeamType::MTT_USER);
    fight->onFight(nullptr);
    drain();
    EXPECT_EQ(callsTo(Menu1By1Fight::kGetClubTeam), 0u);
}

TEST_F(Menu1By1FightTest, ARefusedMatchShowsTheServersMessageInAnOkBox) {
    answerMatch(0x40 | 2);
    Menu1By1Fight* fight = open();
    fight->onChooseUserTeam(nullptr);
    fight->selectClub(1);
    fight->onFight(nullptr);
    ASSERT_TRUE(pumpUntil([] { return topIs<ferv::MessageBox>(); }));
    EXPECT_EQ(callsTo(Menu1By1Fight::kGetClubTeam), 1u);
    EXPECT_EQ(world.requests<ct::Request>(Menu1By1Fight::kGetClubTeam)[0].ClubId, 102);
}

TEST_F(Menu1By1FightTest, AFailedLoadLeavesTheScreenAsItWas) {
    world.scriptResult(Menu1By1Fight::kGetClubTeam, -3, "closed");
    Menu1By1Fight* fight = open();
    fight->onSetAsClub0(nullptr);
    fight->selectClub(0);
    fight->onSetAsClub1(nullptr);
    fight->selectClub(1);
    fight->onFight(nullptr);
    ASSERT_TRUE(world.waitForCalls(1, std::chrono::seconds(5)));
    drain();
    EXPECT_EQ(callsTo(Menu1By1Fight::kCalcMatch), 0u);
    EXPECT_FALSE(topIs<ferv::ScnGameResultDetail>());
}

TEST_F(Menu1By1FightTest, AnEmptyChapterListLeavesFightInert) {
    state()->getChapterList().clear();
    Menu1By1Fight* fight = open();
    fight->selectClub(0);
    fight->onFight(nullptr);
    EXPECT_EQ(fight->getClub1Id(), -1);
    drain();
    EXPECT_EQ(callsTo(Menu1By1Fight::kGetClubTeam), 0u);
}

}  // namespace
