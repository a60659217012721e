/*
 * Drives three kinds of buttons with simulated touches on a running scene. Most tests place one
 * button, send down, move and up at view points and compare the events or activations that arrive.
 * Frames are stepped after a touch when the result depends on the zoom, which takes time to
 * finish. Press rules shared by the buttons, such as the travel limit, the tutorial lock and the
 * list cell gate, are static settings that a test changes before or during a press.
 */
#include <vector>

#include <gtest/gtest.h>

#include "ControlsFixture.h"
#include "engine/Director.h"
#include "engine/Sprite.h"
#include "engine/TouchDispatcher.h"
#include "quorvel/controls/ZelkButton.h"
#include "quorvel/controls/ZelkLabel.h"
#include "quorvel/controls/ZelkSimpleButton.h"
#include "quorvel/controls/ZelkTranspartButton.h"

using namespace engine;
using QuorvelLib::PressRules;
using QuorvelLib::TutorialState;
using QuorvelLib::ZelkButton;
using QuorvelLib::ZelkControl;
using QuorvelLib::ZelkSimpleButton;
using QuorvelLib::ZelkTranspartButton;

namespace {

class ButtonsTest : public controlstest::ControlsFixture {
protected:
    // A 100 x 40 push button centred at (240, 160).
    ZelkButton* addButton() {
        ZelkButton* b = ZelkButton::create();
        b->setPreferredSize(Size(100, 40));
        b->setPosition(Vec2(240, 160));
        scene->addChild(b);
        // The listener records events in the order they arrive, so tests can compare whole
        // sequences as well as the last event.
        b->addListener([this](Ref*, unsigned bit) { events.push_back(bit); }, 0x1ff);
        return b;
    }
    // A simple button of the picture "w<width>.png" centred at (240, 160).
    ZelkSimpleButton* addSimple(int width) {
        ZelkSimpleButton* b = ZelkSimpleButton::create();
        b->setNormalImage(Sprite::create("w" + std::to_string(width) + ".png"));
        b->setPosition(Vec2(240, 160));
        b->setCallback([this](Ref*) { ++activations; });
        scene->addChild(b);
        // Called by hand because no layout is loaded here. It has to come after the picture is
        // set, since the button is put together from it.
        b->onNodeLoaded(b, nullptr);
        return b;
    }
    std::vector<unsigned> events;
    int activations = 0;
};

TEST_F(ButtonsTest, PressSurvivesTheCancelDistanceAndNotBeyond) {
    // A 5-inch screen: threshold 80 view units in total.
    ZelkControl::s_buttonCancelDeltaScale = 4.0f;
    // The limit applies to the summed length of the moves, not to the distance from the start.
    // Four moves of 20 add up to 80 and are still a press, while one more unit makes 81 and
    // cancels it, even though the finger is back on the button.
    struct Case {
        const char* what;
        std::vector<float> xs;  // x of each move, y stays 160
        bool upInside;
    };
    const Case cases[] = {
        {"80 units in one move", {320}, true},
        {"back and forth adding to 80", {260, 240, 260, 240}, true},
        {"back and forth adding to 81", {260, 240, 260, 240, 241}, false},
        {"81 units in one move", {321}, false},
    };
    ZelkButton* b = addButton();
    // Without the zoom the button keeps its size, so distance is the one thing that varies between
    // the cases.
    b->setZoomOnTouchDown(false);
    for (const Case& c : cases) {
        events.clear();
        // Lifting is not a move and adds nothing to the path: after 80 units to x 320 the way back
        // to 240 is not counted.
        touches.down(view(240, 160));
        for (float x : c.xs) touches.move(view(x, 160));
        // Lift inside so only the travelled distance decides.
        touches.up(view(240, 160));
        bool sawUpInside = !events.empty() && events.back() == engine::Control::TOUCH_UP_INSIDE;
        EXPECT_EQ(sawUpInside, c.upInside) << c.what;
        // The highlight must be gone in either case, whether the press was completed or cancelled
        // on the way.
        EXPECT_FALSE(b->isHighlighted()) << c.what;
    }
}

TEST_F(ButtonsTest, ButtonZoomsWhilePressedAndBackAfter) {
    ZelkButton* b = addButton();
    touches.down(view(240, 160));
    // Gives the zoom enough frames to reach its final size. Read right after the touch, the scale
    // would still be on its way.
    frames.step(6);
    EXPECT_FLOAT_EQ(b->getScale(), 1.1f);
    touches.up(view(240, 160));
    frames.step(6);
    EXPECT_FLOAT_EQ(b->getScale(), 1.0f);
    // Cancelled by moving: back to its size as well.
    touches.down(view(240, 160));
    frames.step(6);
    // 22 units is over the default limit of 20 but still on the button, which reaches to x 290.
    touches.move(view(262, 160));
    frames.step(6);
    EXPECT_FLOAT_EQ(b->getScale(), 1.0f);
    // A press cancelled by distance is reported as a drag outside, though the point itself is
    // inside.
    EXPECT_EQ(events.back(), engine::Control::DRAG_OUTSIDE);
    touches.up(view(240, 160));
}

TEST_F(ButtonsTest, ButtonUnderTheTutorialLockFiresNoTouchUp) {
    ZelkButton* b = addButton();
    touches.down(view(240, 160));
    // The lock comes on between press and release, so the press is already recorded when the
    // release is refused.
    TutorialState::s_tutorialLogicLockTouch = true;
    touches.up(view(240, 160));
    EXPECT_EQ(events, std::vector<unsigned>{engine::Control::TOUCH_DOWN});
    // The refused release is not handled at all, so the button keeps its highlight too.
    EXPECT_TRUE(b->isHighlighted());
    // New presses are refused while the lock holds.
    events.clear();
    touches.tapAt(view(240, 160));
    EXPECT_TRUE(events.empty());
}

TEST_F(ButtonsTest, ListCellGateRefusesTouchesOutsideThePanel) {
    ZelkButton* b = addButton();
    // The gate limits this one button to points left of x 240 and lets other controls pass. The
    // button spans 190 to 290, so the tap at 260 would hit it without the gate.
    PressRules::setListCellGate(
        [b](Node* control, const Vec2& viewPoint) { return control != b || viewPoint.x < 240; });
    touches.tapAt(view(260, 160));
    EXPECT_TRUE(events.empty());
    touches.tapAt(view(220, 160));
    EXPECT_EQ(events.back(), engine::Control::TOUCH_UP_INSIDE);
}

TEST_F(ButtonsTest, HitScaleEnlargesTheArea) {
    ZelkButton* b = addButton();
    // The button ends at x 290, so this point misses it until the area is enlarged.
    touches.tapAt(view(300, 160));
    EXPECT_TRUE(events.empty());
    b->setTouchScale(1.5f);  // 150 wide: x 165..315
    touches.tapAt(view(300, 160));
    EXPECT_EQ(events.back(), engine::Control::TOUCH_UP_INSIDE);
    // The hit scale widens the area for touches and leaves the drawn size alone.
    EXPECT_FLOAT_EQ(b->getScaleX(), 1.0f);
}

TEST_F(ButtonsTest, SimpleButtonZoomDependsOnItsWidth) {
    struct Case {
        int width;
        float zoom;
    };
    // The zooms fit a growth of 8 units in width with a ceiling: 1 + 8 / 40 = 1.2 and 1 + 8 / 200
    // = 1.04. Width 5 would come to 2.6 and is held at 1.2.
    for (const Case& c : {Case{40, 1.2f}, Case{200, 1.04f}, Case{5, 1.2f}}) {
        ZelkSimpleButton* b = addSimple(c.width);
        touches.down(view(240, 160));
        frames.step(6);
        // The zoom is applied to an inner holder, so the scale is read there and not from the
        // button.
        EXPECT_FLOAT_EQ(b->getZoomHolder()->getScale(), c.zoom) << c.width;
        EXPECT_FALSE(b->getNormalImage()->isVisible());
        EXPECT_TRUE(b->getSelectedImage()->isVisible());
        touches.up(view(240, 160));
        frames.step(6);
        EXPECT_FLOAT_EQ(b->getZoomHolder()->getScale(), 1.0f) << c.width;
        EXPECT_EQ(activations, 1) << c.width;
        activations = 0;
        // The next button goes to the same place, so this one has to leave or it could take the
        // touch instead.
        b->removeFromParent();
    }
}

TEST_F(ButtonsTest, HoldingAnImmediateButtonRepeatsSilently) {
    ZelkControl::s_buttonClickSfx = "click.mp3";
    ZelkSimpleButton* b = addSimple(40);
    b->setResponceRightNow(true);
    b->addStateCaption("a");
    b->addStateCaption("b");
    b->addStateCaption("c");
    touches.down(view(240, 160));
    // In this mode the callback runs on the press itself, before any release.
    EXPECT_EQ(activations, 1);
    frames.advanceTime(1.4);
    // Two repeats come on top of the first activation during the 1.4 seconds of holding.
    EXPECT_EQ(activations, 3);
    EXPECT_EQ(b->getState(), 0);  // advanced three times from 0
    // The sound belongs to the press: the repeats activate the button without playing it again.
    EXPECT_EQ(playedEffects().size(), 1u);
    touches.up(view(240, 160));
    frames.advanceTime(1.0);
    // The release adds no activation of its own and ends the repeating, even a full second later.
    EXPECT_EQ(activations, 3);
}

TEST_F(ButtonsTest, CaptionsCycleOnEachClick) {
    ZelkSimpleButton* b = addSimple(100);
    for (const char* t : {"zero", "one", "two"}) b->addStateCaption(t);
    std::vector<int> states;
    for (int i = 0; i < 4; ++i) {
        touches.tapAt(view(240, 160));
        frames.step(6);
        states.push_back(b->getState());
    }
    // With three captions the state runs 0, 1, 2 and back to 0, so four clicks from 0 give 1, 2,
    // 0, 1.
    EXPECT_EQ(states, (std::vector<int>{1, 2, 0, 1}));
    ASSERT_NE(b->getCaptionLabel(), nullptr);
    EXPECT_EQ(b->getCaptionLabel()->getString(), "one");
    // Valid states are 0 to 2. A value beyond either end is ignored, and both the state and the
    // caption stay as they were.
    b->setState(3);
    b->setState(-1);
    EXPECT_EQ(b->getState(), 1);
    EXPECT_EQ(b->getCaptionLabel()->getString(), "one");
}

TEST_F(ButtonsTest, ButtonsOffTheStageTakeNoTouches) {
    // Buttons of a layout read for a screen not shown yet: only the screen
    // (here the test) holds them until they enter.
    ZelkSimpleButton* simple = ZelkSimpleButton::create();
    // The button has no parent to keep it alive, so the test holds it until the end.
    simple->retain();
    simple->setNormalImage(Sprite::create("w100.png"));
    simple->setPosition(Vec2(240, 160));
    simple->setCallback([this](Ref*) { ++activations; });
    simple->onNodeLoaded(simple, nullptr);
    ZelkButton* push = ZelkButton::create();
    push->setPreferredSize(Size(100, 40));
    push->setPosition(Vec2(240, 160));
    push->retain();
    // Changing the priority must not sign the button up with the dispatcher while it is off the
    // stage.
    push->setPrio(-10);
    push->addListener([this](Ref*, unsigned bit) { events.push_back(bit); }, 0x1ff);
    engine::TouchDispatcher* dispatcher = engine::Director::getInstance()->getTouchDispatcher();
    EXPECT_FALSE(dispatcher->isDelegateRegistered(simple));
    EXPECT_FALSE(dispatcher->isDelegateRegistered(push));
    touches.tapAt(view(240, 160));
    frames.step(6);
    EXPECT_EQ(activations, 0);
    EXPECT_TRUE(events.empty());
    // On the stage they work.
    scene->addChild(simple);
    touches.tapAt(view(240, 160));
    frames.step(6);
    EXPECT_EQ(activations, 1);
    simple->release();
    push->release();
}

TEST_F(ButtonsTest, SimpleButtonHiddenItselfOrThroughAParentTakesNoTouch) {
    engine::Node* group = engine::Node::create();
    scene->addChild(group);
    ZelkSimpleButton* b = addSimple(100);
    // The button moves from the scene to the group. The extra reference keeps it alive in between
    // and is given back once the group holds it.
    b->retain();
    b->removeFromParent();
    group->addChild(b);
    b->release();
    b->onNodeLoaded(b, nullptr);
    // Each row sets both visibilities. The flag of the button alone is not enough: with the group
    // hidden it still says visible, yet the tap must do nothing.
    const struct {
        const char* name;
        bool buttonShown;
        bool groupShown;
        int activations;
    } rows[] = {
        {"both shown", true, true, 1},
        {"button hidden", false, true, 0},
        {"group hidden", true, false, 0},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        activations = 0;
        b->setVisible(row.buttonShown);
        group->setVisible(row.groupShown);
        touches.tapAt(view(240, 160));
        frames.step(6);
        EXPECT_EQ(activations, row.activations);
    }
}

TEST_F(ButtonsTest, SimpleButtonMovedAwayCallsNothing) {
    ZelkSimpleButton* b = addSimple(100);
    touches.down(view(240, 160));
    touches.move(view(262, 160));  // 22 > 20
    touches.up(view(240, 160));
    frames.step(6);
    EXPECT_EQ(activations, 0);
    // The normal picture has to come back on a cancelled press too, or the button would go on
    // looking pressed.
    EXPECT_TRUE(b->getNormalImage()->isVisible());
    EXPECT_FALSE(b->getSelectedImage()->isVisible());
}

TEST_F(ButtonsTest, DisabledSimpleButtonLooksPressedButRunsNothing) {
    ZelkControl::s_buttonClickSfx = "click.mp3";
    ZelkControl::s_backButtonClickSfx = "back.mp3";
    ZelkSimpleButton* b = addSimple(100);
    b->setIsBackButton(true);
    // Disabling takes away the callback alone. The pressed look and the sound stay.
    b->setEnabled(false);
    touches.down(view(240, 160));
    EXPECT_TRUE(b->isPressed());
    EXPECT_TRUE(b->getSelectedImage()->isVisible());
    touches.up(view(240, 160));
    frames.step(6);
    EXPECT_EQ(activations, 0);
    // One sound, and it is the one for back buttons: the back flag replaces the usual click and
    // does not add to it.
    ASSERT_EQ(playedEffects().size(), 1u);
    EXPECT_NE(playedEffects()[0].find("back.mp3"), std::string::npos);
}

TEST_F(ButtonsTest, SimpleButtonUnderTheLockDoesNotActivate) {
    ZelkSimpleButton* b = addSimple(100);
    touches.down(view(240, 160));
    TutorialState::s_tutorialLogicLockTouch = true;
    touches.up(view(240, 160));
    frames.step(6);
    EXPECT_EQ(activations, 0);
    // Unlike the push button, which keeps its highlight under the lock, this one drops its pressed
    // state when the touch is lifted.
    EXPECT_FALSE(b->isPressed());
}

TEST_F(ButtonsTest, AccurateTouchTakesOnlyOpaquePixels) {
    // 40 x 20, the left half fully transparent.
    std::vector<unsigned char> px(40 * 20 * 4, 200);
    // Sets the alpha of columns 0 to 19 to zero. The remaining pixels keep 200, which is not full
    // but counts as opaque.
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x) px[(y * 40 + x) * 4 + 3] = 0;
    resources.write("half.png", testsupport::encodePng(40, 20, 4, px));
    ZelkSimpleButton* b = ZelkSimpleButton::create();
    b->setNormalImage(Sprite::create("half.png"));
    b->setPosition(Vec2(240, 160));  // x 220..260
    b->setCallback([this](Ref*) { ++activations; });
    // Set after the picture, from which the mask is made.
    b->setUseSpriteShapeTouch(true);
    scene->addChild(b);
    b->onNodeLoaded(b, nullptr);
    ASSERT_TRUE(b->hasMask());
    // The left edge is at x 220, so this tap falls on column 10, which is transparent. The next
    // one, at 250, falls on column 30 and is taken.
    touches.tapAt(view(230, 160));
    frames.step(6);
    EXPECT_EQ(activations, 0);
    touches.tapAt(view(250, 160));
    frames.step(6);
    EXPECT_EQ(activations, 1);
}

