/*
 * Checks the JSON helpers from parsing to saving: text becomes a tree of nodes that is read by
 * key, index or slash-separated path, changed through typed writes, and turned back into text. The
 * read tests share one sample with every value type and a repeated key. Nodes are raw pointers
 * owned by their root, so a tree is released once, through that root. The file tests cover the
 * dictionary and list forms, whose rules for repeated keys differ from those of node lookup.
 */
#include <gtest/gtest.h>

#include "quorvel/util/JsonUtils.h"
#include "quorvel/util/ZelkJsonNode.h"
#include "support/TempDir.h"

using namespace QuorvelLib;
using testsupport::TempDir;

namespace {

// Owns the parsed tree and frees it in the destructor, so a fatal assertion that leaves the test
// early does not leak it.
struct Doc {
    explicit Doc(const std::string& text) : root(JsonNode::parse(text)) {}
    ~Doc() { JsonUtils::deleteNode(root); }
    JSONNODE root;
};

// Positions count from 0 and include the repeated key: a 0, list 1, the two names 2 and 3, num 4,
// flag 5, f 6, n 7. The index checks below rely on this order, so add new members at the end.
const char* const kSample =
    R"({"a":{"b":{"c":5}},"list":[10,20,30],"name":"x","name":"y","num":"42","flag":true,"f":1.5,"n":null})";

}  // namespace

TEST(JsonUtils, NodeTypesAndOrder) {
    Doc d(kSample);
    ASSERT_NE(d.root, nullptr);
    EXPECT_EQ(d.root->type, 5);
    // Both "name" members stay in the tree, in document order; parsing does not merge them.
    EXPECT_EQ(JsonUtils::getDictKeys(d.root),
              (std::vector<std::string>{"a", "list", "name", "name", "num", "flag", "f", "n"}));
    // The sample fixes the type numbers: null 0, text 1, number 2, boolean 3, array 4, object 5.
    struct Case {
        const char* key;
        int type;
    };
    const Case cases[] = {{"n", 0}, {"name", 1}, {"f", 2}, {"flag", 3}, {"list", 4}, {"a", 5}};
    for (const Case& c : cases)
        EXPECT_EQ(JsonUtils::getSubNodeByKey(d.root, c.key)->type, c.type) << c.key;
    EXPECT_EQ(JsonUtils::getName(JsonUtils::getSubNodeByIndex(d.root, 1)), "list");
}

TEST(JsonUtils, KeyPaths) {
    Doc d(kSample);
    JSONNODE c = JsonUtils::getJsonNodeByKeyPath(d.root, "a/b/c");
    ASSERT_NE(c, nullptr);
    // Empty and blank parts of a path are skipped, so "a/ /b/c/" walks a, b, c. The pointers are
    // compared, which shows that a lookup returns the node in the tree and not a copy.
    EXPECT_EQ(JsonUtils::getJsonNodeByKeyPath(d.root, "a//b/c"), c);
    EXPECT_EQ(JsonUtils::getJsonNodeByKeyPath(d.root, "/a/b/c"), c);
    EXPECT_EQ(JsonUtils::getJsonNodeByKeyPath(d.root, "a/ /b/c/"), c);
    EXPECT_EQ(JsonUtils::getJsonNodeByKeyPath(d.root, ""), d.root);
    EXPECT_EQ(JsonUtils::getJsonNodeByKeyPath(d.root, "a/x/c"), nullptr);
    // A part in brackets is an index from 0, with blanks around it ignored: [2] is the third
    // element, 30.
    EXPECT_EQ(JsonUtils::getValueByKeyPath_Int(d.root, "list/ [2] "), 30);
    EXPECT_EQ(JsonUtils::getSubValueByKey_Int(JsonUtils::getSubNodeByKey(d.root, "list"), " [2] "),
              30);
    // Brackets work on objects too and count members, so [1] is "list". An index past the end or
    // below zero gives null, as the next checks show.
    EXPECT_EQ(JsonUtils::getSubNodeByKey(d.root, " [1] "),
              JsonUtils::getSubNodeByKey(d.root, "list"));
    EXPECT_EQ(JsonUtils::getSubNodeByKey(d.root, "[99]"), nullptr);
    EXPECT_EQ(JsonUtils::getSubNodeByKey(d.root, "[-1]"), nullptr);
    EXPECT_EQ(JsonUtils::getSubNodeByIndex(d.root, 99), nullptr);
    EXPECT_EQ(JsonUtils::getNodeChildrenCountByKeyPath(d.root, "list"), 3);
    EXPECT_EQ(JsonUtils::getChildrenCount(nullptr), 0);
}

