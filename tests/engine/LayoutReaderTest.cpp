// The layout reader: the tree and its typed properties, members, blocks and
// custom properties, loaders, nested files, sheet frames and callbacks.
#include "tests/engine/LayoutReaderFixture.h"

namespace layoutreadertest {

// The picture goes to disk before the read because the spriteFrame value is loaded while the
// properties are applied. The layout says img/panel.png and the file lies at res/img/panel.png, so
// frame names resolve under the root folder.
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
    // The cast checks that the class name reached the right loader; a node of another class would
    // give null here.
    auto* sprite = dynamic_cast<Scale9Sprite*>(root);
    ASSERT_NE(sprite, nullptr);
    // The 200 by 80 content size stretches the sprite but must leave the picture's own 30 by 30
    // alone, so the two sizes are checked separately.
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

// An empty property list has to give the same result as an explicit true, which pins the default
// that layouts rely on when they leave the property out. The false row proves that the value is
// really read.
TEST_F(LayoutReaderTest, ParticleSystemEmitsUnlessReadInactive) {
    struct Case {
        const char* properties;
        bool active;
    } cases[] = {{"", true},
                 {R"({"name": "active", "type": "check", "value": false})", false},
                 {R"({"name": "active", "type": "check", "value": true})", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.properties);
        // Each row is spliced into the properties array as text, so the empty row yields a valid
        // empty array. The std::string around the first piece is needed because two character
        // pointers cannot be added.
        Node* root = read(std::string(R"({"root": {"class": "ParticleSystem", "properties": [)") +
                          c.properties + "]}}");
        // A failed read returns null and the cast of null is null, so the one assertion below
        // covers both a failed read and a wrong class.
        auto* system = dynamic_cast<ParticleSystem*>(root);
        ASSERT_NE(system, nullptr) << reader->getLastError();
        EXPECT_EQ(system->isActive(), c.active);
    }
}

// One document covers most property types at once. Relative values in the children are worked out
// from the root's content size of 400 by 200, so the root's properties must be applied before any
// child is read.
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
    // This stops the test before the indexed accesses below if a child was dropped.
    ASSERT_EQ(root->getChildrenCount(), 3u);

    auto* sprite = dynamic_cast<Sprite*>(root->getChildren()[0]);
    ASSERT_NE(sprite, nullptr);
    // A topLeft reference measures y downwards from the parent's top edge: 200 - 20 = 180, while x
    // stays 10.
    EXPECT_EQ(sprite->getPosition(), Vec2(10, 180));
    EXPECT_EQ(sprite->getAnchorPoint(), Vec2(0, 1));
    EXPECT_EQ(sprite->getScaleX(), 2.f);
    EXPECT_EQ(sprite->getScaleY(), 3.f);
    EXPECT_EQ(sprite->getRotation(), 45.f);
    ASSERT_NE(sprite->getTexture(), nullptr);
    // Nothing in the layout sets this sprite's size, so the 8 by 4 comes from the picture given as
    // its displayFrame.
    EXPECT_EQ(sprite->getContentSize(), Size(8, 4));
    EXPECT_TRUE(sprite->isFlipX());
    EXPECT_FALSE(sprite->isFlipY());
    EXPECT_EQ(sprite->getColor(), Color3B(10, 20, 30));
    EXPECT_EQ(sprite->getOpacity(), 128);
    EXPECT_EQ(sprite->getTag(), 7);

    auto* label = dynamic_cast<LabelTTF*>(root->getChildren()[1]);
    ASSERT_NE(label, nullptr);
    // Percent positions are shares of the parent's size: 50% of 400 is 200 and 25% of 200 is 50.
    EXPECT_EQ(label->getPosition(), Vec2(200, 50));
    EXPECT_EQ(label->getString(), "Hello");
    EXPECT_EQ(label->getFontName(), "Helvetica");
    EXPECT_EQ(label->getFontSize(), 10.f);
    EXPECT_EQ(label->getHorizontalAlignment(), TextHAlignment::CENTER);
    EXPECT_FALSE(label->isVisible());

