// Online rewards: the row states by the current step and its time, the
// one-second countdown, and the claim followed by the user values.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "getUserVals_types.h"
#include "quorvel/lists/ZelkItem.h"
#include "quorvel/util/TimeUtils.h"
#include "receiveTaskRewards_types.h"
#include "screens/shop/MenuFragResult.h"
#include "screens/shop/MenuOnlineRewards.h"
#include "screens/shop/RewardListsFixture.h"

namespace {

namespace ks = kickvale::structs;
namespace tr = kickvale::transport;
using ferv::MenuOnlineRewards;
using Strings = std::vector<std::string>;

// A test puts the current step and its time into the user values with at() and then creates the
// screen, which sets its rows from them. Rows before the step are received, the step itself counts
// down or can be collected, and later ones are disabled.
class MenuOnlineRewardsTest : public testsupport::RewardListsFixture {
protected:
    void SetUp() override {
        RewardListsFixture::SetUp();
        std::vector<ks::structOnlineRewards> steps;
        for (int duration : {60, 300, 3600}) {
            ks::structOnlineRewards step;
            step.__set_onlineDuration(duration);
            // The step's coins equal its duration, so the first one pays 60, as the claim test
            // scripts.
            step.onlineRewardBrief.__set_SoftMoney(duration);
            steps.push_back(step);
        }
        data->getGlobalVals().__set_listOnlineRewards(steps);
    }
    // Changes the data and not an open screen, whose rows can follow at a tick at the earliest.
    // The index goes into one signed byte, so it must stay within 127.
    void at(int index, int canReceiveTime) {
        data->getUserValues().__set_OnlineRewardIndex(static_cast<int8_t>(index));
        data->getUserValues().__set_OnlineRewardCanRecieveTime(canReceiveTime);
    }
    static QuorvelLib::ZelkItemData* row(MenuOnlineRewards* screen, int id) {
        return listOf(screen)->getItemDataByGuid(id);
    }
};

TEST_F(MenuOnlineRewardsTest, RowsFollowTheStepAndItsTime) {
    const int now = data->getCurServerTime();
    at(1, now + 90);
    auto* screen = start(MenuOnlineRewards::create());
    EXPECT_EQ(column(screen, "#animation"), (Strings{"received", "countDown", "disable"}));
    // The received row has no time, the current one shows the 90 left, and the one still to come
    // shows its whole duration, 3600.
    EXPECT_EQ(column(screen, "timer.String"), (Strings{"", QuorvelLib::timeStamp2RemineTime(90),
                                                       QuorvelLib::timeStamp2RemineTime(3600)}));
    EXPECT_EQ(column(screen, "level.String"), (Strings{"T1445(1)", "T1445(2)", "T1445(3)"}));
}

TEST_F(MenuOnlineRewardsTest, TheCountdownTurnsTheRowCollectableWithoutARebuild) {
    const int t = data->getCurServerTime() + 2;
    at(0, t);
    auto* screen = start(MenuOnlineRewards::create());
    QuorvelLib::ZelkItemData* first = row(screen, 0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(value(*first, "#animation"), "countDown");
    // Tick by tick until the time is reached; each tick before it shows what is left.
    for (int tick = 0; tick < 4 && data->getCurServerTime() < t; ++tick) {
        frames.advanceTime(1.0);
        const int left = t - data->getCurServerTime();
        // With t two seconds ahead, the first pass leaves 1 and checks the countdown; the second
        // leaves 0 and stops here, since the row may or may not have turned yet. The advance after
        // the loop brings the tick that must turn it.
        if (left < 1) break;
        EXPECT_EQ(value(*first, "#animation"), "countDown");
        // The tick may run just before the clock's second turns.
        const std::string shown = value(*first, "timer.String");
        EXPECT_TRUE(shown == QuorvelLib::timeStamp2RemineTime(left) ||
                    shown == QuorvelLib::timeStamp2RemineTime(left + 1))
            << shown;
        // The text sits in the row's data; there is a label to compare it with only while the row
        // is linked to an item.
        if (first->getLinkItem() != nullptr) {
            auto* label = first->getLinkItem()->getControlByName<engine::LabelTTF>("timer");
            ASSERT_NE(label, nullptr);
            EXPECT_EQ(label->getString(), shown);
        }
    }
    frames.advanceTime(1.0);
    EXPECT_GE(data->getCurServerTime(), t);
    // The same data object means the tick changed the row in place; a rebuilt list would have made
    // a new one.
    EXPECT_EQ(row(screen, 0), first);
    EXPECT_EQ(value(*first, "#animation"), "enable");
    // A later step whose time moved ahead starts counting on the next tick.
    at(1, data->getCurServerTime() + 30);
    frames.advanceTime(1.0);
    EXPECT_EQ(value(*row(screen, 1), "#animation"), "countDown");
}

TEST_F(MenuOnlineRewardsTest, TheTickIdlesWithoutATimeOrARow) {
    struct Case {
        const char* name;
        int index;
        int time;
        Strings states;
    };
    // A time of 0 means no countdown, so the current step is open for collecting. Index 5 lies
    // past the three rows, so all of them are received.
    const Case cases[] = {
        {"no time", 1, 0, {"received", "enable", "disable"}},
        {"past the last step", 5, 1, {"received", "received", "received"}},
    };
    // Each case pushes its screen over this one and pops it again, so the stack is not left empty
    // between cases.
    start(ferv::MenuFragResult::create());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        at(c.index, c.time);
        auto* screen = push(MenuOnlineRewards::create());
        EXPECT_EQ(column(screen, "#animation"), c.states);
        // The first case goes on to -5, still no time to wait for; the second gets a time 50 ahead
        // but has no row to show it. The 2.5 seconds give the one-second tick two chances to
        // change something.
        at(c.index, c.time == 0 ? -5 : data->getCurServerTime() + 50);
        frames.advanceTime(2.5);
        EXPECT_EQ(column(screen, "#animation"), c.states);
        QuorvelLib::Director::popScene();
        frames.step(2);
    }
}

TEST_F(MenuOnlineRewardsTest, AClaimCollectsTheStepThenFetchesTheUserValues) {
    at(0, 1);
    data->getUserbase().__set_SoftMoney(5);
    tr::receiveTaskRewards::Response granted;
    granted.__set_Rewards(coins(60));
    world.script(MenuOnlineRewards::kReceiveOnlineRewards, testserver::Reply::record(granted));
    tr::getUserVals::Response values;
    values.UserVals.__set_OnlineRewardIndex(1);
    values.UserVals.__set_OnlineRewardCanRecieveTime(data->getCurServerTime() + 300);
    // 5 held plus the 60 granted. The fetched value is the same 65, so the check below holds
    // whether or not this answer has been handled yet.
    values.UserBase.__set_SoftMoney(65);
    world.script(MenuOnlineRewards::kGetUserVals, testserver::Reply::record(values));
    auto* screen = start(MenuOnlineRewards::create());
    screen->onGetBonus(nullptr);
    ASSERT_TRUE(pumpUntil([] { return topIs<ferv::MenuFragResult>(); }));
    EXPECT_EQ(value(*row(screen, 0), "#animation"), "received");
    EXPECT_EQ(data->getUserbase().SoftMoney, 65);
    ASSERT_TRUE(
        pumpUntil([this] { return world.callsTo(MenuOnlineRewards::kGetUserVals).size() == 1; }));
}

TEST_F(MenuOnlineRewardsTest, ARefusedClaimShowsItsTextAndStillFollowsTheServer) {
    at(0, 1);
    world.scriptResult(MenuOnlineRewards::kReceiveOnlineRewards, 1, "too early");
    tr::getUserVals::Response values;
    values.UserVals.__set_OnlineRewardIndex(1);
    values.UserVals.__set_OnlineRewardCanRecieveTime(data->getCurServerTime() + 300);
    world.script(MenuOnlineRewards::kGetUserVals, testserver::Reply::record(values));
    auto* screen = start(MenuOnlineRewards::create());
    screen->onGetBonus(nullptr);
    ASSERT_TRUE(
        pumpUntil([this] { return world.callsTo(MenuOnlineRewards::kGetUserVals).size() == 1; }));
    drain();
    frames.step(2);
    // The player sees text 311; the "too early" sent with the refusal is not what rises up.
    EXPECT_EQ(riseUpText(screen), "T311");
    EXPECT_FALSE(topIs<ferv::MenuFragResult>());
    EXPECT_EQ(screen->getWebLockCount(), 0);
    EXPECT_EQ(value(*row(screen, 0), "#animation"), "enable");
    EXPECT_EQ(world.callsTo(MenuOnlineRewards::kGetUserVals).size(), 1u);
    // The call count shows that the request arrived, not that its answer was stored; the index
    // changing from 0 to 1 shows that.
    ASSERT_TRUE(pumpUntil([this] { return data->getUserValues().OnlineRewardIndex == 1; }));
    // Not rebuilt: the rows stay until the next tick moves the new step.
    EXPECT_EQ(value(*row(screen, 1), "#animation"), "disable");
    frames.advanceTime(1.0);
    EXPECT_EQ(value(*row(screen, 1), "#animation"), "countDown");
}

}  // namespace
