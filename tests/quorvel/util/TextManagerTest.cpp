/*
 * Writes a small serialized table to a temporary file, loads it into a manager and checks the text
 * returned for a number or a name. A name leads to a number, the number to a row, and the current
 * language to a column of that row. An unknown name, number or language each has its own
 * placeholder, while a column outside the row gives an empty text.
 */
#include <gtest/gtest.h>

#include "idl/records/Thriftserialize.h"
#include "quorvel/util/TextManager.h"
#include "support/TempDir.h"

using namespace QuorvelLib;
using testsupport::TempDir;

namespace {

// Row 6 has one text for three languages, so the columns of EN and FR lie past its end.
Texts table() {
    Texts t;
    t.m_lang2Id["CN"] = 0;
    t.m_lang2Id["EN"] = 1;
    t.m_lang2Id["FR"] = 2;
    t.m_id2String[5].m_langString = {"cn|five", "two|words", "cinq"};
    t.m_id2String[6].m_langString = {"only column 0"};  // a short row
    t.m_name2Id["FIVE"] = 5;
    t.m_name2Id["SIX"] = 6;
    return t;
}

// The length is passed on because serialized data may contain zero bytes, which would end a C
// string early.
std::string writeTable(const TempDir& dir, const Texts& t) {
    int length = 0;
    auto bytes = Thriftserialize::serialize(&t, &length);
    testsupport::writeText(dir / "text.dat",
                           std::string(reinterpret_cast<const char*>(bytes.get()), length));
    return dir / "text.dat";
}

}  // namespace

TEST(TextManager, NoTableGivesLanguageNotLoaded) {
    TextManager tm;
    EXPECT_EQ(tm.getText(5), "LANGUAGE NOT LOADED");
    // Even 0, which gives an empty text once a table is loaded, gets the placeholder here.
    EXPECT_EQ(tm.getText(0), "LANGUAGE NOT LOADED");
    EXPECT_EQ(tm.getTextByName("FIVE"), "NDID : FIVE");
    TempDir dir;
    EXPECT_FALSE(tm.loadTexts(dir / "missing.dat"));
    // The explicit 9 keeps the bytes after the first zero in the string.
    testsupport::writeText(dir / "broken.dat",
                           std::string("\x0d\x00\x01\x08\x0c\x7f\xff\xff\xff", 9));
    EXPECT_FALSE(tm.loadTexts(dir / "broken.dat"));
    EXPECT_EQ(tm.getText(5), "LANGUAGE NOT LOADED");
}

TEST(TextManager, PlaceholdersAndColumns) {
    TempDir dir;
    TextManager tm;
    ASSERT_TRUE(tm.loadTexts(writeTable(dir, table())));
    // No language was chosen yet, so EN is the one in force after a load.
    EXPECT_EQ(tm.getLanguage(), "EN");
    struct Case {
        int number;
        const char* text;
    };
    const Case cases[] = {
        {0, ""},
        {99999, "ND : 99999"},
        {5, "two\nwords"},  // "|" becomes a line feed outside column 0
        {6, ""},            // short row: nothing read beyond it
    };
    for (const Case& c : cases) EXPECT_EQ(tm.getText(c.number), c.text) << c.number;
    EXPECT_EQ(tm.getTextByName("FIVE"), "two\nwords");
    EXPECT_EQ(tm.getTextByName("NOPE"), "NDID : NOPE");
    tm.setLanguage("CN");
    EXPECT_EQ(tm.getText(5), "cn|five");  // column 0 keeps its "|"
    EXPECT_EQ(tm.getText(6), "only column 0");
    tm.setLanguage("DE");
    EXPECT_EQ(tm.getText(5), "NDL : DE");
    // The number is checked before the language, so its placeholder wins although DE is unknown
    // too.
    EXPECT_EQ(tm.getText(99999), "ND : 99999");
    EXPECT_TRUE(tm.isLangExist("FR"));
    EXPECT_FALSE(tm.isLangExist("DE"));
    EXPECT_TRUE(tm.idExists(6));
    EXPECT_FALSE(tm.idExists(7));
    // A language whose column index lies beyond every row.
    tm.getTexts().m_lang2Id["XX"] = 40;
    // getTexts gives the live table, so languages added here count without another load.
    tm.getTexts().m_lang2Id["NEG"] = -1;
    tm.setLanguage("XX");
    EXPECT_EQ(tm.getText(5), "");
    tm.setLanguage("NEG");
    EXPECT_EQ(tm.getText(5), "");
}

TEST(TextManager, SetTextsAndSharedInstance) {
    TextManager tm;
    tm.setTexts(table());
    tm.setLanguage("FR");
    EXPECT_EQ(tm.getText(5), "cinq");
    EXPECT_EQ(TextManager::sharedTextManager(), TextManager::sharedTextManager());
}