    auto* colour = dynamic_cast<LayerColor*>(root->getChildren()[2]);
    ASSERT_NE(colour, nullptr);
    // A percent size uses the parent in the same way: 50% of 400 is 200 and 10% of 200 is 20.
    EXPECT_EQ(colour->getContentSize(), Size(200, 20));
    // The pair [770, 1] is source factor then destination factor, and must compare equal to the
    // engine's additive constant.
    EXPECT_EQ(colour->getBlendFunc(), BlendFunc::ADDITIVE);
    // A property can be skipped with a warning and still leave a root, so a non-null root alone
    // would not show that the whole document was understood.
    EXPECT_TRUE(reader->getWarnings().empty());
}

// A label read from a layout renders once for each run of its text and style
// properties (its blank start included), before the next property that a
// render could disturb and before its children, so it ends as the same
// setters called one by one would leave it.
TEST_F(LayoutReaderTest, ALabelRendersOnceForEachRunOfItsTextProperties) {
    // The property texts are kept apart so that the rows can join them in different orders; order
    // is what decides the number of renders.
    const std::string text = R"({"name": "string", "type": "text", "value": "Hello"})";
    const std::string font = R"({"name": "fontSize", "type": "scaledFloat", "value": 10})";
    const std::string align =
        R"({"name": "horizontalAlignment", "type": "integerLabeled", "value": 2})";
    const std::string size = R"({"name": "contentSize", "type": "size", "value": [3, 4]})";
    const std::string place =
        R"({"name": "position", "type": "position", "value": [5, 6]}, {"name": "tag", "type": "integer", "value": 3})";
    struct Case {
        const char* what;
        std::string properties;
        // Expected value of the label's render counter once the whole read is over.
        unsigned renders;
        // True when the explicit 3 by 4 content size is the last thing applied. A render after it
        // measures the text again and overwrites that size.
        bool sizeStays;
    } cases[] = {
        {"text, size and alignment", text + "," + font + "," + align, 1, false},
        {"a position and a tag around them", place + "," + text + "," + place + "," + font, 1,
         false},
        {"a content size after them", text + "," + font + "," + size, 1, true},
        {"a content size between them", text + "," + size + "," + font, 2, false},
        {"a content size first", size + "," + text + "," + font, 2, false},
    };
    // Reference label built directly from the same text, font and size. Rows that end with a
    // render must come out with its measured size; the alignment used in one row does not change
    // that size.
    LabelTTF* alone = LabelTTF::create("Hello", "Arial", 10);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The label sits under a plain root and has one child placed at 100 percent of its parent.
        // That child shows which size the label had at the moment its children were read.
        Node* root = read(R"({"root": {"class": "Node", "children": [
            {"class": "LabelTTF", "properties": [)" +
                          c.properties + R"(],
             "children": [{"class": "Node", "properties": [
                {"name": "position", "type": "position", "value": [100, 100], "reference": "percent"}]}]}]}})");
        ASSERT_NE(root, nullptr) << reader->getLastError();
        auto* label = dynamic_cast<LabelTTF*>(root->getChildren()[0]);
        ASSERT_NE(label, nullptr);
        // Setting a content size closes the current run. With size between text and font, the text
        // renders, the size is set and the font renders again, giving 2. With size first, the
        // blank label renders before it and the text with the font after it, also 2. Position and
        // tag do not disturb a render, so they leave the run open and the count at 1.
        EXPECT_EQ(label->getRenderCount(), c.renders);
        EXPECT_EQ(label->getString(), "Hello");
        EXPECT_EQ(label->getFontSize(), 10.f);
        const Size shown = c.sizeStays ? Size(3, 4) : alone->getContentSize();
        EXPECT_EQ(label->getContentSize(), shown);
        const Node* child = label->getChildren()[0];
        // At 100 percent the child lands on the label's far corner. Had the last render been put
        // off until after the children, the child would have been placed from a stale size.
        EXPECT_EQ(child->getPosition(), Vec2(shown.width, shown.height));
    }
}

