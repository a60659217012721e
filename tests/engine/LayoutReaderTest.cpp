#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ControlButton.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/LabelTTF.h"
#include "engine/Layer.h"
#include "engine/LayoutCache.h"
#include "engine/LayoutDocument.h"
#include "engine/LayoutReader.h"
#include "engine/MenuItem.h"
#include "engine/NodeLoader.h"
#include "engine/NodeLoaderLibrary.h"
#include "engine/NodeLoaders.h"
#include "engine/ParticleSystem.h"
#include "engine/Scale9Sprite.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Texture2D.h"
#include "engine/TimelineManager.h"
#include "support/ImageFixtures.h"
#include "support/TempDir.h"

using namespace engine;

namespace {

// A node that keeps what its loader was handed, standing in for the
// library's buttons and controls.
class ProbeNode : public Node, public LayoutMemberAssigner, public LayoutNodeLoadedListener {
public:
    static ProbeNode* create() {
        auto* n = new ProbeNode();
        n->init();
        n->autorelease();
        return n;
    }
    bool onAssignMember(Ref*, const std::string&, Node*) override { return false; }
    bool onAssignCustomProperty(Ref*, const std::string& name, const LayoutValue& value) override {
        if (name.rfind("own.", 0) != 0) return false;
        custom.push_back(name + "=" + value.asString());
        return true;
    }
    void onNodeLoaded(Node* node, NodeLoader*) override {
        loadedWithChildren = node->getChildrenCount();
        ++loadedCount;
    }

    MenuHandler menu;
    ControlHandler control;
    unsigned controlEvents = 0;
    std::string selector;
    std::vector<std::string> custom;
    std::vector<std::string> seen;  // property name, current property name, root path
    std::size_t loadedWithChildren = 0;
    int loadedCount = 0;
};

class ProbeLoader : public NodeLoader {
public:
    // A loader that reads its layout-file property itself, later.
    void parseProperty(Node* node, Node* parent, const LayoutProperty& property,
                       LayoutReader* reader) override {
        if (property.kind == PropertyKind::LayoutFile && property.name == "animFile") {
            static_cast<ProbeNode*>(node)->selector = reader->pathUnderRoot(property.text);
            return;
        }
        NodeLoader::parseProperty(node, parent, property, reader);
    }

protected:
    Node* createNode(Node*, LayoutReader*) override { return ProbeNode::create(); }
    void onHandlePropTypeBlock(Node* node, Node* parent, const std::string& name,
                               const BlockData& block, LayoutReader* reader) override {
        if (name != "block")
            return NodeLoader::onHandlePropTypeBlock(node, parent, name, block, reader);
        static_cast<ProbeNode*>(node)->menu = block.handler;
        static_cast<ProbeNode*>(node)->selector = block.selector;
    }
    void onHandlePropTypeBlockControl(Node* node, Node* parent, const std::string& name,
                                      const BlockControlData& block,
                                      LayoutReader* reader) override {
        if (name != "ccControl")
            return NodeLoader::onHandlePropTypeBlockControl(node, parent, name, block, reader);
        static_cast<ProbeNode*>(node)->control = block.handler;
        static_cast<ProbeNode*>(node)->controlEvents = block.controlEvents;
    }
    void onHandlePropTypeInteger(Node* node, Node* parent, const std::string& name, int value,
                                 LayoutReader* reader) override {
        if (name != "probe")
            return NodeLoader::onHandlePropTypeInteger(node, parent, name, value, reader);
        LayoutReader* current = LayoutReader::getCurrentReader();
        static_cast<ProbeNode*>(node)->seen = {
            name, current ? current->getCurrentPropertyName() : "",
            current ? current->getRootPath() : "", current == reader ? "same" : "other"};
    }
};

// The owner of a read: takes members and answers callback names.
class Owner : public Ref, public LayoutMemberAssigner, public LayoutSelectorResolver {
public:
    Owner() = default;
    bool onAssignMember(Ref* target, const std::string& name, Node* node) override {
        members.push_back({target, name, node});
        return true;
    }
    bool onAssignCustomProperty(Ref*, const std::string& name, const LayoutValue& value) override {
        custom.push_back(name + "=" + value.asString());
        return true;
    }
    MenuHandler onResolveMenuSelector(Ref*, const std::string& name) override {
        if (name != "onBack") return {};
        return [this](Ref*) { calls.push_back("onBack"); };
    }
    ControlHandler onResolveControlSelector(Ref*, const std::string& name) override {
        if (name != "onPress") return {};
        return [this](Ref*, unsigned e) { calls.push_back("onPress " + std::to_string(e)); };
    }
    struct Member {
        Ref* target;
        std::string name;
        Node* node;
    };
    std::vector<Member> members;
    std::vector<std::string> custom;
    std::vector<std::string> calls;
};

class LayoutReaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        Director::getInstance()->reset();
        FileUtils::getInstance()->reset();
        FileUtils::getInstance()->setDefaultResourceRootPath(dir.path());
        Director::getInstance()->setDesignResolutionSize(960, 640);
        dir.write("res/img/ok.png",
                  testsupport::encodePng(8, 4, 4, testsupport::solidPixels(8, 4, 4, 1, 2, 3, 255)));
        library = NodeLoaderLibrary::newDefaultLibrary();
        library->retain();
        auto* probe = new ProbeLoader();
        library->registerNodeLoader("Probe", probe);
        probe->release();
        reader = LayoutReader::create(library, &owner, &owner);
        reader->retain();
        reader->setRootPath("res/");
    }
    void TearDown() override {
        reader->release();
        library->release();
        Director::getInstance()->reset();
        FileUtils::getInstance()->reset();
    }
    Node* read(const std::string& text, const std::string& name = "res/uis/test.ccbi") {
        dir.write(name, text);
        return reader->readNodeGraphFromFile(name, &owner);
    }

    testsupport::TempDir dir;
    NodeLoaderLibrary* library = nullptr;
    LayoutReader* reader = nullptr;
    Owner owner;
};

