// The notice center's cup-reward and betting-reward tabs: which rewards are
// listed, the bet descriptions, the claims and the reloads after them.
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/base/MessageBox.h"
#include "getChampionshipRewardList_types.h"
#include "getGamblingRewardList_types.h"
#include "receiveChampionshipReward_types.h"
#include "receiveGamblingReward_types.h"
#include "support/InputLockCheck.h"
#include "tests/screens/social/NoticeTabsFixture.h"

namespace {

namespace ks = kickvale::structs;
namespace tr = kickvale::transport;
using Reward = tr::getChampionshipRewardList::ChampionshipReward;

// The diamonds are ten times the id, so an amount seen later tells which reward it came from: id 3
// carries 30.
Reward cupReward(int id, bool received) {
    Reward out;
    out.__set_ctId(id);
    out.__set_Name("cup " + std::to_string(id));
    out.__set_Stage("final");
    out.__set_HardMoney(id * 10);
    out.__set_Received(received);
    return out;
}

// Two matches differ only in id and score. Scores are narrowed to int8_t, so callers have to stay
// within its range.
ks::GamblingMatch betMatch(int id, int a, int b) {
    ks::GamblingMatch out;
    out.__set_Id(id);
    out.__set_KickOffTime(1700000000);
    out.__set_TeamAScore(static_cast<int8_t>(a));
    out.__set_TeamBScore(static_cast<int8_t>(b));
    out.__set_TeamA("Reds");
    out.__set_TeamB("Blues");
    out.__set_LeagueIcon("league.png");
    out.__set_TeamAIcon("reds.png");
    // This name climbs out of its folder on purpose, while the other two icons are plain names.
    // Every match built here therefore carries one icon that must not resolve to a source.
    out.__set_TeamBIcon("../../blues.png");
    return out;
}

// The first three numbers are what was bet on each outcome. The reward is given separately and not
// computed from them, so a test can choose one that cannot be mistaken for a stake.
ks::UserGamblingMatchInfo bet(int aWin, int bWin, int draw, int reward) {
    ks::UserGamblingMatchInfo out;
    out.__set_AWin(aWin);
    out.__set_BWin(bWin);
    out.__set_Draw(draw);
    out.__set_Reward(reward);
    return out;
}

// Puts the two reward lists into the fixture's world. A test sets its list before open(), because
// the screen loads the lists as it starts, and can set another one later to change what the next
// reload brings.
class MenuNoticeCenterRewardsTest : public noticetest::NoticeTabsFixture {
protected:
    // Rewards whose id is in claimed go out received.
    void putCupRewards(const std::vector<Reward>& list) {
        // The list is captured by value because the answer runs long after this call has returned.
        // The fixture itself is captured for claimed, which is read anew at each request, so an id
        // added by a claim shows in the very next load.
        world.answer<tr::getChampionshipRewardList::Request,
                     tr::getChampionshipRewardList::Response>(
            1204, [this, list](const auto&, auto& reply, testserver::WorldState&) {
                // Each reply starts from a fresh copy, so the received marks come from the list as
                // given and from claimed, not from earlier replies.
                std::vector<Reward> out = list;
                for (Reward& r : out)
                    for (int id : claimed)
                        if (r.ctId == id) r.__set_Received(true);
                reply.__set_RewardsList(out);
            });
    }
    // Written inside the world's answers, under its lock.
    std::vector<int> claimed;
    // Both arguments are copied into the answer. A match whose id has no entry in bets is a match
    // the user did not bet on. Calling this again replaces the answer for later requests.
    void putBets(const std::vector<ks::GamblingMatch>& matches,
                 const std::map<int32_t, ks::UserGamblingMatchInfo>& bets) {
        world.answer<tr::getGamblingRewardList::Request, tr::getGamblingRewardList::Response>(
            8002, [matches, bets](const auto&, auto& reply, testserver::WorldState&) {
                reply.__set_GamblingMatchList(matches);
                reply.__set_GamblingMatchInfoDic(bets);
            });
    }
};

TEST_F(MenuNoticeCenterRewardsTest, ClaimedCupRewardsShowOnlyBesideNineOrFewerUnclaimed) {
    struct Case {
        int unclaimed;
        size_t rows;
    };
    // Two claimed rewards are added to each case. With 10 unclaimed they are left out and 10 rows
    // remain; with 9 they join, giving 11; with 0 they are the 2 rows.
    for (const Case& c : {Case{10, 10}, Case{9, 11}, Case{0, 2}}) {
        SCOPED_TRACE(c.unclaimed);
        // One claimed reward goes first in the list and the other last, so finding both at the end
        // of the rows proves that claimed ones are moved behind the unclaimed.
        std::vector<Reward> list{cupReward(100, true)};
        for (int i = 1; i <= c.unclaimed; ++i) list.push_back(cupReward(i, false));
        list.push_back(cupReward(101, true));
        putCupRewards(list);
        open();
        screen->onChampionshipLog(screen->getControlByName("btnChampionshipBonus"));
        const std::vector<int> shown = ids("lstChampionshipBonus");
        ASSERT_EQ(shown.size(), c.rows);
        // True for 11 rows over 9 and 2 over 0, but not for 10 over 10, where no claimed row
        // exists to look at.
        if (c.rows > static_cast<size_t>(c.unclaimed)) {
            EXPECT_EQ(shown[shown.size() - 2], 100);
            EXPECT_EQ(shown.back(), 101);
            EXPECT_EQ(row("lstChampionshipBonus", 101)->getCCBFile(),
                      ferv::MenuNoticeCenter::kClaimedCupRowFile);
            EXPECT_EQ(flag(row("lstChampionshipBonus", 101), "btnRewards.Visible"), "no");
            EXPECT_EQ(flag(row("lstChampionshipBonus", 101), "recieved.Visible"), "yes");
        }
        if (c.unclaimed > 0) {
            EXPECT_EQ(shown.front(), 1);
            EXPECT_EQ(text(row("lstChampionshipBonus", 1), "diamond.String"), "10");
        }
        EXPECT_FALSE(visible("lbl3"));
    }
    putCupRewards({});
    open();
    screen->onChampionshipLog(screen->getControlByName("btnChampionshipBonus"));
    EXPECT_TRUE(visible("lbl3"));
}

// The claim is sent as 703, then the list 1204 and the counts 1200 are asked for again. The
// refused claim in the second half goes through the same two requests.
TEST_F(MenuNoticeCenterRewardsTest, ACupClaimShowsTheDiamondsAndReloadsButLeavesTheUserBase) {
    putCupRewards({cupReward(3, false), cupReward(4, false)});
    // The world marks a claimed reward received, as the reload then shows.
    world.answer<tr::receiveChampionshipReward::Request, tr::receiveChampionshipReward::Response>(
        703, [this](const auto& request, auto&, testserver::WorldState&) {
            claimed.push_back(request.ctId);
        });
    // A known balance: if the claim merged its 30 diamonds it would become 35, so the 5 checked
    // below shows that it stays untouched.
    data->getUserbase().__set_HardMoney(5);
    open(ferv::kNoticeCupRewards);
    ASSERT_EQ(ids("lstChampionshipBonus"), (std::vector<int>{3, 4})) << "entry tab 3 builds";
    showList("btnChampionshipBonus", "lstChampionshipBonus");
    // Both nodes are fetched before the claim and read again after it, so the checks cover the
    // cell already on the screen as well as the row data.
    engine::Node* claim = control("lstChampionshipBonus", 3, "btnRewards");
    engine::Node* received = control("lstChampionshipBonus", 3, "recieved");
    ASSERT_NE(claim, nullptr);
    ASSERT_NE(received, nullptr);
    // Opening has already loaded the list, so reloads are counted from here.
    const size_t lists = world.callsTo(1204).size();
    screen->onChampionshipBonus(claim);
    ASSERT_TRUE(pumpUntil([&] { return world.callsTo(1200).size() == 1; }));
    drain();
    EXPECT_EQ(world.requests<tr::receiveChampionshipReward::Request>(703).at(0).ctId, 3);
    EXPECT_EQ(flag(row("lstChampionshipBonus", 3), "recieved.Visible"), "yes");
    // Reward 3 carries 3 * 10 = 30 diamonds.
    EXPECT_EQ(diamondRiseUp(), "T346(30)");
    EXPECT_TRUE(received->isVisible());
    EXPECT_FALSE(claim->isVisible());
    EXPECT_EQ(world.callsTo(1204).size(), lists + 1);
    EXPECT_EQ(data->getUserbase().HardMoney, 5);
    EXPECT_TRUE(testsupport::inputReleased(screen)) << "the cup claim";

    // A refused claim: its message, the same reload.
    world.scriptResult(703, 2, "already taken");
    engine::Node* other = control("lstChampionshipBonus", 4, "btnRewards");
    ASSERT_NE(other, nullptr);
    screen->onChampionshipBonus(other);
    ASSERT_TRUE(pumpUntil([] { return topIs<ferv::MessageBox>(); }));
    drain();
    // One reload for each of the two claims, the accepted and the refused.
    EXPECT_EQ(world.callsTo(1204).size(), lists + 2);
    EXPECT_EQ(world.callsTo(1200).size(), 2u);
    // The reloads reach the screen once its message is closed.
    QuorvelLib::Director::popScene();
    // locksReleased gives a result with a message, so it is turned into a bool for the wait and
    // asked again for the text on failure.
    EXPECT_TRUE(pumpUntil([&] { return bool(testsupport::locksReleased(screen)); }))
        << testsupport::locksReleased(screen).message();
}

TEST_F(MenuNoticeCenterRewardsTest, BetRowsDescribeTheWinnerOrTheDrawOnlyWithABet) {
    // The stakes are the same in each bet, so the number shown tells which outcome was picked: 1:1
    // takes the draw's 30, 2:0 team A's 10 and 0:1 team B's 20. Match 4 has a winner but no bet,
    // and so no description.
    putBets({betMatch(1, 1, 1), betMatch(2, 2, 0), betMatch(3, 0, 1), betMatch(4, 3, 0)},
            {{1, bet(10, 20, 30, 90)}, {2, bet(10, 20, 30, 25)}, {3, bet(10, 20, 30, 60)}});
    open(ferv::kNoticeBettingRewards);
    ASSERT_EQ(ids("lstGamblingBonus"), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(text(row("lstGamblingBonus", 1), "desc.String"), "T345(30,90)");
    EXPECT_EQ(text(row("lstGamblingBonus", 2), "desc.String"), "T344(Reds,10,25)");
    EXPECT_EQ(text(row("lstGamblingBonus", 3), "desc.String"), "T344(Blues,20,60)");
    EXPECT_EQ(text(row("lstGamblingBonus", 4), "desc.String"), "<none>");
    auto r = row("lstGamblingBonus", 2);
    EXPECT_EQ(text(r, "scoreA.String"), "2");
    EXPECT_EQ(text(r, "TeamB.String"), "Blues");
    const std::string local = text(r, "iconA.LocalFilePath");
    // Only the tail of the path is compared, since the folder before it depends on where the cache
    // lies.
    EXPECT_NE(local.find("datas/res/images/gambling/reds.png"), std::string::npos) << local;
    EXPECT_NE(text(r, "iconLeague.Url").find("/ferv/gambling/league.png"), std::string::npos);
    // A name that would leave the folder gets no source.
    EXPECT_EQ(text(r, "iconB.LocalFilePath"), "");
    EXPECT_EQ(text(r, "iconB.Url"), "");
    EXPECT_FALSE(visible("lbl4"));
}

TEST_F(MenuNoticeCenterRewardsTest, ABetClaimAddsTheRewardAndReloadsTheList) {
    putBets({betMatch(1, 1, 1), betMatch(2, 2, 0)}, {{1, bet(10, 20, 30, 90)}});
    data->getUserbase().__set_HardMoney(5);
    open(ferv::kNoticeBettingRewards);
    showList("btnGamblingBonus", "lstGamblingBonus");
    const size_t lists = world.callsTo(8002).size();
    // No bet on the second match: nothing to claim, nothing sent.
    screen->onGamlingRewards(control("lstGamblingBonus", 2, "btnRewards"));
    drain();
    EXPECT_TRUE(world.callsTo(8004).empty());

    // The list is swapped before the claim, so that match 1 can vanish only through the reload.
    putBets({betMatch(2, 2, 0)}, {});
    screen->onGamlingRewards(control("lstGamblingBonus", 1, "btnRewards"));
    ASSERT_TRUE(pumpUntil([&] { return world.callsTo(8002).size() == lists + 1; }));
    drain();
    EXPECT_EQ(world.requests<tr::receiveGamblingReward::Request>(8004).at(0).MatchId, 1);
    // 5 held plus the reward of 90. Unlike a cup claim, a bet claim is added to the user base at
    // once.
    EXPECT_EQ(data->getUserbase().HardMoney, 95);
    EXPECT_EQ(diamondRiseUp(), "T46(90)");
    EXPECT_EQ(ids("lstGamblingBonus"), (std::vector<int>{2})) << "rebuilt from the reload";
    EXPECT_TRUE(testsupport::inputReleased(screen)) << "the bet claim";
}

TEST_F(MenuNoticeCenterRewardsTest, TheBettingTabBuildsOnItsButtonAfterAnotherEntryTab) {
    putBets({betMatch(1, 1, 1)}, {{1, bet(10, 20, 30, 90)}});
    open(ferv::kNoticeAnnouncements);
    // The matches are loaded whichever tab the screen opens on, but the rows are built only when
    // the betting tab is shown.
    EXPECT_EQ(screen->getBetMatchesHeld().size(), 1u);
    EXPECT_TRUE(ids("lstGamblingBonus").empty());
    screen->onGamblingLog(screen->getControlByName("btnGamblingBonus"));
    EXPECT_EQ(ids("lstGamblingBonus"), (std::vector<int>{1}));
    EXPECT_FLOAT_EQ(screen->getControlByName("curChoice")->getPositionY(),
                    screen->getControlByName("btnGamblingBonus")->getPositionY());

    // A refused list keeps what was stored.
    world.scriptResult(8002, 3, "closed");
    screen->getGamblingRewards();
    drain();
    EXPECT_EQ(screen->getBetMatchesHeld().size(), 1u);
}

}  // namespace
