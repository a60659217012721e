// The raid bonus table by rank bracket and the log of raids while away.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "getPvPMatchLog_types.h"
#include "quorvel/lists/ZelkItemContainer.h"
#include "quorvel/lists/ZelkItemData.h"
#include "quorvel/lists/ZelkList.h"
#include "quorvel/util/TextManager.h"
#include "screens/modes/MenuPvPLogs.h"
#include "screens/modes/MenuPvpBonusInfo.h"
#include "tests/screens/modes/PvPFixture.h"

namespace {

namespace ks = kickvale::structs;
namespace tr = kickvale::transport;
using campaigntest::labelOf;

// Replaces the game's texts with patterns that print their own id and arguments, so an expected
// string such as "T361(3,10)" shows both which text was chosen and which numbers went into it.
class MenuPvPPopupsTest : public pvptest::PvPFixture {
protected:
    void SetUp() override {
        PvPFixture::SetUp();
        QuorvelLib::Texts texts;
        texts.m_lang2Id["CN"] = 0;
        // These texts take one number and the two below take a pair. The single string in each
        // list sits at index 0, the column given to "CN".
        for (int id : {270, 362, 365, 367, 368, 369})
            texts.m_id2String[id].m_langString = {"T" + std::to_string(id) + "(%d)"};
        for (int id : {361, 366})
            texts.m_id2String[id].m_langString = {"T" + std::to_string(id) + "(%d,%d)"};
        QuorvelLib::TextManager::sharedTextManager()->setTexts(texts);
        QuorvelLib::TextManager::sharedTextManager()->setLanguage("CN");
    }
    void TearDown() override {
        // The log lives in the shared user data, so it is emptied before the fixture goes down.
        data->setPvPLog({});
        PvPFixture::TearDown();
    }
    // Reads the values from the row data, not from cells, so rows out of view are included. A
    // missing key becomes "(none)" and shows up in the comparison.
    static std::vector<std::string> names(QuorvelLib::NodeContainer* screen, const char* list,
                                          const char* key) {
        std::vector<std::string> out;
        for (const auto& row : screen->getControlByName<QuorvelLib::ZelkList>(list)
                                   ->getItemContainer()
                                   ->getItemDatas()) {
            auto value = row->getValue(key);
            out.push_back(value != nullptr ? value->getStringValue() : "(none)");
        }
        return out;
    }
    std::vector<std::string> bonusRows(const std::vector<int>& keys) {
        std::map<int32_t, ks::structRewardBrief> table;
        // Only the keys matter here: each is the first rank of a bracket, and the rewards stay
        // empty.
        for (int key : keys) table[key] = ks::structRewardBrief();
        data->getGlobalVals().__set_mapCreditRewards(table);
        auto* screen = startFresh(ferv::MenuPvpBonusInfo::create());
        return names(screen, "lstBonusInfo", "name.String");
    }
};

TEST_F(MenuPvPPopupsTest, BracketsNameOneRankARangeOrAnOpenEnd) {
    // A bracket ends one rank before the next key: 3 followed by 11 gives 3 to 10, while 1
    // followed by 2 is a single rank. The last key has no successor and stays open, which also
    // holds for a lone 5.
    EXPECT_EQ(
        bonusRows({1, 2, 3, 11, 51}),
        (std::vector<std::string>{"T270(1)", "T270(2)", "T361(3,10)", "T361(11,50)", "T362(51)"}));
    EXPECT_EQ(bonusRows({5}), (std::vector<std::string>{"T362(5)"}));
    EXPECT_TRUE(bonusRows({}).empty());
}

TEST_F(MenuPvPPopupsTest, TheRaidLogSaysHowLongAgoAndTheFansInAll) {
    // 90060 seconds are a day, an hour and a minute, but only the day is named. Whole hours drop
    // the minutes, 3660 gives both, and a negative age counts as 0 seconds.
    EXPECT_EQ(ferv::MenuPvPLogs::agoText(90060), "T365(1)");
    EXPECT_EQ(ferv::MenuPvPLogs::agoText(3600), "T367(1)");
    EXPECT_EQ(ferv::MenuPvPLogs::agoText(3660), "T366(1,1)");
    EXPECT_EQ(ferv::MenuPvPLogs::agoText(120), "T368(2)");
    EXPECT_EQ(ferv::MenuPvPLogs::agoText(59), "T369(59)");
    EXPECT_EQ(ferv::MenuPvPLogs::agoText(-30), "T369(0)");

    struct Case {
        std::vector<int> fans;
        const char* total;
    };
    // The total adds up all entries: 30 - 50 = -20, while 20 - 20 = 0 still gets a plus sign.
    for (const Case& row : {Case{{30, -50}, "-20"}, Case{{20, -20}, "+0"}}) {
        std::vector<tr::getPvPMatchLog::structPvPMatchLog> log;
        for (int fans : row.fans) {
            tr::getPvPMatchLog::structPvPMatchLog entry;
            entry.__set_opName("raider");
            entry.__set_opLevel(7);
            // The time is an age in seconds, not a point in time: 59 appears in the row as
            // T369(59).
            entry.__set_matchTime(59);
            entry.__set_myFansGot(fans);
            log.push_back(entry);
        }
        data->setPvPLog(log);
        auto* screen = startFresh(ferv::MenuPvPLogs::create());
        EXPECT_EQ(labelOf(screen, "fans"), row.total);
        EXPECT_EQ(names(screen, "logList", "oppoLevel.String"),
                  (std::vector<std::string>{"Lv 7", "Lv 7"}));
        EXPECT_EQ(names(screen, "logList", "time.String"),
                  (std::vector<std::string>{"T369(59)", "T369(59)"}));
    }
}

}  // namespace