TEST_F(LayoutReaderTest, NineSliceSpriteTakesItsPictureInsetsAndStretchedSize) {
    dir.write("res/img/panel.png",
              testsupport::encodePng(30, 30, 4, testsupport::solidPixels(30, 30, 4, 9, 9, 9, 255)));
    Node* root = read(R"({
      "root": {"class": "Scale9Sprite", "properties": [
          {"name": "spriteFrame", "type": "spriteFrame", "value": "img/panel.png"},
          {"name": "insetLeft", "type": "float", "value": 5},
          {"name": "opacity", "type": "byte", "value": 200},
          {"name": "contentSize", "type": "size", "value": [200, 80]}]}
    })");
    ASSERT_NE(root, nullptr) << reader->getLastError();
    auto* sprite = dynamic_cast<Scale9Sprite*>(root);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getOriginalSize(), Size(30, 30));
    EXPECT_EQ(sprite->getContentSize(), Size(200, 80));
    EXPECT_FLOAT_EQ(sprite->getInsetLeft(), 5.f);
    EXPECT_EQ(sprite->getOpacity(), 200);
    // The corners keep their size; the middle takes the rest.
    EXPECT_FLOAT_EQ(sprite->getSlice(1)->getPositionX(), 5.f);

    // A property the class does not know fails the read, as for any class.
    EXPECT_EQ(read(R"({"root": {"class": "Scale9Sprite", "properties": [
          {"name": "insetMiddle", "type": "float", "value": 5}]}})"),
              nullptr);
}

TEST_F(LayoutReaderTest, ParticleSystemEmitsUnlessReadInactive) {
    struct Case {
        const char* properties;
        bool active;
    } cases[] = {{"", true},
                 {R"({"name": "active", "type": "check", "value": false})", false},
                 {R"({"name": "active", "type": "check", "value": true})", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.properties);
        Node* root = read(std::string(R"({"root": {"class": "ParticleSystem", "properties": [)") +
                          c.properties + "]}}");
        auto* system = dynamic_cast<ParticleSystem*>(root);
        ASSERT_NE(system, nullptr) << reader->getLastError();
        EXPECT_EQ(system->isActive(), c.active);
    }
}

