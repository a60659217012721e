// The goods detail: the line each kind of goods shows, the rank change of a
// uniform and the two parts of the description.
#include <string>

#include <gtest/gtest.h>

#include "quorvel/controls/Actor.h"
#include "quorvel/scene/Director.h"
#include "screens/squad/MenuGoodsDetail.h"
#include "screens/squad/MenuStorage.h"
#include "tests/screens/squad/GrowthScreensFixture.h"

namespace {

namespace ks = kickvale::structs;
using ferv::MenuGoodsDetail;

// Each test opens the screen on one goods and reads the labels, timelines and stars it set up. The
// goods reach the screen through the shared data and not as an argument.
class MenuGoodsDetailTest : public squadtest::GrowthScreensFixture {
protected:
    // The goods are stored before the screen is created, because the screen reads them from the
    // shared data. EXPECT is used here since a gtest ASSERT cannot stand in a function that
    // returns a value. `detail` is replaced on each call, and the helpers below read the latest
    // screen.
    MenuGoodsDetail* open(const ks::Goods& goods) {
        ferv::GlobalData::sharedGlobalData()->setCurGoods(goods);
        detail = MenuGoodsDetail::create();
        EXPECT_NE(detail, nullptr);
        push(detail);
        return detail;
    }
    // The stars under a holder: their timeline, or "" for none.
    std::string starsUnder(const char* holder) const {
        // The stars are found by the tag that the storage screen defines for them. A missing
        // holder and a holder without stars both give an empty string.
        engine::Node* parent = detail->getControlByName(holder);
        auto* stars = parent != nullptr ? dynamic_cast<QuorvelLib::Actor*>(parent->getChildByTag(
                                              ferv::MenuStorage::kRankStarsTag))
                                        : nullptr;
        return stars != nullptr ? timelineOf(stars) : "";
    }
    // Every goods carries both a train value of 120 and a money value of 3400, so a test can tell
    // which of the two a kind picks for its line.
    static ks::Goods goods(ks::CategoryType::type category, int rank, const std::string& brief) {
        ks::Goods g;
        g.__set_Category(category);
        g.__set_Rank(static_cast<int8_t>(rank));
        g.__set_Brief(brief);
        g.__set_TrainValue(120);
        g.__set_MoneyValue(3400);
        return g;
    }