// A root has no parent to take percentages of, so the window stands in. The resolution scale must
// be set before the read because values are multiplied by it as they are applied.
TEST_F(LayoutReaderTest, RootPercentagesReferToTheWindowAndScaledValuesToTheResolution) {
    reader->setResolutionScale(2.f);
    Node* root = read(R"({"root": {"class": "Node", "properties": [
        {"name": "contentSize", "type": "size", "value": [100, 50], "unit": "percent"},
        {"name": "position", "type": "position", "value": [3, 4], "reference": "scaled"},
        {"name": "scale", "type": "scale", "value": 1.5, "scaled": true}]}})");
    ASSERT_NE(root, nullptr) << reader->getLastError();
    // 100% of the width gives 960 and 50% of the height gives 320, so the window here is 960 by
    // 640. The resolution scale of 2 does not touch percentages.
    EXPECT_EQ(root->getContentSize(), Size(960, 320));
    // The scaled reference multiplies both coordinates by the resolution scale: (3, 4) * 2 = (6,
    // 8).
    EXPECT_EQ(root->getPosition(), Vec2(6, 8));
    // The scale is written as a single number here instead of a pair, and its scaled flag
    // multiplies it too: 1.5 * 2 = 3.
    EXPECT_EQ(root->getScaleX(), 3.f);
}

// The four nodes cover a root target, the default target, a target of none and a repeated name.
// Repeats are reported separately, not merged, so an owner may receive the same name twice.
TEST_F(LayoutReaderTest, MembersReachTheOwnerInFileOrderAfterTheTreeIsBuilt) {
    Node* root =
        read(R"({"root": {"class": "Node", "member": "top", "memberTarget": "root", "children": [
        {"class": "Node", "member": "title"},
        {"class": "Node", "member": "hidden", "memberTarget": "none"},
        {"class": "Node", "member": "title"}]}})");
    ASSERT_NE(root, nullptr) << reader->getLastError();
    // Four nodes carry a member name but the one with target none is left out, which gives three.
    ASSERT_EQ(owner.members.size(), 3u);
    EXPECT_EQ(owner.members[0].name, "top");
    EXPECT_EQ(owner.members[0].target, root);  // root target: the reader's assigner still takes it
    EXPECT_EQ(owner.members[1].name, "title");
    EXPECT_EQ(owner.members[1].node, root->getChildren()[0]);
    EXPECT_EQ(owner.members[2].name, "title");
    // Index 2 and not 1: the node named hidden still exists in the tree between the two titles,
    // though it is not reported as a member.
    EXPECT_EQ(owner.members[2].node, root->getChildren()[2]);
    // With no memberTarget in the layout, the target falls back to the owner.
    EXPECT_EQ(owner.members[2].target, &owner);
}

// The first probe has two callbacks that resolve. The second has one whose name the owner does not
// know and one whose target is none. Neither case fails the read; the callback just stays empty.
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
    // Calling an empty std::function throws, so both are asserted before they are invoked below.
    ASSERT_TRUE(bound->menu);
    ASSERT_TRUE(bound->control);
    EXPECT_EQ(bound->controlEvents, 32u);
    // The callbacks are called by hand to prove that they lead to the owner's handlers and that
    // the event value is passed on.
    bound->menu(bound);
    bound->control(bound, 32);
    EXPECT_EQ(owner.calls, (std::vector<std::string>{"onBack", "onPress 32"}));
    EXPECT_FALSE(unbound->menu);
    // The name is kept even though nothing was bound to it, so the node can still tell which
    // callback the layout asked for.
    EXPECT_EQ(unbound->selector, "onMissing");
    // The owner does know onPress, as the first probe shows, so it is the target of none that
    // leaves this one empty.
    EXPECT_FALSE(unbound->control);
    // Drivers press buttons by the callback they were wired to, bound or not.
    EXPECT_EQ(bound->getWiredCallback(), "onPress");
    EXPECT_EQ(unbound->getWiredCallback(), "onPress");
    // A node that was given no callback property reports an empty name.
    EXPECT_EQ(root->getWiredCallback(), "");
}