TEST_F(LayoutReaderTest, BuildsTheTreeWithTypedProperties) {
    Node* root = read(R"({
      "root": {"class": "Layer", "properties": [
          {"name": "contentSize", "type": "size", "value": [400, 200]},
          {"name": "touchEnabled", "type": "check", "value": true}],
        "children": [
          {"class": "Sprite", "properties": [
             {"name": "position", "type": "position", "value": [10, 20], "reference": "topLeft"},
             {"name": "anchorPoint", "type": "point", "value": [0, 1]},
             {"name": "scale", "type": "scale", "value": [2, 3]},
             {"name": "rotation", "type": "degrees", "value": 45},
             {"name": "displayFrame", "type": "spriteFrame", "value": "img/ok.png"},
             {"name": "flip", "type": "flip", "value": [true, false]},
             {"name": "color", "type": "color3", "value": [10, 20, 30]},
             {"name": "opacity", "type": "byte", "value": 128},
             {"name": "tag", "type": "integer", "value": 7}]},
          {"class": "LabelTTF", "properties": [
             {"name": "position", "type": "position", "value": [50, 25], "reference": "percent"},
             {"name": "string", "type": "text", "value": "Hello"},
             {"name": "fontName", "type": "font", "value": "Helvetica"},
             {"name": "fontSize", "type": "scaledFloat", "value": 10},
             {"name": "horizontalAlignment", "type": "integerLabeled", "value": 1},
             {"name": "visible", "type": "check", "value": false}]},
          {"class": "LayerColor", "properties": [
             {"name": "contentSize", "type": "size", "value": [50, 10], "unit": "percent"},
             {"name": "color", "type": "color3", "value": [1, 2, 3]},
             {"name": "blendFunc", "type": "blendFunc", "value": [770, 1]}]}]}
    })");
    ASSERT_NE(root, nullptr) << reader->getLastError();
    auto* layer = dynamic_cast<Layer*>(root);
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->getContentSize(), Size(400, 200));
    EXPECT_TRUE(layer->isTouchEnabled());
    ASSERT_EQ(root->getChildrenCount(), 3u);

    auto* sprite = dynamic_cast<Sprite*>(root->getChildren()[0]);
    ASSERT_NE(sprite, nullptr);
    EXPECT_EQ(sprite->getPosition(), Vec2(10, 180));
    EXPECT_EQ(sprite->getAnchorPoint(), Vec2(0, 1));
    EXPECT_EQ(sprite->getScaleX(), 2.f);
    EXPECT_EQ(sprite->getScaleY(), 3.f);
    EXPECT_EQ(sprite->getRotation(), 45.f);
    ASSERT_NE(sprite->getTexture(), nullptr);
    EXPECT_EQ(sprite->getContentSize(), Size(8, 4));
    EXPECT_TRUE(sprite->isFlipX());
    EXPECT_FALSE(sprite->isFlipY());
    EXPECT_EQ(sprite->getColor(), Color3B(10, 20, 30));
    EXPECT_EQ(sprite->getOpacity(), 128);
    EXPECT_EQ(sprite->getTag(), 7);

    auto* label = dynamic_cast<LabelTTF*>(root->getChildren()[1]);
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getPosition(), Vec2(200, 50));
    EXPECT_EQ(label->getString(), "Hello");
    EXPECT_EQ(label->getFontName(), "Helvetica");
    EXPECT_EQ(label->getFontSize(), 10.f);
    EXPECT_EQ(label->getHorizontalAlignment(), TextHAlignment::CENTER);
    EXPECT_FALSE(label->isVisible());

    auto* colour = dynamic_cast<LayerColor*>(root->getChildren()[2]);
    ASSERT_NE(colour, nullptr);
    EXPECT_EQ(colour->getContentSize(), Size(200, 20));
    EXPECT_EQ(colour->getBlendFunc(), BlendFunc::ADDITIVE);
    EXPECT_TRUE(reader->getWarnings().empty());
}

