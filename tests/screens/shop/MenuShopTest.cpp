// The shop hub and the diamond offers.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "screens/modes/MenuShopGamblingMoney.h"
#include "screens/shop/MenuBuyCoin.h"
#include "screens/shop/MenuCDkey.h"
#include "screens/shop/MenuMonthCard.h"
#include "screens/shop/MenuShop.h"
#include "screens/shop/MenuShopCommodity.h"
#include "screens/shop/MenuShopDiamond.h"
#include "screens/shop/MenuShopGoodsPack.h"
#include "screens/shop/MenuShopPlayerPack.h"
#include "screens/shop/MenuVIP.h"
#include "tests/screens/shop/ShopFixture.h"

namespace {

namespace ks = kickvale::structs;
using shoptest::ks::ShopItem;

class MenuShopTest : public shoptest::ShopFixture {
protected:
    // Taps the named control and runs six frames so that the screen change can happen before the
    // caller looks at the stack. A failed ASSERT leaves only this helper, so the caller still goes
    // on to its own checks.
    void press(QuorvelLib::Scene* screen, const char* name) {
        engine::Node* button = screen->getControlByName(name);
        ASSERT_NE(button, nullptr) << name;
        taps.tapNode(button);
        frames.step(6);
    }
    // Cost becomes the price text, Count the amount on the row and Extra the gift. An Extra of 0
    // is a valid offer that hides the gift mark.
    static ShopItem offer(int16_t cost, int16_t count, int16_t extra) {
        ShopItem item;
        item.__set_Cost(cost);
        item.__set_Count(count);
        item.__set_Extra(extra);
        return item;
    }
};

// All cases run on one hub, so each pass has to leave it on top with touch working before the next
// button is pressed.
TEST_F(MenuShopTest, EachHubButtonOpensItsShopAndAnUnknownTypeDoesNothing) {
    struct Case {
        const char* button;
        bool (*opened)();
    } cases[] = {
        {"btnCommodity", &topIs<ferv::MenuShopCommodity>},
        {"btnDiamond", &topIs<ferv::MenuShopDiamond>},
        {"btnPlayerPack", &topIs<ferv::MenuShopPlayerPack>},
        {"btnGoodsPack", &topIs<ferv::MenuShopGoodsPack>},
        {"btnCDkey", &topIs<ferv::MenuCDkey>},
        {"btnBuyCoin", &topIs<ferv::MenuBuyCoin>},
        {"btnMonthCard", &topIs<ferv::MenuMonthCard>},
        {"btnGamblingShop", &topIs<ferv::MenuShopGamblingMoney>},
    };
    // btnMonthCard shows only when the first payment plan has a nonzero cost, so a plan of 30 is
    // set before the hub is created.
    ks::structPaymentPlanBrief plan;
    plan.__set_Cost(30);
    values().PaymentPlans = {plan};
    ferv::MenuShop* hub = start(ferv::MenuShop::create());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        press(hub, c.button);
        EXPECT_TRUE(c.opened()) << typeid(*top()).name();
        QuorvelLib::Director::popScene();
        frames.step(10);
        // An ASSERT, because with another screen on top the remaining presses would prove nothing
        // about the hub.
        ASSERT_EQ(top(), hub);
        // Touch is switched on by hand so that the next tap does not depend on the state the scene
        // changes left it in.
        engine::Director::getInstance()->setTouchEnabled(true);
    }
    // The handler is called directly with a bare node tagged 4. No screen opens for that tag, so
    // the hub stays on top.
    engine::Node* other = engine::Node::create();
    other->setTag(4);
    hub->onShopType(other);
    frames.step(2);
    EXPECT_EQ(top(), hub);
}

TEST_F(MenuShopTest, TheMonthCardButtonShowsOnlyForAPricedFirstPlan) {
    struct Case {
        std::vector<int> costs;
        // In the second case a plan of 30 stands behind one of 0 and the button stays hidden,
        // which shows that only the first plan counts.
        bool shown;
    } cases[] = {{{}, false}, {{0, 30}, false}, {{30}, true}};
    for (const Case& c : cases) {
        // The plans are shared by the passes, so the last case's plans must go before new ones are
        // added.
        values().PaymentPlans.clear();
        for (int cost : c.costs) {
            ks::structPaymentPlanBrief plan;
            plan.__set_Cost(cost);
            values().PaymentPlans.push_back(plan);
        }
        // The hub is never started here: the button's visibility is already settled when create()
        // returns, so the plans must be in place before it.
        ferv::MenuShop* hub = ferv::MenuShop::create();
        ASSERT_NE(hub, nullptr);
        EXPECT_EQ(visible(hub, "btnMonthCard"), c.shown) << c.costs.size();
    }
}

