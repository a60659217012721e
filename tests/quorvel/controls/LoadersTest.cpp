/*
 * Reads layouts written as JSON text and checks that their properties arrive in the controls.
 * SetUp registers the library's loaders, the read helper runs the reader with an Owner, and the
 * tests then fetch controls from that Owner by the member names in the layout. Handlers registered
 * on the Owner under the layout's selector names show whether a control's action gets through. A
 * second, broken layout shows that an unknown property makes the read fail.
 */
#include <string>

#include <gtest/gtest.h>

#include "ControlsFixture.h"
#include "engine/LayoutReader.h"
#include "engine/NodeLoaderLibrary.h"
#include "quorvel/controls/ZelkBMLabel.h"
#include "quorvel/controls/ZelkButton.h"
#include "quorvel/controls/ZelkCheckBox.h"
#include "quorvel/controls/ZelkLabel.h"
#include "quorvel/controls/ZelkSimpleButton.h"
#include "quorvel/controls/ZelkTextEditBox.h"
#include "quorvel/controls/ZelkTranspartButton.h"
#include "quorvel/scene/LayoutLoader.h"
#include "quorvel/util/TextManager.h"

using namespace engine;
using namespace QuorvelLib;

namespace {

// A control that loads a layout of its own and answers its names.
class Owner : public ZelkControl {
public:
    // The new object is handed to the autorelease pool, so a caller that needs it beyond the
    // current frame has to attach it to something, as the first test does with the scene.
    static Owner* create() {
        auto* o = new Owner();
        o->init();
        o->autorelease();
        return o;
    }
    void onBack(Ref*) { ++backs; }
    void onTick(Ref*) { ++ticks; }
    // Count the calls of the two handlers, so a test can tell one call from none or from several.
    int backs = 0;
    int ticks = 0;
};

// The member names are the keys the test looks controls up by, and the selectors must match the
// names it registers. The two edit boxes differ on purpose: nick gets its placeholder as plain
// text, code through a text id.
const char* kLayout = R"({
  "root": {"class": "Node", "children": [
    {"class": "ZelkButton", "member": "ok", "properties": [
      {"name": "preferredSize", "type": "size", "value": [100, 40]},
      {"name": "stringID", "type": "integerLabeled", "value": 5},
      {"name": "touchPriority", "type": "integer", "value": -5},
      {"name": "touchScale", "type": "float", "value": 1.5},
      {"name": "eatTouch", "type": "check", "value": false}]},
    {"class": "ZelkSimpleButton", "member": "back", "properties": [
      {"name": "normalSpriteFrame", "type": "spriteFrame", "value": "w40.png"},
      {"name": "block", "type": "block", "value": {"selector": "onBack", "target": "owner"}},
      {"name": "string", "type": "text", "value": "Back"},
      {"name": "fontSize", "type": "scaledFloat", "value": 20},
      {"name": "ResponceRightNow", "type": "check", "value": true}]},
    {"class": "ZelkCheckBox", "member": "tick", "properties": [
      {"name": "normalSpriteFrame", "type": "spriteFrame", "value": "w60.png"},
      {"name": "Grouped", "type": "check", "value": true},
      {"name": "checked", "type": "check", "value": true},
      {"name": "block", "type": "block", "value": {"selector": "onTick", "target": "owner"}}]},
    {"class": "ZelkLabel", "member": "title", "properties": [
      {"name": "string", "type": "text", "value": "Hello"},
      {"name": "fontSize", "type": "scaledFloat", "value": 20},
      {"name": "effectType", "type": "integerLabeled", "value": 1},
      {"name": "color", "type": "color3", "value": [10, 20, 30]},
      {"name": "limitScaleWidth", "type": "integer", "value": 40}]},
    {"class": "ZelkTextEditBox", "member": "nick", "properties": [
      {"name": "preferredSize", "type": "size", "value": [200, 40]},
      {"name": "maxLength", "type": "integer", "value": 8},
      {"name": "title|1", "type": "string", "value": "nickname"},
      {"name": "titleColor|1", "type": "color3", "value": [1, 2, 3]},
      {"name": "titleColor|2", "type": "color3", "value": [4, 5, 6]},
      {"name": "returnType", "type": "integerLabeled", "value": 1}]},
    {"class": "ZelkTextEditBox", "member": "code", "properties": [
      {"name": "preferredSize", "type": "size", "value": [200, 40]},
      {"name": "placeHolderStringID", "type": "integerLabeled", "value": 987654},
      {"name": "inputFlag", "type": "integerLabeled", "value": 0}]},
    {"class": "ZelkTranspartButton", "member": "area", "properties": [
      {"name": "contentSize", "type": "size", "value": [50, 50]},
      {"name": "reverse", "type": "check", "value": true},
      {"name": "touchPriority", "type": "integer", "value": 3}]}
  ]}
})";

class LoadersTest : public controlstest::ControlsFixture {
protected:
    void SetUp() override {
        ControlsFixture::SetUp();
        // Must come before any read, since the reader finds the loader for a class by its name.
        LayoutLoader::registerExtraNodeLoaders();
    }
    // Passes the same owner to the reader and to the read itself. The result is null on failure,
    // and the caller has to attach a good root to keep it.
    Node* read(Owner* owner, const std::string& text) {
        LayoutReader* reader = LayoutReader::create(nullptr, owner, owner);
        Node* root = reader->readNodeGraphFromString(text, "test.ccbi", owner);
        // Copied out because the reader is local to this call, while the tests use the message in
        // their failure output.
        error = reader->getLastError();
        return root;
    }
    std::string error;
};

