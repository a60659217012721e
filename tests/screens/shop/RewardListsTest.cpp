// The reward lists: the row states of each family, where each list opens,
// and what a claim changes in the list and the client state.
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "quorvel/lists/ZelkItem.h"
#include "quorvel/util/TimeUtils.h"
#include "receiveTaskRewards_types.h"
#include "screens/shop/MenuDailyEnergy.h"
#include "screens/shop/MenuFirstCharge.h"
#include "screens/shop/MenuFragResult.h"
#include "screens/shop/MenuLevelBonus.h"
#include "screens/shop/MenuNewUserRewards.h"
#include "screens/shop/MenuSigninReward.h"
#include "screens/shop/MenuVIPWeeklyGifts.h"
#include "screens/shop/RewardListsFixture.h"
#include "support/InputLockCheck.h"

namespace {

namespace tr = kickvale::transport;
using Strings = std::vector<std::string>;

// Takes each family of reward list through the same path: gifts go into the client state, the
// screen builds its rows from them, a press sends request 1302, and the scripted reply changes the
// row, the gift and the coins. Replies have to be scripted before the press that uses them. The
// sign-in and new-user lists claim their current day and need no button, while the others learn
// the task from the button pressed, which buttonOf fetches from the row's cell. Refusals and
// presses that must send nothing are checked against the same state.
class RewardListsTest : public testsupport::RewardListsFixture {
protected:
    // The result is left at its default, which the lists take as a granted claim.
    void grant(int softMoney) {
        tr::receiveTaskRewards::Response reply;
        reply.__set_Rewards(coins(softMoney));
        world.script(1302, testserver::Reply::record(reply));
    }
    // The pressed button of a row, as its cell holds it; the list scrolls to
    // either end until the row is on screen.
    engine::Node* buttonOf(QuorvelLib::Scene* screen, int id) {
        QuorvelLib::ZelkItemData* row = listOf(screen)->getItemDataByGuid(id);
        if (row == nullptr) return nullptr;
        // At most two passes: top first, then bottom, each with two frames for the list to bind
        // its cells. A row already on screen is not scrolled at all.
        for (int end = 0; end < 2 && row->getLinkItem() == nullptr; ++end) {
            if (end == 0) {
                listOf(screen)->goTop();
            } else {
                listOf(screen)->goBottom();
            }
            frames.step(2);
        }
        // A row that shows at neither end has no cell, so callers must be ready for a null button.
        if (row->getLinkItem() == nullptr) return nullptr;
        return row->getLinkItem()->getControlByName("btnGetBonus");
    }
};

TEST_F(RewardListsTest, SigninRowStatesFollowTheIndexAndTheClaimFlag) {
    struct Case {
        int index;
        bool ready;
        Strings states;
        int current;
    };
    // With index 3 ready, days 0 to 2 are received and day 3 can be collected. The same index not
    // ready moves the current row back to 2, the last one received. Index 0 not ready reads as all
    // six received and no current row, while index 0 ready is a fresh start.
    const Case cases[] = {
        {3, true, {"received", "received", "received", "enable", "disable", "disable"}, 3},
        {3, false, {"received", "received", "received", "disable", "disable", "disable"}, 2},
        {0, false, {"received", "received", "received", "received", "received", "received"}, -1},
        {0, true, {"enable", "disable", "disable", "disable", "disable", "disable"}, 0},
    };
    start(ferv::MenuFirstCharge::create());
    for (const Case& c : cases) {
        // Packs both inputs into one number: index 3 and ready prints 31.
        SCOPED_TRACE(c.index * 10 + c.ready);
        task(2, c.index, c.ready, 6);
        auto* screen = push(ferv::MenuSigninReward::create());
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(column(screen, "#animation"), c.states);
        EXPECT_EQ(screen->getCurrentIndex(), c.current);
        // Labels count days from 1 although the row ids start at 0.
        EXPECT_EQ(column(screen, "level.String").front(), "T1455(1)");
        EXPECT_EQ(ids(screen), (std::vector<int>{0, 1, 2, 3, 4, 5}));
        QuorvelLib::Director::popScene();
        frames.step(2);
    }
}

TEST_F(RewardListsTest, ASigninClaimAdvancesTheDayAndShowsTheReward) {
    task(2, 3, true, 6);
    data->getUserbase().__set_SoftMoney(10);
    grant(40);
    auto* screen = start(ferv::MenuSigninReward::create());
    // No button is needed, as the list claims its current day.
    screen->onGetBonus(nullptr);
    ASSERT_TRUE(pumpUntil([] { return topIs<ferv::MenuFragResult>(); }));
    EXPECT_EQ(column(screen, "#animation")[3], "received");
    // The gift itself moves on, from day 3 ready to day 4 not ready, so the coins are 10 + 40 and
    // a second claim of the same day is closed.
    EXPECT_EQ(data->getGifts()[2].RewardIndex, 4);
    EXPECT_FALSE(data->getGifts()[2].CanReceive);
    EXPECT_EQ(data->getUserbase().SoftMoney, 50);
    auto sent = world.requests<tr::receiveTaskRewards::Request>(1302);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].TaskId, 2);

    // Built again, as a fresh visit builds it.
    screen->initRewardList();
    // Day 4 must come out as "disable": had the ready flag stayed set, the rebuilt list would
    // offer the next day at once.
    const Strings states = column(screen, "#animation");
    EXPECT_EQ(std::count(states.begin(), states.end(), "enable"), 0);
    EXPECT_EQ(states[3], "received");
    EXPECT_EQ(states[4], "disable");
}

