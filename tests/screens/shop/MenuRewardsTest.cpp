// The gift hub: which buttons it shows with which badges, the first-charge
// and camp collections, and the task list refreshed after a claim.
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "core/base/MessageBox.h"
#include "getTasks_types.h"
#include "quorvel/base/ScreenMetrics.h"
#include "quorvel/lists/ZelkGrid.h"
#include "quorvel/lists/ZelkItem.h"
#include "quorvel/lists/ZelkItemContainer.h"
#include "quorvel/lists/ZelkItemData.h"
#include "receiveCampRewards_types.h"
#include "receiveTaskRewards_types.h"
#include "screens/shop/MenuDailyEnergy.h"
#include "screens/shop/MenuFirstCharge.h"
#include "screens/shop/MenuFragResult.h"
#include "screens/shop/MenuLevelBonus.h"
#include "screens/shop/MenuRewards.h"
#include "screens/shop/MenuSigninReward.h"
#include "screens/shop/MenuVIPWeeklyGifts.h"
#include "screens/social/MenuNoticeCenter.h"
#include "support/GameWorldFixture.h"

namespace {

namespace ks = kickvale::structs;
namespace tr = kickvale::transport;
using ferv::MenuRewards;

// Gift state for one case, written into the client state.
struct Gifts {
    // Keyed by task id. apply() hands the whole map over as the client's gift list, so an id left
    // out here is a task the client does not have.
    std::map<int32_t, tr::getTasks::structRewardInfo> tasks;
    // Keyed by task id as well, each value a start and an end in server seconds. Kept apart from
    // the tasks because the client state holds it in the user values.
    std::map<int32_t, std::vector<int32_t>> windows;

    // Returns itself so that a case can chain its tasks in one expression. Naming an id twice
    // keeps the last entry.
    Gifts& task(int32_t id, bool ready, int8_t index = 0) {
        tr::getTasks::structRewardInfo info;
        info.__set_RewardIndex(index);
        info.__set_CanReceive(ready);
        tasks[id] = info;
        return *this;
    }
    // The times are stored unchecked, which lets a case write a list with a single time and see
    // how the grid takes it.
    Gifts& window(int32_t id, std::vector<int32_t> times) {
        windows[id] = std::move(times);
        return *this;
    }
};

// A key the row lacks reads as an empty string, the same as a key set to one. buttons() leans on
// this when it expects no "#animation" on a badged row.
std::string valueOf(const QuorvelLib::ZelkItemData& row, const char* key) {
    QuorvelLib::VariantPtr value = row.getValue(key);
    return value ? std::string(value->getStringValue()) : "";
}

// Drives the screen through the shared client state: apply() and plans() write it, open() shows
// it, buttons() reads the grid back as plain pairs and press() starts an entry. State changed
// after open() reaches the grid when setGiftButtons() runs or the screen is entered again.
class MenuRewardsTest : public testsupport::GameWorldFixture {
protected:
    // The energy windows are built around this moment, so it is read from the same server clock
    // once the base fixture has set up.
    void SetUp() override {
        GameWorldFixture::SetUp();
        data = ferv::GlobalData::sharedGlobalData();
        now = data->getCurServerTime();
    }
    // GlobalData is one shared object that outlives the test, so what the tests write is put back
    // to empty values here. Without that, a gift or a camp count would show up in the next test's
    // grid.
    void TearDown() override {
        GameWorldFixture::TearDown();
        data->setGifts({});
        data->setUserbase(ks::Userbase());
        data->setUserValues(tr::getUserVals::structUserVals());
        data->setGlobalVals(ks::structGlobalVals());
        data->setCampRewardCount(0.f);
        data->setMonthCardList({});
    }
    // Both parts are replaced, not merged, so nothing of an earlier case remains. The grid does
    // not change by this alone.
    void apply(const Gifts& gifts) {
        data->setGifts(gifts.tasks);
        data->getUserValues().__set_EnergyGiftTime(gifts.windows);
    }
    // Every plan carries just its cost, and an empty list takes all plans away.
    void plans(std::vector<int32_t> costs) {
        std::vector<ks::structPaymentPlanBrief> list;
        for (int32_t cost : costs) {
            ks::structPaymentPlanBrief plan;
            plan.__set_Cost(cost);
            list.push_back(plan);
        }
        data->getGlobalVals().__set_PaymentPlans(list);
    }
    MenuRewards* open() {
        MenuRewards* screen = start(MenuRewards::create());
        // The grid links its rows to cells on the frames after they were added.
        frames.step(2);
        return screen;
    }
    // Entry id and badge ("-" for none) of every grid row, in order.
    static std::vector<std::pair<int, std::string>> buttons(MenuRewards* screen) {
        std::vector<std::pair<int, std::string>> out;
        auto* grid = screen->getControlByName<QuorvelLib::ZelkGrid>("giftGrid");
        for (const auto& row : grid->getItemContainer()->getItemDatas()) {
            // The looping highlight marks a badge. The two checks below then hold the rest of the
            // row to it: the icon is named after the entry id, and the plain "normal" animation is
            // there exactly when the highlight is not.
            const bool badge = valueOf(*row, "#loopanimation") == "highLight";
            EXPECT_EQ(valueOf(*row, "icon.Animation"), "gift_" + std::to_string(row->getGUID()));
            EXPECT_EQ(valueOf(*row, "#animation"), badge ? "" : "normal");
            out.emplace_back(row->getGUID(), badge ? valueOf(*row, "num.String") : "-");
        }
        return out;
    }
    // Presses the button of an entry shown in the grid.
    static void press(MenuRewards* screen, int id) {
        // Calls the screen's handler directly, without a touch, but first makes sure the entry is
        // really in the grid. A missing entry fails the test without stopping it, and nothing is
        // opened.
        auto* grid = screen->getControlByName<QuorvelLib::ZelkGrid>("giftGrid");
        for (const auto& row : grid->getItemContainer()->getItemDatas()) {
            if (row->getGUID() != id) continue;
            screen->openEntry(id);
            return;
        }
        ADD_FAILURE() << "no entry " << id;
    }
    // Adds up the calls recorded under both ids, so the tests can ask for 1 after a claim and 0
    // after a refusal without knowing which id was used.
    size_t taskListCalls() const {
        // The server records the task list's path under its older id.
        return world.callsTo(47).size() + world.callsTo(MenuRewards::kGetTasks).size();
    }
    static ks::structRewards coins(int n) {
        ks::structRewards out;
        out.__set_SoftMoney(n);
        return out;
    }

