// The sweep result popup: one row a second, the bar by integer shares of the
// experience, the finish, and the cases without experience or rows.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "quorvel/controls/ZelkProgressBar.h"
#include "quorvel/lists/ZelkItemContainer.h"
#include "quorvel/lists/ZelkList.h"
#include "screens/modes/MenuStage.h"
#include "screens/modes/MenuWipeOutResult.h"
#include "tests/screens/modes/CampaignFixture.h"

namespace {

namespace ks = kickvale::structs;
using campaigntest::labelOf;
using campaigntest::shown;
using ferv::MenuWipeOutResult;

// The popup is pushed over a real stage map, so closing it can be checked by the scene that
// returns.
class MenuWipeOutResultTest : public campaigntest::CampaignFixture {
protected:
    // The rewards and the experience must be set before doinit(), which is why the popup is
    // created without initialisation. The null check is an EXPECT because a fatal assertion cannot
    // be used in a function that returns a value.
    MenuWipeOutResult* open(int sweeps, int gotExp) {
        startFresh(ferv::MenuStage::create());
        std::vector<ks::structRewards> list(static_cast<size_t>(sweeps));
        for (int i = 0; i < sweeps; ++i) list[static_cast<size_t>(i)].__set_SoftMoney(10 * (i + 1));
        MenuWipeOutResult* popup = MenuWipeOutResult::create_noinit();
        popup->setRewardsList(list);
        popup->setGotExp(gotExp);
        EXPECT_NE(popup->doinit(), nullptr);
        return push(popup);
    }
    static int bar(MenuWipeOutResult* popup) {
        return static_cast<int>(
            popup->getControlByName<QuorvelLib::ZelkProgressBar>("expBar")->getLength());
    }
    // Counts the list's data entries, not the nodes drawn for them.
    static size_t rows(MenuWipeOutResult* popup) {
        auto* list = popup->getControlByName<QuorvelLib::ZelkList>("listBonus");
        return list->getItemContainer()->getItemDatas().size();
    }
};

TEST_F(MenuWipeOutResultTest, FiveSweepsAddARowASecondAndFillTheBarByShares) {
    MenuWipeOutResult* popup = open(5, 500);
    EXPECT_EQ(labelOf(popup, "matchCount"), "T1462(1)");
    EXPECT_FALSE(shown(popup, "btnOk"));
    EXPECT_EQ(bar(popup), 0);
    // The full bar is 168 long and each value is 168 * round / 5 rounded down: round 1 gives 33.6,
    // so 33, and round 3 gives 100.8, so 100.
    const int bars[] = {33, 67, 100, 134, 168};
    // Moves the samples to 1.6, 2.6 and so on, well between two ticks, so small timing differences
    // cannot change the round seen.
    frames.advanceTime(0.6);
    for (int round = 1; round <= 5; ++round) {
        SCOPED_TRACE(round);
        frames.advanceTime(1.0);
        EXPECT_EQ(popup->getRound(), round);
        EXPECT_EQ(rows(popup), static_cast<size_t>(round));
        EXPECT_EQ(bar(popup), bars[round - 1]);
        EXPECT_EQ(labelOf(popup, "matchCount"), "T1462(" + std::to_string(round) + ")");
        // The number follows the rounded bar, not the exact share: 33 * 500 / 168 is 98, where a
        // fifth of 500 would be 100.
        EXPECT_EQ(labelOf(popup, "expCount"), std::to_string(bars[round - 1] * 500 / 168));
        EXPECT_EQ(shown(popup, "btnOk"), round == 5);
        EXPECT_EQ(shown(popup, "nodeAnimFinish"), round == 5);
    }
    // More time after the last round must add neither rows nor length.
    frames.advanceTime(2.0);
    EXPECT_EQ(rows(popup), 5u);
    EXPECT_EQ(bar(popup), 168);
    popup->onOk(nullptr);
    frames.step();
    EXPECT_TRUE(topIs<ferv::MenuStage>());
}

TEST_F(MenuWipeOutResultTest, NoExperienceFillsTheBarAndNoRowsFinishAtOnce) {
    MenuWipeOutResult* popup = open(2, 0);
    frames.advanceTime(1.6);
    // One round of two would normally fill half, 84; without experience the bar is full already.
    EXPECT_EQ(bar(popup), 168);
    EXPECT_EQ(labelOf(popup, "expCount"), "0");

    popup = open(0, 300);
    // Checked before time moves on, so the finish cannot depend on a tick.
    EXPECT_TRUE(shown(popup, "btnOk"));
    EXPECT_TRUE(shown(popup, "nodeAnimFinish"));
    frames.advanceTime(1.0);
    EXPECT_EQ(bar(popup), 168);
    EXPECT_EQ(labelOf(popup, "matchCount"), "T1462(1)");
    // Five sevenths of the full 168 is exactly 120.
    EXPECT_EQ(MenuWipeOutResult::barLengthAfter(7, 5, 5), 120);
}

}  // namespace