// The new-user list collects its current day as the sign-in list does, with
// its own task: the row turns received, the day advances, the coins arrive
// and the reward screen opens; the achievement bit starts a check.
TEST_F(RewardListsTest, ANewUserClaimCollectsTheCurrentDay) {
    struct Case {
        const char* name;
        int index;
        int rows;
        int8_t result;
        int checks;
        Strings after;
    };
    // The row at the index turns received and the ones after it stay shut. In the last case the
    // result is 0x40 rather than 0, and the claim still counts as granted, with one check started.
    const Case cases[] = {
        {"first day", 0, 3, 0, 0, {"received", "disable", "disable"}},
        {"a later day", 2, 4, 0, 0, {"received", "received", "received", "disable"}},
        {"with the achievement bit", 1, 3, 0x40, 1, {"received", "received", "disable"}},
    };
    start(ferv::MenuFirstCharge::create());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        task(6, c.index, true, c.rows);
        // The case before left 50 here, so the coins go back to 10 for the sum of 50 to hold
        // again.
        data->getUserbase().__set_SoftMoney(10);
        overlay->achievementChecks = 0;
        tr::receiveTaskRewards::Response reply;
        reply.__set_Result(c.result);
        reply.__set_Rewards(coins(40));
        world.script(1302, testserver::Reply::record(reply));
        // The world keeps the requests of earlier cases, so the claim is found as one more than
        // this number.
        const size_t before = world.requests<tr::receiveTaskRewards::Request>(1302).size();
        auto* screen = push(ferv::MenuNewUserRewards::create());
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(column(screen, "level.String").front(), "T1455(1)");
        EXPECT_EQ(column(screen, "#animation")[static_cast<size_t>(c.index)], "enable");
        screen->onGetBonus(nullptr);
        ASSERT_TRUE(pumpUntil([] { return topIs<ferv::MenuFragResult>(); }));
        // Lets a started check reach the overlay before it is counted; the case that expects none
        // relies on this wait too.
        drain();
        EXPECT_EQ(column(screen, "#animation"), c.after);
        EXPECT_EQ(data->getGifts()[6].RewardIndex, c.index + 1);
        EXPECT_FALSE(data->getGifts()[6].CanReceive);
        EXPECT_EQ(data->getUserbase().SoftMoney, 50);
        EXPECT_EQ(overlay->achievementChecks, c.checks);
        const auto sent = world.requests<tr::receiveTaskRewards::Request>(1302);
        ASSERT_EQ(sent.size(), before + 1);
        EXPECT_EQ(sent.back().TaskId, 6);
        // The next case starts over on a fresh stack.
        QuorvelLib::Director::s_forceTransition = true;
        // The force flag is raised for this one call and lowered right after, so it does not carry
        // over into the next case.
        QuorvelLib::Director::popAllAndRunWithScene(ferv::MenuFirstCharge::create());
        QuorvelLib::Director::s_forceTransition = false;
        frames.step(2);
    }
}

TEST_F(RewardListsTest, ARefusedOrFailedClaimChangesNothing) {
    task(6, 1, true, 3);
    // The two replies are used in order: the first press gets 2, the second -3.
    world.scriptResult(1302, 2, "come back tomorrow");
    world.scriptResult(1302, -3, "broken");
    auto* screen = start(ferv::MenuNewUserRewards::create());
    for (int attempt = 0; attempt < 2; ++attempt) {
        SCOPED_TRACE(attempt);
        screen->onGetBonus(nullptr);
        // The count covers both attempts, so the second one waits for two calls in all.
        ASSERT_TRUE(world.waitForCalls(static_cast<size_t>(attempt + 1), std::chrono::seconds(5)));
        drain();
        frames.step(3);
        EXPECT_FALSE(topIs<ferv::MenuFragResult>());
        // Index 1, still ready, gives one received row, then the open one. Since nothing has
        // changed, the second attempt can press the same day again.
        EXPECT_EQ(column(screen, "#animation"), (Strings{"received", "enable", "disable"}));
        EXPECT_EQ(data->getGifts()[6].RewardIndex, 1);
        EXPECT_TRUE(data->getGifts()[6].CanReceive);
        // The claim's lock went with its reply.
        EXPECT_TRUE(testsupport::locksReleased(screen));
        // The positive result puts a message box on top, which has to go before the second press
        // is made on the list.
        if (attempt == 0) {
            EXPECT_TRUE(topIs<ferv::MessageBox>());
            QuorvelLib::Director::popScene();
            frames.step(3);
        }
    }
}