    // Points at the shared client state, which the fixture does not own. Set in SetUp().
    ferv::GlobalData* data = nullptr;
    int now = 0;
};

using Rows = std::vector<std::pair<int, std::string>>;

// One screen serves all the cases. Each comparison takes in the full row list with its order, so a
// row left over from the case before would fail the next one.
TEST_F(MenuRewardsTest, TheGridShowsEachEntryWithItsBadge) {
    // The five entries that are there without any gift, in grid order. Entries 1, 2 and 6 come
    // before them when their tasks exist, 12 and 13 after them.
    const Rows fixed = {{3, "-"}, {7, "-"}, {8, "-"}, {9, "-"}, {11, "-"}};
    struct Case {
        const char* name;
        // Ready tasks are counted into the badge of their entry: 267 and 270 give entry 11 a "2",
        // while 500 belongs to none and adds nothing. An energy task also needs the present time
        // inside its window, so of tasks 3 and 4 only the one from now - 10 to now + 10 counts.
        Gifts gifts;
        // Decides the badge of entry 1 in place of the task's ready flag: a ready task with 0
        // bought shows "-", and one that is not ready with 1 bought shows "1".
        int hardMoneyBought;
        // Task 260 is held back by the VIP level: ready at VIP 3 it adds nothing, at VIP 4 it
        // gives entry 7 a "1".
        int vip;
        // A single plan of cost 30 brings entry 12. The list {0, 30} does not, although 30 is in
        // it.
        std::vector<int32_t> plans;
        // Puts the badge on entry 12 when that entry is shown. Without a fitting plan it has no
        // effect.
        bool monthCardDay;
        // A float that the badge shows cut down to a whole number, so 2.7 reads "2". At 0 entry 13
        // is left out.
        float camp;
        Rows expected;
    };
    const std::vector<Case> cases = {
        {"no gifts", Gifts(), 0, 0, {}, false, 0.f, fixed},
        {"first charge never paid",
         Gifts().task(1, true),
         0,
         0,
         {},
         false,
         0.f,
         {{1, "-"}, {3, "-"}, {7, "-"}, {8, "-"}, {9, "-"}, {11, "-"}}},
        {"first charge paid",
         Gifts().task(1, false),
         1,
         0,
         {},
         false,
         0.f,
         {{1, "1"}, {3, "-"}, {7, "-"}, {8, "-"}, {9, "-"}, {11, "-"}}},
        {"sign-in and new-user",
         Gifts().task(2, true).task(6, false),
         0,
         0,
         {},
         false,
         0.f,
         {{2, "1"}, {6, "-"}, {3, "-"}, {7, "-"}, {8, "-"}, {9, "-"}, {11, "-"}}},
        {"energy inside, outside, absent, malformed",
         Gifts()
             .task(3, true)
             .window(3, {now - 10, now + 10})
             .task(4, true)
             .window(4, {now + 10, now + 20}),
         0,
         0,
         {},
         false,
         0.f,
         {{3, "1"}, {7, "-"}, {8, "-"}, {9, "-"}, {11, "-"}}},
        {"energy without windows",
         Gifts().task(3, true).task(4, true).window(4, {now - 1}),
         0,
         0,
         {},
         false,
         0.f,
         fixed},
        {"VIP 260 at VIP 3", Gifts().task(260, true), 0, 3, {}, false, 0.f, fixed},
        {"VIP 260 at VIP 4",
         Gifts().task(260, true).task(257, false),
         0,
         4,
         {},
         false,
         0.f,
         {{3, "-"}, {7, "1"}, {8, "-"}, {9, "-"}, {11, "-"}}},
        {"level rows and an unknown task",
         Gifts().task(267, true).task(270, true).task(500, true),
         0,
         0,
         {},
         false,
         0.f,
         {{3, "-"}, {7, "-"}, {8, "-"}, {9, "-"}, {11, "2"}}},
        {"plan of cost 0", Gifts(), 0, 0, {0, 30}, true, 0.f, fixed},
        {"plan of cost 30",
         Gifts(),
         0,
         0,
         {30},
         false,
         0.f,
         {{3, "-"}, {7, "-"}, {8, "-"}, {9, "-"}, {11, "-"}, {12, "-"}}},
        {"plan of cost 30, a day to sign",
         Gifts(),
         0,
         0,
         {30},
         true,
         0.f,
         {{3, "-"}, {7, "-"}, {8, "-"}, {9, "-"}, {11, "-"}, {12, "1"}}},
        {"camp count 2.7",
         Gifts(),
         0,
         0,
         {},
         false,
         2.7f,
         {{3, "-"}, {7, "-"}, {8, "-"}, {9, "-"}, {11, "-"}, {13, "2"}}},
    };
    MenuRewards* screen = open();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        apply(c.gifts);
        data->getUserbase().__set_HardMoneyBought(c.hardMoneyBought);
        data->getUserbase().__set_VIP(static_cast<int8_t>(c.vip));
        plans(c.plans);
        tr::queryPaymentPlanStatus::PaymentPlanStatus card;
        // The second value is the one that varies: 1 stands for a day still to sign, 2 for none.
        card.__set_OfferStatus({0, c.monthCardDay ? int8_t{1} : int8_t{2}});
        data->setMonthCardList({card});
        data->setCampRewardCount(c.camp);
        // Builds the rows again from the state just written. Without this call the grid would
        // still show the previous case.
        screen->setGiftButtons();
        EXPECT_EQ(buttons(screen), c.expected);
    }
}