TEST_F(LayoutReaderTest, RootPercentagesReferToTheWindowAndScaledValuesToTheResolution) {
    reader->setResolutionScale(2.f);
    Node* root = read(R"({"root": {"class": "Node", "properties": [
        {"name": "contentSize", "type": "size", "value": [100, 50], "unit": "percent"},
        {"name": "position", "type": "position", "value": [3, 4], "reference": "scaled"},
        {"name": "scale", "type": "scale", "value": 1.5, "scaled": true}]}})");
    ASSERT_NE(root, nullptr) << reader->getLastError();
    EXPECT_EQ(root->getContentSize(), Size(960, 320));
    EXPECT_EQ(root->getPosition(), Vec2(6, 8));
    EXPECT_EQ(root->getScaleX(), 3.f);
}

TEST_F(LayoutReaderTest, MembersReachTheOwnerInFileOrderAfterTheTreeIsBuilt) {
    Node* root =
        read(R"({"root": {"class": "Node", "member": "top", "memberTarget": "root", "children": [
        {"class": "Node", "member": "title"},
        {"class": "Node", "member": "hidden", "memberTarget": "none"},
        {"class": "Node", "member": "title"}]}})");
    ASSERT_NE(root, nullptr) << reader->getLastError();
    ASSERT_EQ(owner.members.size(), 3u);
    EXPECT_EQ(owner.members[0].name, "top");
    EXPECT_EQ(owner.members[0].target, root);  // root target: the reader's assigner still takes it
    EXPECT_EQ(owner.members[1].name, "title");
    EXPECT_EQ(owner.members[1].node, root->getChildren()[0]);
    EXPECT_EQ(owner.members[2].name, "title");
    EXPECT_EQ(owner.members[2].node, root->getChildren()[2]);
    EXPECT_EQ(owner.members[2].target, &owner);
}

TEST_F(LayoutReaderTest, BlocksResolveThroughTheOwnerAndUnknownNamesStayUnbound) {
    Node* root = read(R"({"root": {"class": "Node", "children": [
        {"class": "Probe", "properties": [
           {"name": "block", "type": "block", "value": {"selector": "onBack", "target": "owner"}},
           {"name": "ccControl", "type": "blockControl",
            "value": {"selector": "onPress", "target": "owner", "events": 32}}]},
        {"class": "Probe", "properties": [
           {"name": "block", "type": "block", "value": {"selector": "onMissing", "target": "owner"}},
           {"name": "ccControl", "type": "blockControl",
            "value": {"selector": "onPress", "target": "none", "events": 1}}]}]}})");
    ASSERT_NE(root, nullptr) << reader->getLastError();
    auto* bound = static_cast<ProbeNode*>(root->getChildren()[0]);
    auto* unbound = static_cast<ProbeNode*>(root->getChildren()[1]);
    ASSERT_TRUE(bound->menu);
    ASSERT_TRUE(bound->control);
    EXPECT_EQ(bound->controlEvents, 32u);
    bound->menu(bound);
    bound->control(bound, 32);
    EXPECT_EQ(owner.calls, (std::vector<std::string>{"onBack", "onPress 32"}));
    EXPECT_FALSE(unbound->menu);
    EXPECT_EQ(unbound->selector, "onMissing");
    EXPECT_FALSE(unbound->control);
    // Drivers press buttons by the callback they were wired to, bound or not.
    EXPECT_EQ(bound->getWiredCallback(), "onPress");
    EXPECT_EQ(unbound->getWiredCallback(), "onPress");
    EXPECT_EQ(root->getWiredCallback(), "");
}

TEST_F(LayoutReaderTest, CustomPropertiesGoToTheNodeFirstThenToTheAssigner) {
    Node* root = read(R"({"root": {"class": "Probe", "customProperties": [
        {"name": "own.count", "type": "int", "value": 3},
        {"name": "@1", "type": "string", "value": "script.lua"},
        {"name": "ratio", "type": "float", "value": 0.5},
        {"name": "flag", "type": "bool", "value": true}]}})");
    ASSERT_NE(root, nullptr) << reader->getLastError();
    EXPECT_EQ(static_cast<ProbeNode*>(root)->custom, (std::vector<std::string>{"own.count=3"}));
    EXPECT_EQ(owner.custom, (std::vector<std::string>{"@1=script.lua", "ratio=0.5", "flag=true"}));
}

