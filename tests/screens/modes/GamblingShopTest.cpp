// The shop of bundles paid with betting money, on the betting hub's tab and
// on its own screen: which bundles make rows and which bundle each row buys,
// the row sides, the purchase and its reply, and a failed list asked again.
#include <cmath>
#include <string>
#include <type_traits>
#include <vector>

#include <gtest/gtest.h>

#include "quorvel/controls/Actor.h"
#include "quorvel/controls/ZelkCheckBox.h"
#include "quorvel/lists/ZelkItem.h"
#include "screens/modes/GamblingShop.h"
#include "screens/modes/MenuBuyGamblingMoney.h"
#include "screens/modes/MenuGambling.h"
#include "screens/modes/MenuShopGamblingMoney.h"
#include "screens/shop/MenuFragResult.h"
#include "support/LogCapture.h"
#include "tests/screens/modes/BettingFixture.h"
#include "userGamblingTransaction_types.h"

namespace {

namespace ks = kickvale::structs;
namespace tr = kickvale::transport;
namespace gb = kickvale::gamblingBundle;
using bettingtest::intOf;
using bettingtest::rowsOf;
using bettingtest::textOf;
using ferv::GamblingShop;
using ferv::MenuGambling;
using ferv::MenuShopGamblingMoney;

// The type is narrowed to eight bits, so keep it within -128 to 127. For type 1 the id is a key of
// PlayerPackagesDef, for type 2 the Id of a commodity.
gb::GamblingBundle bundle(int type, int id, int cost) {
    gb::GamblingBundle out;
    out.__set_Type(static_cast<int8_t>(type));
    out.__set_BundleId(id);
    out.__set_Cost(cost);
    return out;
}

// Runs the same checks on the hub and on the shop screen through templates over the screen type.
// Three numbers must be kept apart: a row's place in the list, its GUID, and the tag of its buy
// button, which is the bundle's index in the server's list.
class GamblingShopTest : public bettingtest::BettingFixture {
protected:
    // Prepares the global values and the world's answers before a case opens a screen, because the
    // screen asks for the bundles as it opens.
    void SetUp() override {
        BettingFixture::SetUp();
        ks::structGlobalVals vals;
        ks::structCardPackage pack;
        pack.__set_Name("pack");
        pack.__set_Brief("five stars");
        pack.__set_PackageIcon("pack.png");
        ks::structPlayerBrief first, second;
        first.__set_Name("Pele");
        second.__set_Name("Eusebio");
        pack.__set_PlayerList({first, second});
        // The sole pack defined, under key 5; bundle id 4 in the list below therefore finds
        // nothing.
        vals.PlayerPackagesDef[5] = pack;
        ks::Goods drink, boots;
        drink.__set_Id(77);
        drink.__set_Name("drink");
        boots.__set_Id(88);
        boots.__set_Name("boots");
        boots.__set_Profile("boots.png");
        // Boots stand second, at index 1, and that index is what the goods row carries as its
        // GUID.
        vals.__set_CommodityListDef({drink, boots});
        data->setGlobalVals(vals);
        // A pack missing from the global values, a pack, goods, another type.
        tr::userGamblingBundles::Response list;
        // Indexes 0 to 3. Index 0 lacks its pack and index 3 has a type without rows, so two rows
        // remain, with tags 1 and 2. Since the first entry drops out, row numbers and bundle
        // indexes differ, and a mix-up of the two shows.
        list.__set_Bundles(
            {bundle(1, 4, 10), bundle(1, 5, 30), bundle(2, 88, 20), bundle(3, 5, 1)});
        betting.setBundles(list);
        tr::userGamblingTransaction::Response bought;
        bought.__set_SoftMoneyToGamblingMoneyRate(4.0);
        bought.__set_HardMoneyToGamblingMoneyRate(2.0);
        ks::structRewards rewards;
        rewards.__set_SoftMoney(500);
        bought.__set_BundleItems(rewards);
        // This flag makes the reply count as one with items, which opens the result screen;
        // WithoutItemsOnlyTheRatesChange covers the other case.
        bought.__set_BundleItemsSet(true);
        betting.setTransaction(bought);
    }
    // The purchase requests the world has received so far, oldest first, so back() is the latest.
    std::vector<tr::userGamblingTransaction::Request> purchases() {
        return world.requests<tr::userGamblingTransaction::Request>(GamblingShop::kTransaction);
    }
    static engine::Node* buyButton(const QuorvelLib::ZelkItemDataPtr& row) {
        return bettingtest::cellControl(row, "btnBuy");
    }
    // Accepts the purchase question, handles the reply and gives a newly pushed screen two frames
    // to run. A failed ASSERT leaves just this helper, not the case, so callers check the outcome
    // themselves.
    void confirmBox() {
        auto* box = dynamic_cast<ferv::MessageBox*>(top());
        ASSERT_NE(box, nullptr);
        box->onOk(nullptr);
        drain();
        frames.step(2);
    }
    // The shop's rows on either screen, the hub's tab shown.
    template <class Screen>
    std::vector<QuorvelLib::ZelkItemDataPtr> shopRows(Screen* screen) {
        // The hub has this tab and the shop screen doesn't, so there the lookup gives null and the
        // step is skipped. A tab that is already checked is left alone, which makes repeated calls
        // harmless.
        if (auto* tab = screen->template getControlByName<QuorvelLib::ZelkCheckBox>("checkBox3")) {
            if (!tab->getChecked()) {
                tab->setChecked(true);
                frames.step(2);
            }
        }
        return rowsOf(screen, std::is_same<Screen, MenuGambling>::value ? "list3" : "goodsList");
    }
    // Checks what the two rows show, then buys each one and compares the bundle sent with the one
    // the row's tag points at.
    template <class Screen>
    void buysWhatItShows() {
        Screen* screen = open<Screen>();
        auto rows = shopRows(screen);
        // Must hold before rows[0] and rows[1] are read.
        ASSERT_EQ(rows.size(), 2u);
        const auto& pack = rows[0];
        const auto& goods = rows[1];
        // The GUID is the pack's key, 5, while the tag is the bundle's index, 1.
        EXPECT_EQ(pack->getGUID(), 5);
        EXPECT_EQ(intOf(pack, "btnBuy.Tag"), 1);
        EXPECT_EQ(textOf(pack, "player1.String"), "Pele");
        EXPECT_EQ(textOf(pack, "player2.String"), "Eusebio");
        EXPECT_EQ(textOf(pack, "price.String"), "30");
        EXPECT_EQ(textOf(pack, "image.File"), "res/images/ui/shop/pack.png");
        // Here the GUID is the index of boots among the commodities, not its Id 88; the tag is
        // again the bundle's index, 2.
        EXPECT_EQ(goods->getGUID(), 1);
        EXPECT_EQ(intOf(goods, "btnBuy.Tag"), 2);
        EXPECT_EQ(textOf(goods, "name.String"), "boots");
        EXPECT_EQ(textOf(goods, "webImage.BoundleFilePath"), "res/images/card/boots.png");

        for (const auto& row : {pack, goods}) {
            engine::Node* button = buyButton(row);
            ASSERT_NE(button, nullptr);
            // onBuyConfirm() receives the button, so the tag must have reached the bound control
            // and not just the row data.
            EXPECT_EQ(button->getTag(), intOf(row, "btnBuy.Tag"));
            screen->onBuyConfirm(button, 0);
            frames.step();
            // The last argument is itself a text, so its own "T1543" appears inside the message.
            const std::string expected =
                row == pack ? "T408(pack,30,T1543)" : "T397(1,boots,20,T1543)";
            EXPECT_EQ(messageOf(top()), expected);
            confirmBox();
            ASSERT_FALSE(purchases().empty());
            const tr::userGamblingTransaction::Request sent = purchases().back();
            EXPECT_TRUE(sent.BuyBundle);
            // For the pack this is entry 1, id 5 at cost 30; taking the row number 0 instead would
            // send the bundle with id 4.
            EXPECT_EQ(sent.Bundle, data->getGambingBoundles()[size_t(intOf(row, "btnBuy.Tag"))]);
            EXPECT_TRUE(topIs<ferv::MenuFragResult>());
            // Removes the result screen so that the second purchase starts from the shop again.
            QuorvelLib::Director::popScene();
            frames.step(2);
        }
        // 100 at the start less both prices leaves 50.
        EXPECT_EQ(data->getUserbase().GamblingMoney, 100 - 30 - 20);
        EXPECT_EQ(data->getUserbase().SoftMoney, 1000);
        EXPECT_EQ(data->getGamblingMoneyRateHard(), 2.0);
    }
    // Both screens with the shop list turn a row the same way.
    template <class Screen>
    void turnsAndKeepsTheSide() {
        Screen* screen = open<Screen>();
        auto pack = shopRows(screen)[0];
        engine::Node* detail = bettingtest::cellControl(pack, "btnPackDetail");
        ASSERT_NE(detail, nullptr);
        screen->onPackDetail(detail);
        engine::Node* turning = bettingtest::cellControl(pack, "nodeFlip");
        ASSERT_NE(turning, nullptr);
        // A quarter of the way through, the eased turn shows the row at an angle.
        frames.advanceTime(0.15);
        // Wide bounds, because easing makes the exact angle at this moment unimportant; fabs
        // leaves the direction of the turn open.
        EXPECT_GT(std::fabs(turning->getOrbitAngle()), 1.f);
        EXPECT_LT(std::fabs(turning->getOrbitAngle()), 89.f);
        // Brings the total to 0.7 seconds, the same time the way back gets below.
        frames.advanceTime(0.55);
        EXPECT_FLOAT_EQ(turning->getOrbitAngle(), 0.f);
        EXPECT_EQ(pack->getCategory(), GamblingShop::kBack);
        EXPECT_TRUE(bettingtest::cellControl(pack, "node2")->isVisible());
        EXPECT_FALSE(bettingtest::cellControl(pack, "btnBuy")->isVisible());
        // Binding anew sets the controls from the row data, so a side remembered by the cell alone
        // would be lost here. The controls are looked up again afterwards for the same reason.
        pack->rebindItem(nullptr);
        frames.step();
        EXPECT_TRUE(bettingtest::cellControl(pack, "btnFlipBack")->isVisible());
        EXPECT_FALSE(bettingtest::cellControl(pack, "node1")->isVisible());
        screen->onFlipBack(bettingtest::cellControl(pack, "btnFlipBack"), 0);
        frames.advanceTime(0.7);
        EXPECT_EQ(pack->getCategory(), GamblingShop::kFace);
        EXPECT_TRUE(bettingtest::cellControl(pack, "btnBuy")->isVisible());
    }
};

TEST_F(GamblingShopTest, TheHubsTabBuysTheBundleEachRowShows) { buysWhatItShows<MenuGambling>(); }

TEST_F(GamblingShopTest, TheShopScreenBuysTheBundleEachRowShows) {
    buysWhatItShows<MenuShopGamblingMoney>();
}

// Each half hits one obstacle before the question box appears: the pack row a full bag, the goods
// row too little money.
TEST_F(GamblingShopTest, ShortMoneyOrAFullBagStopsThePurchase) {
    MenuGambling* screen = open<MenuGambling>();
    auto rows = shopRows(screen);
    ASSERT_EQ(rows.size(), 2u);
    // The user still has 100, enough for the pack at 30, so the bag alone stops this purchase.
    data->getUserbase().__set_BagSize(0);
    screen->onBuyConfirm(buyButton(rows[0]), 0);
    frames.step();
    EXPECT_EQ(laddertest::riseUp(screen), "T165");
    EXPECT_FALSE(topIs<ferv::MessageBox>());
    // One less than the goods' price of 20. The bag size is still 0, yet the message is the one
    // about money.
    data->getUserbase().__set_GamblingMoney(19);
    screen->onBuyConfirm(buyButton(rows[1]), 0);
    frames.step();
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(messageOf(dialog()), "T1530");
    EXPECT_TRUE(purchases().empty());
}

// Both bad indexes must end in a log line, with no box and no request: first a tag past the bundle
// list, then a row whose goods are gone.
TEST_F(GamblingShopTest, AButtonOrRowOutsideTheListsBuysNothing) {
    testsupport::LogCapture log;
    MenuGambling* screen = open<MenuGambling>();
    auto rows = shopRows(screen);
    ASSERT_EQ(rows.size(), 2u);
    engine::Node* button = buyButton(rows[1]);
    // The list has indexes 0 to 3. Setting the tag on the control leaves the row data unchanged.
    button->setTag(9);
    screen->onBuyConfirm(button, 0);
    EXPECT_EQ(log.count("bundle 9 outside the list"), 1u);
    // Back to the valid goods bundle, so that the next press gets past the first check and fails
    // on the commodity.
    button->setTag(2);
    // The goods went from the global values after the rows were made.
    data->getGlobalVals().CommodityListDef.clear();
    screen->onBuyConfirm(button, 0);
    EXPECT_EQ(log.count("goods row 1 outside"), 1u);
    // A pushed box would be taken on in this frame, so the check of the top screen comes after it.
    frames.step();
    EXPECT_EQ(top(), screen);
    EXPECT_TRUE(purchases().empty());
}

// A reply without items updates both rates but takes no money and opens no result screen; the
// refusal that follows must leave even the rates alone.
TEST_F(GamblingShopTest, WithoutItemsOnlyTheRatesChange) {
    tr::userGamblingTransaction::Response bought;
    bought.__set_SoftMoneyToGamblingMoneyRate(3.0);
    bought.__set_HardMoneyToGamblingMoneyRate(0.5);
    bought.__set_BundleItemsSet(false);
    betting.setTransaction(bought);
    MenuGambling* screen = open<MenuGambling>();
    screen->onBuyConfirm(buyButton(shopRows(screen)[1]), 0);
    frames.step();
    confirmBox();
    EXPECT_EQ(data->getGamblingMoneyRateSoft(), 3.0);
    EXPECT_EQ(data->getGamblingMoneyRateHard(), 0.5);
    // Unchanged although the goods cost 20.
    EXPECT_EQ(data->getUserbase().GamblingMoney, 100);
    EXPECT_EQ(top(), screen);

    // A refused purchase shows the server's message and changes nothing.
    world.scriptResult(GamblingShop::kTransaction, -1, "sold out");
    screen->onBuyConfirm(buyButton(shopRows(screen)[0]), 0);
    frames.step();
    confirmBox();
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(messageOf(dialog()), "sold out");
    // Still the rate from the earlier reply, not reset by the refusal.
    EXPECT_EQ(data->getGamblingMoneyRateHard(), 0.5);
    EXPECT_EQ(data->getUserbase().GamblingMoney, 100);
}

TEST_F(GamblingShopTest, AFailedFirstListIsAskedAgainByTheShopTab) {
    // Scripted before the screen opens, since opening it sends the first request. The next request
    // gets the normal answer again.
    world.scriptResult(GamblingShop::kGetBundles, -1, "later");
    MenuGambling* screen = open<MenuGambling>();
    ASSERT_NE(dialog(), nullptr);
    // The error dialog has to go before the tab can be used.
    ASSERT_TRUE(tapDialogButton(0));
    EXPECT_FALSE(screen->getHasBundles());
    EXPECT_TRUE(rowsOf(screen, "list3").empty());
    // Opening the shop tab asks again.
    screen->getControlByName<QuorvelLib::ZelkCheckBox>("checkBox3")->setChecked(true);
    drain();
    frames.step(2);
    EXPECT_TRUE(screen->getHasBundles());
    EXPECT_EQ(rowsOf(screen, "list3").size(), 2u);
    // Once a list is in, the tab asks no more.
    screen->onShop(nullptr);
    drain();
    // The failed request and its repeat; a third would mean that the tab ignores the list it has.
    EXPECT_EQ(world.callsTo(GamblingShop::kGetBundles).size(), 2u);
}

TEST_F(GamblingShopTest, ARowTurnsToItsBackAndKeepsTheSideWhenBoundAgain) {
    turnsAndKeepsTheSide<MenuGambling>();
}

TEST_F(GamblingShopTest, AShopScreenRowTurnsToItsBackAndKeepsTheSideWhenBoundAgain) {
    turnsAndKeepsTheSide<MenuShopGamblingMoney>();
}

// Tries both sides of the limit: 0 hard money gives a message, and 1 is already enough to open the
// purchase.
TEST_F(GamblingShopTest, TheShopScreensMoneyButtonWantsADiamondThenOpensThePurchase) {
    auto* screen = open<MenuShopGamblingMoney>();
    data->getUserbase().__set_HardMoney(0);
    screen->onAddGamblingMoney(nullptr);
    frames.step();
    ASSERT_NE(dialog(), nullptr);
    EXPECT_EQ(messageOf(dialog()), "T163");
    // Closes the message so that the second press starts from the shop screen.
    ASSERT_TRUE(tapDialogButton(0));
    EXPECT_EQ(top(), screen);
    data->getUserbase().__set_HardMoney(1);
    screen->onAddGamblingMoney(nullptr);
    frames.step(2);
    EXPECT_TRUE(topIs<ferv::MenuBuyGamblingMoney>());
}

TEST_F(GamblingShopTest, TheShopScreenShowsTheBettingMoneyAndItsAddButtonOpensThePurchase) {
    // Set before opening, so the label shows what the screen reads on its way in.
    data->getUserbase().__set_GamblingMoney(321);
    data->getUserbase().__set_HardMoney(5);
    auto* screen = open<MenuShopGamblingMoney>();
    EXPECT_EQ(campaigntest::labelOf(screen->getGamblingMoneyWidget(), "moneyC"), "321");
    engine::Node* button = screen->getControlByName("btnAddGamblingMoney");
    ASSERT_NE(button, nullptr);
    // A real tap instead of a call to the handler, so it also checks that the button is wired to
    // it.
    taps.tapNode(button);
    frames.step(2);
    EXPECT_TRUE(topIs<ferv::MenuBuyGamblingMoney>());
}

}  // namespace
