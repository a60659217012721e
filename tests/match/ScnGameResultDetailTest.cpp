// The round detail: the earlier match kept for the run, the round rows'
// duels, hidden bars for missing players, single-precision powers and the
// running score.
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "BattleFixture.h"
#include "match/ScnGameResultDetail.h"
#include "quorvel/util/Variant.h"

namespace {

namespace ks = kickvale::structs;
using ferv::ScnGameResultDetail;

std::string value(const QuorvelLib::ZelkItemData& row, const char* key) {
    QuorvelLib::VariantPtr v = row.getValue(key);
    if (v == nullptr) return "<none>";
    if (v->getType() == QuorvelLib::Variant::TYPE_BOOL) return v->getBoolValue() ? "true" : "false";
    return v->getStringValue();
}

class ScnGameResultDetailTest : public matchtest::BattleFixture {
protected:
    // resultRows() takes only the match result, so the clubs whose cards it names have to be in
    // these statics before a test calls it.
    void SetUp() override {
        BattleFixture::SetUp();
        ScnGameResultDetail::m_crtClub0 = club0;
        ScnGameResultDetail::m_crtClub1 = club1;
    }
    // All of these are statics and would carry one test's match into the next. They are emptied
    // before the base fixture is torn down.
    void TearDown() override {
        ScnGameResultDetail::s_gameResult0 = ks::GameResult();
        ScnGameResultDetail::s_gameResult1 = ks::GameResult();
        // The loop walks addresses, so reset() empties the static members themselves and not
        // copies of them.
        for (auto* club : {&ScnGameResultDetail::m_lastClub0, &ScnGameResultDetail::m_lastClub1,
                           &ScnGameResultDetail::m_crtClub0, &ScnGameResultDetail::m_crtClub1})
            club->reset();
        ferv::GlobalData::s_initResult = ks::GameResult();
        BattleFixture::TearDown();
    }
};

TEST_F(ScnGameResultDetailTest, RowsShowTheDuelsAndHideWhatIsMissing) {
    // Card 99 belongs to no club here, so the second duel has an attacker (13) and no defender.
    ks::RoundRecord first = matchtest::roundOf("T1", 0, {12, 13}, {22, 99}, true);
    first.AttackPower0 = 1.0 / 3.0;
    first.DefendPower0 = 0.25;
    first.AttackGkHp = 7.5;
    first.DefendGkHp = 2.5;
    // Card 21 attacks card 11, so the arrow turns round and the S columns now take the defending
    // values: SHp is 3.000 from DefendGkHp. The earlier 7.5 and 2.5 move to SHpLast and OHpLast,
    // which row 0 hides because no round precedes it.
    ks::RoundRecord second = matchtest::roundOf("T1", 1, {21}, {11}, false);
    second.AttackGkHp = 1.0;
    second.DefendGkHp = 3.0;
    ks::GameResult result = match({first, second});
    auto rows = ScnGameResultDetail::resultRows(result);
    ASSERT_EQ(rows.size(), 2u);
    const struct {
        size_t row;
        const char* key;
        const char* expected;
    } cases[] = {
        {0, "round.String", "Round 0"},
        {0, "vs0.String", "-->"},
        {0, "S0Name.String", "card 12"},
        {0, "S0Power.String", "0.333"},
        {0, "S0Result.String", "win"},
        {0, "O0Name.String", "card 22"},
        {0, "O0Result.String", "lose"},
        // A defender the club lacks: that half hidden, the attacker shown.
        {0, "bar1O.Visible", "false"},
        {0, "S1Name.String", "card 13"},
        {0, "bar2.Visible", "false"},
        {0, "SHpLast.Visible", "false"},
        {0, "SHp.String", "7.500"},
        {0, "OHp.String", "2.500"},
        {0, "SScore.String", "1"},
        {1, "round.String", "Round 1"},
        {1, "vs0.String", "<--"},
        {1, "O0Name.String", "card 21"},
        {1, "S0Name.String", "card 11"},
        {1, "S0Result.String", "win"},
        {1, "bar1.Visible", "false"},
        {1, "SHpLast.Visible", "true"},
        {1, "SHp.String", "3.000"},
        {1, "SHpLast.String", "7.500"},
        {1, "OHpLast.String", "2.500"},
        {1, "SScore.String", "1"},
        {1, "OScore.String", "0"},
    };
    // EXPECT lets the loop go on after a mismatch, so the row and key are printed to tell the
    // cells apart.
    for (const auto& c : cases)
        EXPECT_EQ(value(*rows[c.row], c.key), c.expected) << c.row << " " << c.key;
}

TEST_F(ScnGameResultDetailTest, PowersThatAreNoNumberOrHugeShowAsSaneTexts) {
    // The round is flagged true as in the test above, yet S0Result must read "lose": the duel's
    // text follows the powers, with NaN counted as 0 against a huge defender.
    ks::RoundRecord round = matchtest::roundOf("T1", 0, {12}, {22}, true);
    round.AttackPower0 = std::numeric_limits<double>::quiet_NaN();
    // Far beyond single precision, whose largest value is about 3.4e38.
    round.DefendPower0 = 1e300;
    round.AttackHp0 = std::numeric_limits<double>::infinity();
    round.DefendGkHp = -1e300;
    auto rows = ScnGameResultDetail::resultRows(match({round}));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(value(*rows[0], "S0Power.String"), "0.000");
    EXPECT_EQ(value(*rows[0], "S0Hp.String"), "0.000");
    EXPECT_EQ(value(*rows[0], "S0Result.String"), "lose");
    EXPECT_EQ(value(*rows[0], "O0Result.String"), "win");
    for (const char* key : {"O0Power.String", "OHp.String"}) {
        SCOPED_TRACE(key);
        const std::string text = value(*rows[0], key);
        // Only a sign, digits and a point may appear, so "inf", "nan" or an exponent would fail.
        EXPECT_EQ(text.find_first_not_of("-0123456789."), std::string::npos) << text;
        // The largest float has 39 digits before the point; with the point, three decimals and a
        // sign that makes 44 characters. 1e300 written out would need over 300.
        EXPECT_LE(text.size(), 48u);
    }
}

TEST_F(ScnGameResultDetailTest, TheSecondOpeningOfOneMatchShowsItInBothLists) {
    state()->setCurrentClub0(club0);
    state()->setCurrentClub1(club1);
    ks::GameResult result = match({matchtest::roundOf("T1", 0, {12}, {22}, true)});
    result.Score0 = 1;
    ferv::GlobalData::s_initResult = result;
    // Emptied so that finding club0 here afterwards proves create() stored it.
    ScnGameResultDetail::m_lastClub0.reset();
    ASSERT_NE(ScnGameResultDetail::create(), nullptr);
    EXPECT_EQ(ScnGameResultDetail::m_lastClub0, club0);
    EXPECT_EQ(ScnGameResultDetail::s_gameResult0.Score0, 1);
    // After the second opening the same match stands in both results, so the two lists agree.
    ASSERT_NE(ScnGameResultDetail::create(), nullptr);
    EXPECT_EQ(ScnGameResultDetail::s_gameResult0, ScnGameResultDetail::s_gameResult1);
}

}  // namespace