    MenuGoodsDetail* detail = nullptr;
};

// One row of the brief table. `secondShown` is separate from `second` because an empty second line
// can still be visible.
struct BriefCase {
    const char* name;
    std::string brief, first, second;
    bool secondShown;
};

class BriefTest : public MenuGoodsDetailTest, public ::testing::WithParamInterface<BriefCase> {};

// The brief is split at "|" into two labels. The second label is compared only when it is shown,
// since its text does not matter while hidden.
TEST_P(BriefTest, TheBriefFillsAtMostTwoLines) {
    const BriefCase& c = GetParam();
    open(goods(ks::CategoryType::Exp, 1, c.brief));
    EXPECT_EQ(labelOf(detail, "desc1"), c.first);
    EXPECT_EQ(visible(detail, "desc2"), c.secondShown);
    if (c.secondShown) {
        EXPECT_EQ(labelOf(detail, "desc2"), c.second);
    }
}

// "a|b|c" drops the third part. "x" has no separator and hides the second line, while "a|" has one
// and shows an empty second line, so the separator decides and not the text after it. gtest
// accepts only letters, digits and underscores in the row names.
INSTANTIATE_TEST_SUITE_P(Briefs, BriefTest,
                         ::testing::Values(BriefCase{"Empty", "", "", "", false},
                                           BriefCase{"OnePart", "x", "x", "", false},
                                           BriefCase{"ThreeParts", "a|b|c", "a", "b", true},
                                           BriefCase{"EmptySecond", "a|", "a", "", true}),
                         [](const auto& row) { return std::string(row.param.name); });

// The expected timeline and labels for one category. An empty string means that the screen leaves
// that text blank.
struct KindCase {
    const char* name;
    ks::CategoryType::type category;
    std::string timeline, value, strRank;
};

class KindTest : public MenuGoodsDetailTest, public ::testing::WithParamInterface<KindCase> {};

// The rank is fixed at 3, so the stars must read "rank3" whatever the category, and a difference
// between rows comes from the category alone.
TEST_P(KindTest, EachKindShowsItsOwnLine) {
    const KindCase& c = GetParam();
    open(goods(c.category, 3, "d"));
    EXPECT_EQ(timelineOf(detail), c.timeline);
    EXPECT_EQ(labelOf(detail, "value"), c.value);
    EXPECT_EQ(labelOf(detail, "strRank"), c.strRank);
    // Every kind shows its stars, without the uniform's change.
    EXPECT_EQ(starsUnder("rank"), "rank3");
    EXPECT_EQ(labelOf(detail, "desc1"), "d");
}

// Exp shows the train value, Money the money value, and Piece a rank text in place of a value. The
// last row casts 7 to check a category without a line of its own: it gets no timeline and no text,
// but still its stars and its brief.
INSTANTIATE_TEST_SUITE_P(
    Kinds, KindTest,
    ::testing::Values(KindCase{"Exp", ks::CategoryType::Exp, "girl", "120", ""},
                      KindCase{"Money", ks::CategoryType::Money, "sponsor", "3400", ""},
                      KindCase{"Piece", ks::CategoryType::Piece, "fragment", "", "T1450"},
                      KindCase{"Commodity", static_cast<ks::CategoryType::type>(7), "", "", ""}),
    [](const auto& row) { return std::string(row.param.name); });

// A uniform shows two sets of stars, the rank before and the rank it gives. The first is one below
// the uniform's own rank, so rank 1 goes from "rank0" to "rank1".
TEST_F(MenuGoodsDetailTest, AUniformShowsTheRankItGives) {
    open(goods(ks::CategoryType::Uniform, 1, ""));
    EXPECT_EQ(timelineOf(detail), "suit");
    EXPECT_EQ(starsUnder("preRank"), "rank0");
    EXPECT_EQ(starsUnder("newRank"), "rank1");
}

// One below 0 is not a rank, so the holder for the old rank must stay without stars and not ask
// for a "rank-1" timeline.
TEST_F(MenuGoodsDetailTest, AUniformOfRankZeroHasNoRankBefore) {
    open(goods(ks::CategoryType::Uniform, 0, ""));
    EXPECT_EQ(starsUnder("preRank"), "");
    EXPECT_EQ(starsUnder("newRank"), "rank0");
}

// A fragment and another kind use different timelines and different image nodes of the same card
// control. The goods image must be shown with the fragment image hidden, so the two never overlap.
TEST_F(MenuGoodsDetailTest, TheLargeCardShowsAFragmentsNameOrAGoodsPicture) {
    ks::Goods piece = goods(ks::CategoryType::Piece, 1, "");
    piece.__set_Name("Boots fragment");
    open(piece);
    auto* card = detail->getControlByName<QuorvelLib::Actor>("card");
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(timelineOf(card), "Piece");
    EXPECT_EQ(labelOf(card, "name"), "Boots fragment");
    EXPECT_TRUE(visible(card, "fragImage"));
    // The first screen is popped and given frames to leave before the second one opens, so the two
    // cards are checked on separate screens.
    QuorvelLib::Director::popScene();
    frames.step(2);

    open(goods(ks::CategoryType::Exp, 1, ""));
    card = detail->getControlByName<QuorvelLib::Actor>("card");
    ASSERT_NE(card, nullptr);
    EXPECT_EQ(timelineOf(card), "other");
    EXPECT_TRUE(visible(card, "goodsImage"));
    EXPECT_FALSE(visible(card, "fragImage"));
}

// The depth is taken before opening, so the check holds however many screens the fixture has
// already put on the stack.
TEST_F(MenuGoodsDetailTest, BackPops) {
    const size_t before = depth();
    open(goods(ks::CategoryType::Exp, 1, ""));
    ASSERT_TRUE(press(detail, "btnBack"));
    frames.step(2);
    EXPECT_EQ(depth(), before);
}

}  // namespace
