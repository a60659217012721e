// The commodity shop: the rows, the number picker, the total price and the purchase.
#include <string>

#include <gtest/gtest.h>

#include "buyCommodity_types.h"
#include "quorvel/scene/MenuNumberSelector.h"
#include "screens/shop/MenuFragResult.h"
#include "screens/shop/MenuShopCommodity.h"
#include "support/LogCapture.h"
#include "tests/screens/shop/ShopFixture.h"

namespace {

namespace ks = kickvale::structs;
namespace tr = kickvale::transport;
using ferv::MenuShopCommodity;

// Fills the client's commodity list, opens the picker from a row and answers it. The purchase runs
// from row to picker to confirmation to server, and the tests stop it at different points along
// that way.
class MenuShopCommodityTest : public shoptest::ShopFixture {
protected:
    // Appends to the list, so the order of the calls decides the row and the id does not. It never
    // clears anything, so a loop has to reset the client state first.
    void offer(int32_t id, const std::string& name, int32_t price) {
        ks::Goods goods;
        goods.__set_Id(id);
        goods.__set_Name(name);
        goods.__set_Brief("usable");
        goods.__set_MoneyValue(price);
        goods.__set_Profile("potion.png");
        values().CommodityListDef.push_back(goods);
    }
    // Opens the picker from the row and picks the count.
    ferv::MenuNumberSelector* pick(MenuShopCommodity* screen, int row, int count) {
        auto rows = rowsOf(screen);
        // A row number past the end throws here, while a row without a cell gives null. The
        // callers check for null before they use the picker.
        QuorvelLib::ZelkItem* cell = rows.at(static_cast<size_t>(row))->getLinkItem();
        if (cell == nullptr) return nullptr;
        screen->onSetBuyNumber(cell->getControlByName("btnBuy"));
        frames.step(2);
        auto* picker = dynamic_cast<ferv::MenuNumberSelector*>(top());
        if (picker == nullptr) return nullptr;
        // The picker starts at 1, so the loop does too: a count of 10 takes nine steps.
        for (int i = 1; i < count; ++i) picker->onInc(nullptr);
        return picker;
    }
};

// The list is not sorted by id: 5 stays ahead of 3. A row's GUID is its position in the list, so
// Elixir has 1 and not its id 3.
TEST_F(MenuShopCommodityTest, RowsShowTheCommoditiesInListOrder) {
    offer(5, "Potion", 15);
    offer(3, "Elixir", 40);
    auto* screen = start(MenuShopCommodity::create());
    auto rows = rowsOf(screen);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1]->getGUID(), 1);
    EXPECT_EQ(rowText(rows[1], "name.String"), "Elixir");
    EXPECT_EQ(rowText(rows[1], "price.String"), "40");
    EXPECT_EQ(rowText(rows[0], "bgLeft.File"), "res/images/ui/shop/shop_ui_03.png");
    EXPECT_FALSE(rowFlag(rows[0], "image.Visible"));
    // The key must be present, so that the false above is a value the screen set and not just a
    // missing one.
    EXPECT_NE(rows[0]->getValue("image.Visible"), nullptr);
}

// The lower bound of 1 also means that an empty purchase cannot be picked.
TEST_F(MenuShopCommodityTest, ThePickerOffersOneToNinetyNineAndStaysBelowTheConfirmation) {
    offer(5, "Potion", 15);
    auto* screen = start(MenuShopCommodity::create());
    ferv::MenuNumberSelector* picker = pick(screen, 0, 1);
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->getMinValue(), 1);
    EXPECT_EQ(picker->getMaxValue(), 99);
    EXPECT_EQ(picker->getCurValue(), 1);
    EXPECT_EQ(screen->getIntValues()["index"], 0);
}

// Taps the second row on purpose: index 1 cannot be mistaken for a value left at 0.
TEST_F(MenuShopCommodityTest, TheRowsBuyButtonOpensThePickerForItsRow) {
    offer(5, "Potion", 15);
    offer(3, "Elixir", 40);
    auto* screen = start(MenuShopCommodity::create());
    QuorvelLib::ZelkItem* cell = rowsOf(screen).at(1)->getLinkItem();
    ASSERT_NE(cell, nullptr);
    taps.tapNode(cell->getControlByName("btnBuy"));
    frames.step(6);
    auto* picker = dynamic_cast<ferv::MenuNumberSelector*>(top());
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->getCurValue(), 1);
    EXPECT_EQ(screen->getIntValues()["index"], 1);
}

