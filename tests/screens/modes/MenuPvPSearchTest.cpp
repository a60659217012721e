// The raid entry: the raids left, the shield and its warning, the price of a
// search, the weekly credit; and the shield shop with its purchase.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "buyShield_types.h"
#include "core/base/ConfirmDialog.h"
#include "core/base/MessageBox.h"
#include "quorvel/lists/ZelkHList.h"
#include "quorvel/lists/ZelkItem.h"
#include "quorvel/lists/ZelkItemContainer.h"
#include "quorvel/lists/ZelkItemData.h"
#include "screens/modes/MenuBuySheild.h"
#include "screens/modes/MenuPvPDetail.h"
#include "screens/modes/MenuPvPSearch.h"
#include "screens/shop/MenuVIP.h"
#include "tests/screens/modes/PvPFixture.h"

namespace {

namespace ks = kickvale::structs;
namespace tr = kickvale::transport;
using campaigntest::labelOf;
using campaigntest::shown;
using ferv::MenuBuySheild;
using ferv::MenuPvPSearch;
using pvptest::colourOf;
using pvptest::timelineOf;

// The cases start from the allowance, VIP rows and purse the base fixture sets up: eight raids a
// day and 100 diamonds, as the "/8" label and the 100 left after a refused purchase show. A case
// overrides only the values it is about, and does so before open() when the screen reads them on
// entry.
class MenuPvPSearchTest : public pvptest::PvPFixture {
protected:
    // Can be called again within a case: it starts a fresh scene instead of stacking on the old
    // one, so earlier screen pointers must not be used afterwards. The drain lets the replies to
    // the entry calls arrive, and the frame after it lets the screen show them.
    MenuPvPSearch* open() {
        MenuPvPSearch* screen = startFresh(MenuPvPSearch::create());
        drain();
        frames.step();
        return screen;
    }
    // Taps a button of the message box on top, as a user would.
    void answerBox(const char* button) {
        // Frames run before the tap so the box can settle and take touches, and after it so the
        // box's answer can take effect.
        frames.step(6);
        engine::Node* node = top()->getControlByName(button);
        // A fatal assertion leaves only this helper, not the calling case. The callers therefore
        // wait for the next screen with their own assertion, which fails if the tap never
        // happened.
        ASSERT_NE(node, nullptr) << button;
        taps.tapNode(node);
        frames.step(6);
    }
    // The casts narrow to the wire types, so an id must fit in 8 bits and a cost in 16. The time
    // is 3600 per id, so shield 2 gets 7200; the brief is free text and has no bearing on it.
    ks::ShieldItem shield(int id, int cost, const std::string& brief) {
        ks::ShieldItem item;
        item.__set_ShieldId(static_cast<int8_t>(id));
        item.__set_HardCost(static_cast<int16_t>(cost));
        item.__set_ShieldTime(3600 * id);
        item.__set_Brief(brief);
        return item;
    }
};

TEST_F(MenuPvPSearchTest, RaidsUsedUpRefuseTheSearchAndOneLeftLetsItThrough) {
    struct Case {
        int used;
        bool red;
        bool opens;
    };
    // The two rows sit on either side of the limit: 8 used of 8 is red and refused, 7 of 8 is
    // white and opens the opponent.
    for (const Case& row : {Case{8, true, false}, Case{7, false, true}}) {
        SCOPED_TRACE(row.used);
        data->getUserbase().__set_pvpCount(row.used);
        MenuPvPSearch* screen = open();
        EXPECT_EQ(labelOf(screen, "pvpCount"), std::to_string(row.used) + "/8");
        EXPECT_EQ(pvptest::isRed(colourOf(screen, "pvpCount")), row.red);
        EXPECT_EQ(pvptest::isWhite(colourOf(screen, "pvpCount")), !row.red);
        // Calling the handler directly skips touch handling. The frame that follows is needed
        // before the pushed screen counts as the top one.
        screen->onSearchWithCheck(nullptr);
        frames.step();
        EXPECT_EQ(topIs<ferv::MenuPvPDetail>(), row.opens);
        if (!row.opens) {
            EXPECT_EQ(riseUp(screen), "T370");
        }
    }
}

TEST_F(MenuPvPSearchTest, WithoutAVipRowNoRaidIsAllowed) {
    // Level 5 has no row in the VIP table, so the allowance falls to 0. Even 0 raids used then
    // meets the limit, and the search is refused as if the raids were used up.
    data->getUserbase().__set_VIP(5);
    data->getUserbase().__set_pvpCount(0);
    MenuPvPSearch* screen = open();
    EXPECT_EQ(labelOf(screen, "pvpCount"), "0/0");
    screen->onSearchWithCheck(nullptr);
    frames.step();
    EXPECT_EQ(riseUp(screen), "T370");
    EXPECT_TRUE(topIs<MenuPvPSearch>());
}

TEST_F(MenuPvPSearchTest, AShieldEndingNowIsNoShield) {
    // The end equals the present server time exactly, which pins the comparison: a shield protects
    // only while its end is later than now. The search then goes straight through without the
    // warning box.
    data->getUserbase().__set_ShieldTime(data->getCurServerTime());
    MenuPvPSearch* screen = open();
    EXPECT_EQ(timelineOf(screen), "noProtected");
    EXPECT_TRUE(pvptest::isRed(colourOf(screen, "shieldTime")));
    screen->onSearchWithCheck(nullptr);
    frames.step();
    EXPECT_TRUE(topIs<ferv::MenuPvPDetail>());
}

TEST_F(MenuPvPSearchTest, AShieldUpAsksFirstAndIsGivenUpOnlyWhenConfirmed) {
    // A lead of 100 leaves the shield standing after the three seconds advanced below and the
    // frames pumped for the boxes.
    const int end = data->getCurServerTime() + 100;
    data->getUserbase().__set_ShieldTime(end);
    MenuPvPSearch* screen = open();
    EXPECT_EQ(timelineOf(screen), "protected");
    EXPECT_TRUE(pvptest::isGreen(colourOf(screen, "shieldTime")));
    const std::string before = labelOf(screen, "shieldTime");
    frames.advanceTime(3.0);
    // Only a change of text is required, so the countdown's format can change without breaking
    // this case.
    EXPECT_NE(labelOf(screen, "shieldTime"), before);

    screen->onSearchWithCheck(nullptr);
    ASSERT_TRUE(pumpUntil([] { return topIs<ferv::MessageBox>(); }));
    answerBox("btnBack");
    ASSERT_TRUE(pumpUntil([] { return topIs<MenuPvPSearch>(); }));
    // Backing out must leave the shield's end untouched. The second attempt uses the same screen,
    // so it also shows that a declined warning doesn't block the next search.
    EXPECT_EQ(data->getUserbase().ShieldTime, end);

    screen->onSearchWithCheck(nullptr);
    ASSERT_TRUE(pumpUntil([] { return topIs<ferv::MessageBox>(); }));
    answerBox("btnIgnore");
    ASSERT_TRUE(pumpUntil([] { return topIs<ferv::MenuPvPDetail>(); }));
    EXPECT_EQ(data->getUserbase().ShieldTime, 0);
    // The search screen still lies under the opponent screen, so its pointer is valid here, and
    // its timeline must already have changed although it is covered.
    EXPECT_EQ(timelineOf(screen), "noProtected");
}

TEST_F(MenuPvPSearchTest, TheSearchCostsThePricePerLevelAndShortCoinsStopIt) {
    MenuPvPSearch* screen = open();
    EXPECT_EQ(labelOf(screen, "cost"), "500");
    EXPECT_EQ(labelOf(screen, "fans"), "1234");
    // One coin short of the price of 500. It is set after the screen opened, so the refusal
    // depends on the purse being read at the press, not at entry.
    data->getUserbase().__set_SoftMoney(499);
    screen->onSearchWithCheck(nullptr);
    ASSERT_TRUE(pumpUntil([] { return topIs<ferv::ConfirmDialog>(); }));
    EXPECT_EQ(data->getUserbase().SoftMoney, 499);
}

TEST_F(MenuPvPSearchTest, TheWeeklyCreditShowsOnlyOnSuccessAndAFailedTransferOnlyUnlocks) {
    // The server's value has to be set before open(), because the screen asks for the credit on
    // entry.
    pvp.setWeeklyCredit(77);
    MenuPvPSearch* screen = open();
    ASSERT_EQ(world.callsTo(MenuPvPSearch::kPvPCredit).size(), 1u);
    EXPECT_EQ(labelOf(screen, "score"), "77");
    EXPECT_TRUE(shown(screen, "weekScore"));

    // A refusal of this side request hides the score row and nothing more; its text "closed" must
    // not come up in a message box.
    world.scriptResult(MenuPvPSearch::kPvPCredit, 2, "closed");
    screen = open();
    EXPECT_FALSE(shown(screen, "weekScore"));
    EXPECT_FALSE(topIs<ferv::MessageBox>());

    world.script(MenuPvPSearch::kPvPCredit, testserver::Reply::withStatus(500));
    screen = open();
    EXPECT_FALSE(shown(screen, "weekScore"));
    // A failed transfer must still release the request and give touch back, or the player would be
    // stuck on this screen. The empty overlay marks the difference from a failed purchase, which
    // reports T151.
    EXPECT_TRUE(screen->getLockedRequests().empty());
    EXPECT_TRUE(touchEnabled());
    EXPECT_EQ(overlayMessage(), "<none>");
    EXPECT_TRUE(topIs<MenuPvPSearch>());
}

TEST_F(MenuPvPSearchTest, ShieldOffersSkipTheSecondPictureAndABuyAppliesOnlyOnSuccess) {
    ks::structGlobalVals& vals = data->getGlobalVals();
    vals.__set_ShieldDef(
        {shield(1, 10, "a day"), shield(2, 25, "two days"), shield(3, 60, "a week")});
    open();
    auto* shop = push(MenuBuySheild::create());
    auto* list = shop->getControlByName<QuorvelLib::ZelkHList>("sheildList");
    ASSERT_NE(list, nullptr);
    const auto& rows = list->getItemContainer()->getItemDatas();
    ASSERT_EQ(rows.size(), 3u);
    // Row 0 takes picture 01, but from row 1 on the number is the index plus two: row 1 gives 03
    // and row 2 gives 04.
    const char* pictures[] = {"01", "03", "04"};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(std::string(rows[i]->getValue("sheildImage.File")->getStringValue()),
                  std::string("res/images/ui/union/protect_ui_") + pictures[i] + ".png");
        EXPECT_EQ(rows[i]->getGUID(), static_cast<int>(i) + 1);
    }
    EXPECT_EQ(std::string(rows[1]->getValue("price.String")->getStringValue()), "25");
    // The category repeats the price as a number beside the text shown in the cell.
    EXPECT_EQ(rows[1]->getCategory(), 25);
    EXPECT_TRUE(list->getLockScroll());

