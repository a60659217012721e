// The multi-line text: one wrapped label in a vertically scrolling area.
#include <gtest/gtest.h>

#include "ControlsFixture.h"
#include "quorvel/controls/ZelkLabel.h"
#include "quorvel/controls/ZelkMemo.h"
#include "quorvel/lists/ZelkItem.h"
#include "quorvel/lists/ZelkItemContainer.h"
#include "quorvel/scene/LayoutLoader.h"

using namespace QuorvelLib;

namespace {

// Each test reads the memo from a layout and keeps raw pointers to it and its holder; the scene
// owns the holder. label() expects exactly one child in the item container and returns null
// otherwise.
class MemoTest : public controlstest::ControlsFixture {
protected:
    void SetUp() override {
        ControlsFixture::SetUp();
        LayoutLoader::registerExtraNodeLoaders();
    }
    // A memo of 200 x 100 at (100, 60) read from a layout with that text.
    ZelkMemo* loadMemo(const std::string& text) {
        // The text is spliced into the JSON as it is, so a quote, a backslash or a line break in
        // it would break the layout. The tests pass plain words here and use setString() for
        // longer texts.
        resources.write("res/uis/ctrls/memo.ccbi", R"({"root": {"class": "Node", "children": [
      {"class": "ZelkMemo", "member": "memo", "properties": [
        {"name": "position", "type": "position", "value": [100, 60]},
        {"name": "dimensions", "type": "size", "value": [200, 100]},
        {"name": "fontSize", "type": "scaledFloat", "value": 20},
        {"name": "horizontalAlignment", "type": "integerLabeled", "value": 1},
        {"name": "lineHeight", "type": "float", "value": 3},
        {"name": "string", "type": "text", "value": ")" +
                                                       text + R"("}]}]}})");
        holder = ZelkItem::create();
        holder->loadCCB("res/uis/ctrls/memo.ccbi", nullptr);
        scene->addChild(holder);
        // With the holder at the origin, the memo's position is also its place in the scene. The
        // drags below start at (200, 110), which is 100 + 200 / 2 and 60 + 100 / 2.
        holder->setPosition(engine::Vec2(0.f, 0.f));
        memo = holder->getControlByName<ZelkMemo>("memo");
        return memo;
    }
    ZelkLabel* label() const {
        ZelkItemContainer* c = memo->getItemContainer();
        return c->getChildrenCount() == 1 ? dynamic_cast<ZelkLabel*>(c->getChildren()[0]) : nullptr;
    }
    ZelkItem* holder = nullptr;
    ZelkMemo* memo = nullptr;
};

TEST_F(MemoTest, TheLayoutTextIsShownWrappedAtTheTopOnceLoadingHasFinished) {
    ASSERT_NE(nullptr, loadMemo("short text"));
    EXPECT_EQ("short text", memo->getString());
    EXPECT_TRUE(memo->getWithClip());
    ASSERT_NE(nullptr, label());
    EXPECT_EQ("short text", label()->getString());
    EXPECT_FLOAT_EQ(200.f, label()->getDimensions().width);
    EXPECT_FLOAT_EQ(24.f, memo->getItemContainer()->getHeight());  // one line of 20 * 1.2
    // The container sits at the memo's height of 100 and the label's anchor is its top left
    // corner, so the text hangs down from the upper edge.
    EXPECT_FLOAT_EQ(100.f, memo->getItemContainer()->getPositionY());
    EXPECT_EQ(engine::Vec2(0.f, 1.f), label()->getAnchorPoint());
}

TEST_F(MemoTest, AnEmptyTextLeavesOnlyTheExtraHeight) {
    loadMemo("x");
    memo->setExtraHeight(7.f);
    memo->setString("");
    // An empty text counts as no line at all, so the height is 0 + 7 and not 24 + 7.
    EXPECT_FLOAT_EQ(7.f, memo->getItemContainer()->getHeight());
}

TEST_F(MemoTest, StyleChangesWaitForTheNextText) {
    loadMemo("x");
    memo->setFontSize(40);
    EXPECT_FLOAT_EQ(20.f, label()->getFontSize());
    memo->setString("y");
    EXPECT_FLOAT_EQ(40.f, label()->getFontSize());
}

TEST_F(MemoTest, ALongTextScrollsWhenDragged) {
    loadMemo("x");
    std::string longText;
    for (int i = 0; i < 40; ++i) longText += "word word ";
    memo->setString(longText);
    const float contentHeight = memo->getItemContainer()->getHeight();
    ASSERT_GT(contentHeight, 100.f);
    frames.step();
    testsupport::TouchDriver drag(&frames);
    drag.down(view(200.f, 110.f));
    drag.move(view(200.f, 140.f));
    // The finger went from 110 to 140, so the container follows by 30: 100 + 30 = 130.
    EXPECT_FLOAT_EQ(130.f, memo->getItemContainer()->getPositionY());
    // The second move covers no distance, so the finger is at rest when it lifts. After 0.6
    // seconds the content must still be at 130.
    drag.move(view(200.f, 140.f));
    drag.up(view(200.f, 140.f));
    frames.advanceTime(0.6);
    EXPECT_FLOAT_EQ(130.f, memo->getItemContainer()->getPositionY());
}

TEST_F(MemoTest, AShortTextBouncesBackToTheTop) {
    loadMemo("short");
    frames.step();
    testsupport::TouchDriver drag(&frames);
    drag.down(view(200.f, 110.f));
    drag.move(view(200.f, 140.f));
    drag.move(view(200.f, 140.f));
    drag.up(view(200.f, 140.f));
    frames.advanceTime(0.6);
    // One line of 24 fits into the height of 100, so there is nothing to scroll and the 30 units
    // dragged are taken back.
    EXPECT_FLOAT_EQ(100.f, memo->getItemContainer()->getPositionY());
}

}  // namespace
