/*
 * Runs string helpers on small literal inputs and compares the exact text, count or bytes that
 * come back. The tests share no state and can run in any order. Two rules recur: a format that
 * asks for something other than the supplied arguments comes back unexpanded, and UTF-8 is stepped
 * through by the length its first byte announces. Many cases sit in a local table walked by one
 * loop, with the input streamed into the failure message.
 */
#include <gtest/gtest.h>

#include "quorvel/util/SafeFormat.h"
#include "quorvel/util/StringUtils.h"

using namespace QuorvelLib;

TEST(StringUtils, NumberTexts) {
    EXPECT_EQ(i2string(-42), "-42");
    EXPECT_EQ(l2string(1234567890123L), "1234567890123");
    EXPECT_EQ(i642string(-9000000000LL), "-9000000000");
    // Without a format of its own a caller gets six decimals and a trailing space.
    EXPECT_EQ(f2string(1.5f), "1.500000 ");
    // 2.25 is exact in binary and so a tie between 2.2 and 2.3, which the default rounding mode
    // settles on the even digit.
    EXPECT_EQ(f2string(2.25f, "%.1f"), "2.2");
    EXPECT_EQ(string_format("%s-%03d", "a", 7), "a-007");
    // A result of 5000 characters must come back whole, so no small fixed buffer may limit it.
    EXPECT_EQ(string_format("%s", std::string(5000, 'x').c_str()).size(), 5000u);
}

TEST(StringUtils, FloatFormatFromDataCannotReadMore) {
    // A format that asks for more than the one float is shown unexpanded.
    EXPECT_EQ(f2string(1.0f, "%f %s %n"), "%f %s %n");
    // A float reaches printf as a double, which %d must not read, so this format stays as it is
    // too.
    EXPECT_EQ(f2string(1.0f, "%d"), "%d");
}

TEST(StringUtils, Trim) {
    struct Case {
        const char* in;
        const char* l;
        const char* r;
        const char* both;
    };
    const Case cases[] = {
        {"  a b \t\n", "a b \t\n", "  a b", "a b"},
        {" \r\n\t ", "", "", ""},
        {"", "", "", ""},
        {"x", "x", "x", "x"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LTrim(c.in), c.l) << c.in;
        EXPECT_EQ(RTrim(c.in), c.r) << c.in;
        EXPECT_EQ(Trim(c.in), c.both) << c.in;
    }
}

