/*
 * Loads JSON layouts into a screen and checks what the screen ends up holding: named controls,
 * bound handlers, sizes and timelines. Most tests write their layout and images as resource files,
 * create a screen, let it load the file, and then look controls up by member name. Handlers have
 * to be registered before the layout is read, because names in the layout are bound during the
 * read. The last error, the node loader library, the audio requests and the script executor are
 * reached through static calls, so they are not tied to one screen.
 */
#include <algorithm>
#include <string>

#include <gtest/gtest.h>

#include "engine/AudioEngine.h"
#include "engine/LayoutReader.h"
#include "engine/MenuItem.h"
#include "engine/NodeLoaderLibrary.h"
#include "engine/NodeLoaders.h"
#include "engine/TimelineManager.h"
#include "quorvel/controls/AutoAnchorPoint.h"
#include "quorvel/controls/RotateNode.h"
#include "quorvel/controls/ZelkAutoSizer.h"
#include "quorvel/controls/ZelkSpriteClipper.h"
#include "quorvel/scene/LayoutLoader.h"
#include "support/ImageFixtures.h"
#include "tests/quorvel/scene/SceneTestSupport.h"

namespace {

using QuorvelLib::LayoutLoader;

// A screen that registers its handlers the way screens do and records what
// they receive.
class LayoutScreen : public QuorvelLib::Scene {
public:
    // Supplies the create() that the tests call; the constructor is protected, so a screen is not
    // built directly.
    QUORVEL_SCENE_CREATE(LayoutScreen)
    std::vector<std::string> calls;
    // Starts at 0 so that a load which never registers the handlers fails the check just as one
    // that registers them too late does.
    int registeredBeforeRead = 0;

    // The menu handler is registered here and the timeline handler in registerCallBackFuncs, so
    // the tests notice if a load skips either hook.
    void registerCommonCallBackFuncs() override {
        registerMenuEventHandle("onBack", &LayoutScreen::onBack);
    }
    void registerCallBackFuncs() override {
        registerCallFuncHandle("onHit", &LayoutScreen::onHit);
        // A null current reader means no layout is being read yet, which is the order that name
        // binding relies on.
        registeredBeforeRead = engine::LayoutReader::getCurrentReader() == nullptr ? 1 : 0;
    }
    void onBack(engine::Ref*) { calls.push_back("onBack"); }
    void onHit(engine::Node*) { calls.push_back("onHit"); }

protected:
    LayoutScreen() = default;
};

// Takes the place of the script runner and keeps each source string, so a test can see which
// script keyframes fired without running a script.
struct Executor : engine::ScriptCallExecutor {
    std::vector<std::string> sources;
    void Excute(const char* source) override { sources.push_back(source); }
};

class LayoutLoaderTest : public scenetest::SceneFixture {
protected:
    // The base set-up runs first because the lines after it use the fixture's resources. The 20 by
    // 10 image is the one kScreen names for its back button. The timeline manager is handed the
    // address of a fixture member, which is why TearDown has to take it back.
    void SetUp() override {
        scenetest::SceneFixture::SetUp();
        resources.write(
            "res/img/back.png",
            testsupport::encodePng(20, 10, 4, testsupport::solidPixels(20, 10, 4, 9, 9, 9, 255)));
        engine::TimelineManager::setScriptCallExecutor(&executor);
    }
    void TearDown() override {
        // Detached before the base tear-down, so a timeline that is still alive cannot call an
        // executor that is about to be destroyed with the fixture.
        engine::TimelineManager::setScriptCallExecutor(nullptr);
        scenetest::SceneFixture::TearDown();
    }
    // Writes the layout and loads it into a new screen. A nested layout file must be written
    // before this call, since the load happens here. The screen is returned even when loading
    // fails, so callers judge success by its children or by the last error, not by the pointer.
    LayoutScreen* screenWith(const std::string& layout) {
        resources.write("res/uis/screen.ccbi", layout);
        LayoutScreen* screen = LayoutScreen::create();
        screen->loadCCB("res/uis/screen.ccbi");
        return screen;
    }
    Executor executor;
};

// One layout that serves several tests. Its keyframes lie at 0.25, 0.5 and 0.75 s so they can be
// crossed one at a time, "onHelp" has no handler in LayoutScreen, and two nodes share the member
// name "title", of which only the second sets a tag. File values are written without the leading
// "res/".
const char* kScreen = R"json({
  "sequences": [{"id": 0, "name": "intro", "duration": 1.0,
                 "callbacks": [{"time": 0.25, "selector": "onHit"}],
                 "sounds": [{"time": 0.5, "file": "sounds/ding.mp3"}],
                 "scripts": [{"time": 0.75, "script": "tip(2)"}]}],
  "root": {"class": "Layer", "properties": [
      {"name": "contentSize", "type": "size", "value": [640, 480]},
      {"name": "scale", "type": "scale", "value": 0.5}],
    "children": [
      {"class": "MenuItemImage", "member": "backButton", "properties": [
         {"name": "normalSpriteFrame", "type": "spriteFrame", "value": "img/back.png"},
         {"name": "block", "type": "block", "value": {"selector": "onBack", "target": "owner"}}]},
      {"class": "MenuItemImage", "member": "helpButton", "properties": [
         {"name": "block", "type": "block", "value": {"selector": "onHelp", "target": "owner"}}]},
      {"class": "Node", "member": "title"},
      {"class": "Node", "member": "title", "properties": [{"name": "tag", "type": "integer", "value": 2}]},
      {"class": "LayoutFile", "properties": [
         {"name": "file", "type": "layoutFile", "value": "uis/ctrls/row.ccbi"}]}]}
})json";

