/*
 * Checks text measurements against numbers worked out by hand: character widths, line breaking and
 * the UTF-8 helpers. The layout test runs its texts through both forms of TextMetrics::layout, one
 * filling a layout it is given and one returning a new one, and lineTexts strips the result to its
 * strings for comparison.
 */
#include <iterator>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/TextMetrics.h"

using engine::TextLayout;
using engine::TextMetrics;

namespace {

std::vector<std::string> lineTexts(const TextLayout& layout) {
    std::vector<std::string> out;
    for (const auto& l : layout.lines) out.push_back(l.text);
    return out;
}

TEST(TextMetricsTest, AdvancesAndLineHeight) {
    // An ASCII letter is half the font size wide and the other characters here a full size: at
    // size 10, a plus e-acute is 5 + 10 = 15.
    struct Case {
        const char* text;
        float size;
        float width;
    } cases[] = {
        {"abc", 20, 30},       {"\xE4\xB8\xAD\xE6\x96\x87", 20, 40},  // two CJK code points
        {"a\xC3\xA9", 10, 15},                                        // "a" + e-acute
        {"", 10, 0},           {"\xFF", 10, 10},  // a stray byte counts as one wide replacement
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(TextMetrics::measureLine(c.text, c.size), c.width) << c.text;
    EXPECT_FLOAT_EQ(TextMetrics::lineHeight(20), 24);
}

TEST(TextMetricsTest, LayoutWrapsWithinTheWidth) {
    // At size 10, hello world is 11 * 5 = 55 wide and fits in 60, and the blank at a break goes
    // into neither line. ab plus one CJK character is exactly 20, so a line may fill the width
    // completely. A wrap of 0 turns wrapping off, and the empty text has no lines, not one empty
    // line.
    struct Case {
        const char* text;
        float wrap;
        std::vector<std::string> lines;
    } cases[] = {
        {"hello world foo", 0, {"hello world foo"}},
        {"hello world foo", 60, {"hello world", "foo"}},
        {"hello world foo", 30, {"hello", "world", "foo"}},
        {"abcdefghij", 20, {"abcd", "efgh", "ij"}},
        {"a\nbb", 0, {"a", "bb"}},
        {"a\n\nb", 0, {"a", "", "b"}},
        {"\xE4\xB8\x80\xE4\xBA\x8C\xE4\xB8\x89\xE5\x9B\x9B\xE4\xBA\x94",
         25,
         {"\xE4\xB8\x80\xE4\xBA\x8C", "\xE4\xB8\x89\xE5\x9B\x9B", "\xE4\xBA\x94"}},
        {"ab\xE4\xB8\x80\xE4\xBA\x8C", 20, {"ab\xE4\xB8\x80", "\xE4\xBA\x8C"}},
        {"", 50, {}},
    };
    // One layout reused through every case, in both orders, holds what the
    // last text left until it is laid out again.
    TextLayout reused;
    for (int pass = 0; pass < 2; ++pass)
        for (size_t i = 0; i < std::size(cases); ++i) {
            const Case& c = cases[pass == 0 ? i : std::size(cases) - 1 - i];
            TextMetrics::layout(c.text, 10, c.wrap, reused);
            const TextLayout fresh = TextMetrics::layout(c.text, 10, c.wrap);
            EXPECT_EQ(lineTexts(reused), c.lines) << c.text << " / " << c.wrap;
            EXPECT_FLOAT_EQ(reused.width, fresh.width) << c.text;
            EXPECT_FLOAT_EQ(reused.height(), fresh.height()) << c.text;
        }
    for (const Case& c : cases) {
        TextLayout layout = TextMetrics::layout(c.text, 10, c.wrap);
        EXPECT_EQ(lineTexts(layout), c.lines) << c.text << " / " << c.wrap;
        // A line is 1.2 times the size high, so 12 here, and the empty text has a height of 0.
        EXPECT_FLOAT_EQ(layout.height(), 12.f * c.lines.size()) << c.text;
        for (const auto& l : layout.lines)
            if (c.wrap > 0) {
                EXPECT_LE(l.width, c.wrap) << c.text;
            }
    }
}

TEST(TextMetricsTest, WidestLineIsTheLayoutWidth) {
    // The middle line is the widest, so neither the first nor the last width can pass for the
    // maximum.
    TextLayout layout = TextMetrics::layout("ab\nabcd\nabc", 10, 0);
    EXPECT_FLOAT_EQ(layout.width, 20);
    ASSERT_EQ(layout.lines.size(), 3u);
    EXPECT_FLOAT_EQ(layout.lines[2].width, 15);
}

TEST(TextMetricsTest, Utf8Helpers) {
    EXPECT_EQ(TextMetrics::codePointCount("h\xC3\xA9llo"), 5u);
    // The limit counts characters: two of them take three bytes here.
    EXPECT_EQ(TextMetrics::truncateUtf8("h\xC3\xA9llo", 2), "h\xC3\xA9");
    EXPECT_EQ(TextMetrics::truncateUtf8("abc", 10), "abc");
    // A sequence cut short decodes to replacements, never past the end.
    EXPECT_EQ(TextMetrics::decodeUtf8("a\xE4\xB8"), (std::vector<uint32_t>{'a', 0xFFFD, 0xFFFD}));
    EXPECT_EQ(TextMetrics::encodeUtf8(0x4E2D), "\xE4\xB8\xAD");
}

}  // namespace