TEST_F(LayoutReaderTest, LoadersSeeTheCurrentReaderItsRootFolderAndThePropertyName) {
    EXPECT_EQ(LayoutReader::getCurrentReader(), nullptr);
    Node* root = read(R"({"root": {"class": "Probe", "properties": [
        {"name": "probe", "type": "integer", "value": 1}]}})");
    ASSERT_NE(root, nullptr) << reader->getLastError();
    EXPECT_EQ(static_cast<ProbeNode*>(root)->seen,
              (std::vector<std::string>{"probe", "probe", "res/", "same"}));
    EXPECT_EQ(LayoutReader::getCurrentReader(), nullptr);
    EXPECT_EQ(reader->getCurrentPropertyName(), "");
}

TEST_F(LayoutReaderTest, ALoaderMayTakeALayoutFilePropertyWithoutTheFileBeingRead) {
    Node* root = read(R"({"root": {"class": "Probe", "properties": [
        {"name": "animFile", "type": "layoutFile", "value": "actors/hero.ccb"}]}})");
    ASSERT_NE(root, nullptr) << reader->getLastError();
    EXPECT_EQ(static_cast<ProbeNode*>(root)->selector, "res/actors/hero.ccb");
}

TEST_F(LayoutReaderTest, NodeLoadedRunsAfterTheChildren) {
    Node* root =
        read(R"({"root": {"class": "Probe", "children": [{"class": "Node"}, {"class": "Node"}]}})");
    ASSERT_NE(root, nullptr) << reader->getLastError();
    EXPECT_EQ(static_cast<ProbeNode*>(root)->loadedCount, 1);
    EXPECT_EQ(static_cast<ProbeNode*>(root)->loadedWithChildren, 2u);
}

TEST_F(LayoutReaderTest, NestedLayoutFilesLoadUnderTheRootFolderWithTheirOwnTimelines) {
    dir.write("res/uis/ctrls/row.ccbi", R"({
      "sequences": [{"id": 0, "name": "intro", "duration": 1}],
      "autoPlaySequenceId": 0,
      "root": {"class": "Node", "member": "rowRoot", "properties": [
        {"name": "contentSize", "type": "size", "value": [30, 40]}]}})");
    Node* root = read(R"({"root": {"class": "Node", "children": [
        {"class": "LayoutFile", "member": "row", "properties": [
          {"name": "file", "type": "layoutFile", "value": "uis/ctrls/row.ccbi"},
          {"name": "position", "type": "position", "value": [5, 6]}]}]}})");
    ASSERT_NE(root, nullptr) << reader->getLastError();
    auto* holder = dynamic_cast<LayoutFileNode*>(root->getChildren()[0]);
    ASSERT_NE(holder, nullptr);
    ASSERT_NE(holder->getFileRoot(), nullptr);
    EXPECT_EQ(holder->getContentSize(), Size(30, 40));
    EXPECT_EQ(holder->getPosition(), Vec2(5, 6));
    ASSERT_NE(holder->getTimelineManager(), nullptr);
    EXPECT_NE(holder->getTimelineManager(), reader->getTimelineManager());
    EXPECT_EQ(holder->getTimelineManager()->getRunningSequenceId(), 0);  // autoplay
    ASSERT_EQ(owner.members.size(), 2u);
    EXPECT_EQ(owner.members[0].name, "rowRoot");
    EXPECT_EQ(owner.members[1].name, "row");
}

struct BadCase {
    const char* label;
    const char* text;
    std::vector<std::string> mustMention;
};

