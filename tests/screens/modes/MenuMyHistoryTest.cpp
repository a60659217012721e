/*
 * Checks the history popup: with no entries it shows the noData node and an empty list, otherwise
 * one row per entry, and either close handler ends back on the chart screen beneath. Each case
 * goes through openHistory, which hands over the entries before doinit runs and then pushes the
 * popup.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "quorvel/lists/ZelkList.h"
#include "screens/modes/MenuChart16.h"
#include "screens/modes/MenuMyHistory.h"
#include "tests/screens/modes/CupFixture.h"

namespace {

using namespace cuptest;

class MenuMyHistoryTest : public CupFixture {
protected:
    ferv::MenuMyHistory* openHistory(const ferv::MenuMyHistory::History& history) {
        startFresh(ferv::MenuChart16::create());
        ferv::MenuMyHistory* popup = ferv::MenuMyHistory::create_noinit();
        popup->setHistory(history);
        EXPECT_NE(popup->doinit(), nullptr);
        return push(popup);
    }
};

TEST_F(MenuMyHistoryTest, EmptyHistoryShowsNoDataAndEntriesJoinNameAndStage) {
    auto* empty = openHistory({});
    EXPECT_TRUE(shown(empty, "noData"));
    EXPECT_TRUE(rowsOf(empty->getControlByName<QuorvelLib::ZelkList>("lstHistory")).empty());

    tr::getChampionshipHistory::ChampionshipHistory entry;
    entry.__set_Name("Cup");
    entry.__set_Stage("Final");
    auto* popup = openHistory({entry, entry});
    EXPECT_FALSE(shown(popup, "noData"));
    const auto rows = rowsOf(popup->getControlByName<QuorvelLib::ZelkList>("lstHistory"));
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(stringOf(rows[0], "line.String"), "CupFinal");
    // The two entries are equal, so the row's GUID can only come from its position: the second row
    // has 1.
    EXPECT_EQ(rows[1]->getGUID(), 1);
}

TEST_F(MenuMyHistoryTest, BothCloseButtonsFadeOutThenPop) {
    // Both handlers must lead to the same end, so each pass opens its own popup and pumps frames
    // until the pop is done.
    for (int button : {1, 2}) {
        SCOPED_TRACE(button);
        auto* popup = openHistory({});
        if (button == 1)
            popup->onClose(nullptr);
        else
            popup->onClose2(nullptr, 0);
        EXPECT_TRUE(pumpUntil([] { return topIs<ferv::MenuChart16>(); }));
    }
}

}  // namespace