    ASSERT_NE(rows[1]->getLinkItem(), nullptr);
    engine::Node* second = rows[1]->getLinkItem()->getControlByName("btnBuy");
    ASSERT_NE(second, nullptr);
    // The refusal comes first, so the unchanged 100 diamonds and the shield time of 0 prove that
    // nothing is applied ahead of the reply.
    world.scriptResult(MenuBuySheild::kBuyShield, 1, "not now");
    shop->onBuy(second, 0);
    ASSERT_TRUE(pumpUntil([] { return topIs<ferv::MessageBox>(); }));
    EXPECT_EQ(data->getUserbase().HardMoney, 100);
    EXPECT_EQ(data->getUserbase().ShieldTime, 0);
    answerBox("btnOk");
    ASSERT_TRUE(pumpUntil([] { return topIs<MenuBuySheild>(); }));

    const int end = data->getCurServerTime() + 7200;
    pvp.setShieldEnd(end);
    shop->onBuy(second, 0);
    ASSERT_TRUE(pumpUntil([] { return topIs<MenuPvPSearch>(); }));
    const auto sent = world.requests<tr::buyShield::Request>(MenuBuySheild::kBuyShield);
    // Both presses reached the server, the refused one included, so index 1 is the purchase that
    // went through.
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[1].ShieldId, 2);
    EXPECT_EQ(data->getUserbase().ShieldTime, end);
    // 100 diamonds less the 25 of shield 2.
    EXPECT_EQ(data->getUserbase().HardMoney, 75);
    drain();
    frames.step();
    EXPECT_EQ(timelineOf(static_cast<MenuPvPSearch*>(top())), "protected");
}