TEST_F(LayoutReaderTest, BrokenFilesFailWithTheFileAndPropertyNamedAndHandNothingOver) {
    dir.write("res/uis/self.ccbi",
              R"({"root": {"class": "LayoutFile", "properties": [
                  {"name": "file", "type": "layoutFile", "value": "uis/self.ccbi"}]}})");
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
        owner.members.clear();
        Node* root = read(c.text, "res/uis/bad.ccbi");
        EXPECT_EQ(root, nullptr);
        for (const std::string& part : c.mustMention)
            EXPECT_NE(reader->getLastError().find(part), std::string::npos)
                << reader->getLastError();
        EXPECT_TRUE(owner.members.empty());
        EXPECT_TRUE(reader->getTimelineManager()->getSequences().empty());
        Director::getInstance()->mainLoop(0.f);  // the half-built nodes go away cleanly
    }
}

TEST_F(LayoutReaderTest, AnUnreadableFileFailsAndNamesIt) {
    EXPECT_EQ(reader->readNodeGraphFromFile("res/uis/none.ccbi", &owner), nullptr);
    EXPECT_NE(reader->getLastError().find("res/uis/none.ccbi"), std::string::npos);
}

TEST_F(LayoutReaderTest, AMissingPictureIsAWarningNotAFailure) {
    Node* root = read(R"({"root": {"class": "Sprite", "properties": [
        {"name": "displayFrame", "type": "spriteFrame", "value": {"sheet": "img/none.json", "frame": "a.png"}}]}})");
    ASSERT_NE(root, nullptr) << reader->getLastError();
    ASSERT_EQ(reader->getWarnings().size(), 1u);
    EXPECT_NE(reader->getWarnings()[0].find("res/img/none.json"), std::string::npos);
}

TEST_F(LayoutReaderTest, SheetFramesResolveUnderTheRootFolder) {
    dir.write("res/img/sheet.png",
              testsupport::encodePng(16, 16, 4, testsupport::solidPixels(16, 16, 4, 1, 1, 1)));
    dir.write(
        "res/img/sheet.json",
        R"({"texture": "res/img/sheet.png", "frames": {"b.png": {"x": 0, "y": 0, "w": 4, "h": 6}}})");
    Node* root = read(R"({"root": {"class": "Sprite", "properties": [
        {"name": "displayFrame", "type": "spriteFrame", "value": {"sheet": "img/sheet.json", "frame": "b.png"}}]}})");
    ASSERT_NE(root, nullptr) << reader->getLastError();
    EXPECT_EQ(root->getContentSize(), Size(4, 6));
    EXPECT_TRUE(reader->getWarnings().empty());
    SpriteFrameCache::getInstance()->removeSpriteFrames();
}

TEST_F(LayoutReaderTest, ControlsAndMenuItemsBindTheirCallbacks) {
    Node* root = read(R"({"root": {"class": "Node", "children": [
        {"class": "ControlButton", "properties": [
           {"name": "title|normal", "type": "text", "value": "OK"},
           {"name": "title|highlighted", "type": "string", "value": "ok!"},
           {"name": "titleColor|normal", "type": "color3", "value": [1, 2, 3]},
           {"name": "titleTTFSize|normal", "type": "scaledFloat", "value": 18},
           {"name": "backgroundSpriteFrame|normal", "type": "spriteFrame", "value": "img/ok.png"},
           {"name": "preferredSize", "type": "size", "value": [80, 30]},
           {"name": "zoomOnTouchDown", "type": "check", "value": false},
           {"name": "enabled", "type": "check", "value": true},
           {"name": "ccControl", "type": "blockControl",
            "value": {"selector": "onPress", "target": "owner", "events": 32}}]},
        {"class": "MenuItemImage", "properties": [
           {"name": "normalSpriteFrame", "type": "spriteFrame", "value": "img/ok.png"},
           {"name": "block", "type": "block", "value": {"selector": "onBack", "target": "owner"}}]}]}})");
    ASSERT_NE(root, nullptr) << reader->getLastError();
    auto* button = dynamic_cast<ControlButton*>(root->getChildren()[0]);
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->getTitleForState(Control::NORMAL), "OK");
    EXPECT_EQ(button->getTitleForState(Control::HIGHLIGHTED), "ok!");
    EXPECT_EQ(button->getTitleColorForState(Control::NORMAL), Color3B(1, 2, 3));
    EXPECT_EQ(button->getTitleTTFSizeForState(Control::NORMAL), 18.f);
    EXPECT_NE(button->getBackgroundSpriteForState(Control::NORMAL), nullptr);
    EXPECT_EQ(button->getPreferredSize(), Size(80, 30));
    EXPECT_FALSE(button->getZoomOnTouchDown());
    button->sendActionsForControlEvents(Control::TOUCH_DOWN);
    button->sendActionsForControlEvents(Control::TOUCH_UP_INSIDE);
    auto* item = dynamic_cast<MenuItemImage*>(root->getChildren()[1]);
    ASSERT_NE(item, nullptr);
    EXPECT_NE(item->getNormalImage(), nullptr);
    item->activate();
    EXPECT_EQ(owner.calls, (std::vector<std::string>{"onPress 32", "onBack"}));
}

