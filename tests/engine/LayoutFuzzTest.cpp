// Truncated and mutated layout files must fail cleanly or load, never crash.
#include <random>
#include <string>

#include <gtest/gtest.h>

#include "engine/Director.h"
#include "engine/LayoutReader.h"
#include "engine/Node.h"

using namespace engine;

namespace {

const char* kFixture = R"json({
  "sequences": [{"id": 0, "name": "intro", "duration": 0.5,
                 "callbacks": [{"time": 0.1, "selector": "onA"}],
                 "sounds": [{"time": 0.2, "file": "s.mp3", "gain": 0.5}],
                 "scripts": [{"time": 0.3, "script": "x()"}]}],
  "autoPlaySequenceId": 0,
  "root": {"class": "Layer", "member": "root", "properties": [
      {"name": "contentSize", "type": "size", "value": [100, 50], "unit": "percent"},
      {"name": "touchEnabled", "type": "check", "value": true}],
    "customProperties": [{"name": "k", "type": "int", "value": 3}],
    "children": [
      {"class": "Sprite", "member": "icon", "properties": [
         {"name": "position", "type": "position", "value": [1, 2], "reference": "topRight"},
         {"name": "opacity", "type": "byte", "value": 9},
         {"name": "blendFunc", "type": "blendFunc", "value": [1, 771]},
         {"name": "flip", "type": "flip", "value": [false, true]}],
       "keyframes": [{"sequence": 0, "property": "scale",
                      "keyframes": [{"time": 0, "value": 1}, {"time": 0.5, "value": [2, 2], "easing": "sineOut"}]}]},
      {"class": "LabelTTF", "properties": [
         {"name": "string", "type": "text", "value": "caf\u00e9"},
         {"name": "dimensions", "type": "size", "value": [10, 0]},
         {"name": "color", "type": "color3", "value": [1, 2, 3]}]},
      {"class": "LayerColor", "properties": [{"name": "color", "type": "color3", "value": [9, 9, 9]}]}]}
})json";

// Accepts every member, so that handing over "root" and "icon" succeeds during the reads.
class Sink : public LayoutMemberAssigner {
public:
    bool onAssignMember(Ref*, const std::string&, Node*) override { return true; }
};

TEST(LayoutFuzzTest, TruncatedAndMutatedFilesNeverCrash) {
    Director::getInstance()->reset();
    Sink sink;
    LayoutReader* reader = LayoutReader::create(nullptr, &sink);
    // The frames run in the mutation loop empty the autorelease pool, so the reader needs its own
    // reference.
    reader->retain();
    const std::string fixture = kFixture;
    // The untouched layout has to load first; otherwise the failures below would prove nothing
    // about the cuts.
    ASSERT_NE(reader->readNodeGraphFromString(fixture, "fuzz.ccbi"), nullptr)
        << reader->getLastError();

    // Starts with the empty string and stays below the full length, so every cut must fail.
    for (std::size_t cut = 0; cut < fixture.size(); cut += 7) {
        Node* n = reader->readNodeGraphFromString(fixture.substr(0, cut), "fuzz.ccbi");
        EXPECT_EQ(n, nullptr);
        // Searching backwards from position 0 can only match at the start, so this checks that the
        // message begins with the file name.
        EXPECT_EQ(reader->getLastError().rfind("fuzz.ccbi: ", 0), 0u) << reader->getLastError();
    }
    // A fixed seed repeats the same edits on each run, so a failing round can be reproduced.
    std::mt19937 rng(20261227);
    // JSON punctuation, digits and the letters of true, false and null make edits likely to stay
    // close to valid JSON; the last two bytes are a control character and one that is not valid
    // UTF-8.
    const char alphabet[] = "{}[]\",:0123456789-.eEtruefalsn \x01\xff";
    for (int i = 0; i < 1500; ++i) {
        std::string text = fixture;
        const int edits = 1 + static_cast<int>(rng() % 4);
        for (int e = 0; e < edits; ++e) {
            std::size_t at = rng() % text.size();
            switch (rng() % 3) {
                case 0:
                    // Subtracting 1 leaves out the terminating zero of the array.
                    text[at] = alphabet[rng() % (sizeof alphabet - 1)];
                    break;
                case 1:
                    // Removes one to eight bytes; erase stops at the end of the string, so a
                    // position near the end is fine.
                    text.erase(at, 1 + rng() % 8);
                    break;
                default:
                    text.insert(at, 1, alphabet[rng() % (sizeof alphabet - 1)]);
                    break;
            }
            // Keeps the length above zero, since the next edit takes a remainder by it.
            if (text.empty()) text = "{";
        }
        Node* n = reader->readNodeGraphFromString(text, "fuzz.ccbi");
        // An edit may leave a valid layout, so both outcomes are accepted; a failure only has to
        // explain itself.
        if (!n) {
            EXPECT_FALSE(reader->getLastError().empty());
        }
        // Empties the autorelease pool each round, so the destruction of loaded and half-built
        // nodes is exercised as well.
        Director::getInstance()->mainLoop(0.f);
    }
    reader->release();
    Director::getInstance()->reset();
}

}  // namespace
