// The bet dialog: its range, the difference charged or refunded, the three
// stakes it sends, and a reply that closes it before it is looked at.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "bidGambling_types.h"
#include "engine/ControlSlider.h"
#include "screens/modes/MenuGambling.h"
#include "screens/modes/MenuGamblingBet.h"
#include "support/LogCapture.h"
#include "tests/screens/modes/BettingFixture.h"

namespace {

namespace ks = kickvale::structs;
namespace tr = kickvale::transport;
using bettingtest::matchId;
using bettingtest::rowOf;
using bettingtest::textOf;
using campaigntest::labelOf;
using ferv::MenuGambling;
using ferv::MenuGamblingBet;

// The tests follow one path: stakes() sets the stored bet and the money, openBet() puts the dialog
// over the hub, choose() moves the slider and confirm() presses OK. The hub is kept so that its
// row can be read once the dialog has closed.
class MenuGamblingBetTest : public bettingtest::BettingFixture {
protected:
    // Match 401 (tomorrow, waiting; odds 1.5, 2.0, 3.0) with these stakes.
    void stakes(int a, int b, int draw, int money) {
        // The whole map is replaced by this one bet, so a test that loops starts each round from
        // the same stakes, whatever the round before stored.
        data->setGambingMatchInfo({{kMatch, bettingtest::bet(kMatch, a, b, draw)}});
        user.__set_GamblingMoney(money);
        data->setUserbase(user);
    }
    // The hub, then the dialog for the outcome over it.
    MenuGamblingBet* openBet(int outcome) {
        hub = open<MenuGambling>();
        // The dialog takes no arguments: it finds its match and outcome in the shared data, so
        // both are set before it is created. Outcome 0 is a win for A, 1 a win for B and 2 a draw.
        data->setCurGamblingMatch(kMatch);
        data->setCurGamblingBet(outcome);
        MenuGamblingBet* screen = push(MenuGamblingBet::create());
        frames.step();
        return screen;
    }
    void choose(MenuGamblingBet* screen, int amount) {
        screen->getSlider()->setValue(static_cast<float>(amount));
    }
    void confirm(MenuGamblingBet* screen) {
        screen->onOk(nullptr);
        drain();
        frames.step(2);
    }
    // Holds the bids sent since the test's world began, not just the last one, so a looping test
    // has to compare against a running total.
    std::vector<tr::bidGambling::Request> bids() {
        return world.requests<tr::bidGambling::Request>(MenuGamblingBet::kBidGambling);
    }
    const ks::UserGamblingMatchInfo& stored() { return data->getGambingMatchInfo()[kMatch]; }

    static constexpr int kMatch = 401;
    MenuGambling* hub = nullptr;
};

TEST_F(MenuGamblingBetTest, TheRangeRunsToTheStakePlusTheBettingMoney) {
    stakes(0, 50, 0, 20);
    MenuGamblingBet* screen = openBet(1);
    EXPECT_EQ(screen->getAmount(), 50);
    // The 50 already staked can be staked again, so the top is 50 + 20 = 70. The earnings label
    // starts from the stored stake: 50 at odds of 2.0 is 100.
    EXPECT_EQ(screen->getMaximum(), 70);
    EXPECT_EQ(labelOf(screen, "max"), "70");
    EXPECT_EQ(screen->getSlider()->getMinimumValue(), 0.f);
    EXPECT_EQ(screen->getSlider()->getMaximumValue(), 70.f);
    EXPECT_EQ(labelOf(screen, "team"), "B401");
    EXPECT_EQ(labelOf(screen, "earn"), "100");
    screen->onInc(nullptr);
    screen->onInc(nullptr);
    EXPECT_EQ(labelOf(screen, "curBet"), "52");
    // At either end of the range a further step must change nothing: 70 stays 70 and, below, 0
    // stays 0.
    choose(screen, 70);
    screen->onInc(nullptr);
    EXPECT_EQ(labelOf(screen, "bet"), "70");
    choose(screen, 0);
    screen->onDec(nullptr);
    EXPECT_EQ(screen->getAmount(), 0);
}

TEST_F(MenuGamblingBetTest, OnlyTheDifferenceIsChargedOrRefunded) {
    // From a stake of 50 with 20 in hand, going to 70 costs 20 and leaves 0, going down to 30
    // gives 20 back and leaves 40, and staying at 50 sends no bid and leaves 20.
    struct Case {
        int amount;
        size_t bids;
        int money;
    } cases[] = {{70, 1, 0}, {30, 1, 40}, {50, 0, 20}};
    size_t sent = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.amount);
        stakes(10, 50, 0, 20);
        MenuGamblingBet* screen = openBet(1);
        choose(screen, c.amount);
        confirm(screen);
        sent += c.bids;
        ASSERT_EQ(bids().size(), sent);
        EXPECT_EQ(top(), hub);
        EXPECT_EQ(data->getUserbase().GamblingMoney, c.money);
        EXPECT_EQ(stored().BWin, c.amount);
        // An unchanged stake sends nothing, so bids().back() would be the bid of an earlier round.
        if (c.bids == 0) continue;
        const tr::bidGambling::Request sentBid = bids().back();
        EXPECT_EQ(sentBid.GamblingMatchId, kMatch);
        // A bid carries all three stakes as totals, not the change, so the untouched 10 on A has
        // to go along with it.
        EXPECT_EQ(sentBid.AWin, 10);
        EXPECT_EQ(sentBid.BWin, c.amount);
        EXPECT_EQ(sentBid.Draw, 0);
        // The hub's row shows the new stake.
        auto row = rowOf(hub, "list2", kMatch);
        EXPECT_EQ(textOf(row, "bet1.String"), std::to_string(c.amount));
        EXPECT_EQ(textOf(row, "earn1.String"), std::to_string(c.amount * 2));
    }
}

