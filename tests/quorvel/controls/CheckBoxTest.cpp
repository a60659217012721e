/*
 * Drives a check box with simulated taps and direct setter calls, then compares its checked state,
 * its visible pictures or captions, and the events it fired. Boxes made by addBox report to one
 * log in the fixture, so with several tabs on screen the log shows what the whole group fired.
 * Taps are given in drawing coordinates and turned into view points first. The group test is one
 * long sequence whose later checks build on the tab positions and panels left by the earlier
 * steps.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "ControlsFixture.h"
#include "engine/Sprite.h"
#include "quorvel/controls/ZelkCheckBox.h"
#include "quorvel/controls/ZelkLabel.h"

using namespace engine;
using QuorvelLib::TutorialState;
using QuorvelLib::ZelkCheckBox;

namespace {

// Records the numbered events a box fires.
struct EventLog : Ref {
    // The strings are written by the handlers, not read from the event, so the log tells which
    // callback ran and in what order.
    std::vector<std::string> fired;
    void onClicked(Ref*) { fired.push_back("10240"); }
    void onChanged(Ref*) { fired.push_back("0"); }
};

class CheckBoxTest : public controlstest::ControlsFixture {
protected:
    // A 60 x 30 box with its lower left corner at (x, y).
    ZelkCheckBox* addBox(float x, float y, Node* parent = nullptr) {
        // Pictures and position are set before onNodeLoaded, which is called by hand because no
        // layout is loaded here. The handlers are registered last, so nothing fired during setup
        // reaches the log.
        ZelkCheckBox* box = ZelkCheckBox::create();
        box->setNormalImage(Sprite::create("w60.png"));
        box->setSelectedImage(Sprite::create("w60.png"));
        box->setPosition(Vec2(x, y));
        (parent ? parent : scene)->addChild(box);
        box->onNodeLoaded(box, nullptr);
        box->registerEvent(ZelkCheckBox::kEventClicked, &log, &EventLog::onClicked);
        box->registerEvent(ZelkCheckBox::kEventChanged, &log, &EventLog::onChanged);
        return box;
    }
    EventLog log;
};

TEST_F(CheckBoxTest, PlainBoxTogglesOnEveryClick) {
    ZelkCheckBox* box = addBox(100, 100);
    // The size comes from the picture: the fixture writes w60.png as 60 x 30.
    EXPECT_EQ(box->getContentSize(), Size(60, 30));
    // The centre of the box: 100 + 60 / 2 = 130 and 100 + 30 / 2 = 115.
    touches.tapAt(view(130, 115));
    EXPECT_TRUE(box->getChecked());
    EXPECT_FALSE(box->getNormalImage()->isVisible());
    EXPECT_TRUE(box->getSelectedImage()->isVisible());
    touches.tapAt(view(130, 115));
    EXPECT_FALSE(box->getChecked());
    EXPECT_EQ(log.fired, (std::vector<std::string>{"10240", "0", "10240", "0"}));
}

TEST_F(CheckBoxTest, RadioButtonFiresAgainWhenAlreadyOn) {
    ZelkCheckBox* box = addBox(100, 100);
    box->setIsRadioButton(true);
    touches.tapAt(view(130, 115));
    EXPECT_EQ(log.fired, (std::vector<std::string>{"10240", "0"}));
    // A tap cannot turn a radio button off, yet it still fires both events. Compare setChecked
    // with an unchanged value, which fires none.
    touches.tapAt(view(130, 115));
    EXPECT_TRUE(box->getChecked());
    EXPECT_EQ(log.fired, (std::vector<std::string>{"10240", "0", "10240", "0"}));
}

TEST_F(CheckBoxTest, SettingTheSameValueDoesNothing) {
    ZelkCheckBox* box = addBox(100, 100);
    // A new box starts unchecked, so false is no change here.
    box->setChecked(false);
    EXPECT_TRUE(log.fired.empty());
    EXPECT_EQ(box->getNumberOfRunningActions(), 0u);
    box->setChecked(true);
    EXPECT_EQ(log.fired.size(), 2u);
    EXPECT_EQ(box->getNumberOfRunningActions(), 1u);  // the click zoom
    box->setChecked(true);
    EXPECT_EQ(log.fired.size(), 2u);
}

TEST_F(CheckBoxTest, GroupedTabsTurnTheOthersOff) {
    Node* bar = Node::create();
    scene->addChild(bar);
    std::vector<ZelkCheckBox*> tabs;
    std::vector<Node*> panels;
    for (int i = 0; i < 3; ++i) {
        // Homes are x = 100, 170 and 240; with boxes 60 wide that leaves gaps of 10, so a tap hits
        // one tab only.
        ZelkCheckBox* tab = addBox(100.0f + 70.0f * static_cast<float>(i), 100, bar);
        tab->setGrouped(true);
        tab->setIsRadioButton(true);
        tab->setGroupOffset(Vec2(0, 10));
        Node* panel = Node::create();
        // Each panel gets its own x (0, 5, 10), so a panel brought back to another one's place
        // would be noticed.
        panel->setPosition(Vec2(5.0f * static_cast<float>(i), 50));
        scene->addChild(panel);
        tab->setLinkTab(panel);
        tabs.push_back(tab);
        panels.push_back(panel);
    }
    // Starts with the last tab on, so the tap below has a tab to turn off and an offset to undo.
    tabs[2]->setCheckedNoEvent(true);
    log.fired.clear();

    touches.tapAt(view(135, 115));  // the first tab
    EXPECT_TRUE(tabs[0]->getChecked());
    EXPECT_FALSE(tabs[1]->getChecked());
    EXPECT_FALSE(tabs[2]->getChecked());
    // Only the clicked tab fires.
    EXPECT_EQ(log.fired, (std::vector<std::string>{"10240", "0"}));
    EXPECT_TRUE(panels[0]->isVisible());
    EXPECT_EQ(panels[0]->getPosition(), Vec2(0, 50));
    // The panel of the middle tab is parked too, although that tab was never on.
    for (int i : {1, 2}) {
        EXPECT_FALSE(panels[i]->isVisible()) << i;
        EXPECT_FLOAT_EQ(panels[i]->getPositionX(), ZelkCheckBox::kHiddenTabX) << i;
    }
    EXPECT_EQ(tabs[0]->getPosition(), Vec2(100, 110));
    EXPECT_EQ(tabs[2]->getPosition(), Vec2(240, 100));  // back home from its offset
    // The checked tab is raised above its neighbours, the others stay at 0.
    EXPECT_EQ(tabs[0]->getLocalZOrder(), 1);
    EXPECT_EQ(tabs[1]->getLocalZOrder(), 0);

    // Turning on the next one puts the first back at its first recorded home.
    tabs[1]->setChecked(true);
    // A change from code applies the group rule just as a tap does.
    EXPECT_FALSE(tabs[0]->getChecked());
    EXPECT_EQ(tabs[0]->getPosition(), Vec2(100, 100));
    EXPECT_EQ(tabs[1]->getPosition(), Vec2(170, 110));
    EXPECT_EQ(panels[1]->getPosition(), Vec2(5, 50));
}

TEST_F(CheckBoxTest, CaptionShowsInTwoColoursWithoutASelectText) {
    // Built without addBox so that the caption, its size and both colours are in place before
    // onNodeLoaded runs; the labels are examined right after it.
    ZelkCheckBox* box = ZelkCheckBox::create();
    box->setNormalImage(Sprite::create("w60.png"));
    box->setString("Tab");
    box->setFontSize(12);
    box->setLabelColor(Color3B(10, 20, 30));
    box->setSelectColor(Color3B(200, 0, 0));
    scene->addChild(box);
    box->onNodeLoaded(box, nullptr);
    ASSERT_NE(box->getCaptionLabel(), nullptr);
    ASSERT_NE(box->getSelectCaptionLabel(), nullptr);
    EXPECT_EQ(box->getSelectCaptionLabel()->getString(), "Tab");
    EXPECT_EQ(box->getCaptionLabel()->getFontFillColor(), Color3B(10, 20, 30));
    EXPECT_EQ(box->getSelectCaptionLabel()->getFontFillColor(), Color3B(200, 0, 0));
    EXPECT_EQ(box->getCaptionLabel()->getEffectType(), QuorvelLib::kTextBgEffectStroke);
    box->setCheckedNoEvent(true);
    EXPECT_FALSE(box->getCaptionLabel()->isVisible());
    EXPECT_TRUE(box->getSelectCaptionLabel()->isVisible());
}

TEST_F(CheckBoxTest, DisabledBoxStillTogglesAndMovedPressDoesNot) {
    ZelkCheckBox* box = addBox(100, 100);
    box->setDisabledImage(Sprite::create("w60.png"));
    box->setIsEnabled(false);
    box->updateImagesVisibility();
    touches.tapAt(view(130, 115));
    EXPECT_TRUE(box->getChecked());
    // Disabled wins over checked when the picture is chosen.
    EXPECT_TRUE(box->getDisabledImage()->isVisible());
    EXPECT_FALSE(box->getSelectedImage()->isVisible());

    // The finger returns to its starting point before it lifts, so the distance at release is 0.
    // It is the move in between that cancels the press; otherwise the box would toggle back to
    // unchecked.
    touches.down(view(130, 115));
    touches.move(view(130, 136));  // 21 > 20
    touches.up(view(130, 115));
    EXPECT_TRUE(box->getChecked());
}

TEST_F(CheckBoxTest, TutorialLockRefusesPressesAndSilencesEvents) {
    ZelkCheckBox* box = addBox(100, 100);
    TutorialState::s_tutorialLogicLockTouch = true;
    touches.tapAt(view(130, 115));
    EXPECT_FALSE(box->getChecked());
    // Under the lock a change from code still takes effect and only its events are dropped. The
    // fixture clears the flag again after the test.
    box->setChecked(true);
    EXPECT_TRUE(box->getChecked());
    EXPECT_TRUE(log.fired.empty());
}

}  // namespace