// Ten pieces at 15 cost 150. With 149 diamonds the shortage dialog comes up, with 150 the
// confirmation. A check against the single price of 15 would let both through.
TEST_F(MenuShopCommodityTest, TheDiamondCheckUsesTheTotalForAllPieces) {
    struct Case {
        int32_t diamonds;
        bool dialog;
        bool confirmation;
    } cases[] = {{149, true, false}, {150, false, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.diamonds);
        // Needed because offer() appends, and a second Potion would otherwise join the list in the
        // second round.
        resetClientState();
        offer(5, "Potion", 15);
        user().__set_HardMoney(c.diamonds);
        auto* screen = start(MenuShopCommodity::create());
        ferv::MenuNumberSelector* picker = pick(screen, 0, 10);
        ASSERT_NE(picker, nullptr);
        picker->onOk(nullptr);
        frames.step(2);
        EXPECT_EQ(confirmDialog() != nullptr, c.dialog);
        // An ASSERT, because the lines below read labels from the box.
        ASSERT_EQ(messageBox() != nullptr, c.confirmation);
        if (c.confirmation) {
            EXPECT_EQ(labelOf(messageBox(), "title"), "T396");
            // The arguments are the count, the name, the total of 10 x 15 and a further text.
            EXPECT_EQ(labelOf(messageBox(), "msg"), "T397(10,Potion,150,T20)");
            EXPECT_EQ(screen->getIntValues()["buyCount"], 10);
        }
        resetStack();
    }
    drain();
    // The confirmation was shown but not answered, so no purchase may have been sent.
    EXPECT_TRUE(world.callsTo(MenuShopCommodity::kBuyCommodity).empty());
}

TEST_F(MenuShopCommodityTest, APurchaseTakesTheServersBaseAndOpensTheRewardScreenOverThePicker) {
    offer(5, "Potion", 15);
    user().__set_HardMoney(200);
    user().__set_SoftMoney(7);
    shareUser();
    // The server holds 900 where the client holds 7, so the amount seen after the purchase tells
    // which side it came from.
    world.edit([](testserver::WorldState& s) { s.user.__set_SoftMoney(900); });
    auto* screen = start(MenuShopCommodity::create());
    ferv::MenuNumberSelector* picker = pick(screen, 0, 10);
    ASSERT_NE(picker, nullptr);
    picker->onOk(nullptr);
    frames.step(2);
    answerMessageBox();
    ASSERT_TRUE(pumpUntil([] { return topIs<ferv::MenuFragResult>(); }));
    const auto request = world.requests<tr::buyCommodity::Request>(16001).at(0);
    EXPECT_EQ(request.CommodityId, 5);
    EXPECT_EQ(request.buyCount, 10);
    // The server's base, not the local sums.
    EXPECT_EQ(user().HardMoney, 50);
    EXPECT_EQ(user().SoftMoney, 900);
    EXPECT_EQ(data()->getBag()[5].Quantity, 10);
    ASSERT_EQ(ferv::MenuFragResult::getRewardsData().Goods.size(), 1u);
    // The picker stays under the reward screen.
    const auto& stack = QuorvelLib::Director::getSceneStack();
    // Checked first because size() is unsigned: with fewer than two scenes the index below would
    // wrap around.
    ASSERT_GE(stack.size(), 2u);
    EXPECT_NE(dynamic_cast<ferv::MenuNumberSelector*>(stack[stack.size() - 2]), nullptr);
}

// 2 x 2000000000 is 4000000000, above the 32-bit limit of 2147483647. Wrapped, it would be
// -294967296, a total that any balance covers, so the purchase has to stop before both the
// shortage dialog and the confirmation.
TEST_F(MenuShopCommodityTest, ATotalBeyondThirtyTwoBitsIsRefused) {
    offer(5, "Gold bar", 2000000000);
    user().__set_HardMoney(2147483647);
    testsupport::LogCapture log;
    auto* screen = start(MenuShopCommodity::create());
    ferv::MenuNumberSelector* picker = pick(screen, 0, 2);
    ASSERT_NE(picker, nullptr);
    picker->onOk(nullptr);
    frames.step(2);
    EXPECT_EQ(messageBox(), nullptr);
    EXPECT_EQ(confirmDialog(), nullptr);
    EXPECT_EQ(log.count("commodities: a price of 4000000000 does not fit, refused"), 1u);
}

TEST_F(MenuShopCommodityTest, ACommodityGoneBeforeTheConfirmationDoesNothing) {
    offer(5, "Potion", 15);
    user().__set_HardMoney(200);
    auto* screen = start(MenuShopCommodity::create());
    ferv::MenuNumberSelector* picker = pick(screen, 0, 1);
    ASSERT_NE(picker, nullptr);
    // The picker is already open when the list is emptied, so its OK refers to a row whose
    // commodity no longer exists. The picker just stays on top.
    values().CommodityListDef.clear();
    picker->onOk(nullptr);
    frames.step(2);
    EXPECT_EQ(top(), picker);
}

}  // namespace