// The nested file that kScreen refers to; tests that expect kScreen to load must write it first.
const char* kRow = R"json({"root": {"class": "Node", "member": "rowLabel", "properties": [
    {"name": "contentSize", "type": "size", "value": [30, 12]}]}})json";

TEST_F(LayoutLoaderTest, HandlersAreRegisteredBeforeTheReadSoNamesBind) {
    resources.write("res/uis/ctrls/row.ccbi", kRow);
    LayoutScreen* screen = screenWith(kScreen);
    ASSERT_NE(screen, nullptr);
    // An empty error also shows that the unknown handler name "onHelp" does not make the load
    // fail.
    EXPECT_EQ(LayoutLoader::getLastError(), "");
    EXPECT_EQ(screen->registeredBeforeRead, 1);
    auto* back = screen->getControlByName<engine::MenuItemImage>("backButton");
    auto* help = screen->getControlByName<engine::MenuItemImage>("helpButton");
    ASSERT_NE(back, nullptr);
    ASSERT_NE(help, nullptr);
    back->activate();
    help->activate();  // "onHelp" is not registered: the item runs nothing
    EXPECT_EQ(screen->calls, (std::vector<std::string>{"onBack"}));
}

TEST_F(LayoutLoaderTest, TheLaterOfTwoSameNamedMembersWinsAndSizeAndScaleComeFromTheRoot) {
    resources.write("res/uis/ctrls/row.ccbi", kRow);
    LayoutScreen* screen = screenWith(kScreen);
    engine::Node* title = screen->getControlByName<engine::Node>("title");
    ASSERT_NE(title, nullptr);
    // Only the second "title" node sets its tag to 2, so the tag tells which of the two was kept.
    EXPECT_EQ(title->getTag(), 2);
    ASSERT_EQ(screen->getChildrenCount(), 1u);
    engine::Node* root = screen->getChildren()[0];
    // The screen takes the root's size as written, 640 by 480, without applying the root's scale
    // of 0.5. The root itself ends up at scale 1, so the layout's scale does not stay on it.
    EXPECT_EQ(screen->getContentSize(), engine::Size(640, 480));
    EXPECT_EQ(root->getScaleX(), 1.f);
    EXPECT_EQ(root->getScaleY(), 1.f);
    ASSERT_NE(screen->getAnimationManager(), nullptr);
    // The id is the one written in the layout's sequence entry.
    EXPECT_EQ(screen->getAnimationManager()->getSequenceId("intro"), 0);
}

TEST_F(LayoutLoaderTest, ANestedLayoutLoadsUnderRes) {
    resources.write("res/uis/ctrls/row.ccbi", kRow);
    LayoutScreen* screen = screenWith(kScreen);
    // The layout says "uis/ctrls/row.ccbi" and the file lies at "res/uis/ctrls/row.ccbi", so the
    // loader adds the prefix. Members of the nested file are found on the outer screen, in the
    // same registry as its own.
    engine::Node* label = screen->getControlByName<engine::Node>("rowLabel");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getContentSize(), engine::Size(30, 12));
}

TEST_F(LayoutLoaderTest, AnUnreadableFileAddsNothing) {
    LayoutScreen* screen = LayoutScreen::create();
    // An unusual size, so that a failed load which still touched the screen would show.
    screen->setContentSize(engine::Size(7, 8));
    LayoutLoader::loadCCB(screen, "res/uis/none.ccbi");
    EXPECT_EQ(screen->getChildrenCount(), 0u);
    EXPECT_EQ(screen->getContentSize(), engine::Size(7, 8));
    // The message must contain the path, which is how a caller learns which file failed.
    EXPECT_NE(LayoutLoader::getLastError().find("res/uis/none.ccbi"), std::string::npos);
    EXPECT_EQ(screen->getControlByName<engine::Node>("title"), nullptr);
}

