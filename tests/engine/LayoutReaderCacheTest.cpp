// The layout cache: a file is parsed once until its bytes change, and the
// cache keeps a bounded number of files.
#include "tests/engine/LayoutReaderFixture.h"

namespace layoutreadertest {

// Reads one file name through a parser of its own and through the fixture's reader, so both have
// to notice each rewrite.
TEST_F(LayoutReaderTest, AFileIsParsedOnceUntilItsBytesChange) {
    LayoutParser parser(library, "res/");
    const char* name = "res/uis/cached.ccbi";
    const std::string first = R"({"root": {"class": "Node", "properties": [
        {"name": "contentSize", "type": "size", "value": [30, 40]}]}})";
    dir.write(name, first);
    std::string error;
    // Held to the end of the test, so its address cannot be reused and comparing later documents
    // with it stays meaningful.
    std::shared_ptr<LayoutDocument> once = parser.parseFile(name, &error);
    ASSERT_NE(once, nullptr) << error;
    EXPECT_EQ(parser.parseFile(name, &error), once) << "the same bytes parse once";

    struct Row {
        const char* label;
        std::string text;
        bool reads;
    };
    // The first row turns the width 30 into 31, which leaves the length unchanged, so comparing
    // sizes would miss it. The last row restores the original text.
    const std::vector<Row> rows = {
        {"changed bytes of the same length", std::string(first).replace(first.find("30"), 2, "31"),
         true},
        {"a broken file", "{\"root\": ", false},
        {"the first bytes again", first, true},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.label);
        dir.write(name, r.text);
        std::shared_ptr<LayoutDocument> doc = parser.parseFile(name, &error);
        EXPECT_EQ(doc != nullptr, r.reads) << error;
        // Holds for the restored text too: it is parsed anew, because the document from the first
        // read has been replaced in the meantime.
        EXPECT_NE(doc, once);
        Node* root = reader->readNodeGraphFromFile(name, &owner);
        EXPECT_EQ(root != nullptr, r.reads);
        if (root) {
            EXPECT_EQ(root->getContentSize().width, r.text == first ? 30 : 31);
        }
    }
}

TEST_F(LayoutReaderTest, TheLayoutCacheKeepsABoundedNumberOfFiles) {
    LayoutParser parser(library, "res/");
    std::string error;
    for (std::size_t i = 0; i < LayoutCache::kEntries + 8; ++i) {
        const std::string name = "res/uis/many" + std::to_string(i) + ".ccbi";
        dir.write(name, R"({"root": {"class": "Node"}})");
        ASSERT_NE(parser.parseFile(name, &error), nullptr) << error;
    }
    // Eight more files than the limit were parsed. Only the upper bound is checked, which leaves
    // open which files are dropped and when.
    EXPECT_LE(LayoutCache::shared().size(), LayoutCache::kEntries);
}

}  // namespace layoutreadertest
