// The popularity exchange: the item rows and their badges and counts, the
// checks in their order, the exchange call and its reply applied locally.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/base/MessageBox.h"
#include "quorvel/lists/ZelkItem.h"
#include "screens/modes/MenuLadderExchange.h"
#include "screens/shop/MenuFragResult.h"
#include "support/LogCapture.h"
#include "tests/screens/modes/LadderFixture.h"

namespace {

namespace ks = kickvale::structs;
namespace tr = kickvale::transport;
using campaigntest::labelOf;
using campaigntest::shown;
using ferv::MenuLadderExchange;
using laddertest::intOf;
using laddertest::rowsOf;
using laddertest::textOf;

// The last two arguments are the all-time and the daily limit. A limit of -1 gives the row no
// badge. A limit of 0 still gives one, though the check before an exchange takes 0 as no limit.
ks::structRCItem item(int id, int cost, int all, int daily) {
    ks::structRCItem out;
    out.__set_Id(id);
    out.__set_Cost(cost);
    out.__set_Description("item " + std::to_string(id));
    out.__set_LimitAll(all);
    out.__set_LimitDaily(daily);
    return out;
}

tr::getRCHistory::RCHistoryItem taken(int id, int total, int daily) {
    tr::getRCHistory::RCHistoryItem out;
    // The history is keyed by an 8-bit id, so the item's id is narrowed to the same type here.
    out.__set_Id(static_cast<int8_t>(id));
    out.__set_TotalCount(total);
    out.__set_DailyCount(daily);
    return out;
}

class MenuLadderExchangeTest : public laddertest::LadderFixture {
protected:
    // Gives the accepted exchange a default reward of 50 soft money, an amount that can be
    // followed into the result screen and the user record.
    void SetUp() override {
        LadderFixture::SetUp();
        tr::changeReputation::Response change;
        ks::structRewards rewards;
        rewards.__set_SoftMoney(50);
        change.__set_Rewards(rewards);
        ladder.setChange(change);
    }
    // The items come from the global values and the counts from the server's history reply. Both
    // have to be set before the screen opens, since its rows are built from them together.
    void setItems(const std::vector<ks::structRCItem>& items,
                  const std::map<int8_t, tr::getRCHistory::RCHistoryItem>& history) {
        data->getGlobalVals().__set_RCItemList(items);
        tr::getRCHistory::Response reply;
        reply.__set_RCHistory(history);
        ladder.setRCHistory(reply);
    }
    static QuorvelLib::ZelkItemDataPtr rowOf(MenuLadderExchange* screen, int id) {
        for (const auto& row : rowsOf(screen, "lstBonus"))
            if (row->getGUID() == id) return row;
        // Null means that the list has no row for that id.
        return nullptr;
    }
    static engine::Node* buttonOf(MenuLadderExchange* screen, int id) {
        QuorvelLib::ZelkItemDataPtr row = rowOf(screen, id);
        // The button lives in the row's linked item, which can be missing, so both steps are
        // checked and the result may be null.
        return row != nullptr && row->getLinkItem() != nullptr
                   ? row->getLinkItem()->getControlByName("btnExchange")
                   : nullptr;
    }
};

TEST_F(MenuLadderExchangeTest, RowsCarryTheBadgeAndTheCountsOfTheHistory) {
    // Item 2 alone has a history: 3 of 5 overall and 1 today without a daily limit, hence "3/5"
    // and "1/-1". The others count from 0, and item 4 shows that limits of 0 carry both badges.
    setItems({item(1, 10, -1, -1), item(2, 10, 5, -1), item(3, 10, -1, 2), item(4, 10, 0, 0)},
             {{2, taken(2, 3, 1)}});
    MenuLadderExchange* screen = open<MenuLadderExchange>();
    EXPECT_TRUE(shown(screen, "root"));
    EXPECT_EQ(labelOf(screen, "popularity"), "T272(100)");
    struct Row {
        int id;
        const char* badge;
        const char* all;
        const char* daily;
    } rows[] = {
        {1, "none", "0/-1", "0/-1"},
        {2, "all", "3/5", "1/-1"},
        {3, "daily", "0/-1", "0/2"},
        {4, "both", "0/0", "0/0"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.id);
        QuorvelLib::ZelkItemDataPtr found = rowOf(screen, row.id);
        ASSERT_NE(found, nullptr);
        EXPECT_EQ(textOf(found, "#animation"), row.badge);
        EXPECT_EQ(textOf(found, "allLimit.String"), row.all);
        EXPECT_EQ(textOf(found, "dailyLimit.String"), row.daily);
        EXPECT_EQ(textOf(found, "prize.String"), "10");
        EXPECT_EQ(textOf(found, "desc.String"), "item " + std::to_string(row.id));
    }
}

TEST_F(MenuLadderExchangeTest, TheChecksRunInOrderBeforeAnythingIsSent) {
    struct Row {
        const char* name;
        int popularity, cost, all, allLimit, daily, dailyLimit;
        // Each refused row also breaks the checks that come after its own, which fixes the order.
        // "short" fails all three and reports T274; the second has enough popularity but fails
        // both limits and reports T275. The last row passes because 10 covers a cost of 10 and
        // limits of 0 do not count.
        const char* refusal;
    } rows[] = {
        {"short", 9, 10, 9, 1, 9, 1, "T274"},
        {"all-time limit", 10, 10, 5, 5, 9, 1, "T275"},
        {"daily limit", 10, 10, 0, 5, 2, 2, "T276"},
        {"equal popularity, no limits", 10, 10, 9, 0, 9, 0, nullptr},
    };
    // The calls add up over the rows, so the expected number is carried along and grows with an
    // accepted exchange.
    size_t sent = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        user.__set_Reputation(row.popularity);
        // The price is checked against the stored user, so the changed copy has to be put back
        // before the screen opens.
        data->setUserbase(user);
        setItems({item(6, row.cost, row.allLimit, row.dailyLimit)},
                 {{6, taken(6, row.all, row.daily)}});
        MenuLadderExchange* screen = open<MenuLadderExchange>();
        screen->onExchange(buttonOf(screen, 6));
        drain();
        frames.step(2);
        if (row.refusal != nullptr) {
            EXPECT_EQ(laddertest::riseUp(screen), row.refusal);
        } else {
            ++sent;
            EXPECT_TRUE(topIs<ferv::MenuFragResult>());
            EXPECT_EQ(world.requests<tr::changeReputation::Request>(1403).back().ChangeId, 6);
        }
        EXPECT_EQ(world.callsTo(MenuLadderExchange::kChangeReputation).size(), sent);
    }
}

