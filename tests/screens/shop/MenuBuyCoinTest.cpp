// Coins for diamonds: the daily limit, the exchange and the critical grant.
#include <gtest/gtest.h>

#include "screens/shop/MenuBuyCoin.h"
#include "screens/shop/MenuFragResult.h"
#include "screens/shop/MenuVIP.h"
#include "support/LogCapture.h"
#include "tests/screens/shop/ShopFixture.h"

namespace {

using ferv::MenuBuyCoin;

class MenuBuyCoinTest : public shoptest::ShopFixture {
protected:
    // The starting offer is 10 diamonds for 1000 coins. It lies in the user values, where the
    // popup reads it, and an exchange replaces it with the next one.
    void SetUp() override {
        ShopFixture::SetUp();
        vipRows(3, 5, 5);
        auto& vals = data()->getUserValues();
        vals.__set_curBuySoftHardCost(10);
        vals.__set_curBuySoftGot(1000);
    }
};

// The user is at 5 of 5 and has no diamonds either, so both refusals could apply. Only the limit's
// text rises and no dialog opens, which fixes the order of the checks.
TEST_F(MenuBuyCoinTest, AtTheLimitTheExchangeIsRefusedBeforeAnyDiamondCheck) {
    user().__set_BuySoftCount(5);
    user().__set_HardMoney(0);
    auto* popup = start(MenuBuyCoin::create());
    EXPECT_EQ(labelOf(popup, "count"), "5/5");
    popup->onBuyCoin(popup->getControlByName("btnBuy"));
    frames.step(2);
    EXPECT_EQ(riseUpText(popup), "T81");
    EXPECT_EQ(confirmDialog(), nullptr);
    drain();
    EXPECT_TRUE(world.callsTo(MenuBuyCoin::kBuySoftMoney).empty());
}

// A level without a row counts as a limit of zero, shown as 0/0. With 100 diamonds at hand, the
// missing row is the only reason to refuse.
TEST_F(MenuBuyCoinTest, ALevelWithoutAVipRowIsRefused) {
    user().__set_VIP(7);
    user().__set_HardMoney(100);
    testsupport::LogCapture log;
    auto* popup = start(MenuBuyCoin::create());
    EXPECT_EQ(labelOf(popup, "count"), "0/0");
    popup->onBuyCoin(nullptr);
    frames.step(2);
    EXPECT_EQ(riseUpText(popup), "T81");
    EXPECT_GE(log.count("coins for diamonds: no VIP row for level 7, refused"), 1u);
    drain();
    EXPECT_TRUE(world.callsTo(MenuBuyCoin::kBuySoftMoney).empty());
}

// A critical exchange doubles the coins but not the price: 1000 becomes 2000 and the user ends
// with 2050 coins, while the diamonds go from 100 to 90 either way.
TEST_F(MenuBuyCoinTest, AnExchangeChargesCountsAndShowsTheNextPriceAtOnce) {
    struct Case {
        bool critical;
        int baoji;
        int coins;
    } cases[] = {{false, 0, 1000}, {true, 2, 2000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.critical);
        // Each round starts from a cleared client, so the rows and the offer from SetUp have to be
        // given again.
        resetClientState();
        vipRows(3, 5, 5);
        data()->getUserValues().__set_curBuySoftHardCost(10);
        data()->getUserValues().__set_curBuySoftGot(1000);
        user().__set_HardMoney(100);
        user().__set_SoftMoney(50);
        shareUser();
        purchases.setCoinExchange(10, 1000, c.critical);
        // The next offer differs from the first in both numbers, so the labels checked below can
        // only come from the server's reply.
        purchases.setNextCoinExchange(20, 1500);
        auto* popup = start(MenuBuyCoin::create());
        popup->onBuyCoin(nullptr);
        ASSERT_TRUE(pumpUntil([] { return topIs<ferv::MenuFragResult>(); }));
        auto* result = dynamic_cast<ferv::MenuFragResult*>(top());
        EXPECT_EQ(result->getBaoji(), c.baoji);
        // The result screen gets the full grant of this exchange, already doubled when critical,
        // not the base amount.
        EXPECT_EQ(ferv::MenuFragResult::getRewardsData().SoftMoney, c.coins);
        EXPECT_EQ(user().HardMoney, 90);
        EXPECT_EQ(user().SoftMoney, 50 + c.coins);
        EXPECT_EQ(user().BuySoftCount, 1);
        // The popup below already shows the next exchange.
        EXPECT_EQ(labelOf(popup, "cost"), "20");
        EXPECT_EQ(labelOf(popup, "coinGot"), "1500");
        EXPECT_EQ(labelOf(popup, "count"), "1/5");
        EXPECT_EQ(popup->getCurrentCost(), 20);
        resetStack();
    }
}

TEST_F(MenuBuyCoinTest, TheVipButtonOpensTheVipPagesOverThePopup) {
    auto* popup = start(MenuBuyCoin::create());
    // Steps after the tap let the new screen finish entering before the top of the stack is read.
    taps.tapNode(popup->getControlByName("btnVIP"));
    frames.step(6);
    ASSERT_TRUE(topIs<ferv::MenuVIP>());
    // Pushed, not replacing: backing out of the pages returns to the popup.
    ASSERT_TRUE(pumpUntil([] { return touchEnabled(); }));
    taps.tapNode(top()->getControlByName("btnBack"));
    frames.step(6);
    // The same popup object must be back on top, not a new one of the same type.
    EXPECT_EQ(top(), popup);
}

}  // namespace