// The index is an 8-bit number and 127 its largest value, so adding one would overflow. It stays
// at 127 and only the ready flag falls. With two rows, day 127 has no row either, and the claim
// must still go through.
TEST_F(RewardListsTest, TheDayIndexStopsAtItsLargestValue) {
    task(2, 127, true, 2);
    grant(1);
    auto* screen = start(ferv::MenuSigninReward::create());
    screen->onGetBonus(nullptr);
    ASSERT_TRUE(pumpUntil([] { return topIs<ferv::MenuFragResult>(); }));
    EXPECT_EQ(data->getGifts()[2].RewardIndex, 127);
    EXPECT_FALSE(data->getGifts()[2].CanReceive);
}

TEST_F(RewardListsTest, VipGiftsAboveTheUsersLevelAreShut) {
    // The tasks 257 to 260 belong to levels 1 to 4, and the user has level 2. So 257 is received
    // and 258 open, while 259 is shut although it is ready, and 260 reads as shut and not as
    // received although its flag is down.
    data->getUserbase().__set_VIP(2);
    task(257, 0, false);
    task(258, 0, true);
    task(259, 0, true);
    task(260, 0, false);
    // Rewards of a level the task list does not hold make no row.
    data->getGiftRewards()[261] = {kickvale::structs::structRewardBrief()};
    auto* screen = start(ferv::MenuVIPWeeklyGifts::create());
    EXPECT_EQ(ids(screen), (std::vector<int>{257, 258, 259, 260}));
    EXPECT_EQ(column(screen, "#animation"), (Strings{"received", "enable", "disable", "disable"}));
    EXPECT_EQ(column(screen, "vip.Animation"), (Strings{"1", "2", "3", "4"}));
    EXPECT_EQ(listOf(screen)->getItemDataByGuid(259)->getCategory(), 3);

    grant(5);
    engine::Node* button = buttonOf(screen, 258);
    ASSERT_NE(button, nullptr);
    // The tag carries the task id, and it is how the press tells the screen which gift is meant.
    EXPECT_EQ(button->getTag(), 258);
    screen->onGetBonus(button);
    ASSERT_TRUE(pumpUntil([] { return topIs<ferv::MenuFragResult>(); }));
    EXPECT_EQ(column(screen, "#animation")[1], "received");
    EXPECT_FALSE(data->getGifts()[258].CanReceive);
    // The claim touches its own gift alone: 259 keeps its ready flag although its row is shut.
    EXPECT_TRUE(data->getGifts()[259].CanReceive);
}

TEST_F(RewardListsTest, AVipGiftMissingFromTheTasksSendsNothing) {
    task(258, 0, true);
    auto* screen = start(ferv::MenuVIPWeeklyGifts::create());
    // A plain node tagged 262 plays the button of a gift that the task list does not hold. The
    // press ends in a message box, no task is noted as claimed, and no request leaves.
    engine::Node* stray = engine::Node::create();
    stray->setTag(262);
    screen->addChild(stray);
    screen->onGetBonus(stray);
    frames.step(2);
    EXPECT_EQ(screen->getClaimedTask(), -1);
    EXPECT_TRUE(topIs<ferv::MessageBox>());
    EXPECT_TRUE(world.callsTo(1302).empty());
}

// The index is the level a bonus needs. At level 15 the bonus of level 5 is collected, that of 10
// is open and that of 20 is out of reach. Id 269 has no task and so leaves no gap in the rows.
TEST_F(RewardListsTest, LevelBonusRowsAndALevelTooLow) {
    data->getUserbase().__set_Level(15);
    task(267, 5, false);
    task(268, 10, true);
    task(270, 20, false);
    auto* screen = start(ferv::MenuLevelBonus::create());
    EXPECT_EQ(column(screen, "#animation"), (Strings{"received", "enable", "disable"}));
    EXPECT_EQ(column(screen, "level.String"), (Strings{"T280(5)", "T280(10)", "T280(20)"}));

    // A refusal with a positive result shows a message box and leaves both the gift and its row
    // open.
    world.scriptResult(1302, 3, "not today");
    screen->onGetBonus(buttonOf(screen, 268));
    ASSERT_TRUE(pumpUntil([] { return topIs<ferv::MessageBox>(); }));
    EXPECT_TRUE(data->getGifts()[268].CanReceive);
    EXPECT_EQ(column(screen, "#animation")[1], "enable");
}