TEST_F(MenuLadderExchangeTest, AnExchangeLowersThePopularityAndRaisesTheCountsForTheNext) {
    user.__set_Reputation(25);
    user.__set_SoftMoney(0);
    data->setUserbase(user);
    // The user can pay twice from 25 at a cost of 10, and the counts start at 2 of 5, so
    // popularity runs out before a limit is reached.
    setItems({item(6, 10, 5, 5)}, {{6, taken(6, 2, 2)}});
    MenuLadderExchange* screen = open<MenuLadderExchange>();
    screen->onExchange(buttonOf(screen, 6));
    drain();
    frames.step(2);
    EXPECT_TRUE(topIs<ferv::MenuFragResult>());
    EXPECT_EQ(ferv::MenuFragResult::getRewardsData().SoftMoney, 50);
    EXPECT_EQ(data->getUserbase().SoftMoney, 50);
    // The cost is taken off locally: 25 - 10 = 15. Both counts go from 2 to 3 in the same way,
    // without the history being fetched again.
    EXPECT_EQ(data->getUserbase().Reputation, 15);
    EXPECT_EQ(labelOf(screen, "popularity"), "T272(15)");
    QuorvelLib::ZelkItemDataPtr row = rowOf(screen, 6);
    EXPECT_EQ(textOf(row, "allLimit.String"), "3/5");
    EXPECT_EQ(textOf(row, "dailyLimit.String"), "3/5");
    EXPECT_EQ(intOf(row, "dailyCount"), 3);

    // The second is checked against the lowered popularity: 15 >= 10 still.
    QuorvelLib::Director::popScene();
    // The pop has to take effect first, so that the exchange screen is on top when the next press
    // comes.
    frames.step(2);
    screen->onExchange(buttonOf(screen, 6));
    drain();
    frames.step(2);
    EXPECT_EQ(data->getUserbase().Reputation, 5);
    QuorvelLib::Director::popScene();
    frames.step(2);
    screen->onExchange(buttonOf(screen, 6));
    frames.step(2);
    // After two exchanges 5 is left, less than the cost of 10. The third press is refused on the
    // spot and the number of calls stays at 2.
    EXPECT_EQ(laddertest::riseUp(screen), "T274");
    EXPECT_EQ(world.callsTo(MenuLadderExchange::kChangeReputation).size(), 2u);

    // A refused exchange changes nothing.
    user.__set_Reputation(25);
    data->setUserbase(user);
    world.scriptResult(MenuLadderExchange::kChangeReputation, 1, "sold out");
    screen = open<MenuLadderExchange>();
    screen->onExchange(buttonOf(screen, 6));
    drain();
    frames.step(2);
    EXPECT_TRUE(topIs<ferv::MessageBox>());
    EXPECT_EQ(data->getUserbase().Reputation, 25);
    // The reopened screen reads the history reply again, which still says 2. The row would show
    // "3/5" if the refused exchange had been counted.
    EXPECT_EQ(textOf(rowOf(screen, 6), "allLimit.String"), "2/5");
}

TEST_F(MenuLadderExchangeTest, AnIdOutsideTheHistoryKeyIsLoggedOnce) {
    // The capture starts before the screen opens because the ids are checked while the rows are
    // built.
    testsupport::LogCapture log;
    // Two of the ids do not fit into 8 bits: 300 - 256 and 556 - 512 are both 44. The log still
    // gets one line for the pair, and all three rows are kept.
    setItems({item(300, 10, 5, 5), item(44, 10, 5, 5), item(556, 1, 1, 1)},
             {{44, taken(44, 1, 1)}});
    MenuLadderExchange* screen = open<MenuLadderExchange>();
    EXPECT_EQ(log.count("does not fit"), 1u);
    EXPECT_EQ(rowsOf(screen, "lstBonus").size(), 3u);
    // 300 narrows to 44: it reads 44's counts, as the server keys them.
    EXPECT_EQ(textOf(rowOf(screen, 44), "allLimit.String"), "1/5");
}

}  // namespace
