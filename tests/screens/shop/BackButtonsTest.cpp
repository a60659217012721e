// Every shop and reward screen closes through its layout's back button: the
// screen that opened it is on top again, and touch dispatch, turned off for
// the way back, returns once it has entered.
#include <functional>

#include <gtest/gtest.h>

#include "screens/shop/MenuAchievement.h"
#include "screens/shop/MenuAddEnergy.h"
#include "screens/shop/MenuBuyCoin.h"
#include "screens/shop/MenuCDkey.h"
#include "screens/shop/MenuDailyEnergy.h"
#include "screens/shop/MenuFirstCharge.h"
#include "screens/shop/MenuGachaNew.h"
#include "screens/shop/MenuGirlDetail.h"
#include "screens/shop/MenuLevelBonus.h"
#include "screens/shop/MenuMonthCard.h"
#include "screens/shop/MenuNewUserRewards.h"
#include "screens/shop/MenuOnlineRewards.h"
#include "screens/shop/MenuRewards.h"
#include "screens/shop/MenuShop.h"
#include "screens/shop/MenuShopCommodity.h"
#include "screens/shop/MenuShopDiamond.h"
#include "screens/shop/MenuShopGoodsPack.h"
#include "screens/shop/MenuShopPlayerPack.h"
#include "screens/shop/MenuShowGirlList.h"
#include "screens/shop/MenuShowGirlVote.h"
#include "screens/shop/MenuSigninReward.h"
#include "screens/shop/MenuTasks.h"
#include "screens/shop/MenuVIP.h"
#include "screens/shop/MenuVIPWeeklyGifts.h"
#include "tests/screens/shop/TaskScreensFixture.h"

namespace {

// Adds no setup of its own: the stack, pump and tap helpers the test calls are inherited, and the
// one test walks the whole table on a single scene stack.
class BackButtonsTest : public shoptest::TaskScreensFixture {};

TEST_F(BackButtonsTest, EachScreenReturnsToItsOpener) {
    struct Case {
        const char* name;
        // Creation is put off until a case's turn comes, so a screen is built only after the rows
        // and user below are in place and the case before it has closed. The lambdas also turn the
        // different create() results into one Scene pointer type.
        std::function<QuorvelLib::Scene*()> make;
    } cases[] = {
        {"shop hub", [] { return ferv::MenuShop::create(); }},
        {"diamond offers", [] { return ferv::MenuShopDiamond::create(); }},
        {"player packs", [] { return ferv::MenuShopPlayerPack::create(); }},
        {"goods packs", [] { return ferv::MenuShopGoodsPack::create(); }},
        {"commodities", [] { return ferv::MenuShopCommodity::create(); }},
        {"coins", [] { return ferv::MenuBuyCoin::create(); }},
        {"energy", [] { return ferv::MenuAddEnergy::create(); }},
        {"gift code", [] { return ferv::MenuCDkey::create(); }},
        {"first charge", [] { return ferv::MenuFirstCharge::create(); }},
        {"vip pages", [] { return ferv::MenuVIP::create(); }},
        {"rewards hub", [] { return ferv::MenuRewards::create(); }},
        {"sign-in", [] { return ferv::MenuSigninReward::create(); }},
        {"new user", [] { return ferv::MenuNewUserRewards::create(); }},
        {"vip weekly", [] { return ferv::MenuVIPWeeklyGifts::create(); }},
        {"level bonus", [] { return ferv::MenuLevelBonus::create(); }},
        {"daily energy", [] { return ferv::MenuDailyEnergy::create(); }},
        {"online rewards", [] { return ferv::MenuOnlineRewards::create(); }},
        {"month card", [] { return ferv::MenuMonthCard::create(); }},
        {"achievements", [] { return ferv::MenuAchievement::create(); }},
        {"tasks", [] { return ferv::MenuTasks::create(); }},
        {"card draw", [] { return ferv::MenuGachaNew::create(); }},
        {"show-girl entry", [] { return ferv::MenuShowGirlVote::create(); }},
        {"show-girl list", [] { return ferv::MenuShowGirlList::create(); }},
        {"show-girl profile", [] { return ferv::MenuGirlDetail::create(); }},
    };
    // Set up once for the whole table, before the first screen is created; the cases share these
    // rows and this user.
    vipRows(1, 5, 5);
    shareUser();
    // The opener stays at the bottom of the stack through the loop. It is itself a shop hub, and
    // the first case pushes a second one over it, so the checks compare pointers, not types: a
    // type check could not tell the two apart.
    ferv::MenuShop* opener = start(ferv::MenuShop::create());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QuorvelLib::Scene* screen = c.make();
        // A fatal assertion, because the next step pushes the pointer.
        ASSERT_NE(screen, nullptr);
        push(screen);
        // Whatever the screen asks for on opening is answered first.
        ASSERT_TRUE(pumpUntil([&] { return touchEnabled(); }));
        // Replies still under way are let in before the check that the screen is on top, so one
        // that put something else over it would show here and not as a failed tap.
        drain();
        frames.step(2);
        ASSERT_EQ(top(), screen);
        engine::Node* back = screen->getControlByName("btnBack");
        ASSERT_NE(back, nullptr);
        // A tap goes through touch dispatch, unlike a direct call of a handler, which is why the
        // loop first waits for touch to be on.
        taps.tapNode(back);
        frames.step(6);
        // This check lets the case go on to the touch check, while the last one in the loop is
        // fatal: with the wrong screen on top, later cases would be pushed over it and fail for no
        // reason of their own.
        EXPECT_EQ(top(), opener);
        EXPECT_TRUE(pumpUntil([&] { return touchEnabled(); }));
        // A dialog an opening call left behind goes with its screen.
        frames.step(2);
        ASSERT_EQ(top(), opener);
    }
}

}  // namespace
