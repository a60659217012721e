// The rise-up message box of a screen: made once, the text label and the
// box height for text-only messages, the icon row for the others, texts
// shown as they stand, and the box gone again once its timeline ends.
#include <string>

#include <gtest/gtest.h>

#include "core/base/MenuCommon.h"
#include "engine/LabelTTF.h"
#include "quorvel/controls/Actor.h"
#include "support/GameWorldFixture.h"

using ferv::RiseUpMsgTypes;

namespace {

// Adds nothing to MenuCommon, so the tests see the base's own message box. The constructor is
// protected, which leaves make() as the way to get an initialised screen.
class PlainScreen : public ferv::MenuCommon {
public:
    static PlainScreen* make() { return initScreen(new PlainScreen()); }

protected:
    PlainScreen() = default;
};

class RiseUpMessageTest : public testsupport::GameWorldFixture {
protected:
    void SetUp() override {
        GameWorldFixture::SetUp();
        screen = start(PlainScreen::make());
    }
    // Null until the first message is shown. The two lookups below go through it unchecked, so a
    // test shows a message before using them.
    QuorvelLib::Actor* box() const { return screen->getMessageBox(); }
    engine::Node* control(const char* name) const { return box()->getControlByName(name); }
    std::string text(const char* name) const {
        return box()->getControlByName<engine::LabelTTF>(name)->getString();
    }
    PlainScreen* screen = nullptr;
};

TEST_F(RiseUpMessageTest, TextMessageSizesTheBoxToItsLabel) {
    // The 10240 characters force the label to grow in height, and the text with percent signs
    // would come out changed if the message were used as a format.
    const std::string long10k(10 * 1024, 'w');
    for (const std::string& message : {std::string("Saved"), std::string("%s %n %d%%"), long10k}) {
        screen->showAutoReleseMsgBox(message, ferv::RiseUpMsgText);
        ASSERT_NE(box(), nullptr);
        EXPECT_EQ(text("langMsg"), message);
        const float labelHeight = control("langMsg")->getContentSize().height;
        EXPECT_FLOAT_EQ(control("box")->getContentSize().height, labelHeight + 30.f);
        // The width is the layout's.
        EXPECT_FLOAT_EQ(control("box")->getContentSize().width, 380.f);
        // Text and sizes are in place right after the call, but visibility is read only once a
        // frame has run.
        frames.step();
        EXPECT_TRUE(control("langMsg")->isVisible());
        EXPECT_FALSE(control("nodeMsgWithIcon")->isVisible());
    }
    // The box still holds the long text of the last round, so its label must be taller than that
    // of the icon row.
    EXPECT_GT(control("langMsg")->getContentSize().height,
              control("shortMsg")->getContentSize().height);
}

TEST_F(RiseUpMessageTest, IconMessagesUseTheShortRowAndAFixedHeight) {
    struct Case {
        RiseUpMsgTypes type;
        const char* icon;
    } cases[] = {{ferv::RiseUpMsgCoin, "iconCoin"},
                 {ferv::RiseUpMsgDiamond, "iconDiamond"},
                 {ferv::RiseUpMsgEnergy, "iconEnergy"}};
    // The rounds share one box, so each also checks that the icon of its own type shows after
    // another type was up.
    for (const Case& c : cases) {
        screen->showRiseUpMsg(nullptr, "+120", c.type, true);
        ASSERT_NE(box(), nullptr);
        EXPECT_EQ(text("shortMsg"), "+120");
        engine::Node* label = control("shortMsg");
        // The row ends at the right edge of its label: the label's x plus its width.
        EXPECT_FLOAT_EQ(control("nodeMsgWithIcon")->getContentSize().width,
                        label->getPositionX() + label->getContentSize().width);
        EXPECT_FLOAT_EQ(control("box")->getContentSize().height, 60.f);
        frames.step();
        EXPECT_TRUE(control("nodeMsgWithIcon")->isVisible());
        EXPECT_TRUE(control(c.icon)->isVisible()) << c.icon;
        EXPECT_FALSE(control("langMsg")->isVisible());
    }
}

TEST_F(RiseUpMessageTest, BoxIsMadeOnceAndLeavesWhenItsTimelineEnds) {
    screen->showAutoReleseMsgBox("first", ferv::RiseUpMsgText);
    QuorvelLib::Actor* first = box();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->getParent(), screen);
    frames.step();
    EXPECT_TRUE(control("panel")->isVisible());
    screen->showAutoReleseMsgBox("second", static_cast<RiseUpMsgTypes>(9));
    // The same pointer shows that the second message rewrote the first box instead of adding
    // another.
    EXPECT_EQ(box(), first);
    // A type outside the table is shown as text.
    EXPECT_EQ(text("langMsg"), "second");
    // Long enough to outlast the timeline. The panel is hidden then, but the box itself stays and
    // can still be searched for its controls.
    frames.advanceTime(2.5);
    EXPECT_FALSE(control("panel")->isVisible());
}

}  // namespace
