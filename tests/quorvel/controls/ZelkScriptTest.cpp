/*
 * Checks that a script node runs its script when its rotation is set to 1 or more, and that the
 * script sees the matching key. One test sets rotations by hand, the other lets the timeline of a
 * loaded layout set them. Both read the outcome from globals the script leaves in the shared
 * script engine, so the fixture resets those globals and the script key before each test.
 */
#include <string>

#include <gtest/gtest.h>

#include "engine/LayoutReader.h"
#include "engine/NodeLoaderLibrary.h"
#include "engine/TimelineManager.h"
#include "quorvel/controls/ZelkScript.h"
#include "quorvel/script/ScriptEngine.h"
#include "support/EngineFixture.h"

using QuorvelLib::ScriptEngine;
using QuorvelLib::ScriptValueMap;
using QuorvelLib::Variant;

namespace {

// The entry must be in the map before the call, since its name is what asks the engine for that
// global; the result is read back from the same entry.
int globalInt(const char* name) {
    ScriptValueMap out{{name, Variant::create(0)}};
    ScriptEngine::sharedScriptEngine()->excute("", nullptr, &out);
    return out[name]->getIntValue();
}

class ZelkScriptTest : public testsupport::EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        ScriptEngine::sharedScriptEngine()->excute("fired = 0; lastKey = 0", nullptr, nullptr);
        QuorvelLib::setScriptKey(0);
    }
    void TearDown() override {
        QuorvelLib::setScriptKey(0);
        EngineFixture::TearDown();
    }
    // Counts the run, then probes keys 1 to 10 and keeps the last one SKEY accepts.
    static constexpr const char* kScript =
        "fired = fired + 1; for k = 1, 10 do if SKEY(k) then lastKey = k end end";
};

TEST_F(ZelkScriptTest, RotationOfOneOrMoreRunsTheScriptWithItsKey) {
    QuorvelLib::ZelkScript node;
    node.setScript(kScript);
    struct Case {
        float rotation;
        int fired;
        int key;
    } cases[] = {{0.5f, 0, 0}, {0.f, 0, 0}, {-4.f, 0, 0}, {3.f, 1, 3}, {1.f, 2, 1}, {7.9f, 3, 7}};
    // One node serves the whole table, so fired accumulates: 0.5, 0 and -4 add nothing, then 3, 1
    // and 7.9 bring it to 1, 2 and 3. The key is the rotation cut to a whole number, so 7.9 gives
    // 7.
    for (const auto& c : cases) {
        node.setRotation(c.rotation);
        EXPECT_EQ(c.rotation, node.getRotation());
        EXPECT_EQ(c.rotation, node.getRotationX());
        EXPECT_EQ(c.rotation, node.getRotationY());
        EXPECT_EQ(c.fired, globalInt("fired")) << c.rotation;
        EXPECT_EQ(c.key, globalInt("lastKey")) << c.rotation;
    }
    node.setRotationY(5.f);
    // Setting the Y rotation alone stores 5 but does not run the script, so the count stays at 3.
    EXPECT_EQ(3, globalInt("fired"));
    EXPECT_EQ(5.f, node.getRotationX());
}

TEST_F(ZelkScriptTest, LoadedNodeRunsAtItsTimelineKeyframes) {
    engine::NodeLoaderLibrary* library = engine::NodeLoaderLibrary::newDefaultLibrary();
    library->registerNodeLoader("ZelkScript", QuorvelLib::ZelkScriptLoader::loader());
    engine::LayoutReader* reader = engine::LayoutReader::create(library);
    reader->retain();
    reader->setRootPath("res/");
    resources.write("res/uis/script.ccbi", std::string(R"({
    "sequences": [{"id": 0, "name": "go", "duration": 1}],
    "root": {"class": "Node", "children": [
      {"class": "ZelkScript", "properties": [{"name": "script", "type": "text", "value": ")") +
                                               kScript + R"("}],
       "keyframes": [{"sequence": 0, "property": "rotation", "keyframes": [
         {"time": 0, "value": 0, "easing": "instant"},
         {"time": 0.5, "value": 2, "easing": "instant"},
         {"time": 0.9, "value": 0, "easing": "instant"}]}]}]}})");
    engine::Node* root = reader->readNodeGraphFromFile("res/uis/script.ccbi");
    ASSERT_NE(nullptr, root) << reader->getLastError();
    auto* node = dynamic_cast<QuorvelLib::ZelkScript*>(root->getChildren().at(0));
    ASSERT_NE(nullptr, node);
    EXPECT_EQ(kScript, node->getScript());

    runScene()->addChild(root);
    ASSERT_TRUE(reader->getTimelineManager()->runSequence("go"));
    // 1.2 s goes past the end of the 1 s sequence. Of its keyframe values 0, 2 and 0, just the 2
    // is large enough to run the script, hence one run with key 2.
    frames.advanceTime(1.2);
    EXPECT_EQ(1, globalInt("fired"));
    EXPECT_EQ(2, globalInt("lastKey"));
    reader->release();
}

}  // namespace