// Nothing calls setGiftButtons() here. The new task has to appear just because the screen comes
// back to the top.
TEST_F(MenuRewardsTest, EnteringAgainRebuildsTheGrid) {
    MenuRewards* screen = open();
    EXPECT_EQ(buttons(screen).size(), 5u);
    apply(Gifts().task(2, true));
    push(ferv::MenuFirstCharge::create());
    QuorvelLib::Director::popScene();
    frames.step(3);
    ASSERT_EQ(top(), screen);
    EXPECT_EQ(buttons(screen).front(), std::make_pair(2, std::string("1")));
}

// Goes through real taps on the cells' buttons, where the other tests use press(), so it also
// covers the link from a row to its cell and from the button to the handler.
TEST_F(MenuRewardsTest, TappingAGridButtonOpensItsList) {
    struct Case {
        int id;
        bool (*opened)();
    } cases[] = {
        {MenuRewards::kDailyEnergy, &topIs<ferv::MenuDailyEnergy>},
        {MenuRewards::kSignin, &topIs<ferv::MenuSigninReward>},
        {MenuRewards::kVipWeekly, &topIs<ferv::MenuVIPWeeklyGifts>},
        {MenuRewards::kLevelBonus, &topIs<ferv::MenuLevelBonus>},
    };
    // The grid binds cells to the rows within a screen of its centre.
    struct Screen {
        // The member initialisers run before the constructor body, so the old sizes are saved
        // before they are overwritten. The destructor puts them back even when an ASSERT leaves
        // the test early, which matters because the metrics are static and shared with other
        // tests.
        float width = QuorvelLib::ScreenMetrics::s_deviceWidth;
        float height = QuorvelLib::ScreenMetrics::s_deviceHeight;
        Screen() {
            QuorvelLib::ScreenMetrics::s_deviceWidth = 480.f;
            QuorvelLib::ScreenMetrics::s_deviceHeight = 320.f;
        }
        ~Screen() {
            QuorvelLib::ScreenMetrics::s_deviceWidth = width;
            QuorvelLib::ScreenMetrics::s_deviceHeight = height;
        }
    } size;
    // The sign-in entry is not among the fixed five, so its task must be there before the screen
    // opens.
    apply(Gifts().task(2, true));
    MenuRewards* screen = open();
    auto* grid = screen->getControlByName<QuorvelLib::ZelkGrid>("giftGrid");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        // Looked up afresh in every round, because coming back to the screen rebuilds the rows and
        // an older pointer could be stale.
        QuorvelLib::ZelkItemData* row = grid->getItemDataByGuid(c.id);
        ASSERT_NE(row, nullptr);
        // A row out of the grid's reach has no cell, and so no button to tap. The screen size set
        // above is what brings these rows within reach.
        ASSERT_NE(row->getLinkItem(), nullptr);
        engine::Node* button = row->getLinkItem()->getControlByName("btnGetGift");
        ASSERT_NE(button, nullptr);
        taps.tapNode(button);
        frames.step(6);
        EXPECT_TRUE(c.opened()) << typeid(*top()).name();
        QuorvelLib::Director::popScene();
        // Waits for touches as well as for the screen itself, since a tap sent while they are
        // disabled would be lost.
        ASSERT_TRUE(pumpUntil([&] { return top() == screen && touchEnabled(); }));
        drain();
        frames.step(2);
    }
    // Opening the lists must not claim anything by itself.
    EXPECT_TRUE(world.callsTo(MenuRewards::kReceiveTaskRewards).empty());
}