// A custom property is offered to the node, and what the node does not take goes on to the
// assigner. A property therefore ends up in one of the two lists, not both.
TEST_F(LayoutReaderTest, CustomPropertiesGoToTheNodeFirstThenToTheAssigner) {
    Node* root = read(R"({"root": {"class": "Probe", "customProperties": [
        {"name": "own.count", "type": "int", "value": 3},
        {"name": "@1", "type": "string", "value": "script.lua"},
        {"name": "ratio", "type": "float", "value": 0.5},
        {"name": "flag", "type": "bool", "value": true}]}})");
    ASSERT_NE(root, nullptr) << reader->getLastError();
    // The probe takes own.count and nothing else; the other three reach the owner in file order,
    // each with its value kept in its own type.
    EXPECT_EQ(static_cast<ProbeNode*>(root)->custom, (std::vector<std::string>{"own.count=3"}));
    EXPECT_EQ(owner.custom, (std::vector<std::string>{"@1=script.lua", "ratio=0.5", "flag=true"}));
}

// A probe whose node and interfaces sit elsewhere in the object than in
// ProbeNode: what the reader learnt of one class must not steer another.
struct Padding {
    // The virtual destructor makes this a polymorphic base, so it takes the front of the derived
    // object together with its own table pointer.
    virtual ~Padding() = default;
    // The extra 24 bytes push the ProbeNode part well away from the start of the object, so an
    // offset carried over from another class would land in this padding.
    long long pad[3] = {};
};
// The order of the bases matters. With ProbeNode first, its part would normally sit at the start
// of the object just as in a plain ProbeNode, and the test would prove nothing.
class ShiftedProbeNode : public Padding, public ProbeNode {
public:
    static ShiftedProbeNode* create() {
        auto* n = new ShiftedProbeNode();
        n->init();
        // The new object starts with one reference, which is handed to the autorelease pool. A
        // caller that wants to keep the node must retain it or add it to a parent.
        n->autorelease();
        return n;
    }
};
class ShiftedProbeLoader : public ProbeLoader {
protected:
    // The conversion from ShiftedProbeNode* to Node* moves the pointer past the padding, so the
    // reader receives a proper Node pointer and must look up the interfaces from there.
    Node* createNode(Node*, LayoutReader*) override { return ShiftedProbeNode::create(); }
};

// The three children put a plain node between two probe classes. A result remembered for the wrong
// class would show up as a property in the wrong list or as a loadedCount other than 1.
TEST_F(LayoutReaderTest, EachClassOfNodeIsAskedForItsOwnInterfacesEveryRead) {
    auto* shifted = new ShiftedProbeLoader();
    library->registerNodeLoader("ShiftedProbe", shifted);
    // The library holds its own reference after registration, so the one from new is dropped here;
    // the reads below still use the loader.
    shifted->release();
    const std::string text = R"({"root": {"class": "Node", "children": [
        {"class": "Probe", "customProperties": [{"name": "own.a", "type": "int", "value": 1}]},
        {"class": "Node", "customProperties": [{"name": "own.b", "type": "int", "value": 2}]},
        {"class": "ShiftedProbe",
         "customProperties": [{"name": "own.c", "type": "int", "value": 3}]}]}})";
    // The second round reads the same text with the same reader, so anything it remembered from
    // the first round is now in use.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round == 0 ? "first read" : "read again");
        // The owner outlives each read, unlike the freshly built nodes, so its list must be
        // emptied or own.b would appear twice in the second round.
        owner.custom.clear();
        Node* root = read(text);
        ASSERT_NE(root, nullptr) << reader->getLastError();
        ASSERT_EQ(root->getChildrenCount(), 3u);
        auto* probe = static_cast<ProbeNode*>(root->getChildren()[0]);
        // The static_cast moves the pointer back over the padding to the start of the whole
        // object. It must name the exact class the loader made; a reinterpret_cast would leave the
        // address wrong.
        auto* moved = static_cast<ShiftedProbeNode*>(root->getChildren()[2]);
        EXPECT_EQ(probe->custom, (std::vector<std::string>{"own.a=1"}));
        EXPECT_EQ(probe->loadedCount, 1);
        EXPECT_EQ(moved->custom, (std::vector<std::string>{"own.c=3"}));
        EXPECT_EQ(moved->loadedCount, 1);
        EXPECT_EQ(owner.custom, (std::vector<std::string>{"own.b=2"})) << "a plain node has none";
    }
}