TEST_F(MenuShopTest, OffersListTheirRowsThenThePadding) {
    // The price text joins the cost and this unit with a space, so a cost of 6 reads "6 EUR".
    data()->getPackageSpecial().__set_ShopUnit("EUR");
    values().ShopDef = {offer(6, 60, 0), offer(30, 300, 25)};
    ferv::MenuShopDiamond* offers = start(ferv::MenuShopDiamond::create());
    auto rows = rowsOf(offers);
    // Two offers and the padding row make three.
    ASSERT_EQ(rows.size(), 3u);
    // Row ids count from 0 while picture numbers count from 1, so row 0 uses picture 01 and row 1
    // uses picture 02.
    EXPECT_EQ(rows[0]->getGUID(), 0);
    EXPECT_EQ(rowText(rows[0], "goodsName.File"), "res/images/ui/shop/jewel_ui_01.png");
    EXPECT_EQ(rowText(rows[1], "image.File"), "res/images/ui/shop/shop_icon_02.png");
    EXPECT_EQ(rowText(rows[0], "num.String"), "60");
    EXPECT_EQ(rowText(rows[0], "price.String"), "6 EUR");
    // An offer without an extra hides it, but its text is still set.
    EXPECT_FALSE(rowFlag(rows[0], "extra.Visible"));
    EXPECT_EQ(rowText(rows[0], "gift.String"), "T406(0)");
    EXPECT_TRUE(rowFlag(rows[1], "extra.Visible"));
    EXPECT_EQ(rowText(rows[1], "gift.String"), "T406(25)");
    // Nothing bought yet: the first-time markers show.
    EXPECT_TRUE(rowFlag(rows[1], "firstTime.Visible"));
    EXPECT_TRUE(visible(offers, "firstCharge"));
    EXPECT_EQ(rows[2]->getCCBFile(), ferv::MenuShopDiamond::kPaddingRowFile);
    data()->getPackageSpecial().__set_ShopUnit("");
}

// No offers is a valid state: the padding row does not depend on there being any, so the list has
// one row.
TEST_F(MenuShopTest, OffersWithoutDefinitionsShowThePaddingAlone) {
    ferv::MenuShopDiamond* offers = start(ferv::MenuShopDiamond::create());
    auto rows = rowsOf(offers);
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]->getCCBFile(), ferv::MenuShopDiamond::kPaddingRowFile);
}

TEST_F(MenuShopTest, AfterAPurchaseTheFirstTimeMarkersAreHidden) {
    // The amount bought is set before the screen is created. A nonzero value hides both the
    // screen's own mark and the one on the row.
    user().__set_HardMoneyBought(6);
    values().ShopDef = {offer(6, 60, 0)};
    ferv::MenuShopDiamond* offers = start(ferv::MenuShopDiamond::create());
    EXPECT_FALSE(visible(offers, "firstCharge"));
    EXPECT_FALSE(rowFlag(rowsOf(offers)[0], "firstTime.Visible"));
}

// Pictures follow the row's position, not the offer's contents, which is why seven identical
// offers will do. Rows 0 to 5 use pictures 01 to 06, and row 6 stays at 06 instead of asking for
// 07. The padding makes eight rows.
TEST_F(MenuShopTest, OffersPastTheSixthReuseTheSixthPictures) {
    for (int i = 0; i < 7; ++i) values().ShopDef.push_back(offer(1, 1, 0));
    ferv::MenuShopDiamond* offers = start(ferv::MenuShopDiamond::create());
    auto rows = rowsOf(offers);
    ASSERT_EQ(rows.size(), 8u);
    EXPECT_EQ(rowText(rows[5], "goodsName.File"), "res/images/ui/shop/jewel_ui_06.png");
    EXPECT_EQ(rowText(rows[6], "goodsName.File"), "res/images/ui/shop/jewel_ui_06.png");
    EXPECT_EQ(rowText(rows[6], "image.File"), "res/images/ui/shop/shop_icon_06.png");
}

// The stack goes from hub and offers to hub and VIP page. If the VIP page were pushed on top
// instead, the single pop would show the offers and the last check would fail.
TEST_F(MenuShopTest, TheVipButtonReplacesTheOffersSoBackReturnsBelowThem) {
    ferv::MenuShop* hub = start(ferv::MenuShop::create());
    press(hub, "btnDiamond");
    ASSERT_TRUE(topIs<ferv::MenuShopDiamond>());
    engine::Director::getInstance()->setTouchEnabled(true);
    press(top(), "btnVIP");
    frames.step(2);
    ASSERT_TRUE(topIs<ferv::MenuVIP>());
    QuorvelLib::Director::popScene();
    frames.step(2);
    EXPECT_EQ(top(), hub);
}

}  // namespace