TEST_F(RewardListsTest, ALevelBonusClaimClosesItsRow) {
    data->getUserbase().__set_Level(15);
    task(267, 5, false);
    task(268, 10, true);
    grant(7);
    auto* screen = start(ferv::MenuLevelBonus::create());
    screen->onGetBonus(buttonOf(screen, 268));
    ASSERT_TRUE(pumpUntil([] { return topIs<ferv::MenuFragResult>(); }));
    EXPECT_EQ(column(screen, "#animation")[1], "received");
    EXPECT_FALSE(data->getGifts()[268].CanReceive);
    auto sent = world.requests<tr::receiveTaskRewards::Request>(1302);
    ASSERT_EQ(sent.size(), 1u);
    // The id comes from the pressed row, not from the first row or the user's level.
    EXPECT_EQ(sent[0].TaskId, 268);
}

TEST_F(RewardListsTest, ALevelBonusAboveTheUsersLevelSendsNothing) {
    data->getUserbase().__set_Level(15);
    task(267, 5, false);
    task(270, 20, false);
    auto* screen = start(ferv::MenuLevelBonus::create());
    // A shut row still has a button that can be pressed, so the handler itself has to stop the
    // claim. It answers with a rise-up message that names the needed level 20.
    engine::Node* button = buttonOf(screen, 270);
    ASSERT_NE(button, nullptr);
    screen->onGetBonus(button);
    frames.step(2);
    EXPECT_EQ(riseUpText(screen), "T279(20)");
    EXPECT_TRUE(world.callsTo(1302).empty());
}

TEST_F(RewardListsTest, DailyEnergyRowsByTheirWindows) {
    const int now = data->getCurServerTime();
    struct Case {
        const char* name;
        // Windows are kept by task id as a start and an end. Task 3 takes its ready flag from the
        // case, while task 4 is ready in each of them.
        std::map<int32_t, std::vector<int32_t>> windows;
        bool ready3;
        Strings states;
        Strings timers;
    };
    // Built with the same formatter and the same current time as the rows, so the expected text
    // does not depend on the time zone.
    const std::string later = QuorvelLib::timeStamp2Fmt(now + 3600, "%H:%M") + "\n~\n" +
                              QuorvelLib::timeStamp2Fmt(now + 7200, "%H:%M");
    // A ready gift is open inside its window, and one whose window lies ahead is shut and shows
    // the hours. No window, or one with three times instead of two, leaves the row shut with an
    // empty timer. A gift that is not ready counts as received even inside its window.
    const Case cases[] = {
        {"inside and later",
         {{3, {now - 10, now + 10}}, {4, {now + 3600, now + 7200}}},
         true,
         {"enable", "disable"},
         {"", later}},
        {"no windows", {}, true, {"disable", "disable"}, {"", ""}},
        {"a window of three times",
         {{3, {now - 10, now + 10, now + 20}}},
         true,
         {"disable", "disable"},
         {"", ""}},
        {"collected", {{3, {now - 10, now + 10}}}, false, {"received", "disable"}, {"", ""}},
    };
    start(ferv::MenuFirstCharge::create());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        task(3, 0, c.ready3);
        task(4, 0, true);
        data->getUserValues().__set_EnergyGiftTime(c.windows);
        auto* screen = push(ferv::MenuDailyEnergy::create());
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(ids(screen), (std::vector<int>{3, 4}));
        EXPECT_EQ(column(screen, "#animation"), c.states);
        EXPECT_EQ(column(screen, "timer.String"), c.timers);
        EXPECT_EQ(column(screen, "level.String"), (Strings{"T1445(1)", "T1445(2)"}));
        QuorvelLib::Director::popScene();
        frames.step(2);
    }
}

TEST_F(RewardListsTest, ADailyEnergyClaimClosesOnlyItsRow) {
    const int now = data->getCurServerTime();
    task(3, 0, true);
    task(4, 0, true);
    // Both windows are open and both gifts ready, so row 3 staying "enable" shows that the claim
    // of row 4 did not spread.
    data->getUserValues().__set_EnergyGiftTime(
        {{3, {now - 10, now + 100}}, {4, {now - 10, now + 100}}});
    auto* screen = start(ferv::MenuDailyEnergy::create());
    grant(3);
    screen->onGetBonus(buttonOf(screen, 4));
    ASSERT_TRUE(pumpUntil([] { return topIs<ferv::MenuFragResult>(); }));
    EXPECT_EQ(screen->getClaimedTask(), 4);
    EXPECT_EQ(column(screen, "#animation"), (Strings{"enable", "received"}));
    EXPECT_TRUE(data->getGifts()[3].CanReceive);
    EXPECT_FALSE(data->getGifts()[4].CanReceive);
}

}  // namespace