TEST(JsonUtils, TypedReadsAndMissingNodes) {
    Doc d(kSample);
    // Duplicate members: lookup finds the first.
    EXPECT_EQ(JsonUtils::getSubValueByKey_String(d.root, "name"), "x");
    // The integer and long reads differ on text: "42" gives 0 as an integer but 42 as a long.
    // Swapping one read for the other changes results.
    EXPECT_EQ(JsonUtils::getSubValueByKey_Int(d.root, "num"), 0);
    EXPECT_EQ(JsonUtils::getSubValueByKey_long(d.root, "num"), 42);
    EXPECT_FLOAT_EQ(JsonUtils::getSubValueByKey_Float(d.root, "f"), 1.5f);
    EXPECT_TRUE(JsonUtils::getSubValueByKey_Boolean(d.root, "flag"));
    EXPECT_EQ(JsonUtils::getValueByKeyPath_long(d.root, "a/b/c"), 5);
    EXPECT_EQ(JsonUtils::getSubValueByIndex_String(JsonUtils::getSubNodeByKey(d.root, "list"), 0),
              "10");

    EXPECT_EQ(JsonUtils::getSubValueByKey_String(d.root, "zz"), "");
    EXPECT_EQ(JsonUtils::getSubValueByKey_Float(d.root, "zz"), 0.0f);
    EXPECT_FALSE(JsonUtils::getSubValueByKey_Boolean(d.root, "zz"));
    // A missing member gives -1 when read by key or index, but 0 when read by path, for both
    // integers and longs. Callers can depend on either, so the forms are not interchangeable.
    EXPECT_EQ(JsonUtils::getSubValueByKey_Int(d.root, "zz"), -1);
    EXPECT_EQ(JsonUtils::getSubValueByIndex_Int(d.root, 50), -1);
    EXPECT_EQ(JsonUtils::getSubValueByKey_long(d.root, "zz"), -1);
    EXPECT_EQ(JsonUtils::getSubValueByIndex_long(d.root, 50), -1);
    EXPECT_EQ(JsonUtils::getValueByKeyPath_Int(d.root, "zz/y"), 0);
    EXPECT_EQ(JsonUtils::getValueByKeyPath_long(d.root, "zz/y"), 0);
    EXPECT_EQ(JsonUtils::getValueByKeyPath_String(nullptr, "a"), "");

    // The path and index forms of the float and boolean reads.
    EXPECT_FLOAT_EQ(JsonUtils::getValueByKeyPath_Float(d.root, "f"), 1.5f);
    EXPECT_TRUE(JsonUtils::getValueByKeyPath_Boolean(d.root, "/flag"));
    // Index 6 is "f" and index 5 below is "flag", counting both "name" members.
    EXPECT_FLOAT_EQ(JsonUtils::getSubValueByIndex_Float(d.root, 6), 1.5f);
    EXPECT_TRUE(JsonUtils::getSubValueByIndex_Boolean(d.root, 5));
    EXPECT_EQ(JsonUtils::getValueByKeyPath_Float(d.root, "a/zz"), 0.0f);
    EXPECT_FALSE(JsonUtils::getValueByKeyPath_Boolean(d.root, "a/zz"));
    EXPECT_EQ(JsonUtils::getSubValueByIndex_Float(d.root, 50), 0.0f);
    EXPECT_FALSE(JsonUtils::getSubValueByIndex_Boolean(d.root, 50));
    EXPECT_EQ(JsonUtils::getNodeValue_String(JsonUtils::getJsonNodeByKeyPath(d.root, "a/b/c")),
              "5");
    EXPECT_EQ(JsonUtils::getNodeValue_String(nullptr), "");
}

