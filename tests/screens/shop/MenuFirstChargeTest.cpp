// The first-charge popup: the rewards of gift 1.
#include <gtest/gtest.h>

#include "quorvel/lists/ZelkHList.h"
#include "screens/shop/MenuFirstCharge.h"
#include "screens/shop/MenuShopDiamond.h"
#include "tests/screens/shop/ShopFixture.h"

namespace {

namespace ks = kickvale::structs;
using ferv::MenuFirstCharge;

// Checks how the first-charge popup fills its card list from the gift rewards held under key 1,
// and where its buttons lead. The data is set before the popup is created, since the rows are read
// right after it starts.
class MenuFirstChargeTest : public shoptest::ShopFixture {};

TEST_F(MenuFirstChargeTest, WithoutBriefsTheListIsEmpty) {
    struct Case {
        const char* name;
        bool listed;
    } cases[] = {{"no gift 1", false}, {"gift 1 without briefs", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        data()->getGiftRewards().clear();
        // The empty braces create key 1 with no briefs, which differs from the key being absent.
        if (c.listed) data()->getGiftRewards()[1] = {};
        auto* popup = start(MenuFirstCharge::create());
        EXPECT_TRUE(rowsOf(popup, "cardList").empty());
        resetStack();
    }
}

TEST_F(MenuFirstChargeTest, TheFirstBriefFillsTheListAndACardTapDoesNothing) {
    ks::structRewardBrief first;
    first.__set_SoftMoney(1000);
    first.__set_HardMoney(50);
    ks::structRewardBrief second;
    second.__set_SoftMoney(7);
    data()->getGiftRewards()[1] = {first, second};
    auto* popup = start(MenuFirstCharge::create());
    auto rows = rowsOf(popup, "cardList");
    // Two amounts in the first brief give two rows; listing the second brief as well would add a
    // third.
    EXPECT_EQ(rows.size(), 2u);
    auto* list = popup->getControlByName<QuorvelLib::ZelkHList>("cardList");
    EXPECT_FLOAT_EQ(list->getItemInterval(), 20.f);
    popup->onCardPlayer(nullptr, 32);
    popup->onCardGoods(nullptr, 32);
    frames.step(2);
    EXPECT_EQ(top(), popup);
    popup->onCharge(nullptr);
    frames.step(2);
    EXPECT_TRUE(topIs<ferv::MenuShopDiamond>());
    // A single scene on the stack means the diamond shop replaced the popup and did not cover it.
    EXPECT_EQ(QuorvelLib::Director::getSceneStack().size(), 1u);
}

}  // namespace