TEST_F(MenuPvPSearchTest, ShortDiamondsBuyNothingAndNoOffersMakeNoRows) {
    data->getGlobalVals().__set_ShieldDef(
        {shield(1, 10, "a day"), shield(2, 25, "two days"), shield(3, 60, "a week")});
    // 20 diamonds would pay for shield 1 at 10 but not for shield 2 at 25, so the check has to use
    // the price of the row pressed.
    data->getUserbase().__set_HardMoney(20);
    open();
    auto* shop = push(MenuBuySheild::create());
    frames.step(3);
    // This reference points into the first shop's list. The second half opens a new shop and looks
    // its list up again instead of reusing it.
    const auto& rows = shop->getControlByName<QuorvelLib::ZelkHList>("sheildList")
                           ->getItemContainer()
                           ->getItemDatas();
    ASSERT_EQ(rows.size(), 3u);
    ASSERT_NE(rows[1]->getLinkItem(), nullptr);
    shop->onBuy(rows[1]->getLinkItem()->getControlByName("btnBuy"), 0);
    ASSERT_TRUE(pumpUntil([] { return topIs<ferv::ConfirmDialog>(); }));
    drain();
    // Drained first, so a request still on its way would be counted here. The shortage is settled
    // on the client, without asking the server.
    EXPECT_TRUE(world.callsTo(MenuBuySheild::kBuyShield).empty());
    EXPECT_EQ(data->getUserbase().HardMoney, 20);

    data->getGlobalVals().__set_ShieldDef({});
    open();
    shop = push(MenuBuySheild::create());
    EXPECT_TRUE(shop->getControlByName<QuorvelLib::ZelkHList>("sheildList")
                    ->getItemContainer()
                    ->getItemDatas()
                    .empty());
}

