// Energy countdown, gifts waiting for the user and form recovery, on a
// client state whose server clock runs on the test's manual clock.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ClientStateFixture.h"
#include "support/LogCapture.h"

namespace {

using coretest::ks::Player;
using coretest::ks::Userbase;
using testsupport::LogCapture;

// The store, the frame driver and storeUser come from the base fixture. Tests whose rows would
// disturb one another through leftover gifts, plans or log state build a separate store for each
// row instead.
class GlobalDataTimeTest : public coretest::ClientStateFixture {};

// The rows fit min(step, EnergyUpdateTime + 2 - age). The first gives 30 + 2 - 40 = -8, the second
// min(300, 1002) = 300, and the third 10 + 2 - 12 = 0. The base is stale once this is 0 or less
// while the energy is below its maximum.
TEST_F(GlobalDataTimeTest, EnergyCountdownAndTheLocalPoint) {
    struct Case {
        const char* name;
        int32_t updateTime;  // EnergyUpdateTime of the stored base
        int32_t step;        // EnergyIncreaseStep
        double age;          // seconds since the base was stored
        int32_t energy;
        int16_t energyMax;
        int remaining;
        bool stale;
    } cases[] = {
        {"made 40 s ago with 30 to wait", 30, 300, 40, 50, 100, -8, true},
        {"the countdown is capped at one step", 1000, 300, 0, 50, 100, 300, false},
        {"due exactly two seconds early", 10, 300, 12, 50, 100, 0, true},
        {"at the maximum, never stale", 30, 300, 400, 100, 100, -368, false},
        {"above the maximum, never stale", 30, 300, 400, 120, 100, -368, false},
    };
    for (const Case& c : cases) {
        data.getGlobalVals().EnergyIncreaseStep = c.step;
        Userbase base;
        base.EnergyUpdateTime = c.updateTime;
        base.Energy = c.energy;
        base.EnergyMax = c.energyMax;
        // Storing the base again restarts the age, so the seconds advanced for earlier rows do not
        // count in this one.
        storeUser(base);
        frames.advanceClock(c.age);
        // The countdown must be read before the stale check. A check that finds the base stale
        // also adds a point and starts the next countdown, so a later read would not show the
        // row's value.
        EXPECT_EQ(data.getEnergyRemainingTime(), c.remaining) << c.name;
        EXPECT_EQ(data.getIsUserBaseNeedUpdate(), c.stale) << c.name;
        EXPECT_EQ(data.getUserbase().Energy, c.stale ? c.energy + 1 : c.energy) << c.name;
    }
}

TEST_F(GlobalDataTimeTest, StaleOncePerEnergyPoint) {
    data.getGlobalVals().EnergyIncreaseStep = 300;
    Userbase base;
    base.Energy = 98;
    base.EnergyMax = 100;
    base.EnergyUpdateTime = 5;
    storeUser(base);
    frames.advanceClock(7);
    // 5 + 2 - 7 = 0, so the point is due. The check itself changes the state, which is why the
    // same question asked again at the same moment gets a different answer.
    EXPECT_TRUE(data.getIsUserBaseNeedUpdate());
    EXPECT_EQ(data.getUserbase().EnergyUpdateTime, 305);
    EXPECT_FALSE(data.getIsUserBaseNeedUpdate()) << "the next countdown has started";
    EXPECT_EQ(data.getEnergyRemainingTime(), 300);

    // With the new update time of 305 the countdown is 305 + 2 - 306 = 1 after these 299 seconds,
    // and reaches 0 one second later.
    frames.advanceClock(299);
    EXPECT_FALSE(data.getIsUserBaseNeedUpdate());
    frames.advanceClock(1);
    EXPECT_TRUE(data.getIsUserBaseNeedUpdate());
    EXPECT_EQ(data.getUserbase().Energy, 100);
    // Energy now equals its maximum, so even a countdown long past zero neither reports stale nor
    // adds a point.
    frames.advanceClock(1000);
    EXPECT_FALSE(data.getIsUserBaseNeedUpdate()) << "full";
    EXPECT_EQ(data.getUserbase().Energy, 100);
}

// Gift 260 starts to count at VIP 4 and gift 266 at VIP 10, which is the id less 256. Gifts 3 and
// 4 count only inside their window, whose start is included and whose end is not: {kNow, kNow +
// 10} counts, {kNow - 10, kNow} does not.
TEST_F(GlobalDataTimeTest, GiftsThatCanBeClaimedNow) {
    using Window = std::vector<int32_t>;
    constexpr int32_t kNow = 1000000;
    struct Case {
        const char* name;
        int32_t gift;
        bool canReceive;
        int8_t vip;
        Window window;  // EnergyGiftTime entry of the gift; empty: none
        int count;
    } cases[] = {
        {"VIP weekly 260 at VIP 3", 260, true, 3, {}, 0},
        {"VIP weekly 260 at VIP 4", 260, true, 4, {}, 1},
        {"VIP weekly 257 at VIP 1", 257, true, 1, {}, 1},
        {"VIP weekly 266 at VIP 9", 266, true, 9, {}, 0},
        {"VIP weekly 266 at VIP 10", 266, true, 10, {}, 1},
        {"VIP weekly at a negative VIP", 257, true, -1, {}, 0},
        {"first deposit is never counted", 1, true, 0, {}, 0},
        {"sign-in", 2, true, 0, {}, 1},
        {"level gift", 270, true, 0, {}, 1},
        {"not claimable", 2, false, 0, {}, 0},
        {"daily energy inside its window", 3, true, 0, {kNow - 10, kNow + 10}, 1},
        {"daily energy at its window's start", 4, true, 0, {kNow, kNow + 10}, 1},
        {"daily energy at its window's end", 4, true, 0, {kNow - 10, kNow}, 0},
        {"daily energy before its window", 3, true, 0, {kNow + 1, kNow + 10}, 0},
        {"daily energy without a window", 3, true, 0, {}, 0},
        {"daily energy inside but not claimable", 3, false, 0, {kNow - 10, kNow + 10}, 0},
    };
    for (const Case& c : cases) {
        ferv::GlobalData store;
        Userbase base;
        base.Id = 7;
        base.VIP = c.vip;
        // A real Id together with this time sets the store's server clock to kNow, the moment
        // against which the windows are compared.
        base.CurServerTime = kNow;
        store.setUserbase(base);
        store.getGifts()[c.gift].CanReceive = c.canReceive;
        // An empty window in the table means that no map entry is made. An entry that exists but
        // holds too few values is tested separately below.
        if (!c.window.empty()) store.getUserValues().EnergyGiftTime[c.gift] = c.window;
        EXPECT_EQ(store.getCanRecevieGiftNum(), c.count) << c.name;
    }
}

// Only the first month card plan decides, and it is claimable when one of its days has status 1. A
// 1 on the second plan does not help.
TEST_F(GlobalDataTimeTest, CampRewardsAndTheMonthCardAddToTheGiftCount) {
    using Days = std::vector<int8_t>;
    struct Case {
        const char* name;
        std::vector<Days> plans;
        bool canSign;
    } cases[] = {
        {"no plan", {}, false},
        {"today claimable on the first plan", {{2, 1, 0}}, true},
        {"first plan without 1, second with 1", {{2, 2, 0}, {1}}, false},
        {"first plan empty", {{}, {1}}, false},
    };
    for (const Case& c : cases) {
        ferv::GlobalData store;
        // The count is a float and its fraction is dropped: 2.9 adds 2 gifts, so a claimable month
        // card makes the total 3.
        store.setCampRewardCount(2.9f);
        for (const Days& days : c.plans) {
            store.getMonthCardList().emplace_back();
            store.getMonthCardList().back().OfferStatus = days;
        }
        EXPECT_EQ(store.isMonthCardCanSign(), c.canSign) << c.name;
        EXPECT_EQ(store.getCanRecevieGiftNum(), 2 + (c.canSign ? 1 : 0)) << c.name;
    }
    ferv::GlobalData store;
    // No entry exists for gift 2 yet, and a missing entry must read as not claimable.
    EXPECT_FALSE(store.haveDailySignGift());
    store.getGifts()[2].CanReceive = false;
    EXPECT_FALSE(store.haveDailySignGift());
    store.getGifts()[2].CanReceive = true;
    EXPECT_TRUE(store.haveDailySignGift());
}

// One window has a single value and the other has none, so neither gives both a start and an end.
// The total is asked for repeatedly, so two broken entries over two calls may leave only one log
// line.
TEST_F(GlobalDataTimeTest, ABrokenDailyEnergyWindowIsNotCountedAndLoggedOnce) {
    LogCapture log;
    data.getGifts()[3].CanReceive = true;
    data.getGifts()[4].CanReceive = true;
    data.getUserValues().EnergyGiftTime[3] = {0};
    data.getUserValues().EnergyGiftTime[4] = {};
    EXPECT_EQ(data.getCanRecevieGiftNum(), 0);
    EXPECT_EQ(data.getCanRecevieGiftNum(), 0);
    EXPECT_EQ(log.count("daily-energy window"), 1u);
}

// Form recovery with the default tuning: 10 steps of 360 s in 3600 s.
TEST_F(GlobalDataTimeTest, FormRecoveryAndStimulantCost) {
    constexpr int32_t kNow = 2000000;
    const std::vector<double> prices = {0.7, 1.3, 3.0};
    struct Case {
        const char* name;
        int8_t form;
        int8_t count;
        int32_t elapsed;  // now - FormTime
        int cost;
        int8_t formAfter;
        int8_t countAfter;
        int32_t timeAfter;  // relative to now
    } cases[] = {
        // ceil(3 x 0.7 + 10 x 1.3) = ceil(15.1)
        {"form 0 two steps passed", 0, 5, 1000, 16, 0, 3, -1000 + 720},
        {"form 0 all steps passed", 0, 5, 2000, 13, 0, 0, 0},
        {"form 0 exactly the steps left", 0, 5, 1800, 13, 0, 0, 0},
        {"form 0 within the first step", 0, 5, 359, 17, 0, 5, -359},
        {"form 0 nothing to recover", 0, 0, 5000, 13, 0, 0, -5000},
        // ceil(4 x 1.3 + 10 x 3.0) = ceil(35.2)
        {"form 1 does not recover", 1, 4, 5000, 36, 1, 4, -5000},
        {"form 2 costs nothing", 2, 4, 5000, 0, 2, 4, -5000},
        // ceil((3600 - 1000) / 360) = 8 units at 0.7
        {"recovering", -1, 3, 1000, 6, -1, 3, -1000},
        {"recovered", -1, 3, 3600, 13, 0, 0, 0},
    };
    for (const Case& c : cases) {
        // Sets the server clock back to kNow for the row, since the elapsed time is measured from
        // there.
        storeUser(Userbase(), kNow);
        data.getGlobalVals().StimulantCostDef = prices;
        // Player 42 is reused by the rows, so the three fields read by the calculation are written
        // anew each time. The reference points into the store and therefore shows what
        // updatePlayerState writes back.
        Player& p = data.getUserTeam().Players[42];
        p.Form = c.form;
        p.FormCount = c.count;
        p.FormTime = kNow - c.elapsed;
        EXPECT_EQ(data.updatePlayerState(42), c.cost) << c.name;
        EXPECT_EQ(p.Form, c.formAfter) << c.name;
        EXPECT_EQ(p.FormCount, c.countAfter) << c.name;
        EXPECT_EQ(p.FormTime, kNow + c.timeAfter) << c.name;
    }
    EXPECT_EQ(data.updatePlayerState(43), 0) << "no such player";
    // The query must not create the player it failed to find. count is used because operator[]
    // would insert one.
    EXPECT_EQ(data.getUserTeam().Players.count(43), 0u);
}

// A step is the duration divided by MaxFormCount in whole seconds, so 5 / 10 gives 0 and could not
// be divided by. Such tuning costs 0 and leaves the player alone. Missing prices count as 0 while
// recovery goes on: {0.5} gives 1.5, rounded up to 2.
TEST_F(GlobalDataTimeTest, FormRecoveryWithBrokenTuningIsDefinedAndLoggedOnce) {
    constexpr int32_t kNow = 2000000;
    struct Case {
        const char* name;
        int8_t maxCount;
        int32_t duration;
        std::vector<double> prices;
        int cost;
        bool changed;
        const char* logged;
    } cases[] = {
        {"MaxFormCount 0", 0, 3600, {1, 1, 1}, 0, false, "MaxFormCount"},
        {"MaxFormCount negative", -3, 3600, {1, 1, 1}, 0, false, "MaxFormCount"},
        {"a step of 0 s", 10, 5, {1, 1, 1}, 0, false, "step"},
        // 3 x 0.5 + 10 x (missing: 0)
        {"prices too short", 10, 3600, {0.5}, 2, true, "StimulantCostDef"},
        {"no prices", 10, 3600, {}, 0, true, "StimulantCostDef"},
    };
    for (const Case& c : cases) {
        // Both the log and the store are new for each row. Two rows expect the same MaxFormCount
        // message, so a single flag for the whole process would fail the second.
        LogCapture log;
        ferv::GlobalData store;
        Userbase base;
        base.Id = 7;
        base.CurServerTime = kNow;
        store.setUserbase(base);
        store.getGlobalVals().MaxFormCount = c.maxCount;
        store.getGlobalVals().FormRecoverDuration = c.duration;
        store.getGlobalVals().StimulantCostDef = c.prices;
        Player& p = store.getUserTeam().Players[42];
        p.Form = 0;
        p.FormCount = 5;
        p.FormTime = kNow - 1000;
        EXPECT_EQ(store.updatePlayerState(42), c.cost) << c.name;
        // The second call must repeat the cost. Where steps were applied, only 280 s remain since
        // FormTime, less than one step, so nothing more recovers.
        EXPECT_EQ(store.updatePlayerState(42), c.cost) << c.name;
        EXPECT_EQ(p.FormCount != 5, c.changed) << c.name;
        EXPECT_EQ(log.count(c.logged), 1u) << c.name;
    }
}

TEST_F(GlobalDataTimeTest, MatchFormValuesSkipPlayersNotInTheSquad) {
    data.getUserTeam().Players[1].Form = 0;
    std::map<int, kickvale::transport::calcMatch::PlayerFormInfo> infos;
    infos[1].Form = -1;
    infos[1].FormCount = 4;
    infos[1].FormTime = 12345;
    // Player 2 is not in the squad. The size check at the end shows that its values were dropped
    // and no player was created for it.
    infos[2].Form = 1;
    // The values replace the player's own as they are, including FormTime, with no recovery worked
    // out on the way.
    data.updateTeamPlayerState(infos);
    const Player& p = data.getUserTeam().Players.at(1);
    EXPECT_EQ(p.Form, -1);
    EXPECT_EQ(p.FormCount, 4);
    EXPECT_EQ(p.FormTime, 12345);
    EXPECT_EQ(data.getUserTeam().Players.size(), 1u);
}

}  // namespace