TEST_F(MenuGamblingBetTest, ARaiseBeyondTheMoneyAsksForBettingMoney) {
    stakes(0, 0, 0, 0);
    MenuGamblingBet* screen = openBet(0);
    // Stake and money are both 0, yet the top is 1 and not 0. The slider can therefore be moved to
    // a stake that cannot be paid, and it is onOk() that turns it down.
    EXPECT_EQ(screen->getMaximum(), 1);
    choose(screen, 1);
    screen->onOk(nullptr);
    frames.step();
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(messageOf(dialog()), "T1530");
    EXPECT_EQ(dialog()->getButtonCodes(), (std::vector<int>{0, 130}));
    // Button 0 only dismisses the question; the bet dialog stays on top with nothing sent.
    ASSERT_TRUE(tapDialogButton(0));
    EXPECT_EQ(top(), screen);
    EXPECT_TRUE(bids().empty());
    // Back at the stored stake it closes without a call.
    choose(screen, 0);
    confirm(screen);
    EXPECT_EQ(top(), hub);
    EXPECT_TRUE(bids().empty());
}

TEST_F(MenuGamblingBetTest, AReplyClosesTheDialogButOnlyResultZeroStores) {
    // One code on each side of zero, since both count as a refusal.
    struct Case {
        const char* name;
        int result;
    } cases[] = {{"positive", 3}, {"negative", -2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A draw stake of 4 at odds of 3.0 earns 12. The 10 chosen below lies within 4 + 30 and
        // would cost 6, so money still at 30 shows that nothing was charged.
        stakes(0, 0, 4, 30);
        MenuGamblingBet* screen = openBet(2);
        EXPECT_EQ(labelOf(screen, "team"), "T252");
        EXPECT_EQ(labelOf(screen, "earn"), "12");
        world.scriptResult(MenuGamblingBet::kBidGambling, static_cast<int8_t>(c.result), "no");
        choose(screen, 10);
        confirm(screen);
        EXPECT_NE(top(), screen);
        // Either refusal says the server's word over the hub.
        ASSERT_TRUE(dialog() != nullptr || topIs<ferv::MessageBox>());
        EXPECT_EQ(messageOf(dynamic_cast<QuorvelLib::Scene*>(top())), "no");
        EXPECT_EQ(stored().Draw, 4);
        EXPECT_EQ(data->getUserbase().GamblingMoney, 30);
        EXPECT_EQ(textOf(rowOf(hub, "list2", kMatch), "bet2.String"), "4");
    }
}

TEST_F(MenuGamblingBetTest, ATransportFailureLeavesTheDialogOpen) {
    stakes(5, 0, 0, 30);
    MenuGamblingBet* screen = openBet(0);
    // Unlike a refusal with a result code, a failed call brings no answer to act on, so the dialog
    // stays open and the raise from 5 to 9 is neither stored nor charged.
    world.script(MenuGamblingBet::kBidGambling, testserver::Reply::withStatus(500));
    choose(screen, 9);
    confirm(screen);
    EXPECT_EQ(top(), screen);
    EXPECT_EQ(stored().AWin, 5);
    EXPECT_EQ(data->getUserbase().GamblingMoney, 30);
}

TEST_F(MenuGamblingBetTest, AMatchThatIsGoneClosesTheDialogAtOnce) {
    testsupport::LogCapture log;
    // The steps of openBet() are written out here because it would select match 401. 12345 is in
    // no day's list.
    hub = open<MenuGambling>();
    data->setCurGamblingMatch(12345);
    data->setCurGamblingBet(0);
    push(MenuGamblingBet::create());
    frames.step(3);
    EXPECT_EQ(top(), hub);
    // Three frames pass, but the missing match is logged just once.
    EXPECT_EQ(log.count("no match 12345"), 1u);
}

}  // namespace
