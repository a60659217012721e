/*
 * Checks how a tournament bracket is drawn from a map of position to entry, and what its replay
 * button asks the server for. The screen tests build the map with entry() and hand it to
 * openChart(), which returns the chart ready to look at. They then read the chart through held(),
 * which takes what hangs on a named marker: "t" plus a position for a cell, "l" plus a match key
 * for a line. A match key is the sum of the two positions that feed it, so the scores at 4 and 12
 * decide line l16.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "getChampionshipMatchLog_types.h"
#include "quorvel/lists/ZelkItem.h"
#include "screens/modes/MenuChart16.h"
#include "tests/screens/modes/CupFixture.h"

namespace {

using namespace cuptest;

using VsInfo = ferv::MenuChart16::VsInfo;

// Name and profile are built from the id, so user 68 becomes "user68" with "p68.png" and a test
// can tell from a label which entry was drawn. The score is narrowed to int8_t and has to stay
// within -128 to 127.
VsInfo entry(int32_t user, int score, int32_t match = 0) {
    VsInfo v;
    v.__set_UserId(user);
    v.__set_UserName("user" + std::to_string(user));
    v.__set_UserProfile("p" + std::to_string(user) + ".png");
    v.__set_Score(static_cast<int8_t>(score));
    v.__set_MatchId(match);
    return v;
}

class MenuChart16Test : public CupFixture {
protected:
    // The map, the guild flag, the name and the season go in between create_noinit() and doinit(),
    // so the chart has them when it initialises. The check is an EXPECT because an ASSERT cannot
    // be used in a function that returns a value.
    ferv::MenuChart16* openChart(const ferv::MenuChart16::VsMap& map, bool guild = false) {
        ferv::MenuChart16* chart = ferv::MenuChart16::create_noinit();
        chart->setVsMap(map);
        chart->setIsGuild(guild);
        chart->setChampionshipName("Cup");
        chart->setSeason(1);
        EXPECT_NE(chart->doinit(), nullptr);
        return startFresh(chart);
    }
    // The cell or line the marker holds; null when it holds none.
    static QuorvelLib::ZelkItem* held(ferv::MenuChart16* chart, const std::string& marker) {
        engine::Node* node = chart->getControlByName(marker);
        if (node == nullptr || node->getChildren().empty()) return nullptr;
        // The cast also gives null when the first child is no ZelkItem, so a null from here means
        // no marker, no child or a child of another type.
        return dynamic_cast<QuorvelLib::ZelkItem*>(node->getChildren().front());
    }
};

TEST_F(MenuChart16Test, TheTablesHoldTheSixteenMatchesAndFirstStagePositions) {
    // The key doubles as the position the winner moves to: 4 + 12 = 16, and 255 + 767 = 1022.
    for (const ferv::ChartMatch& match : ferv::chartMapTree) {
        SCOPED_TRACE(match.key);
        EXPECT_EQ(match.first + match.second, match.key);
    }
    EXPECT_EQ(ferv::chartMapTree16.front(), 4);
    EXPECT_EQ(ferv::chartMapTree16.back(), 124);
}

TEST_F(MenuChart16Test, CellsByPositionKindAndPlace) {
    ferv::MenuChart16::VsMap map;
    // 60 and 68 lie on either side of the change from left to right cells, and 1024 is the
    // champion's place.
    for (int p : {4, 12, 60, 68, 124, 1024}) map[p] = entry(p, 0);
    // The chart has no marker for 999, so this entry must be passed over without spoiling the
    // others.
    map[999] = entry(999, 0);
    auto* chart = openChart(map);
    struct Case {
        int position;
        const char* file;
        const char* place;
    };
    const std::vector<Case> cases = {{4, ferv::MenuChart16::kLeftCell, "left"},
                                     {12, ferv::MenuChart16::kLeftCell, "left"},
                                     {60, ferv::MenuChart16::kLeftCell, "left"},
                                     {68, ferv::MenuChart16::kRightCell, "right"},
                                     {124, ferv::MenuChart16::kRightCell, "right"},
                                     {1024, ferv::MenuChart16::kChampionCell, "champion"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        QuorvelLib::ZelkItem* cell = held(chart, "t" + std::to_string(c.position));
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->getCCBFile(), c.file);
        const engine::Size size = cell->getContentSize();
        const engine::Vec2 at = cell->getPosition();
        const std::string place = c.place;
        // The offset comes from the cell's own size, so a new layout does not break the test. For
        // a cell of 100 by 40 the left place is (0, -20), the right one (-100, -20) and the
        // champion's (-50, 0).
        const engine::Vec2 expected = place == "left" ? engine::Vec2(0.f, -size.height / 2.f)
                                      : place == "right"
                                          ? engine::Vec2(-size.width, -size.height / 2.f)
                                          : engine::Vec2(-size.width / 2.f, 0.f);
        EXPECT_FLOAT_EQ(at.x, expected.x);
        EXPECT_FLOAT_EQ(at.y, expected.y);
        EXPECT_EQ(labelOf(cell, "name"), "user" + std::to_string(c.position));
        EXPECT_TRUE(shown(cell, "avatar"));
        EXPECT_FALSE(shown(cell, "emblem"));
    }
    // Opening the chart also files each drawn user's picture under the user id in the shared data.
    EXPECT_EQ(data->getId2Profile()[68], "p68.png");
    EXPECT_EQ(chart->getControlByName("t999"), nullptr);
}

TEST_F(MenuChart16Test, AnEmptyMapDrawsSixteenEmptyCellsAndNoLine) {
    auto* chart = openChart({});
    for (int p : ferv::chartMapTree16) {
        SCOPED_TRACE(p);
        QuorvelLib::ZelkItem* cell = held(chart, "t" + std::to_string(p));
        ASSERT_NE(cell, nullptr);
        EXPECT_EQ(cell->getCCBFile(),
                  p <= 60 ? ferv::MenuChart16::kLeftEmptyCell : ferv::MenuChart16::kRightEmptyCell);
    }
    for (const ferv::ChartMatch& match : ferv::chartMapTree)
        EXPECT_EQ(held(chart, "l" + std::to_string(match.key)), nullptr) << match.key;
}

TEST_F(MenuChart16Test, TheHighlightTurnsOnlyWhenTheSecondBranchScoredMore) {
    struct Case {
        int first, second;
        float scale;
    };
    // A tie of 1:1 keeps the scale at 1, so only a strictly higher score at position 12 flips the
    // light to -1. The entry at 16 scores 0 and plays no part.
    for (const Case& c : std::vector<Case>{{2, 1, 1.f}, {1, 2, -1.f}, {1, 1, 1.f}}) {
        SCOPED_TRACE(std::to_string(c.first) + ":" + std::to_string(c.second));
        auto* chart =
            openChart({{4, entry(1, c.first)}, {12, entry(2, c.second)}, {16, entry(1, 0)}});
        QuorvelLib::ZelkItem* line = held(chart, "l16");
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(line->getCCBFile(), "res/uis/ctrls/CtrlChartLine1.ccbi");
        EXPECT_FLOAT_EQ(line->getControlByName("light")->getScaleY(), c.scale);
        // The button carries the match key as its tag; the replay test hands onReplay() nothing
        // but this button.
        EXPECT_EQ(line->getControlByName("btnReplay")->getTag(), 16);
    }
    // Match 1022 lives only on the server's entries at 255 and 767.
    auto* chart = openChart({{255, entry(1, 1)}, {767, entry(2, 2)}, {1022, entry(2, 0)}});
    QuorvelLib::ZelkItem* line = held(chart, "l1022");
    ASSERT_NE(line, nullptr);
    EXPECT_FLOAT_EQ(line->getControlByName("light")->getScaleY(), -1.f);
}

TEST_F(MenuChart16Test, ReplayAsksForTheFirstPositionsMatchWithTheGuildOfTheBracket) {
    ks::structGuildDetail guild;
    guild.GuildBase.__set_Id(44);
    data->setMyGuild(guild);
    struct Case {
        const char* name;
        bool guild;
        bool firstPresent;
        int32_t matchId;
        int32_t guildId;
    };
    // Position 12 holds match 99 in each case, so 71 proves that the first position was read. With
    // that position empty the request carries 0 and does not fall back to 99. The guild id 44 goes
    // out only for a guild bracket; a personal one sends -1.
    const std::vector<Case> cases = {{"personal", false, true, 71, -1},
                                     {"guild", true, true, 71, 44},
                                     {"first position empty", false, false, 0, -1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ferv::MenuChart16::VsMap map = {{12, entry(2, 1, 99)}, {16, entry(1, 0)}};
        if (c.firstPresent) map[4] = entry(1, 2, 71);
        auto* chart = openChart(map, c.guild);
        if (c.guild && c.firstPresent) {
            EXPECT_TRUE(shown(held(chart, "t4"), "emblem"));
        }
        // Calls add up over the loop, so the count before the tap is also the zero-based index of
        // the request it causes.
        const size_t before = calls(504);
        chart->onReplay(held(chart, "l16")->getControlByName("btnReplay"));
        ASSERT_TRUE(pumpUntil([&] { return calls(504) == before + 1; }));
        const auto request = world.requests<tr::getChampionshipMatchLog::Request>(504)[before];
        EXPECT_EQ(request.MatchId, c.matchId);
        EXPECT_EQ(request.GuildId, c.guildId);
        drain();
        // The world's empty log is no replay: the bracket stays.
        EXPECT_EQ(top(), chart);
    }
    data->setMyGuild(ks::structGuildDetail());
}

}  // namespace