TEST(JsonUtils, Writes) {
    JSONNODE root = JsonUtils::newJson();
    JsonUtils::setSubValueByKey_Float(root, "speed", 2.5f);
    EXPECT_EQ(JsonUtils::JsonNode2String(root), R"({"speed":2.5})");
    // Setting a key that exists replaces its value instead of adding a second member. The float is
    // written in its short form, 0.1, not with the digits it gains as a double.
    JsonUtils::setSubValueByKey_Float(root, "speed", 0.1f);
    EXPECT_EQ(JsonUtils::JsonNode2String(root), R"({"speed":0.1})");
    JsonUtils::setSubValueByKey_String(root, "s", "a\"b");
    JsonUtils::setSubValueByKey_Boolean(root, "b", false);
    JsonUtils::setSubValueByKey_Int(root, "i", -3);
    JSONNODE sub = JsonUtils::addSubNode(root, "sub");
    // Adding a child under a name already present returns the existing one, so its content is not
    // lost.
    EXPECT_EQ(JsonUtils::addSubNode(root, "sub"), sub);
    JsonUtils::setSubValueByKey_Int(sub, "deep", 1);
    JsonUtils::setValueByKeyPath_Int(root, "sub/deep", 9);
    // A write by path changes existing nodes only: sub/deep goes from 1 to 9, while sub/none is
    // not created and is absent from the text below.
    JsonUtils::setValueByKeyPath_String(root, "sub/none", "ignored");
    EXPECT_EQ(JsonUtils::JsonNode2String(root),
              R"({"speed":0.1,"s":"a\"b","b":false,"i":-3,"sub":{"deep":9}})");

    // Allocated with new because the key is not there yet, so the tree takes this very pointer and
    // frees it later. The test must not delete it.
    JSONNODE given = new JsonNode(JsonNode::Array);
    JsonUtils::setSubValueByKey_Node(root, "arr", given);  // taken over
    EXPECT_EQ(JsonUtils::getSubNodeByKey(root, "arr"), given);
    // A node on the stack works here just because "sub" already exists and receives a copy. Under
    // a new key the tree would take over the address and later try to delete it. The call also
    // writes the key into the node's own name.
    JsonNode other(JsonNode::String);
    other.text = "now a text";
    JsonUtils::setSubValueByKey_Node(root, "sub", &other);  // copied into the existing member
    EXPECT_EQ(other.name, "sub");
    EXPECT_EQ(JsonUtils::getSubValueByKey_String(root, "sub"), "now a text");
    JsonUtils::deleteNode(root);
}

TEST(JsonUtils, FilesAndDictionaries) {
    TempDir dir;
    const std::string path = dir / "cfg.json";
    testsupport::writeText(path, R"({"login":"http://a","login":"http://b","n":3})");
    auto cfg = JsonUtils::loadConfigFile(path);
    // The dictionary form lets the later duplicate win, while getSubValueByKey_String on a tree
    // finds the first.
    EXPECT_EQ((*cfg)["login"], "http://b");  // the later member wins
    EXPECT_EQ((*cfg)["n"], "3");
    // A missing file gives an empty container, not a null one. The document wrapper is likewise
    // returned, with a null node inside.
    EXPECT_TRUE(JsonUtils::loadConfigFile(dir / "missing.json")->empty());
    EXPECT_TRUE(ZelkJsonNode::loadDicsListFromFile(dir / "missing.json")->empty());
    EXPECT_TRUE(ZelkJsonNode::loadStringsListFronFile(dir / "missing.json")->empty());
    EXPECT_EQ(ZelkJsonNode::loadJsonFromFile(dir / "missing.json")->getNode(), nullptr);

    testsupport::writeText(dir / "bad.json", R"({"a":)");
    // The plain loader returns null for text that does not parse, while the dictionary loader
    // turns the same failure into an empty result.
    EXPECT_EQ(JsonUtils::loadFromFile(dir / "bad.json"), nullptr);
    EXPECT_TRUE(JsonUtils::loadConfigFile(dir / "bad.json")->empty());

    // The map sorts its keys, so "a" is written before "b" whatever order they were given in.
    std::map<std::string, std::string> values{{"b", "2"}, {"a", "1"}};
    ASSERT_TRUE(JsonUtils::saveConfigFile(dir / "out.json", values));
    EXPECT_EQ(testsupport::readText(dir / "out.json"), R"({"a":"1","b":"2"})");
    ASSERT_TRUE(ZelkJsonNode::saveDicsListToFile(values, dir / "out2.json"));
    EXPECT_EQ(*ZelkJsonNode::loadDicsListFromFile(dir / "out2.json"), values);

    testsupport::writeText(dir / "list.json", R"(["x", 2, true])");
    // Elements that are not text are converted, so 2 and true become "2" and "true". Saving the
    // document itself, below, keeps their types and drops the blanks.
    EXPECT_EQ(*ZelkJsonNode::loadStringsListFronFile(dir / "list.json"),
              (std::vector<std::string>{"x", "2", "true"}));
    auto doc = ZelkJsonNode::loadJsonFromFile(dir / "list.json");
    ASSERT_TRUE(doc->saveToFile(dir / "list2.json"));
    EXPECT_EQ(testsupport::readText(dir / "list2.json"), R"(["x",2,true])");
}

TEST(JsonUtils, HostileDocumentsAreRefused) {
    // Deep nesting must end in a null result and not in an exhausted stack, which would bring down
    // the whole process. Below, a second value after a complete one makes the whole text invalid.
    EXPECT_EQ(JsonNode::parse(std::string(100000, '[')), nullptr);
    EXPECT_EQ(JsonNode::parse("{} {}"), nullptr);
    EXPECT_EQ(JsonNode::parse(""), nullptr);
}
