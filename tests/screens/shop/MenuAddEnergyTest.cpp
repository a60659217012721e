// Energy for diamonds: the price of the day's purchase, the daily limit and the reply.
#include <gtest/gtest.h>

#include "core/base/ConfirmDialog.h"
#include "engine/TimelineManager.h"
#include "screens/shop/MenuAddEnergy.h"
#include "screens/shop/MenuShopDiamond.h"
#include "support/LogCapture.h"
#include "tests/screens/shop/ShopFixture.h"

namespace {

using ferv::MenuAddEnergy;

class MenuAddEnergyTest : public shoptest::ShopFixture {
protected:
    // Prices are listed by the number of purchases already made that day: 10 for the first, 20 for
    // the second, 30 for the third. Each purchase gives 60 energy.
    void SetUp() override {
        ShopFixture::SetUp();
        vipRows(2, 5, 3);
        values().BuyEnergyHardCost = {10, 20, 30};
        values().BuyEnergyValue = 60;
    }
    // The popup shows its state by the layout sequence it plays, so the sequence's name tells
    // whether it offers the purchase or asks for more diamonds.
    static std::string playing(MenuAddEnergy* popup) {
        return popup->getAnimationManager() != nullptr
                   ? popup->getAnimationManager()->getRunningSequenceName()
                   : "<none>";
    }
};

// Two purchases made pick the third price, 30. The user has exactly 30 diamonds, so the test also
// holds the edge where the price is just covered.
TEST_F(MenuAddEnergyTest, TheThirdPurchaseOfTheDayCostsTheThirdPrice) {
    user().__set_BuyEnergyCount(2);
    user().__set_HardMoney(30);
    auto* popup = start(MenuAddEnergy::create());
    EXPECT_EQ(MenuAddEnergy::currentPrice(), 30);
    EXPECT_TRUE(popup->getHasEnoughDiamonds());
    EXPECT_EQ(playing(popup), "normal");
    EXPECT_EQ(labelOf(popup, "msg"), "T56(30,60)");
}

TEST_F(MenuAddEnergyTest, ShortOfDiamondsTheButtonLeadsToTheShopWithoutTheLimitCheck) {
    user().__set_BuyEnergyCount(3);
    user().__set_HardMoney(5);
    // A fourth price is added so that the count of 3 still has one, 40. The user is then both at
    // the daily limit and short, with 5 diamonds, and the shortage decides: the shop opens and no
    // limit dialog does.
    values().BuyEnergyHardCost = {10, 20, 30, 40};
    auto* popup = start(MenuAddEnergy::create());
    EXPECT_EQ(playing(popup), "needMoreDiamond");
    EXPECT_EQ(labelOf(popup, "msg"), "T57(60,40)");
    popup->onOK(nullptr);
    frames.step(2);
    EXPECT_TRUE(topIs<ferv::MenuShopDiamond>());
    drain();
    EXPECT_TRUE(world.callsTo(MenuAddEnergy::kBuyEnergy).empty());
}

// The user has 100 diamonds in each case, more than any listed price, so a shortage cannot be what
// stops the purchase. In the last case a count of 2 points past a list of two prices, although the
// VIP limit would still allow it.
TEST_F(MenuAddEnergyTest, RefusedPurchasesShowTheLimitDialogAndSendNothing) {
    struct Case {
        const char* name;
        int8_t count;
        int8_t vip;
        std::vector<int32_t> prices;
    } cases[] = {
        {"at the VIP limit", 3, 0, {10, 20, 30, 40}},
        {"no VIP row", 0, 9, {10}},
        {"past the price list", 2, 0, {10, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        values().BuyEnergyHardCost = c.prices;
        user().__set_BuyEnergyCount(c.count);
        user().__set_VIP(c.vip);
        user().__set_HardMoney(100);
        auto* popup = start(MenuAddEnergy::create());
        popup->onOK(nullptr);
        frames.step(2);
        ferv::ConfirmDialog* dialog = confirmDialog();
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(labelOf(dialog, "title"), "T110");
        EXPECT_EQ(labelOf(dialog, "msg"), "T301");
        EXPECT_EQ(dialog->getButtonCodes(), (std::vector<int>{0, 100}));
        // The dialog has no delegate, so its buttons report nothing back to the popup.
        EXPECT_EQ(dialog->getDelegate(), nullptr);
        resetStack();
    }
    // One drain after the loop is enough: a request from any of the cases would be among the calls
    // by now.
    drain();
    EXPECT_TRUE(world.callsTo(MenuAddEnergy::kBuyEnergy).empty());
}

TEST_F(MenuAddEnergyTest, TheServersBaseIsTakenAndEveryAnsweredPurchaseIsCounted) {
    user().__set_HardMoney(100);
    // Full, so the overlay's energy upkeep asks for nothing.
    user().__set_Energy(5);
    user().__set_EnergyMax(5);
    shareUser();
    // A screen below the popup makes its closing visible: the purchase is done when this one is on
    // top again.
    ferv::MenuShopDiamond* below = start(ferv::MenuShopDiamond::create());
    testsupport::LogCapture log;
    auto* popup = push(MenuAddEnergy::create());
    popup->onOK(nullptr);
    ASSERT_TRUE(pumpUntil([&] { return top() == below; }));
    // The first price, 10, is taken from 100. The energy goes from 5 to 65, well over its maximum
    // of 5, so bought energy is not cut at the maximum.
    EXPECT_EQ(user().HardMoney, 90);
    EXPECT_EQ(user().Energy, 65);
    EXPECT_EQ(user().BuyEnergyCount, 1);

    // The pop has finished before the next popup opens.
    frames.step(10);
    world.scriptResult(MenuAddEnergy::kBuyEnergy, 2, "try later");
    popup = push(MenuAddEnergy::create());
    popup->onOK(nullptr);
    ASSERT_TRUE(pumpUntil([] { return messageBox() != nullptr; }));
    EXPECT_EQ(labelOf(messageBox(), "msg"), "try later");
    // The refused purchase leaves the day's count at 1, while the analytics event is logged for
    // both answers. The capture starts before the first popup, so it holds the two.
    EXPECT_EQ(user().BuyEnergyCount, 1);
    EXPECT_EQ(log.count("analytics: event BUY_ENERGY_COUNT"), 2u);
}

}  // namespace