// The current reader is set for the length of a read. It is checked to be null before and after,
// while the probe notes what it can see at the time its property is applied.
TEST_F(LayoutReaderTest, LoadersSeeTheCurrentReaderItsRootFolderAndThePropertyName) {
    EXPECT_EQ(LayoutReader::getCurrentReader(), nullptr);
    Node* root = read(R"({"root": {"class": "Probe", "properties": [
        {"name": "probe", "type": "integer", "value": 1}]}})");
    ASSERT_NE(root, nullptr) << reader->getLastError();
    // These entries were recorded during the read, so they show the property name and the root
    // folder as a loader meets them.
    EXPECT_EQ(static_cast<ProbeNode*>(root)->seen,
              (std::vector<std::string>{"probe", "probe", "res/", "same"}));
    EXPECT_EQ(LayoutReader::getCurrentReader(), nullptr);
    // The name is cleared after the read, so code running later does not take the last property
    // for the current one.
    EXPECT_EQ(reader->getCurrentPropertyName(), "");
}

// This test writes no actors/hero.ccb, yet the read succeeds. A loader that takes the property
// receives the path as text, and nothing tries to open it.
TEST_F(LayoutReaderTest, ALoaderMayTakeALayoutFilePropertyWithoutTheFileBeingRead) {
    Node* root = read(R"({"root": {"class": "Probe", "properties": [
        {"name": "animFile", "type": "layoutFile", "value": "actors/hero.ccb"}]}})");
    ASSERT_NE(root, nullptr) << reader->getLastError();
    // The value arrives with the root folder already in front, so the loader must not add it
    // again.
    EXPECT_EQ(static_cast<ProbeNode*>(root)->selector, "res/actors/hero.ccb");
}

// The probe counts the calls and notes how many children it had at that time. One call with two
// children means that its subtree was complete when the hook ran.
TEST_F(LayoutReaderTest, NodeLoadedRunsAfterTheChildren) {
    Node* root =
        read(R"({"root": {"class": "Probe", "children": [{"class": "Node"}, {"class": "Node"}]}})");
    ASSERT_NE(root, nullptr) << reader->getLastError();
    EXPECT_EQ(static_cast<ProbeNode*>(root)->loadedCount, 1);
    EXPECT_EQ(static_cast<ProbeNode*>(root)->loadedWithChildren, 2u);
}

// The inner file is named from the root folder and not from the folder of the layout that refers
// to it. Its own sequence has autoplay set, so it starts as part of the outer read.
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
    // The holder has no size in the outer layout, so it takes the 30 by 40 of the inner file's
    // root. The position below is the holder's own.
    EXPECT_EQ(holder->getContentSize(), Size(30, 40));
    EXPECT_EQ(holder->getPosition(), Vec2(5, 6));
    ASSERT_NE(holder->getTimelineManager(), nullptr);
    // A separate manager keeps sequence ids apart: id 0 of the inner file is looked up among its
    // own sequences and not those of the outer file.
    EXPECT_NE(holder->getTimelineManager(), reader->getTimelineManager());
    EXPECT_EQ(holder->getTimelineManager()->getRunningSequenceId(), 0);  // autoplay
    ASSERT_EQ(owner.members.size(), 2u);
    // The inner file is read in full while the holder's file property is applied, so its members
    // reach the owner before the holder's own member does.
    EXPECT_EQ(owner.members[0].name, "rowRoot");
    EXPECT_EQ(owner.members[1].name, "row");
}

TEST_F(LayoutReaderTest, SheetFramesResolveUnderTheRootFolder) {
    dir.write("res/img/sheet.png",
              testsupport::encodePng(16, 16, 4, testsupport::solidPixels(16, 16, 4, 1, 1, 1)));
    // The sheet gives its texture with the root folder in the path, whereas the layout below names
    // the sheet without it. The single frame is a 4 by 6 part of the 16 by 16 picture.
    dir.write(
        "res/img/sheet.json",
        R"({"texture": "res/img/sheet.png", "frames": {"b.png": {"x": 0, "y": 0, "w": 4, "h": 6}}})");
    Node* root = read(R"({"root": {"class": "Sprite", "properties": [
        {"name": "displayFrame", "type": "spriteFrame", "value": {"sheet": "img/sheet.json", "frame": "b.png"}}]}})");
    ASSERT_NE(root, nullptr) << reader->getLastError();
    // The size must be that of the frame; 16 by 16 would mean that the whole texture had been
    // used.
    EXPECT_EQ(root->getContentSize(), Size(4, 6));
    EXPECT_TRUE(reader->getWarnings().empty());
    // The frame cache is shared by the whole process, so the frames are removed here to keep later
    // tests from finding b.png already loaded.
    SpriteFrameCache::getInstance()->removeSpriteFrames();
}

