// The month card: the calendar of days from the status, the special claim
// that goes out by itself, today's claim, and the status kept when the
// server gives none.
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "claimPaymentPlanRewards_types.h"
#include "queryPaymentPlanStatus_types.h"
#include "quorvel/lists/ZelkGrid.h"
#include "screens/shop/MenuFragResult.h"
#include "screens/shop/MenuMonthCard.h"
#include "screens/shop/TaskScreensFixture.h"

namespace {

namespace ks = kickvale::structs;
namespace tr = kickvale::transport;
using ferv::MenuMonthCard;
using Strings = std::vector<std::string>;
using Plan = tr::queryPaymentPlanStatus::PaymentPlanStatus;

// In the day list, index 0 is day 1 and the value is that day's state: 0 shows the day's number, 1
// is today, 2 signed, 3 forgotten. The table in DaysShowTheirStatesAndTheButtonFollowsToday pins
// these down.
Plan plan(int8_t type, bool special, const std::vector<int8_t>& days) {
    Plan p;
    p.__set_Type(type);
    p.__set_SpecialOfferAvailable(special);
    p.__set_OfferStatus(days);
    return p;
}

ks::structRewards diamonds(int amount) {
    ks::structRewards rewards;
    rewards.__set_HardMoney(amount);
    return rewards;
}

class MenuMonthCardTest : public shoptest::TaskScreensFixture {
protected:
    // Today's claim pays the first reward and the special one the second, so the diamonds a test
    // ends with tell which claim was granted.
    void serve(const std::vector<Plan>& plans) {
        tasks.setMonthCards(plans, diamonds(10), diamonds(50));
    }
    // Opens the screen and waits until the status has been shown.
    MenuMonthCard* open() {
        // The special offer tests call start() themselves, since there a claim goes out unasked
        // and the reward screen comes up on top.
        auto* screen = start(MenuMonthCard::create());
        EXPECT_TRUE(pumpUntil([&] { return screen->getWebLockCount() == 0; }));
        return screen;
    }
    static Strings days(MenuMonthCard* screen, const char* key) {
        return columnIn(screen, "signGrid", key);
    }
    // The visible flag alone does not settle it: a panel moved away from x 0 counts as not shown
    // too.
    static bool panelShown(MenuMonthCard* screen) {
        engine::Node* panel = screen->getControlByName("nodeSign");
        return panel->isVisible() && panel->getPosition().x == 0.f;
    }
};

TEST_F(MenuMonthCardTest, ASpecialOfferIsClaimedBeforeAnyTouchAndOpensTheRewardScreen) {
    serve({plan(2, true, {2, 1, 0})});
    // 5 + 50 gives the 55 checked below; a day's reward paid in its place would give 15.
    user().__set_HardMoney(5);
    start(MenuMonthCard::create());
    ASSERT_TRUE(pumpUntil([] { return topIs<ferv::MenuFragResult>(); }));
    const auto claims = world.requests<tr::claimPaymentPlanRewards::Request>(21001);
    ASSERT_EQ(claims.size(), 1u);
    EXPECT_EQ(claims[0].Type, 2);
    EXPECT_TRUE(claims[0].SpecialOffer);
    EXPECT_FALSE(claims[0].Offer);
    EXPECT_EQ(user().HardMoney, 55);
    EXPECT_FALSE(data()->getMonthCardList().front().SpecialOfferAvailable);
    // The special claim leaves today's day as it was.
    EXPECT_EQ(data()->getMonthCardList().front().OfferStatus, (std::vector<int8_t>{2, 1, 0}));
}

TEST_F(MenuMonthCardTest, TheStatusRunsOneSpecialClaimAtATime) {
    serve({plan(2, true, {1})});
    // The delayed answer keeps the first claim open while the status is set twice more. With a
    // quick answer the offer could be gone by then, and the test would not see whether an open
    // claim blocks another.
    world.script(21001,
                 testserver::Reply::record(tr::claimPaymentPlanRewards::Response()).delayed(300));
    auto* screen = start(MenuMonthCard::create());
    // Wait for the first claim to reach the server, so that both calls below fall while it is out.
    ASSERT_TRUE(pumpUntil([this] { return world.callsTo(21001).size() == 1; }));
    screen->setMonthCardStatus();
    screen->setMonthCardStatus();
    ASSERT_TRUE(pumpUntil([] { return topIs<ferv::MenuFragResult>(); }));
    drain();
    EXPECT_EQ(world.callsTo(21001).size(), 1u);
}

TEST_F(MenuMonthCardTest, DaysShowTheirStatesAndTheButtonFollowsToday) {
    struct Case {
        const char* name;
        std::vector<int8_t> days;
        Strings animations;
        Strings numbers;
        bool sign;
    };
    // A number is the day's place from 1, so state 0 gives "1" at index 0 and "3" at index 2.
    // State 9 is unknown and gets neither animation nor number. The button needs a day in state 1;
    // the second list has none, so "recieved" shows instead.
    const Case cases[] = {
        {"every state",
         {0, 1, 2, 3, 9},
         {"dayNum", "today", "signed", "forgot", "<none>"},
         {"1", "<none>", "<none>", "<none>", "<none>"},
         true},
        {"no day due", {2, 3, 0}, {"signed", "forgot", "dayNum"}, {"<none>", "<none>", "3"}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        serve({plan(1, false, c.days)});
        auto* screen = open();
        EXPECT_TRUE(panelShown(screen));
        EXPECT_EQ(days(screen, "#animation"), c.animations);
        EXPECT_EQ(days(screen, "dayNum.String"), c.numbers);
        EXPECT_EQ(visible(screen, "btnSign"), c.sign);
        EXPECT_EQ(visible(screen, "recieved"), !c.sign);
        resetStack();
    }
}

// 30 days in 7 columns make 4 full lines and 2 days over: 4 * 7 + 2.
TEST_F(MenuMonthCardTest, ThirtyDaysFillFiveLinesOfSevenTheLastHoldingTwo) {
    serve({plan(1, false, std::vector<int8_t>(30, 0))});
    auto* screen = open();
    auto* grid = screen->getControlByName<QuorvelLib::ZelkGrid>("signGrid");
    EXPECT_EQ(grid->getColsCount(), 7);
    EXPECT_TRUE(grid->getLockScroll());
    // Groups the cells by y, relying on the cells of one line having exactly the same y. std::map
    // keeps its keys in rising order, which puts the lowest line at begin().
    std::map<float, int> lines;
    for (const auto& row : rowsIn(screen, "signGrid")) ++lines[row->getLBPos().y];
    ASSERT_EQ(lines.size(), 5u);
    // Lines go down the grid: the lowest one is the last.
    EXPECT_EQ(lines.begin()->second, 2);
    for (auto it = std::next(lines.begin()); it != lines.end(); ++it) EXPECT_EQ(it->second, 7);
}

TEST_F(MenuMonthCardTest, TodaysClaimTurnsTheDaySignedAndHidesTheButton) {
    serve({plan(3, false, {2, 1, 0})});
    values().PaymentPlans.resize(1);
    values().PaymentPlans[0].__set_Brief("thirty days of diamonds");
    user().__set_HardMoney(0);
    auto* screen = open();
    EXPECT_EQ(labelOf(screen, "desc2"), "thirty days of diamonds");
    // Without a special offer, opening sends no claim, so the one counted below comes from onSign.
    EXPECT_TRUE(world.callsTo(21001).empty());
    screen->onSign(nullptr);
    ASSERT_TRUE(pumpUntil([] { return topIs<ferv::MenuFragResult>(); }));
    const auto claims = world.requests<tr::claimPaymentPlanRewards::Request>(21001);
    ASSERT_EQ(claims.size(), 1u);
    EXPECT_EQ(claims[0].Type, 3);
    EXPECT_FALSE(claims[0].SpecialOffer);
    EXPECT_TRUE(claims[0].Offer);
    // The day in state 1 moves on to signed and the others stay: {2, 1, 0} now reads as {2, 2, 0}.
    EXPECT_EQ(days(screen, "#animation"), (Strings{"signed", "signed", "dayNum"}));
    EXPECT_FALSE(visible(screen, "btnSign"));
    EXPECT_TRUE(visible(screen, "recieved"));
    EXPECT_EQ(user().HardMoney, 10);
}

TEST_F(MenuMonthCardTest, ARefusedClaimChangesNothing) {
    serve({plan(3, false, {1, 0})});
    world.scriptResult(21001, 1, "not today");
    auto* screen = open();
    screen->onSign(nullptr);
    // The checks below are for things that stay the same, so the refusal must have been handled
    // first; read too early, they would pass whatever the screen did with it.
    ASSERT_TRUE(pumpUntil([this] { return world.callsTo(21001).size() == 1; }));
    drain();
    frames.step(2);
    EXPECT_EQ(top(), screen);
    EXPECT_EQ(days(screen, "#animation"), (Strings{"today", "dayNum"}));
    EXPECT_TRUE(visible(screen, "btnSign"));
}

TEST_F(MenuMonthCardTest, WithoutAFreshStatusTheHeldOneServes) {
    struct Case {
        const char* name;
        testserver::Reply reply;
        std::vector<Plan> held;
        bool panel;
        bool dialog;
    };
    tr::queryPaymentPlanStatus::Response none;
    none.__set_StatusList({});
    // An empty list is a valid answer and hides the panel, though a plan is held. A failed
    // transfer leaves the held list in use, so {0, 1} shows as a number and today. A negative
    // result hides the panel and brings a dialog; it is scripted by result code in the loop, and
    // its reply member is not read.
    const Case cases[] = {
        {"an empty list", testserver::Reply::record(none), {plan(1, false, {1})}, false, false},
        {"a failed transfer",
         testserver::Reply::withStatus(500),
         {plan(1, false, {0, 1})},
         true,
         false},
        {"a negative result", testserver::Reply(), {plan(1, false, {1})}, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        data()->setMonthCardList(c.held);
        if (c.dialog) {
            world.scriptResult(21000, -3, "closed");
        } else {
            world.script(21000, c.reply);
        }
        auto* screen = open();
        drain();
        frames.step(2);
        EXPECT_EQ(panelShown(screen), c.panel);
        EXPECT_EQ(messageBox() != nullptr || confirmDialog() != nullptr, c.dialog);
        if (c.panel) {
            EXPECT_EQ(days(screen, "#animation"), (Strings{"dayNum", "today"}));
        }
        if (c.dialog) {
            EXPECT_EQ(data()->getMonthCardList().size(), 1u);
        }
        resetStack();
    }
}

}  // namespace