// Nothing has been bought here, so the press leads to the charge screen and no claim goes out,
// even though the task is ready. The paid case follows in the next test.
TEST_F(MenuRewardsTest, FirstChargeOpensItsScreenUntilThePaymentThenCollects) {
    apply(Gifts().task(1, true));
    MenuRewards* screen = open();
    press(screen, 1);
    frames.step();
    EXPECT_TRUE(topIs<ferv::MenuFirstCharge>());
    EXPECT_TRUE(world.callsTo(MenuRewards::kReceiveTaskRewards).empty());
}

// Follows a claim to its end: the grant is added to the user, the task list is fetched again, the
// grid is rebuilt from it, and the reward screen opens on top.
TEST_F(MenuRewardsTest, ACollectedFirstChargeShowsAfterTheTaskRefresh) {
    apply(Gifts().task(1, true));
    data->getUserbase().__set_HardMoneyBought(6);
    data->getUserbase().__set_SoftMoney(100);
    tr::receiveTaskRewards::Response granted;
    granted.__set_Rewards(coins(50));
    world.script(MenuRewards::kReceiveTaskRewards, testserver::Reply::record(granted));
    tr::getTasks::Response tasks;
    // Differs from the list the client started with, so the new entry 6 in the grid proves that
    // the reply was taken over.
    tasks.__set_Tasks(Gifts().task(1, false).task(6, true).tasks);
    world.script(MenuRewards::kGetTasks, testserver::Reply::record(tasks));
    MenuRewards* screen = open();
    press(screen, 1);
    ASSERT_TRUE(pumpUntil([] { return topIs<ferv::MenuFragResult>(); }));
    // 100 held plus 50 granted.
    EXPECT_EQ(data->getUserbase().SoftMoney, 150);
    EXPECT_FALSE(screen->isRewardWaiting());
    auto sent = world.requests<tr::receiveTaskRewards::Request>(MenuRewards::kReceiveTaskRewards);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].TaskId, 1);
    EXPECT_EQ(taskListCalls(), 1u);
    // Index 0 is entry 1, which stays in the list, so entry 6 comes second and the fixed entries
    // start at index 2.
    EXPECT_EQ(buttons(screen)[1], std::make_pair(6, std::string("1")));
    EXPECT_EQ(buttons(screen)[2], std::make_pair(3, std::string("-")));
    ASSERT_EQ(ferv::MenuFragResult::getRewardItems().size(), 1u);
}

TEST_F(MenuRewardsTest, AFailedTaskRefreshStillShowsTheReward) {
    apply(Gifts().task(1, true));
    data->getUserbase().__set_HardMoneyBought(1);
    tr::receiveTaskRewards::Response granted;
    granted.__set_Rewards(coins(5));
    world.script(MenuRewards::kReceiveTaskRewards, testserver::Reply::record(granted));
    // The claim succeeds and only the refresh after it fails. The player has the coins by then, so
    // the reward must still be shown.
    world.script(MenuRewards::kGetTasks, testserver::Reply::withStatus(500));
    MenuRewards* screen = open();
    press(screen, 1);
    ASSERT_TRUE(pumpUntil([] { return topIs<ferv::MenuFragResult>(); }));
    // The grid kept the old task list.
    EXPECT_EQ(buttons(screen).front(), std::make_pair(1, std::string("1")));
    EXPECT_EQ(data->getGifts().count(1), 1u);
}