// In names such as title|normal, the part after the bar selects the control state the value
// applies to. Titles are accepted both as text and as string, and the two states use one of each.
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
    // The layout asked for event 32 alone. This event must therefore do nothing, and an onPress
    // caused by it would appear as an extra entry in the list checked at the end.
    button->sendActionsForControlEvents(Control::TOUCH_DOWN);
    // This is the event whose value is 32, so it calls the owner's onPress once.
    button->sendActionsForControlEvents(Control::TOUCH_UP_INSIDE);
    auto* item = dynamic_cast<MenuItemImage*>(root->getChildren()[1]);
    ASSERT_NE(item, nullptr);
    EXPECT_NE(item->getNormalImage(), nullptr);
    item->activate();
    // The exact list checks three things: touch down was ignored, the button's handler got the
    // event value, and the menu item reached its own handler afterwards.
    EXPECT_EQ(owner.calls, (std::vector<std::string>{"onPress 32", "onBack"}));
}

// The names keep the order of first registration. Giving B a new loader swaps the loader but
// leaves B ahead of A, so the list does not become A, B.
TEST(NodeLoaderLibraryTest, KeepsRegistrationOrderAndReplacesInPlace) {
    NodeLoaderLibrary* lib = NodeLoaderLibrary::create();
    lib->registerNodeLoader("B", NodeLoader::loader());
    lib->registerNodeLoader("A", NodeLoader::loader());
    NodeLoader* second = NodeLoader::loader();
    lib->registerNodeLoader("B", second);
    EXPECT_EQ(lib->getClassNames(), (std::vector<std::string>{"B", "A"}));
    EXPECT_EQ(lib->getNodeLoader("B"), second);
    // An unknown class name gives null instead of a default loader, so the caller has to check.
    EXPECT_EQ(lib->getNodeLoader("C"), nullptr);
    lib->unregisterNodeLoader("B");
    EXPECT_EQ(lib->getClassNames(), (std::vector<std::string>{"A"}));
    // The shared library is only searched for the names below and not compared as a whole, so
    // registering further classes does not break this test.
    const auto& shared = NodeLoaderLibrary::getInstance()->getClassNames();
    for (const char* name : {"Node", "Layer", "LayerColor", "Sprite", "LabelTTF", "LabelBMFont",
                             "LayoutFile", "Control", "ControlButton", "MenuItem", "MenuItemImage"})
        EXPECT_NE(std::find(shared.begin(), shared.end(), name), shared.end()) << name;
}

// Fractions are cut off and not rounded, so 2.9 becomes 2.
TEST(LayoutValueTest, ConversionsBetweenKinds) {
    EXPECT_EQ(LayoutValue::fromFloat(2.9f).asInt(), 2);
    // A plain cast of a float beyond the int range is undefined in C++, so the conversion has to
    // clamp. The next line checks the lower end.
    EXPECT_EQ(LayoutValue::fromFloat(1e30f).asInt(), INT_MAX);
    EXPECT_EQ(LayoutValue::fromFloat(-1e30f).asInt(), INT_MIN);
    // Parsing stops at the first character that is not part of the number and keeps what came
    // before it.
    EXPECT_EQ(LayoutValue::fromString("12abc").asInt(), 12);
    EXPECT_EQ(LayoutValue::fromInt(3).asString(), "3");
    EXPECT_TRUE(LayoutValue::fromString("true").asBool());
    EXPECT_FLOAT_EQ(LayoutValue::fromBool(true).asFloat(), 1.f);
}

// Two dots are refused when they form a whole path segment, in the middle or at the end, but are
// fine inside a name such as a..b.png. Empty names, absolute paths, drive prefixes, backslashes
// and control characters such as a newline are refused as well.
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

}  // namespace layoutreadertest