// Loading is all or nothing. The outer layout is valid and its back button comes before the nested
// file, yet neither the children nor the names read so far may reach the screen.
TEST_F(LayoutLoaderTest, ABrokenNestedFileAddsNothingEither) {
    resources.write("res/uis/ctrls/row.ccbi", R"({"root": {"class": "Nope"}})");
    LayoutScreen* screen = screenWith(kScreen);
    EXPECT_EQ(screen->getChildrenCount(), 0u);
    EXPECT_EQ(screen->getControlByName<engine::Node>("backButton"), nullptr);
    EXPECT_NE(LayoutLoader::getLastError().find("unknown class \"Nope\""), std::string::npos);
    frames.step(2);  // the half-built tree goes away without harm
}

TEST_F(LayoutLoaderTest, TimelineCallbackSoundAndScriptKeyframesFireAtTheirTimes) {
    resources.write("res/uis/ctrls/row.ccbi", kRow);
    LayoutScreen* screen = screenWith(kScreen);
    // The screen has to be running before its action is played, because the timeline moves on with
    // the engine's frames.
    QuorvelLib::Director::runWithScene(screen);
    frames.step(1);
    screen->playAction("intro", false);
    // The steps add up to 0.2, 0.3, 0.55 and 0.8 s, so each of the last three crosses exactly one
    // keyframe: the callback at 0.25, the sound at 0.5 and the script at 0.75. The checks between
    // them prove that nothing fires early.
    frames.advanceTime(0.2);
    EXPECT_TRUE(screen->calls.empty());
    frames.advanceTime(0.1);
    EXPECT_EQ(screen->calls, (std::vector<std::string>{"onHit"}));
    EXPECT_TRUE(engine::AudioEngine::getInstance()
                    ->getRequests(engine::AudioEngine::Op::PlayEffect)
                    .empty());
    frames.advanceTime(0.25);
    auto sounds =
        engine::AudioEngine::getInstance()->getRequests(engine::AudioEngine::Op::PlayEffect);
    ASSERT_EQ(sounds.size(), 1u);
    // The sound path gains "res/" just as the nested layout path does.
    EXPECT_EQ(sounds[0].path, "res/sounds/ding.mp3");
    EXPECT_TRUE(executor.sources.empty());
    frames.advanceTime(0.25);
    EXPECT_EQ(executor.sources, (std::vector<std::string>{"tip(2)"}));
}

// Checks the registration rows against a full table of class names. Rows may skip names in the
// table, but those present must keep its order, and the loader library must list them in that
// order too.
TEST(RegisterExtraNodeLoadersTest, RegistersTheExistingTypesInTableOrder) {
    LayoutLoader::registerExtraNodeLoaders();
    const std::vector<std::string>& names =
        engine::NodeLoaderLibrary::getInstance()->getClassNames();
    // The order of the layout class table, restricted to the types that exist.
    const std::vector<std::string> table = {"ZelkLabel",
                                            "ZelkMemo",
                                            "ZelkTextEditBox",
                                            "AnimActParam",
                                            "ZelkMap",
                                            "Actor",
                                            "ZelkScriptTrigger",
                                            "CollisionBox",
                                            "AttackBox",
                                            "VirtualPoint",
                                            "VirtualActor",
                                            "PartHolder",
                                            "AutoAnchorPoint",
                                            "ZelkList",
                                            "ZelkButton",
                                            "ZelkHList",
                                            "ZelkGrid",
                                            "ZelkGroupList",
                                            "ZelkCheckBox",
                                            "ZelkWebImage",
                                            "ZelkTranspartButton",
                                            "ZelkDockable",
                                            "ZelkDraggable",
                                            "ZelkProgressBar",
                                            "ZelkSimpleButton",
                                            "RotatingNode",
                                            "ZelkSpriteClipper",
                                            "ZelkScrollPicker",
                                            "ZelkScript",
                                            "ZelkScrollView",
                                            "ZelkTutorial",
                                            "ZelkTutorialDialog",
                                            "ZelkCircleSprite",
                                            "AutoSizer",
                                            "ZelkLantern",
                                            "ZelkBMLabel",
                                            "ZelkStringLantern",
                                            "ZelkPreloadImage"};
    // Guards the expected table itself against a name lost or added in an edit.
    ASSERT_EQ(table.size(), 38u);
    std::vector<std::string> rows;
    for (const auto& r : LayoutLoader::registrations()) rows.push_back(r.className);
    // The position after the last match, from which the next search starts. AutoAnchorPoint is
    // found at index 12, so the search for the next row begins at 13. A row that is repeated or
    // out of order is not found in the rest of the table and fails.
    std::size_t at = 0;
    for (const std::string& row : rows) {
        auto found = std::find(table.begin() + static_cast<long>(at), table.end(), row);
        ASSERT_NE(found, table.end()) << row << " is out of table order or not in the table";
        at = static_cast<std::size_t>(found - table.begin()) + 1;
        EXPECT_NE(engine::NodeLoaderLibrary::getInstance()->getNodeLoader(row), nullptr) << row;
    }
    // Without these four the order check would also pass on an empty list of rows.
    for (const char* mine : {"AutoAnchorPoint", "RotatingNode", "ZelkSpriteClipper", "AutoSizer"})
        EXPECT_NE(std::find(rows.begin(), rows.end(), mine), rows.end()) << mine;
    // Registered after the engine's own loaders, in the same order as the rows.
    std::vector<std::string> registered;
    // Walks the library's list, not the rows, so the result keeps the library's order while the
    // engine's own class names drop out.
    for (const std::string& n : names)
        if (std::find(rows.begin(), rows.end(), n) != rows.end()) registered.push_back(n);
    EXPECT_EQ(registered, rows);
}

