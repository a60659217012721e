// The camp hub: its state on the server clock, the reward band, the two
// boards and the watcher of the daily window with its refresh chain.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/base/ConfirmDialog.h"
#include "quorvel/controls/ZelkWebImage.h"
#include "quorvel/lists/ZelkHList.h"
#include "quorvel/util/TimeUtils.h"
#include "screens/modes/MenuCampMatch.h"
#include "tests/screens/modes/CampFixture.h"

namespace {

namespace ks = kickvale::structs;
namespace tr = kickvale::transport;
using campaigntest::labelOf;
using campaigntest::shown;
using camptest::kHour;
using camptest::kNow;
using ferv::MenuCampMatch;
using laddertest::rowsOf;
using laddertest::textOf;
using laddertest::timelineOf;

// Gives the row data of a horizontal list in list order. The result is empty when the holder, the
// control or its item container is missing, so an empty vector can mean no list as well as no
// rows.
std::vector<QuorvelLib::ZelkItemDataPtr> hRowsOf(QuorvelLib::NodeContainer* holder,
                                                 const char* name) {
    auto* list =
        holder != nullptr ? holder->getControlByName<QuorvelLib::ZelkHList>(name) : nullptr;
    if (list == nullptr || list->getItemContainer() == nullptr) return {};
    return list->getItemContainer()->getItemDatas();
}

class MenuCampMatchTest : public camptest::CampFixture {
protected:
    MenuCampMatch* openHub() { return open<MenuCampMatch>(); }

