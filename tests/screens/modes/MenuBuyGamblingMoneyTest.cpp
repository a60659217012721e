// The betting-money purchase: the price shown at the diamond rate, the
// checks before the call and the one-to-one update of both currencies.
#include <cmath>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ControlSlider.h"
#include "screens/modes/GamblingRules.h"
#include "screens/modes/MenuBuyGamblingMoney.h"
#include "support/LogCapture.h"
#include "tests/screens/modes/BettingFixture.h"
#include "userGamblingTransaction_types.h"

namespace {

namespace tr = kickvale::transport;
using campaigntest::labelOf;
using ferv::MenuBuyGamblingMoney;

// Opens the purchase screen with a chosen balance and rate, and reads back the requests sent. A
// purchase takes two steps: onOk on the screen asks, and confirmBox answers.
class MenuBuyGamblingMoneyTest : public bettingtest::BettingFixture {
protected:
    // The balance and the rate are stored before the screen opens, because its maximum and price
    // come from them. Betting money starts at 5, so buying 45 ends at 50.
    MenuBuyGamblingMoney* openWith(int diamonds, double rate) {
        user.__set_HardMoney(diamonds);
        user.__set_GamblingMoney(5);
        data->setUserbase(user);
        data->setGamblingMoneyRateHard(rate);
        return open<MenuBuyGamblingMoney>();
    }
    std::vector<tr::userGamblingTransaction::Request> purchases() {
        return world.requests<tr::userGamblingTransaction::Request>(
            MenuBuyGamblingMoney::kTransaction);
    }
    // Taps the confirm button of the yes/no box on top.
    void confirmBox() {
        // The cast gives null when another screen is on top. The ASSERT then leaves this helper
        // alone, and the caller's own checks still run.
        auto* box = dynamic_cast<ferv::MessageBox*>(top());
        ASSERT_NE(box, nullptr);
        box->onOk(nullptr);
        drain();
        frames.step(2);
    }
};

// 45 at rate 2.0 is 22.5 and is cut to 22. Rates of zero, below zero and NaN fall back to the
// amount itself, and each writes one log line naming the rate, hence the count of 3.
TEST(GamblingPriceTest, ThePriceDividesByTheRateAndSurvivesAnUnusableOne) {
    testsupport::LogCapture log;
    EXPECT_EQ(ferv::GamblingRules::price(45, 2.0), 22);
    EXPECT_EQ(ferv::GamblingRules::price(45, 1.0), 45);
    EXPECT_EQ(ferv::GamblingRules::price(45, 0.0), 45);
    EXPECT_EQ(ferv::GamblingRules::price(45, -3.0), 45);
    EXPECT_EQ(ferv::GamblingRules::price(45, std::nan("")), 45);
    EXPECT_EQ(log.count("rate"), 3u);
}

TEST_F(MenuBuyGamblingMoneyTest, APurchaseMovesDiamondsToBettingMoneyOneToOne) {
    MenuBuyGamblingMoney* screen = openWith(120, 2.0);
    EXPECT_EQ(screen->getAmount(), 1);
    EXPECT_EQ(labelOf(screen, "max"), "120");
    // Moving the slider updates the number and the price at once, without a frame in between.
    screen->getSlider()->setValue(45.f);
    EXPECT_EQ(labelOf(screen, "number"), "45");
    EXPECT_EQ(labelOf(screen, "price"), "22");
    screen->onOk(nullptr);
    frames.step();
    // The question names 45 for both currencies; the rate of 2.0 shows in the price label alone.
    EXPECT_EQ(messageOf(top()), "T1526(45,45)");
    confirmBox();
    ASSERT_EQ(purchases().size(), 1u);
    const tr::userGamblingTransaction::Request sent = purchases().back();
    EXPECT_EQ(sent.BuyGamblingMoney.Value, 45);
    // The amount is an optional value, so IsDefined has to be set along with Value for the request
    // to carry it.
    EXPECT_TRUE(sent.BuyGamblingMoney.IsDefined);
    EXPECT_FALSE(sent.BuyBundle);
    // 5 + 45 gives 50 betting money and 120 - 45 leaves 75 diamonds, so the 22 from the price
    // label is not what is deducted.
    EXPECT_EQ(data->getUserbase().GamblingMoney, 50);
    EXPECT_EQ(data->getUserbase().HardMoney, 75);
    EXPECT_FALSE(topIs<MenuBuyGamblingMoney>());
}

TEST_F(MenuBuyGamblingMoneyTest, ARefusedPurchaseClosesAndChangesNothing) {
    MenuBuyGamblingMoney* screen = openWith(120, 1.0);
    // The refusal can be scripted after opening because the purchase is sent by confirmBox and not
    // by onOk.
    world.scriptResult(MenuBuyGamblingMoney::kTransaction, -1, "closed");
    screen->onOk(nullptr);
    frames.step();
    confirmBox();
    EXPECT_FALSE(topIs<MenuBuyGamblingMoney>());
    EXPECT_EQ(data->getUserbase().GamblingMoney, 5);
    EXPECT_EQ(data->getUserbase().HardMoney, 120);
}

TEST_F(MenuBuyGamblingMoneyTest, ARefusalShowsTheServersWordAndChangesNothing) {
    struct Case {
        const char* name;
        // The third case is 66, the value 2 with bit 0x40 added: the bit must not turn a refusal
        // into a success.
        int8_t result;
    } cases[] = {{"positive", 2}, {"negative", -1}, {"positive with the bit", 0x40 | 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MenuBuyGamblingMoney* screen = openWith(120, 1.0);
        world.scriptResult(MenuBuyGamblingMoney::kTransaction, c.result, "closed today");
        screen->onOk(nullptr);
        frames.step();
        confirmBox();
        EXPECT_FALSE(topIs<MenuBuyGamblingMoney>());
        // The server's message may come as a dialog or as a message box; either is accepted, and
        // its text is checked next.
        ASSERT_TRUE(dialog() != nullptr || topIs<ferv::MessageBox>());
        EXPECT_EQ(messageOf(dynamic_cast<QuorvelLib::Scene*>(top())), "closed today");
        EXPECT_EQ(data->getUserbase().GamblingMoney, 5);
        EXPECT_EQ(data->getUserbase().HardMoney, 120);
    }
}

TEST_F(MenuBuyGamblingMoneyTest, MoreDiamondsOnReturnRaiseTheMaximumAndKeepTheAmount) {
    MenuBuyGamblingMoney* screen = openWith(10, 1.0);
    screen->getSlider()->setValue(7.f);
    // Changes the balance behind the open screen. Calling onEnterExt by hand then stands for
    // coming back to it, which raises the maximum from 10 to 300 while the chosen 7 stays.
    data->getUserbase().__set_HardMoney(300);
    screen->onEnterExt();
    EXPECT_EQ(screen->getMaximum(), 300);
    EXPECT_EQ(labelOf(screen, "max"), "300");
    EXPECT_EQ(screen->getSlider()->getMaximumValue(), 300.f);
    EXPECT_EQ(screen->getAmount(), 7);
    EXPECT_EQ(labelOf(screen, "number"), "7");
}

TEST_F(MenuBuyGamblingMoneyTest, ZeroOrTooFewDiamondsSendNothing) {
    MenuBuyGamblingMoney* screen = openWith(0, 1.0);
    // The maximum is 1 and not 0 without diamonds, so the first onOk tries to buy 1 and meets the
    // check for too few diamonds.
    EXPECT_EQ(screen->getMaximum(), 1);
    screen->onOk(nullptr);
    frames.step();
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(messageOf(dialog()), "T163");
    ASSERT_TRUE(tapDialogButton(0));
    // After one step down the second onOk is stopped by another check, which answers with a
    // rise-up message instead of a dialog.
    screen->onDec(nullptr);
    screen->onOk(nullptr);
    frames.step();
    EXPECT_EQ(laddertest::riseUp(screen), "T1527");
    EXPECT_TRUE(purchases().empty());
}

TEST_F(MenuBuyGamblingMoneyTest, ThePlusButtonStopsAtTheMaximumAndMovesTheSlider) {
    MenuBuyGamblingMoney* screen = openWith(3, 2.0);
    ASSERT_EQ(screen->getMaximum(), 3);
    screen->onInc(nullptr);
    EXPECT_EQ(screen->getAmount(), 2);
    EXPECT_FLOAT_EQ(screen->getSlider()->getValue(), 2.f);
    EXPECT_EQ(labelOf(screen, "number"), "2");
    EXPECT_EQ(labelOf(screen, "price"), "1");
    // The amount goes from 2 to 3 with the first of these taps, and the second is held at the
    // maximum of 3.
    screen->onInc(nullptr);
    screen->onInc(nullptr);
    EXPECT_EQ(screen->getAmount(), 3);
    EXPECT_FLOAT_EQ(screen->getSlider()->getValue(), 3.f);
    EXPECT_EQ(labelOf(screen, "number"), "3");
}

}  // namespace