TEST(NodeLoaderLibraryTest, KeepsRegistrationOrderAndReplacesInPlace) {
    NodeLoaderLibrary* lib = NodeLoaderLibrary::create();
    lib->registerNodeLoader("B", NodeLoader::loader());
    lib->registerNodeLoader("A", NodeLoader::loader());
    NodeLoader* second = NodeLoader::loader();
    lib->registerNodeLoader("B", second);
    EXPECT_EQ(lib->getClassNames(), (std::vector<std::string>{"B", "A"}));
    EXPECT_EQ(lib->getNodeLoader("B"), second);
    EXPECT_EQ(lib->getNodeLoader("C"), nullptr);
    lib->unregisterNodeLoader("B");
    EXPECT_EQ(lib->getClassNames(), (std::vector<std::string>{"A"}));
    const auto& shared = NodeLoaderLibrary::getInstance()->getClassNames();
    for (const char* name : {"Node", "Layer", "LayerColor", "Sprite", "LabelTTF", "LabelBMFont",
                             "LayoutFile", "Control", "ControlButton", "MenuItem", "MenuItemImage"})
        EXPECT_NE(std::find(shared.begin(), shared.end(), name), shared.end()) << name;
}

TEST(LayoutValueTest, ConversionsBetweenKinds) {
    EXPECT_EQ(LayoutValue::fromFloat(2.9f).asInt(), 2);
    EXPECT_EQ(LayoutValue::fromFloat(1e30f).asInt(), INT_MAX);
    EXPECT_EQ(LayoutValue::fromFloat(-1e30f).asInt(), INT_MIN);
    EXPECT_EQ(LayoutValue::fromString("12abc").asInt(), 12);
    EXPECT_EQ(LayoutValue::fromInt(3).asString(), "3");
    EXPECT_TRUE(LayoutValue::fromString("true").asBool());
    EXPECT_FLOAT_EQ(LayoutValue::fromBool(true).asFloat(), 1.f);
}

TEST(LayoutParserTest, SafeRelativeNames) {
    struct Case {
        const char* name;
        bool safe;
    } cases[] = {{"uis/a.ccbi", true},   {"a..b.png", true}, {"", false},
                 {"/etc/passwd", false}, {"../a", false},    {"uis/../../a", false},
                 {"uis/..", false},      {"C:/a", false},    {"a\\b", false},
                 {"a\nb", false}};
    for (const auto& c : cases)
        EXPECT_EQ(LayoutParser::isSafeRelativeName(c.name), c.safe) << c.name;
}

}  // namespace

TEST_F(LayoutReaderTest, AFileIsParsedOnceUntilItsBytesChange) {
    LayoutParser parser(library, "res/");
    const char* name = "res/uis/cached.ccbi";
    const std::string first = R"({"root": {"class": "Node", "properties": [
        {"name": "contentSize", "type": "size", "value": [30, 40]}]}})";
    dir.write(name, first);
    std::string error;
    std::shared_ptr<LayoutDocument> once = parser.parseFile(name, &error);
    ASSERT_NE(once, nullptr) << error;
    EXPECT_EQ(parser.parseFile(name, &error), once) << "the same bytes parse once";

    struct Row {
        const char* label;
        std::string text;
        bool reads;
    };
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
    EXPECT_LE(LayoutCache::shared().size(), LayoutCache::kEntries);
}