TEST_F(LayoutLoaderTest, TheLibraryTypesLoadFromALayout) {
    // The layout below uses these class names, so they must be known before it is read. The test
    // above makes the same call, so it can run more than once in a process.
    LayoutLoader::registerExtraNodeLoaders();
    // The 4 by 4 mask is what gives the clipper its content size further down.
    resources.write("res/img/mask.png",
                    testsupport::encodePng(4, 4, 4, testsupport::solidPixels(4, 4, 4, 1, 1, 1)));
    LayoutScreen* screen = screenWith(R"json({"root": {"class": "Node", "children": [
      {"class": "AutoAnchorPoint", "member": "anchor", "properties": [
         {"name": "anchorX", "type": "integerLabeled", "value": 2},
         {"name": "anchorY", "type": "integerLabeled", "value": 1}]},
      {"class": "RotatingNode", "member": "spinner", "properties": [
         {"name": "secondsPerRotation", "type": "float", "value": 2}]},
      {"class": "ZelkSpriteClipper", "member": "clip", "properties": [
         {"name": "displayFrame", "type": "spriteFrame", "value": "img/mask.png"},
         {"name": "flip", "type": "flip", "value": [true, false]}]},
      {"class": "AutoSizer", "member": "sizer", "properties": [
         {"name": "target", "type": "text", "value": "panel"}]}]}})json");
    EXPECT_EQ(LayoutLoader::getLastError(), "");
    auto* anchor = screen->getControlByName<QuorvelLib::AutoAnchorPoint>("anchor");
    ASSERT_NE(anchor, nullptr);
    EXPECT_EQ(anchor->getAnchorX(), 2);
    EXPECT_EQ(anchor->getAnchorY(), 1);
    auto* spinner = screen->getControlByName<QuorvelLib::RotateNode>("spinner");
    // The layout's class name is "RotatingNode" while the C++ type is RotateNode; likewise
    // "AutoSizer" creates a ZelkAutoSizer.
    ASSERT_NE(spinner, nullptr);
    EXPECT_EQ(spinner->getSecRotation(), 2.f);
    auto* clip = screen->getControlByName<QuorvelLib::ZelkSpriteClipper>("clip");
    ASSERT_NE(clip, nullptr);
    EXPECT_TRUE(clip->getFlipX());
    ASSERT_NE(clip->getStencil(), nullptr);
    // The layout sets no threshold, so this value comes from the clipper or its loader.
    EXPECT_FLOAT_EQ(clip->getAlphaThreshold(), 0.05f);
    EXPECT_EQ(clip->getContentSize(), engine::Size(4, 4));
    auto* sizer = screen->getControlByName<QuorvelLib::ZelkAutoSizer>("sizer");
    ASSERT_NE(sizer, nullptr);
    // Nothing in this layout is named "panel", so the sizer below counts as done even with no such
    // member to find.
    EXPECT_EQ(sizer->getTarget(), "panel");
    EXPECT_TRUE(sizer->isDone());  // loadCCB ran the sizers
}

}  // namespace