TEST_F(LoadersTest, LayoutPropertiesReachTheControls) {
    Owner* owner = Owner::create();
    // Registered ahead of the read, so both selectors can already be resolved while the layout is
    // loaded.
    owner->registerMenuEventHandle("onBack", &Owner::onBack);
    owner->registerMenuEventHandle("onTick", &Owner::onTick);
    scene->addChild(owner);
    Node* root = read(owner, kLayout);
    ASSERT_NE(root, nullptr) << error;
    owner->addChild(root);

    auto* ok = owner->getControlByName<ZelkButton>("ok");
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->getPrio(), -5);
    EXPECT_FLOAT_EQ(ok->getTouchScale(), 1.5f);
    EXPECT_FALSE(ok->getEatTouch());
    EXPECT_EQ(ok->getTitleForState(engine::Control::NORMAL),
              TextManager::sharedTextManager()->getText(5));

    auto* back = owner->getControlByName<ZelkSimpleButton>("back");
    ASSERT_NE(back, nullptr);
    // The layout has no property for this, so the flag has to come from the control or its loader.
    EXPECT_TRUE(back->getIsBackButton());
    EXPECT_TRUE(back->getResponceRightNow());
    ASSERT_NE(back->getCaptionLabel(), nullptr);
    EXPECT_EQ(back->getCaptionLabel()->getString(), "Back");
    // Runs the whole chain from the button through the selector "onBack" to the owner's method.
    back->activate();
    EXPECT_EQ(owner->backs, 1);

    auto* tick = owner->getControlByName<ZelkCheckBox>("tick");
    ASSERT_NE(tick, nullptr);
    EXPECT_TRUE(tick->getChecked());
    EXPECT_TRUE(tick->getGrouped());
    // The layout sets just "Grouped"; being a radio button has to follow from it.
    EXPECT_TRUE(tick->getIsRadioButton());
    // The layout ticks the box, but loading is not a user's choice and must not call the handler.
    // The change below must call it once.
    EXPECT_EQ(owner->ticks, 0);
    tick->setChecked(false);
    EXPECT_EQ(owner->ticks, 1);

    auto* title = owner->getControlByName<ZelkLabel>("title");
    ASSERT_NE(title, nullptr);
    EXPECT_EQ(title->getName(), "title");
    // The empty text of its creation, then once when the layout was read.
    EXPECT_EQ(title->getRenderCount(), 2u);
    EXPECT_EQ(title->getFontFillColor(), Color3B(10, 20, 30));
    EXPECT_TRUE(title->isStrokeEnabled());
    // "Hello" is 5 characters of 10 at size 20, so 50 wide. The limit of 40 squeezes it to 40 / 50
    // = 0.8.
    EXPECT_NEAR(title->getScaleX(), 40.f / 50.f, 1e-5);

    auto* nick = owner->getControlByName<ZelkTextEditBox>("nick");
    ASSERT_NE(nick, nullptr);
    ASSERT_NE(nick->getTextBox(), nullptr);
    EXPECT_EQ(nick->getTextBox()->getMaxLength(), 8);
    EXPECT_EQ(nick->getTextBox()->getPlaceHolder(), "nickname");
    // The font takes the colour numbered 1. The one numbered 2, (4, 5, 6), must not overwrite it,
    // though it comes later in the layout.
    EXPECT_EQ(nick->getTextBox()->getFontColor(), Color3B(1, 2, 3));
    EXPECT_EQ(nick->getTextBox()->getReturnType(), TextInputBox::KeyboardReturnType::DONE);

    // A text id the table lacks shows the table's stand-in for missing ids.
    auto* code = owner->getControlByName<ZelkTextEditBox>("code");
    ASSERT_NE(code, nullptr);
    EXPECT_EQ(code->getTextBox()->getPlaceHolder(),
              TextManager::sharedTextManager()->getText(987654));
    // The layout gives inputFlag as 0, so zero is a real choice here and must not be taken for a
    // flag that was never set.
    EXPECT_TRUE(code->getTextBox()->isPassword());

    auto* area = owner->getControlByName<ZelkTranspartButton>("area");
    ASSERT_NE(area, nullptr);
    EXPECT_TRUE(area->getReverse());
    EXPECT_EQ(area->getPrio(), 3);
    EXPECT_EQ(area->getName(), "area");
}

// The class is known and just the property is not. The read must return null rather than a
// half-configured control, and the error must name the property so that it can be found in the
// layout.
TEST_F(LoadersTest, UnknownPropertyFailsTheRead) {
    Owner* owner = Owner::create();
    const char* bad = R"({"root": {"class": "ZelkCheckBox", "properties": [
    {"name": "wobble", "type": "check", "value": true}]}})";
    EXPECT_EQ(read(owner, bad), nullptr);
    EXPECT_NE(error.find("wobble"), std::string::npos) << error;
}

}  // namespace
