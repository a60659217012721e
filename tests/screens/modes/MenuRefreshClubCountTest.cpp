// The extra-attempts popup: its price and allowance, the purchase with its
// checks, and the reply that applies it once.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/base/MessageBox.h"
#include "refreshClubCount_types.h"
#include "screens/modes/MenuRefreshClubCount.h"
#include "screens/modes/MenuStage.h"
#include "screens/shop/MenuShopDiamond.h"
#include "screens/shop/MenuVIP.h"
#include "tests/screens/modes/CampaignFixture.h"

namespace {

namespace ks = kickvale::structs;
namespace tr = kickvale::transport;
using campaigntest::labelOf;
using ferv::MenuRefreshClubCount;

class MenuRefreshClubCountTest : public campaigntest::CampaignFixture {
protected:
    // One reset is already used and level 1 allows five, so four remain. The next one costs 50 of
    // the 60 diamonds held, enough for one purchase but not for the one after.
    void SetUp() override {
        CampaignFixture::SetUp();
        data->setChaptersNormal({campaigntest::chapter(0, {3, 0})});
        data->setCurStage(1);
        ks::structGlobalVals vals;
        // The price is picked by the number of resets already done: after one it is 50, after two
        // 100, and after three there is no entry left.
        vals.__set_RefreshClubCost({20, 50, 100});
        std::vector<ks::structVipItem> vip(2);
        vip[0].__set_RefreshClubCount(2);
        vip[1].__set_RefreshClubCount(5);
        vals.__set_VIPDef(vip);
        data->setGlobalVals(vals);
        data->getUserbase().__set_VIP(1);
        data->getUserbase().__set_HardMoney(60);
        ks::ClubBase club;
        // Limit and count are equal, so the day's attempts are used up when the popup opens.
        club.__set_DailyLimit(5);
        club.__set_DailyCount(5);
        club.__set_DailyRefreshCount(1);
        data->setClubBase(club);
    }
    // The stage map goes underneath first, because the popup returns to it after a purchase and
    // the cases wait for that.
    MenuRefreshClubCount* open() {
        startFresh(ferv::MenuStage::create());
        frames.step();
        return push(MenuRefreshClubCount::create());
    }
};

TEST_F(MenuRefreshClubCountTest, ABoughtResetCostsItsPriceAndRaisesTheNext) {
    MenuRefreshClubCount* popup = open();
    // T382 offers a price the player can pay; the same popup shows T383 further down when the
    // diamonds fall short.
    EXPECT_EQ(labelOf(popup, "msg"), "T382(50)");
    EXPECT_EQ(labelOf(popup, "remainTime"), "4");
    popup->onOK(nullptr);
    ASSERT_TRUE(pumpUntil([] { return topIs<ferv::MenuStage>(); }));
    const tr::refreshClubCount::Request sent = world.requests<tr::refreshClubCount::Request>(96)[0];
    EXPECT_EQ(sent.ClubId, 102);
    EXPECT_EQ(sent.Mode, ks::MatchMode::MODE_NORMAL);
    // 60 less 50. The reset also moves the counter from 1 to 2 and clears the day's attempts.
    EXPECT_EQ(data->getUserbase().HardMoney, 10);
    EXPECT_EQ(data->getClubBase().DailyRefreshCount, 2);
    EXPECT_EQ(data->getClubBase().DailyCount, 0);
    frames.step();
    // A new popup reads the changed state: two resets done ask for 100, while 10 diamonds are
    // left. OK then leads to the diamond shop.
    MenuRefreshClubCount* again = push(MenuRefreshClubCount::create());
    EXPECT_EQ(labelOf(again, "msg"), "T383(100)");
    again->onOK(nullptr);
    frames.step();
    EXPECT_TRUE(topIs<ferv::MenuShopDiamond>());
}

TEST_F(MenuRefreshClubCountTest, NoResetLeftOrNoPriceRefusesWithoutACall) {
    data->getUserbase().__set_VIP(0);
    // Level 0 allows two resets and both are used. A third price exists and 500 diamonds would
    // cover it, so only the allowance can refuse.
    data->getClubBase().__set_DailyRefreshCount(2);
    data->getUserbase().__set_HardMoney(500);
    MenuRefreshClubCount* popup = open();
    EXPECT_EQ(labelOf(popup, "remainTime"), "0");
    auto* remain = popup->getControlByName<engine::LabelTTF>("remainTime");
    EXPECT_EQ(remain->getFontFillColor().r, 255);
    popup->onOK(nullptr);
    EXPECT_EQ(riseUp(popup), "T384");

    data->getUserbase().__set_VIP(1);
    // Now the allowance leaves two, 5 - 3, but the price list ends at index 2. A missing price has
    // to refuse as well, not be read past the end or count as free.
    data->getClubBase().__set_DailyRefreshCount(3);
    popup = open();
    EXPECT_EQ(labelOf(popup, "msg"), "T384");
    popup->onOK(nullptr);
    EXPECT_EQ(riseUp(popup), "T384");
    drain();
    EXPECT_TRUE(world.callsTo(MenuRefreshClubCount::kRefreshClubCount).empty());
}

TEST_F(MenuRefreshClubCountTest, ASecondPressWhileWaitingSendsNothingAndARefusalChangesNothing) {
    world.scriptResult(MenuRefreshClubCount::kRefreshClubCount, 3, "sold out");
    MenuRefreshClubCount* popup = open();
    popup->onOK(nullptr);
    // Pressed again before a frame has run, so the first request is still waiting. Without a guard
    // two requests would go out, and a player could pay twice.
    popup->onOK(nullptr);
    ASSERT_TRUE(pumpUntil([] { return topIs<ferv::MessageBox>(); }));
    EXPECT_EQ(world.callsTo(MenuRefreshClubCount::kRefreshClubCount).size(), 1u);
    EXPECT_EQ(data->getUserbase().HardMoney, 60);
    EXPECT_EQ(data->getClubBase().DailyRefreshCount, 1);
}

TEST_F(MenuRefreshClubCountTest, AFailedTransferChangesNothingAndTheNextPressBuys) {
    // A failed transfer differs from a refusal: it reports through the overlay and leaves the
    // popup open. It must also clear the waiting state, or the second press below would be
    // swallowed.
    world.script(MenuRefreshClubCount::kRefreshClubCount, testserver::Reply::withStatus(500));
    MenuRefreshClubCount* popup = open();
    popup->onOK(nullptr);
    drain();
    frames.step(2);
    EXPECT_EQ(overlayMessage(), "T151");
    EXPECT_TRUE(topIs<MenuRefreshClubCount>());
    EXPECT_EQ(data->getUserbase().HardMoney, 60);
    EXPECT_EQ(data->getClubBase().DailyRefreshCount, 1);
    popup->onOK(nullptr);
    ASSERT_TRUE(pumpUntil([] { return topIs<ferv::MenuStage>(); }));
    // The failed call counts too, yet only one price has been taken: 60 - 50 = 10.
    EXPECT_EQ(world.callsTo(MenuRefreshClubCount::kRefreshClubCount).size(), 2u);
    EXPECT_EQ(data->getUserbase().HardMoney, 10);
    EXPECT_EQ(data->getClubBase().DailyCount, 0);
}

TEST_F(MenuRefreshClubCountTest, TheVipBadgeOpensTheVipPages) {
    MenuRefreshClubCount* popup = open();
    popup->onVIP(nullptr, 0);
    drain();
    frames.step(2);
    EXPECT_TRUE(topIs<ferv::MenuVIP>());
}

}  // namespace
