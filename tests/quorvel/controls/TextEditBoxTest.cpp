/*
 * Checks the text box control that puts an engine input box over its own background sprite. The
 * tests set up the control first and then call onNodeLoaded(), after which the input box is there
 * with those settings. During that call the control also looks up through its parents for a node
 * that listens to text boxes and makes it the delegate. A password text must stay out of the
 * control's description and out of the recorded frames.
 */
#include <string>

#include <gtest/gtest.h>

#include "ControlsFixture.h"
#include "engine/Director.h"
#include "engine/Recorder.h"
#include "engine/Scale9Sprite.h"
#include "engine/TextInputBox.h"
#include "quorvel/controls/ZelkTextEditBox.h"

using namespace engine;
using QuorvelLib::ZelkTextEditBox;

namespace {

// A screen-like node that listens to text boxes.
class ListeningNode : public Node, public TextInputBoxDelegate {
public:
    // The node is autoreleased, so the scene it is added to keeps it alive.
    static ListeningNode* create() {
        auto* n = new ListeningNode();
        n->init();
        n->autorelease();
        return n;
    }
    void editBoxTextChanged(TextInputBox*, const std::string& text) override {
        // The semicolon closes each report, so "abcd;" proves a single report and not several
        // partial ones.
        changes += text + ";";
    }
    void editBoxReturn(TextInputBox*) override { ++returns; }
    std::string changes;
    int returns = 0;
};

class TextEditBoxTest : public controlstest::ControlsFixture {
protected:
    // onNodeLoaded() is left to the caller, because settings such as the return type have to be in
    // place before it runs.
    ZelkTextEditBox* addBox(Node* parent) {
        ZelkTextEditBox* box = ZelkTextEditBox::create();
        box->setBackgroundSpriteForState(Scale9Sprite::create("w100.png"), engine::Control::NORMAL);
        box->setPreferredSize(Size(200, 40));
        box->setPosition(Vec2(240, 160));
        parent->addChild(box);
        return box;
    }
};

TEST_F(TextEditBoxTest, ReportsToTheNearestListeningAncestor) {
    ListeningNode* screen = ListeningNode::create();
    scene->addChild(screen);
    // A plain node between the screen and the box: it doesn't listen, so the search has to go past
    // it.
    Node* panel = Node::create();
    screen->addChild(panel);
    ZelkTextEditBox* box = addBox(panel);
    box->setInitReturnType(ZelkTextEditBox::ReturnType::DONE);
    box->setPlaceHolder("name");
    box->setMaxLength(4);
    box->onNodeLoaded(box, nullptr);
    TextInputBox* native = box->getTextBox();
    ASSERT_NE(native, nullptr);
    EXPECT_EQ(native->getDelegate(), screen);
    EXPECT_EQ(native->getReturnType(), TextInputBox::KeyboardReturnType::DONE);
    EXPECT_EQ(native->getPlaceHolder(), "name");
    EXPECT_EQ(native->getContentSize(), Size(200, 40));
    // The control's own background is made fully transparent once the input box has taken over.
    EXPECT_EQ(box->getBackgroundSpriteForState(engine::Control::NORMAL)->getOpacity(), 0);

    // A tap opens the keyboard; typing reaches the screen.
    touches.tapAt(view(240, 160));
    EXPECT_TRUE(native->isEditing());
    native->typeText("abcdef");
    native->pressReturn();
    // Six letters were typed, but the maximum length of 4 cuts them to "abcd" before the screen
    // hears of them.
    EXPECT_EQ(box->getText(), "abcd");
    EXPECT_EQ(screen->changes, "abcd;");
    EXPECT_EQ(screen->returns, 1);
}

TEST_F(TextEditBoxTest, WithoutAListenerTheBoxHasNoDelegate) {
    ZelkTextEditBox* box = addBox(scene);
    box->onNodeLoaded(box, nullptr);
    EXPECT_EQ(box->getTextBox()->getDelegate(), nullptr);
}

TEST_F(TextEditBoxTest, PasswordTextIsNeverShownOrDescribed) {
    ZelkTextEditBox* box = addBox(scene);
    box->setInputFlag(TextInputBox::InputFlag::PASSWORD);
    box->setText("hunter22");
    // Checked before and after loading, as the text is held by the control first and by the input
    // box later.
    EXPECT_EQ(box->describe().find("hunter22"), std::string::npos);
    box->setName("pw");
    box->onNodeLoaded(box, nullptr);
    EXPECT_EQ(box->getText(), "hunter22");
    EXPECT_EQ(box->describe().find("hunter22"), std::string::npos);
    // A frame has to be drawn so that the recorder holds what the box shows.
    frames.step();
    for (const RecordEntry& e : Director::getInstance()->getRecorder()->entries())
        EXPECT_EQ(e.text.find("hunter22"), std::string::npos) << e.type;
    EXPECT_EQ(Director::getInstance()->getRecorder()->dump().find("hunter22"), std::string::npos);
}

}  // namespace