    // Picks the calls to the three services of the refresh chain out of everything the server
    // received, in the order they arrived. Other traffic is left out, so tests can compare the
    // exact sequence.
    std::vector<int> chainServices() const {
        std::vector<int> out;
        for (const auto& call : world.calls()) {
            if (call.serviceId == MenuCampMatch::kGetCampInfos ||
                call.serviceId == MenuCampMatch::kGetLeaderboard ||
                call.serviceId == MenuCampMatch::kUserCamp)
                out.push_back(call.serviceId);
        }
        return out;
    }
};

TEST_F(MenuCampMatchTest, TheStateFollowsTheClockAndTheCamp) {
    MenuCampMatch* screen = openHub();
    EXPECT_EQ(timelineOf(screen), "inMatch");
    // The rows fix the order in which the conditions win: the end of the competition first, then
    // an eliminated camp, then the daily window, then the cool-down. The fourth row has 90 seconds
    // of cool-down left but lies outside the window, so it shows "inMatchMZ" and not "inCDTime". A
    // cool-down ending exactly now counts as over.
    struct Row {
        const char* name;
        int now;
        int campId;
        int coolDownEnd;
        const char* timeline;
    } rows[] = {
        {"ended, whatever else", kNow + 11 * 24 * kHour, 3, kNow + 90, "matchEnd"},
        {"eliminated inside the window", kNow, 3, 0, "switchCamp"},
        {"eliminated outside the window", kNow + 11 * kHour, 3, 0, "switchCamp"},
        {"outside the window", kNow + 11 * kHour, 1, kNow + 11 * kHour + 90, "inMatchMZ"},
        {"before the window", kNow - 3 * kHour, 1, 0, "inMatchMZ"},
        {"cooling down", kNow, 1, kNow + 90, "inCDTime"},
        {"cool-down over", kNow, 1, kNow, "inMatch"},
        {"unlisted camp counts as playing", kNow, 9, 0, "inMatch"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        mine.__set_CampId(row.campId);
        mine.__set_CDTime(row.coolDownEnd);
        // The changed record and the clock both have to be in place before refreshCampStatus,
        // which works out the state anew from them. The same screen is used for all rows, so the
        // timeline also has to switch back from earlier states.
        store();
        setNow(row.now);
        screen->refreshCampStatus();
        EXPECT_EQ(timelineOf(screen), row.timeline);
    }

    // The loop ended on an unlisted camp, so camp and cool-down are set again before the labels
    // are read. Ninety seconds of cool-down read as "01:30".
    mine.__set_CampId(1);
    mine.__set_CDTime(kNow + 90);
    store();
    setNow(kNow);
    screen->refreshCampStatus();
    EXPECT_EQ(labelOf(screen, "reviveTimer"), "01:30");
    EXPECT_EQ(labelOf(screen, "price"), "15");
    // The expected texts go through the same time helpers, so the test pins which times are shown
    // and not how they are formatted or which time zone applies.
    EXPECT_EQ(labelOf(screen, "matchTimer"), QuorvelLib::timeSnap2StringShort(info.EndTime - kNow));
    EXPECT_EQ(labelOf(screen, "warTime"),
              QuorvelLib::timeStamp2Fmt(info.DailyStartTime, "%H:%M") + " - " +
                  QuorvelLib::timeStamp2Fmt(info.DailyEndTime, "%H:%M"));
    EXPECT_EQ(labelOf(screen, "reardBrif"), "T720(50)");
    EXPECT_EQ(labelOf(screen, "lblSale"), "T1546(8.0)");
    // A VIP level without a discount shows none and adds no row.
    data->getUserbase().__set_VIP(4);
    screen->refreshCampStatus();
    EXPECT_EQ(labelOf(screen, "lblSale"), "T1546(0.0)");
    // The discount map still has its single entry after a lookup for level 4. Reading it with the
    // map's index operator would insert a zero discount and make this 2.
    EXPECT_EQ(data->getMyCamp().VIPClearCDDiscountMap.size(), 1u);
}

TEST_F(MenuCampMatchTest, TheOpponentAndTheUserShowWithTheirCamps) {
    mine.OPCampUserInfo.__set_Name("rival");
    // Camp 2 belongs to the opponent, so "campName" reads Blue while the emblem further down is
    // a.png, the picture of the user's own camp 1.
    mine.OPCampUserInfo.__set_CampId(2);
    mine.__set_WinCount(4);
    mine.__set_RouseCost(20);
    store();
    MenuCampMatch* screen = openHub();
    EXPECT_EQ(labelOf(screen, "oppoName"), "rival");
    EXPECT_EQ(labelOf(screen, "campName"), "Blue");
    EXPECT_EQ(labelOf(screen, "userName"), "me");
    EXPECT_EQ(labelOf(screen, "win"), "4");
    EXPECT_EQ(labelOf(screen, "members"), "10");
    EXPECT_EQ(labelOf(screen, "campPoints"), "50");
    EXPECT_EQ(labelOf(screen, "criticalPrice"), "20");
    auto* emblem = screen->getControlByName<QuorvelLib::ZelkWebImage>("emblem");
    ASSERT_NE(emblem, nullptr);
    EXPECT_NE(emblem->getUrl().find("/ferv/camp/a.png"), std::string::npos);
    // An opponent camp the competition does not list.
    mine.OPCampUserInfo.__set_CampId(7);
    store();
    screen->refreshCampStatus();
    // Camp 7 has no entry to take a name from, so the label falls back to a question mark and the
    // screen keeps working.
    EXPECT_EQ(labelOf(screen, "campName"), "?");
}

TEST_F(MenuCampMatchTest, ThePositionPicksTheBandOfTheLargestKeyNotPastIt) {
    // The band is the one with the largest key that is not greater than the position. With keys 1,
    // 2, 3, 4 and 11, position 7 falls in band 4 and position 11 is already in band 11. Position 2
    // lies before key 3, so there is no band; shownBand 0 stands for that.
    struct Row {
        const char* name;
        std::vector<int> keys;
        int position;
        int shownBand;
    } rows[] = {
        {"between keys", {1, 2, 3, 4, 11}, 7, 4},
        {"on a key", {1, 2, 3, 4, 11}, 11, 11},
        {"before the first key", {3, 5}, 2, 0},
        {"no bands", {}, 7, 0},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ks::structGlobalVals vals;
        std::map<int32_t, ks::structRewardBrief> bands;
        for (int key : row.keys) {
            ks::structRewardBrief brief;
            // The amount is the key times 100, which makes each band recognisable in the list:
            // band 4 has to show "400".
            brief.__set_SoftMoney(key * 100);
            bands[key] = brief;
        }
        vals.__set_mapCampRewards(bands);
        data->setGlobalVals(vals);
        board.__set_MyPos(row.position);
        // The member list is emptied because the user's own place in it would win over MyPos.
        board.__set_userCampLeadBoardList({});
        store();
        MenuCampMatch* screen = openHub();
        EXPECT_EQ(screen->getMyPosition(), row.position);
        EXPECT_EQ(labelOf(screen, "curRank"), std::to_string(row.position));
        const auto items = hRowsOf(screen, "rewardsList");
        if (row.shownBand == 0) {
            EXPECT_TRUE(items.empty());
        } else {
            ASSERT_EQ(items.size(), 1u);
            EXPECT_EQ(textOf(items[0], "num.String"), std::to_string(row.shownBand * 100));
        }
    }
}

TEST_F(MenuCampMatchTest, TheRewardPanelFollowsTheCampFlags) {
    // The brief takes its ending from both flags, while the button, the reminder and the count
    // follow the available flag alone. In the "received" row both flags are true, so the text
    // changes to T1506 but the three controls stay visible.
    struct Row {
        const char* name;
        bool available, received;
        const char* brief;
    } rows[] = {
        {"available", true, false, "T720(50)T1505"},
        {"received", true, true, "T720(50)T1506"},
        {"neither", false, false, "T720(50)"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        mine.__set_CampRewardsAvailable(row.available);
        mine.__set_CampRewardsReceived(row.received);
        store();
        MenuCampMatch* screen = openHub();
        screen->refreshRewardsInfo();
        EXPECT_EQ(labelOf(screen, "reardBrif"), row.brief);
        EXPECT_EQ(shown(screen, "btnGetRewards"), row.available);
        EXPECT_EQ(shown(screen, "rewardRemind"), row.available);
        EXPECT_EQ(shown(screen, "rewardCount"), row.available);
    }
}

TEST_F(MenuCampMatchTest, TheBoardsAreBuiltOncePerLeaderboard) {
    // MyPos says 40 while the list has the user in third place, so the two sources disagree on
    // purpose and the test can tell which one is used. The member with camp -1 stands for one
    // without a listed camp.
    board.__set_MyPos(40);
    board.__set_userCampLeadBoardList({camptest::member(7, 1, 90), camptest::member(8, 2, 80),
                                       camptest::member(testserver::GameWorld::kUserId, 1, 70),
                                       camptest::member(9, -1, 60), camptest::member(10, 3, 50)});
    store();
    MenuCampMatch* screen = openHub();
    // The own place in the list wins over MyPos.
    EXPECT_EQ(screen->getMyPosition(), 3);
    // Entering the status view is what builds both boards, and it raises the flag checked next.
    screen->onMatchStatus(nullptr);
    EXPECT_TRUE(screen->getLeaderboardsBuilt());

    std::vector<int> campIds;
    for (const auto& row : hRowsOf(screen, "campList")) campIds.push_back(row->getGUID());
    EXPECT_EQ(campIds, (std::vector<int>{1, 2, 3}));
    const auto campRows = hRowsOf(screen, "campList");
    ASSERT_EQ(campRows.size(), 3u);
    EXPECT_EQ(textOf(campRows[0], "points.String"), "T1243(50)");
    EXPECT_EQ(textOf(campRows[2], "#animation"), "eliminate");

    const auto members = rowsOf(screen, "memberList");
    ASSERT_EQ(members.size(), 5u);
    // The user's row is moved to the top but keeps its true place number, 3.
    EXPECT_EQ(members[0]->getGUID(), testserver::GameWorld::kUserId);
    EXPECT_EQ(textOf(members[0], "#animation"), "me");
    EXPECT_EQ(textOf(members[0], "No.String"), "3");
    EXPECT_EQ(textOf(members[0], "campName.String"), "Red");
    std::vector<std::string> numbers;
    // Starts at 1 to skip the user's own row. The others keep their places from the full ranking,
    // so the numbers run 1, 2, 4, 5 with a gap where the user stands.
    for (size_t i = 1; i < members.size(); ++i) {
        numbers.push_back(textOf(members[i], "No.String"));
        EXPECT_EQ(textOf(members[i], "#animation"), "other");
    }
    EXPECT_EQ(numbers, (std::vector<std::string>{"1", "2", "4", "5"}));
    EXPECT_EQ(textOf(members[3], "campName.String"), "?");
    EXPECT_EQ(textOf(members[4], "campName.String"), "Green");

    // A second visit keeps the boards; a new leaderboard rebuilds them on the next.
    board.__set_userCampLeadBoardList({camptest::member(7, 1, 90)});
    store();
    screen->onMatchStatus(nullptr);
    // The stored leaderboard now has one member, yet five rows remain: the boards are already
    // built, so this visit does not fill them again.
    EXPECT_EQ(rowsOf(screen, "memberList").size(), 5u);
}

TEST_F(MenuCampMatchTest, TheWatcherAsksOnceAndWaitsWhenNothingChanged) {
    // The window closed two hours ago and the next start has passed.
    info.__set_DailyStartTime(kNow - 14 * kHour);
    info.__set_DailyEndTime(kNow - 2 * kHour);
    info.__set_NextDailyStartTime(kNow - kHour);
    store();
    MenuCampMatch* screen = openHub();
    drain();
    frames.step(30);
    drain();
    // One chain asks three services one after the other, beginning with the camp information,
    // 22000. Thirty frames gave the watcher many chances to start a second chain, so the exact
    // list proves that it asked once.
    EXPECT_EQ(chainServices(), (std::vector<int>{22000, 22002, 22001}));
    EXPECT_FALSE(screen->isRefreshing());

    // The server's answer was the same as the stored one, so the watcher waits 30 seconds before
    // asking again. At 25 seconds the count must still be 1.
    setNow(kNow + 25);
    frames.step(30);
    drain();
    EXPECT_EQ(world.callsTo(MenuCampMatch::kGetCampInfos).size(), 1u);

    // After the pause, one more; a new day's times end the asking.
    tr::getCampInfos::Response newDay = info;
    newDay.__set_DailyStartTime(kNow - kHour);
    newDay.__set_DailyEndTime(kNow + 11 * kHour);
    newDay.__set_NextDailyStartTime(kNow + 23 * kHour);
    // Only the server learns the new times here; the stored information stays old until the next
    // reply, which lets the watcher ask once more at 31 seconds.
    camps.setCampInfos(newDay);
    setNow(kNow + 31);
    frames.step(2);
    drain();
    frames.step(2);
    drain();
    EXPECT_EQ(world.callsTo(MenuCampMatch::kGetCampInfos).size(), 2u);
    EXPECT_EQ(data->getCampInfo().DailyEndTime, kNow + 11 * kHour);
    // Ten minutes later the window is still open and the next start is hours away, so the call
    // count has to stay at 2.
    setNow(kNow + 600);
    frames.step(30);
    drain();
    EXPECT_EQ(world.callsTo(MenuCampMatch::kGetCampInfos).size(), 2u);
    EXPECT_FALSE(screen->getNeedsCampRefresh());
}

TEST_F(MenuCampMatchTest, ThePauseDoublesWhileTheRepliesStayTheSame) {
    info.__set_DailyStartTime(kNow - 14 * kHour);
    info.__set_DailyEndTime(kNow - 2 * kHour);
    info.__set_NextDailyStartTime(kNow - kHour);
    store();
    openHub();
    drain();
    frames.step(2);
    drain();
    // Asked at about kNow, then after 30 s, then after 60 s more.
    const struct {
        int at;
        size_t calls;
    } steps[] = {{29, 1}, {31, 2}, {89, 2}, {95, 3}};
    for (const auto& step : steps) {
        SCOPED_TRACE(step.at);
        setNow(kNow + step.at);
        // Frames and network are run twice so that a request due at this moment goes out and its
        // reply is handled before the calls are counted. The next pause depends on that reply.
        frames.step(2);
        drain();
        frames.step(2);
        drain();
        EXPECT_EQ(world.callsTo(MenuCampMatch::kGetCampInfos).size(), step.calls);
    }
}

TEST_F(MenuCampMatchTest, ANegativeReplyEndsTheChain) {
    info.__set_DailyStartTime(kNow - 14 * kHour);
    info.__set_DailyEndTime(kNow - 2 * kHour);
    info.__set_NextDailyStartTime(kNow - kHour);
    store();
    // The failure has to be scripted before the hub opens, since the out-of-date times make the
    // watcher ask right away.
    world.scriptResult(MenuCampMatch::kGetCampInfos, -3, "down");
    MenuCampMatch* screen = openHub();
    drain();
    frames.step(2);
    drain();
    // The first service answered with an error, so the other two are not asked. The refreshing
    // flag is down again and the user sees a dialog.
    EXPECT_EQ(chainServices(), (std::vector<int>{22000}));
    EXPECT_FALSE(screen->isRefreshing());
    EXPECT_TRUE(ferv::ConfirmDialog::isShowing());
}

}  // namespace