TEST_F(ButtonsTest, ReversedTransparentButtonActsOnlyOutside) {
    ZelkTranspartButton* t = ZelkTranspartButton::create();
    t->setContentSize(Size(100, 40));
    t->setPosition(Vec2(100, 100));  // x 100..200, y 100..140
    scene->addChild(t);
    t->addListener([this](Ref*, unsigned bit) { events.push_back(bit); }, 0x1ff);
    touches.tapAt(view(150, 120));
    EXPECT_EQ(events, (std::vector<unsigned>{engine::Control::TOUCH_DOWN,
                                             engine::Control::TOUCH_UP_INSIDE}));
    events.clear();
    // Swaps the inside and the outside: the point that worked before is now ignored, and one far
    // from the box gives the same two events.
    t->setReverse(true);
    touches.tapAt(view(150, 120));
    EXPECT_TRUE(events.empty());
    touches.tapAt(view(400, 300));
    EXPECT_EQ(events, (std::vector<unsigned>{engine::Control::TOUCH_DOWN,
                                             engine::Control::TOUCH_UP_INSIDE}));
}

TEST_F(ButtonsTest, TransparentButtonOnReleaseFiresInsideOrOutside) {
    ZelkTranspartButton* t = ZelkTranspartButton::create();
    t->setContentSize(Size(100, 40));
    t->setPosition(Vec2(100, 100));
    // The button now waits for the lift before it decides, so the path of the finger can change
    // the result.
    t->setResponceRightNow(false);
    scene->addChild(t);
    t->addListener([this](Ref*, unsigned bit) { events.push_back(bit); }, 0x1ff);
    touches.tapAt(view(150, 120));
    EXPECT_EQ(events.back(), engine::Control::TOUCH_UP_INSIDE);
    events.clear();
    touches.down(view(150, 120));
    // Moves 25 units, more than the limit of 20, but stays within x 100 to 200. The drag is first
    // reported as inside, then as outside because the press is cancelled, and the lift counts as
    // outside for the same reason.
    touches.move(view(175, 120));
    touches.up(view(175, 120));
    EXPECT_EQ(events, (std::vector<unsigned>{
                          engine::Control::TOUCH_DOWN, engine::Control::DRAG_INSIDE,
                          engine::Control::DRAG_OUTSIDE, engine::Control::TOUCH_UP_OUTSIDE}));
}

}  // namespace