// A result other than 0 ends the claim: no coins, no refresh of the tasks, just the server's
// message.
TEST_F(MenuRewardsTest, ARefusedClaimShowsItsMessageAndGrantsNothing) {
    apply(Gifts().task(1, true));
    data->getUserbase().__set_HardMoneyBought(1);
    data->getUserbase().__set_SoftMoney(100);
    world.scriptResult(MenuRewards::kReceiveTaskRewards, 2, "already taken");
    MenuRewards* screen = open();
    press(screen, 1);
    ASSERT_TRUE(pumpUntil([] { return topIs<ferv::MessageBox>(); }));
    // A few more frames give a late screen the chance to cover the message, which the check below
    // would then notice.
    frames.step(5);
    EXPECT_TRUE(topIs<ferv::MessageBox>());
    EXPECT_EQ(data->getUserbase().SoftMoney, 100);
    EXPECT_FALSE(screen->isRewardWaiting());
    EXPECT_TRUE(taskListCalls() == 0);
    // The lock taken for the request has to be released on the refusal too, or the screen would
    // stay blocked.
    EXPECT_EQ(screen->getWebLockCount(), 0);
}

TEST_F(MenuRewardsTest, ANegativeTaskListKeepsTheGridAndStillShowsTheReward) {
    data->getUserbase().__set_HardMoneyBought(1);
    apply(Gifts().task(1, true).task(2, true));
    // Result 0 with no rewards in it still counts as a granted claim and leads to the reward
    // screen.
    world.scriptResult(MenuRewards::kReceiveTaskRewards, 0);
    world.scriptResult(MenuRewards::kGetTasks, -3, "no");
    MenuRewards* screen = open();
    press(screen, 1);
    ASSERT_TRUE(pumpUntil([] { return topIs<ferv::MenuFragResult>(); }));
    // Entries 1 and 2 plus the fixed five, as before the claim.
    EXPECT_EQ(buttons(screen).size(), 7u);
    EXPECT_EQ(data->getGifts().size(), 2u);
    EXPECT_EQ(taskListCalls(), 1u);
}

TEST_F(MenuRewardsTest, CampRewardsAreSummedMergedAndCleared) {
    // A count above 0 is what puts entry 13 into the grid, and press() needs it there.
    data->setCampRewardCount(2.f);
    data->getUserbase().__set_SoftMoney(10);
    tr::receiveCampRewards::Response reply;
    // Two rewards of the same kind: 3 + 4 = 7, which takes the user from 10 to 17 and must reach
    // the reward screen as one item of 7, not as two.
    reply.__set_RewardsList({coins(3), coins(4)});
    world.script(MenuRewards::kReceiveCampRewards, testserver::Reply::record(reply));
    MenuRewards* screen = open();
    press(screen, 13);
    ASSERT_TRUE(pumpUntil([] { return topIs<ferv::MenuFragResult>(); }));
    EXPECT_EQ(data->getUserbase().SoftMoney, 17);
    EXPECT_EQ(data->getCampRewardCount(), 0.f);
    // With the count back at 0 entry 13 is gone, so the last row is 11 again.
    EXPECT_EQ(buttons(screen).back().first, 11);
    ASSERT_EQ(ferv::MenuFragResult::getRewardItems().size(), 1u);
    EXPECT_EQ(ferv::MenuFragResult::getRewardItems()[0].Value, 7);
}

// Entries 8 and 9 lead to the same screen and differ in the tab it starts on, 3 and 0.
TEST_F(MenuRewardsTest, TheNoticeEntriesOpenTheirTabs) {
    MenuRewards* screen = open();
    press(screen, 8);
    frames.step();
    auto* notices = dynamic_cast<ferv::MenuNoticeCenter*>(top());
    ASSERT_NE(notices, nullptr);
    EXPECT_EQ(notices->getEnterTab(), 3);
    QuorvelLib::Director::popScene();
    // The hub has to be back on top and rebuilt before the next press looks for its row.
    frames.step(3);
    press(screen, 9);
    frames.step();
    notices = dynamic_cast<ferv::MenuNoticeCenter*>(top());
    ASSERT_NE(notices, nullptr);
    EXPECT_EQ(notices->getEnterTab(), 0);
}

}  // namespace