TEST_F(MenuPvPSearchTest, TheShieldButtonOpensTheShopWhereAFailedBuyMayBeTriedAgain) {
    data->getGlobalVals().__set_ShieldDef(
        {shield(1, 10, "a day"), shield(2, 25, "two days"), shield(3, 60, "a week")});
    MenuPvPSearch* search = open();
    // Goes through the search screen's own handler, where the cases above push the shop
    // themselves.
    search->onBuySheild(nullptr);
    frames.step();
    auto* shop = dynamic_cast<MenuBuySheild*>(top());
    ASSERT_NE(shop, nullptr);
    const auto& rows = shop->getControlByName<QuorvelLib::ZelkHList>("sheildList")
                           ->getItemContainer()
                           ->getItemDatas();
    ASSERT_EQ(rows.size(), 3u);
    // The list binds the cell at its centre only.
    ASSERT_NE(rows[1]->getLinkItem(), nullptr);
    engine::Node* second = rows[1]->getLinkItem()->getControlByName("btnBuy");
    world.script(MenuBuySheild::kBuyShield, testserver::Reply::withStatus(500));
    shop->onBuy(second, 0);
    drain();
    frames.step(2);
    EXPECT_EQ(overlayMessage(), "T151");
    EXPECT_TRUE(topIs<MenuBuySheild>());
    EXPECT_TRUE(touchEnabled());
    EXPECT_EQ(data->getUserbase().HardMoney, 100);
    // Nothing is left waiting: the next press buys.
    const int end = data->getCurServerTime() + 3600;
    // The end is 3600 ahead although shield 2 is defined with 7200. The value stored below must
    // therefore come from the reply and not from the offer's own time.
    pvp.setShieldEnd(end);
    shop->onBuy(second, 0);
    ASSERT_TRUE(pumpUntil([] { return topIs<MenuPvPSearch>(); }));
    EXPECT_EQ(world.callsTo(MenuBuySheild::kBuyShield).size(), 2u);
    EXPECT_EQ(data->getUserbase().ShieldTime, end);
    EXPECT_EQ(data->getUserbase().HardMoney, 75);
}

TEST_F(MenuPvPSearchTest, TheVipButtonOpensTheVipPagesOverTheSearch) {
    MenuPvPSearch* search = open();
    search->onVIP(nullptr);
    drain();
    frames.step(2);
    EXPECT_TRUE(topIs<ferv::MenuVIP>());
    // The search and the VIP pages: the pages were pushed over the search and did not replace it.
    EXPECT_EQ(QuorvelLib::Director::getSceneStack().size(), 2u);
}

}  // namespace
