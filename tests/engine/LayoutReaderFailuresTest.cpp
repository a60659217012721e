// Layout files the reader refuses or warns about: broken files fail with the
// file and property named, unreadable files fail, missing pictures warn.
#include "tests/engine/LayoutReaderFixture.h"

namespace layoutreadertest {

// One broken layout; each fragment in the list must appear somewhere in the reader's error
// message.
struct BadCase {
    const char* label;
    const char* text;
    std::vector<std::string> mustMention;
};

TEST_F(LayoutReaderTest, BrokenFilesFailWithTheFileAndPropertyNamedAndHandNothingOver) {
    // This file names itself as its nested file. A row below includes it from another file, so the
    // loop begins one level down, and the message must still name the outer file.
    dir.write("res/uis/self.ccbi",
              R"({"root": {"class": "LayoutFile", "properties": [
                  {"name": "file", "type": "layoutFile", "value": "uis/self.ccbi"}]}})");
    // In several rows the root has the member "a" and the error sits in it or in a child, so a
    // reader that handed members over as it went would already have passed "a" on. Nested names
    // are resolved under the root path: "uis/none.ccbi" is reported as "res/uis/none.ccbi". Range
    // errors use values just outside or well beyond the limit, such as 300 for a byte, and the
    // last row expects the node's path, "root.children[0] (LabelTTF)", so that a child can be
    // found in a large layout.
    const BadCase cases[] = {
        {"bad json", R"({"root": {"class": "Node",)", {"bad.ccbi", "not valid JSON"}},
        {"not an object", R"([1, 2])", {"bad.ccbi", "one JSON object"}},
        {"no root", R"({"sequences": []})", {"bad.ccbi", "\"root\" is missing"}},
        {"unknown class",
         R"({"root": {"class": "Node", "member": "a", "children": [{"class": "Bogus"}]}})",
         {"bad.ccbi", "unknown class \"Bogus\""}},
        {"wrong value type",
         R"({"root": {"class": "Node", "properties": [{"name": "position", "type": "position", "value": "x"}]}})",
         {"bad.ccbi", "property \"position\"", "expected an array of 2"}},
        {"unknown type",
         R"({"root": {"class": "Node", "properties": [{"name": "position", "type": "vector", "value": [1, 2]}]}})",
         {"bad.ccbi", "property \"position\"", "unknown type"}},
        {"property of the wrong kind",
         R"({"root": {"class": "Node", "member": "a", "properties": [
              {"name": "position", "type": "float", "value": 1}]}})",
         {"bad.ccbi", "property \"position\"", "of type float"}},
        {"byte out of range",
         R"({"root": {"class": "Sprite", "properties": [{"name": "opacity", "type": "byte", "value": 300}]}})",
         {"bad.ccbi", "property \"opacity\"", "0 to 255"}},
        {"misspelt key",
         R"({"root": {"class": "Node", "childs": []}})",
         {"bad.ccbi", "unknown key \"childs\""}},
        {"escaping nested file",
         R"({"root": {"class": "LayoutFile", "properties": [
              {"name": "file", "type": "layoutFile", "value": "../secret.ccbi"}]}})",
         {"bad.ccbi", "property \"file\"", "not a safe relative file name"}},
        {"missing nested file",
         R"({"root": {"class": "LayoutFile", "properties": [
              {"name": "file", "type": "layoutFile", "value": "uis/none.ccbi"}]}})",
         {"bad.ccbi", "property \"file\"", "res/uis/none.ccbi", "cannot be read"}},
        {"nested file including itself",
         R"({"root": {"class": "LayoutFile", "properties": [
              {"name": "file", "type": "layoutFile", "value": "uis/self.ccbi"}]}})",
         {"bad.ccbi", "includes itself"}},
        {"keyframes of an unknown sequence",
         R"({"root": {"class": "Node", "keyframes": [
              {"sequence": 3, "property": "position", "keyframes": [{"time": 0, "value": [0, 0]}]}]}})",
         {"bad.ccbi", "no sequence has id 3"}},
        {"alignment out of range",
         R"({"root": {"class": "Node", "member": "a", "children": [{"class": "LabelTTF", "properties": [
              {"name": "horizontalAlignment", "type": "integerLabeled", "value": 9}]}]}})",
         {"bad.ccbi", "root.children[0] (LabelTTF)", "property \"horizontalAlignment\""}},
    };
    for (const BadCase& c : cases) {
        SCOPED_TRACE(c.label);
        // The owner is shared by the rows, so it is emptied to make the check below speak for this
        // row alone.
        owner.members.clear();
        // Each row overwrites the same file, so the reader must take in the new text every time.
        Node* root = read(c.text, "res/uis/bad.ccbi");
        EXPECT_EQ(root, nullptr);
        for (const std::string& part : c.mustMention)
            EXPECT_NE(reader->getLastError().find(part), std::string::npos)
                << reader->getLastError();
        // A failed read must leave no trace: the owner gets no members and the timeline manager
        // holds no sequences.
        EXPECT_TRUE(owner.members.empty());
        EXPECT_TRUE(reader->getTimelineManager()->getSequences().empty());
        Director::getInstance()->mainLoop(0.f);  // the half-built nodes go away cleanly
    }
}

// Nothing is written under this name, so the failure comes from opening the file and not from
// parsing it.
TEST_F(LayoutReaderTest, AnUnreadableFileFailsAndNamesIt) {
    EXPECT_EQ(reader->readNodeGraphFromFile("res/uis/none.ccbi", &owner), nullptr);
    EXPECT_NE(reader->getLastError().find("res/uis/none.ccbi"), std::string::npos);
}

// The sprite is still created when its sheet is absent. The warning gives the sheet's path with
// the root in front, "res/img/none.json" for "img/none.json".
TEST_F(LayoutReaderTest, AMissingPictureIsAWarningNotAFailure) {
    Node* root = read(R"({"root": {"class": "Sprite", "properties": [
        {"name": "displayFrame", "type": "spriteFrame", "value": {"sheet": "img/none.json", "frame": "a.png"}}]}})");
    ASSERT_NE(root, nullptr) << reader->getLastError();
    // Stops the test unless there is exactly one warning, which also keeps the index below in
    // range.
    ASSERT_EQ(reader->getWarnings().size(), 1u);
    EXPECT_NE(reader->getWarnings()[0].find("res/img/none.json"), std::string::npos);
}

}  // namespace layoutreadertest
