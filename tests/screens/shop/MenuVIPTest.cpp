// The VIP pages: the level, the progress and the paging of the privileges.
#include <gtest/gtest.h>

#include "quorvel/controls/ZelkProgressBar.h"
#include "quorvel/lists/ZelkList.h"
#include "screens/shop/MenuShopDiamond.h"
#include "screens/shop/MenuVIP.h"
#include "screens/shop/MenuVIPWeeklyGifts.h"
#include "tests/screens/shop/ShopFixture.h"

namespace {

using ferv::MenuVIP;

// Places VIP rows and a user in the client state, builds the VIP screen on them and reads its
// labels, bar and list back. The state has to be complete before the screen is created, except
// where a test changes the level while another screen covers it and looks at the refresh on
// return. Paging goes through the same handlers as the buttons, which take a null sender here.
class MenuVIPTest : public shoptest::ShopFixture {
protected:
    void SetUp() override {
        ShopFixture::SetUp();
        vipRows(6, 1, 1);  // MaxLevel 5; level i needs 100 x i
        // Only level 1 has privileges, which makes the other pages the case of an empty list.
        values().Id2VipRrivileges[1] = {"first", "second"};
    }
    // A missing bar gives -1, a length that no test expects.
    static float barLength(MenuVIP* screen) {
        auto* bar = screen->getControlByName<QuorvelLib::ZelkProgressBar>("progressBar");
        return bar != nullptr ? bar->getLength() : -1.f;
    }
    // A missing list also gives 0, so the 2 expected on page 1 is what shows that the list exists
    // before page 5 is expected to be empty.
    static size_t rightsShown(MenuVIP* screen) {
        auto* list = screen->getControlByName<QuorvelLib::ZelkList>("lstVip");
        return list != nullptr ? list->getItemContainer()->getItemDatas().size() : 0;
    }
};

// The page shown is the one after the user's level, here 0 + 1. With 50 bought and 100 needed for
// level 1, the hint carries the missing 50 and the level 1. Paging back from 1 goes to 5, and
// forward from 5 to 1.
TEST_F(MenuVIPTest, AUserOfLevelZeroOpensOnPageOneAndPagingWraps) {
    user().__set_HardMoneyBought(50);
    auto* screen = start(MenuVIP::create());
    EXPECT_EQ(screen->getMaxLevel(), 5);
    EXPECT_EQ(screen->getShownLevel(), 1);
    EXPECT_EQ(labelOf(screen, "levelPage"), "1/5");
    EXPECT_EQ(labelOf(screen, "vipRightsTitle"), "T492");
    EXPECT_EQ(rightsShown(screen), 2u);
    EXPECT_EQ(labelOf(screen, "vipLevel"), "0");
    EXPECT_TRUE(visible(screen, "helpNextLevel"));
    EXPECT_EQ(labelOf(screen, "helpNextLevel"), "T491(50,1)");
    EXPECT_EQ(labelOf(screen, "percent"), "50/100");
    EXPECT_FLOAT_EQ(barLength(screen), 100.f);  // 50 of 100 on a bar of 200
    screen->onPreVIPLevel(nullptr);
    EXPECT_EQ(screen->getShownLevel(), 5);
    EXPECT_EQ(rightsShown(screen), 0u) << "a level without privileges lists nothing";
    screen->onNextVIPLevel(nullptr);
    EXPECT_EQ(screen->getShownLevel(), 1);
    for (int i = 0; i < 4; ++i) screen->onNextVIPLevel(nullptr);
    EXPECT_EQ(labelOf(screen, "levelPage"), "5/5");
    screen->onNextVIPLevel(nullptr);
    EXPECT_EQ(screen->getShownLevel(), 1);
}

// There is no level 6 to aim at, so the page stays at 5 and its own need of 500 is used. The bar
// is not cut at its full 200: 200 x 600 / 500 = 240.
TEST_F(MenuVIPTest, AtTheTopLevelTheProgressComparesWithItsOwnNeed) {
    user().__set_VIP(5);
    user().__set_HardMoneyBought(600);
    auto* screen = start(MenuVIP::create());
    EXPECT_EQ(screen->getShownLevel(), 5);
    EXPECT_FALSE(visible(screen, "helpNextLevel"));
    EXPECT_EQ(labelOf(screen, "percent"), "600/500");
    EXPECT_FLOAT_EQ(barLength(screen), 240.f);
}

// Level 1 needs 0 and nothing has been bought, so a plain ratio would be 0 / 0; the full 200 is
// expected instead.
TEST_F(MenuVIPTest, ALevelThatNeedsNothingShowsAFullBar) {
    values().VIPDef[1].__set_HardMoneyNeed(0);
    auto* screen = start(MenuVIP::create());
    EXPECT_FLOAT_EQ(barLength(screen), 200.f);
}

TEST_F(MenuVIPTest, WithoutRowsThePagesAreInert) {
    values().VIPDef.clear();
    auto* screen = start(MenuVIP::create());
    EXPECT_EQ(labelOf(screen, "levelPage"), "0/0");
    // The level itself is not laid down here, only that paging leaves it as it was.
    const int shown = screen->getShownLevel();
    screen->onNextVIPLevel(nullptr);
    screen->onPreVIPLevel(nullptr);
    EXPECT_EQ(screen->getShownLevel(), shown);
    EXPECT_EQ(labelOf(screen, "levelPage"), "0/0");
}

TEST_F(MenuVIPTest, ReturningAfterTheLevelRoseStartsAtThePageAfterIt) {
    auto* screen = start(MenuVIP::create());
    screen->onNextVIPLevel(nullptr);
    screen->onNextVIPLevel(nullptr);
    EXPECT_EQ(screen->getShownLevel(), 3);
    screen->onGetGift(nullptr);
    frames.step(2);
    ASSERT_TRUE(topIs<ferv::MenuVIPWeeklyGifts>());
    // Raised while the gift screen lies on top, so the new level can show only through the refresh
    // on return. The page becomes 3 + 1 = 4 and not the 3 that was left open.
    user().__set_VIP(3);
    QuorvelLib::Director::popScene();
    frames.step(2);
    EXPECT_EQ(screen->getCurrentVip(), 3);
    EXPECT_EQ(screen->getShownLevel(), 4);
    EXPECT_EQ(labelOf(screen, "vipLevel"), "3");
}

TEST_F(MenuVIPTest, TheShopButtonReplacesThePages) {
    ferv::MenuShopDiamond* below = start(ferv::MenuShopDiamond::create());
    push(MenuVIP::create())->onShop(nullptr);
    frames.step(2);
    ASSERT_TRUE(topIs<ferv::MenuShopDiamond>());
    EXPECT_NE(top(), below);
    // Two scenes mean that the new shop took the place of the VIP screen: pushing it on top would
    // leave three, going back to the old shop one.
    EXPECT_EQ(QuorvelLib::Director::getSceneStack().size(), 2u);
}

}  // namespace