TEST(StringUtils, ReplaceDoesNotRescanInsertedText) {
    struct Case {
        const char* text;
        const char* from;
        const char* to;
        const char* out;
    };
    // In "aaaa" the search goes on after each inserted "a", which gives "aa"; scanning the result
    // again would shrink it to "a". An empty search text matches nothing and leaves the input
    // alone.
    const Case cases[] = {
        {"aXbXc", "X", "XX", "aXXbXXc"}, {"aaaa", "aa", "a", "aa"},  {"abc", "", "z", "abc"},
        {"abc", "d", "z", "abc"},        {"a|b", "|", "\n", "a\nb"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(replace(std::string(c.text), c.from, c.to), c.out);
        EXPECT_EQ(replace(c.text, c.from, c.to), c.out);
    }
}

TEST(StringUtils, Split) {
    struct Case {
        const char* text;
        std::vector<std::string> pieces;
    };
    // The number of pieces is one more than the number of separators, so empty text gives one
    // empty piece rather than none.
    const std::vector<Case> cases = {
        {"a,b,", {"a", "b", ""}}, {"a,,b", {"a", "", "b"}}, {"abc", {"abc"}}, {"", {""}},
        {",", {"", ""}},
    };
    for (const Case& c : cases) EXPECT_EQ(*split(c.text, ','), c.pieces) << c.text;
}

TEST(StringUtils, Case) {
    // The two bytes of a non-ASCII character pass through unchanged, which keeps the UTF-8 valid.
    EXPECT_EQ(upper("abZ9\xc3\xa9"), "ABZ9\xc3\xa9");
    EXPECT_EQ(lower("ABz9"), "abz9");
}

TEST(StringUtils, UniCharToUtf8Limits) {
    struct Case {
        unsigned value;
        int length;
    };
    // The pairs are the last value of one length and the first of the next. Four bytes carry 21
    // bits, so 0x1FFFFF still fits although Unicode ends at 0x10FFFF, and 0x200000 is refused with
    // length 0.
    const Case cases[] = {{0x41, 1},   {0x7F, 1},    {0x80, 2},     {0x7FF, 2},   {0x800, 3},
                          {0xFFFF, 3}, {0x10000, 4}, {0x1FFFFF, 4}, {0x200000, 0}};
    for (const Case& c : cases) {
        char buf[8] = {'#', '#', '#', '#', '#', '#', '#', '#'};
        EXPECT_EQ(UniCharToUTF8(static_cast<wchar_t>(c.value), buf), c.length)
            << std::hex << c.value;
        // With a null buffer the call only measures, and must agree with the writing call.
        EXPECT_EQ(UniCharToUTF8(static_cast<wchar_t>(c.value), nullptr), c.length);
        if (c.length == 0) {
            EXPECT_EQ(buf[0], '#');  // nothing written
        }
    }
    char buf[8];
    ASSERT_EQ(UniCharToUTF8(static_cast<wchar_t>(0x4E2D), buf), 3);
    EXPECT_EQ(std::string(buf, 3), "\xe4\xb8\xad");
}

TEST(StringUtils, Utf8Decoding) {
    const char* text = "a\xc3\xa9\xe4\xb8\xad\xf0\x9f\x98\x80";
    wchar_t out[8] = {};
    // The text is 1 + 2 + 3 + 4 = 10 bytes long and holds four characters. A last argument of 0
    // means no limit on characters.
    ASSERT_EQ(UTF8StrToUnicode(text, 10, out, 0), 4);
    EXPECT_EQ(out[0], L'a');
    EXPECT_EQ(static_cast<unsigned>(out[1]), 0xE9u);
    EXPECT_EQ(static_cast<unsigned>(out[2]), 0x4E2Du);
    EXPECT_EQ(static_cast<unsigned>(out[3]), 0x1F600u);
    // The limit on characters, and a sequence that would pass the length.
    EXPECT_EQ(UTF8StrToUnicode(text, 10, out, 2), 2);
    // The first two characters use three of the five bytes. The third needs three but has two
    // left, so it is not counted.
    EXPECT_EQ(UTF8StrToUnicode(text, 5, nullptr, 0), 2);
    // A stray continuation byte starts a five-byte sequence.
    EXPECT_EQ(UTF8StrToUnicode("\x80"
                               "abcd",
                               5, out, 0),
              1);
    // Four bytes cannot hold a five-byte sequence, so nothing is decoded.
    EXPECT_EQ(UTF8StrToUnicode("\x80"
                               "abc",
                               4, out, 0),
              0);
}

TEST(StringUtils, CharacterCounts) {
    const char* three = "\xc3\xa9\xc3\xa9\xc3\xa9";
    EXPECT_EQ(getUnicodeLength(three), 3);
    EXPECT_EQ(_calcUnicodeCharCount(three), 3);
    // This count is in bytes: three characters of two bytes each give 6.
    EXPECT_EQ(_calcUTF8CharCount(three), 6);
    auto v = stringToUnicodeVector(
        "a\xe4\xb8\xad"
        "b",
        5);
    ASSERT_EQ(v.size(), 3u);
    EXPECT_EQ(v[1], 0x4E2D);
    EXPECT_EQ(unicodeVectorToString(v, 1, 3),
              "\xe4\xb8\xad"
              "b");
    // Bounds outside the vector are cut to its ends, so the whole text comes back.
    EXPECT_EQ(unicodeVectorToString(v, -5, 99),
              "a\xe4\xb8\xad"
              "b");
    EXPECT_EQ(unicodeCharToString(0xE9), "\xc3\xa9");
    EXPECT_TRUE(isAlphaChar('z'));
    EXPECT_TRUE(isAlphaChar(0x0130));  // low byte '0'
    EXPECT_FALSE(isAlphaChar('-'));
}

TEST(StringUtils, Hex) {
    const unsigned char bytes[] = {0x00, 0xAB, 0x7F};
    EXPECT_EQ(byteToString(bytes, 3), "00ab7f");
    struct Case {
        const char* text;
        std::string bytes;
    };
    // Characters that are not hex digits are skipped, so the digits of "a b" still pair up as
    // 0xAB. A last digit without a partner is dropped, as the c of "abc" is.
    const Case cases[] = {
        {"0aFf", std::string("\x0a\xff", 2)},
        {"a b", std::string("\xab", 1)},
        {"abc", std::string("\xab", 1)},
        {"zz12", std::string("\x12", 1)},
        {"", std::string()},
    };
    for (const Case& c : cases) EXPECT_EQ(hex2bin(c.text), c.bytes) << c.text;
    // Letters count as digits beyond hex here, z being 10 + 25, while is_valid_char below rejects
    // g.
    EXPECT_EQ(bin_value('z'), 35);
    EXPECT_EQ(bin_value('A'), 10);
    EXPECT_EQ(bin_value('-'), -1);
    EXPECT_TRUE(is_blank_char('\f'));
    EXPECT_FALSE(is_valid_char('g'));
}

TEST(StringUtils, ByteReads) {
    const unsigned char b[] = {0x01, 0x02, 0x03, 0x04, 0x05};
    // The offset counts bytes and needs no alignment. These two reads take the high byte first;
    // the Pc reads take the low byte first.
    EXPECT_EQ(readUnsignedInt(b, 1), 0x02030405u);
    EXPECT_EQ(readUnsignedShort(b, 0), 0x0102);
    EXPECT_EQ(readUnsignedIntPc(b, 0), 0x04030201u);
    EXPECT_EQ(readUnsignedShortPc(b, 3), 0x0504);
}

TEST(SafeFormat, AcceptsOnlyTheSuppliedArguments) {
    struct Case {
        const char* format;
        std::vector<FormatArg> args;
        const char* out;
    };
    // In the second row 2.5 is padded with zeros to five places and "ab" with a space to three.
    // Surplus arguments are ignored, but one specifier that does not fit its argument returns the
    // whole format untouched.
    const std::vector<Case> cases = {
        {"%d天前", {FormatArg(3)}, "3天前"},
        {"%05.1f|%-3s|%x", {FormatArg(2.5), FormatArg("ab"), FormatArg(255)}, "002.5|ab |ff"},
        {"100%%", {}, "100%"},
        {"%ld", {FormatArg(7)}, "7"},
        {"no specifiers", {FormatArg(1)}, "no specifiers"},
        {"%d %d", {FormatArg(1)}, "%d %d"},      // one more than given
        {"%s", {FormatArg(1)}, "%s"},            // wrong kind
        {"%n", {FormatArg(1)}, "%n"},            // writes memory
        {"%*d", {FormatArg(1)}, "%*d"},          // width from the arguments
        {"%1$d", {FormatArg(1)}, "%1$d"},        // positional
        {"%99999d", {FormatArg(1)}, "%99999d"},  // absurd width
        {"%", {}, "%"},
    };
    for (const Case& c : cases) EXPECT_EQ(safe_format(c.format, c.args), c.out) << c.format;
}
