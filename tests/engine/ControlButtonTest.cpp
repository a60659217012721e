/*
 * Tests button, nine-slice sprite, slider and image menu item through the events they send and the
 * state they show. Small solid-colour images are written before each test, so the expected sizes
 * follow from the image sizes. Touch tests put the control in the running scene, send touches in
 * view coordinates and step frames where an action has to play; the recorded event bits then tell
 * which path the touch took. The other tests call the setters directly, without adding the control
 * to a scene.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/ControlButton.h"
#include "engine/ControlSlider.h"
#include "engine/Director.h"
#include "engine/LabelTTF.h"
#include "engine/MenuItem.h"
#include "engine/Scale9Sprite.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "support/EngineFixture.h"
#include "support/ImageFixtures.h"

using namespace engine;

namespace {

class ControlButtonTest : public testsupport::EngineFixture {
protected:
    // The image sizes are part of the expected numbers below: the 30 x 30 background is cut into
    // nine slices, and the 200 wide track sets how far the slider thumb moves per unit of value.
    void SetUp() override {
        EngineFixture::SetUp();
        resources.write("bg.png", testsupport::encodePng(
                                      30, 30, 4, testsupport::solidPixels(30, 30, 4, 9, 9, 9)));
        resources.write(
            "track.png",
            testsupport::encodePng(200, 10, 4, testsupport::solidPixels(200, 10, 4, 1, 1, 1)));
        resources.write("thumb.png", testsupport::encodePng(
                                         20, 20, 4, testsupport::solidPixels(20, 20, 4, 1, 1, 1)));
        scene = runScene();
    }
    // Records every event as "bit".
    void listen(Control* c) {
        // The mask 0x1ff has its nine lowest bits set, and the listener is called for events among
        // those bits. The lambda writes to this fixture, so the control must not send events after
        // the fixture is gone.
        c->addListener([this](Ref*, unsigned bit) { events.push_back(bit); }, 0x1ff);
    }
    // A view point from drawing coordinates (window 480 x 320).
    static Vec2 view(float x, float y) { return Vec2(x, 320.f - y); }

    Scene* scene = nullptr;
    std::vector<unsigned> events;
};

TEST_F(ControlButtonTest, TitlesAndBackgroundsFollowTheState) {
    ControlButton* b = ControlButton::create("Go", "Arial", 20);
    ASSERT_NE(b, nullptr);
    Scale9Sprite* normal = Scale9Sprite::create("bg.png");
    Scale9Sprite* pressed = Scale9Sprite::create("bg.png");
    // The highlighted state gets its own background and title but no colour, and the disabled
    // state gets only a colour. That makes it visible below which parts fall back to the normal
    // state.
    b->setBackgroundSpriteForState(normal, Control::NORMAL);
    b->setBackgroundSpriteForState(pressed, Control::HIGHLIGHTED);
    b->setTitleForState("Down", Control::HIGHLIGHTED);
    b->setTitleColorForState(Color3B::RED, Control::DISABLED);
    b->setPreferredSize(Size(100, 40));

    // The preferred size becomes the button's own size and is passed on to the background, which
    // is stretched from 30 x 30 to 100 x 40.
    EXPECT_EQ(b->getContentSize(), Size(100, 40));
    EXPECT_EQ(b->getCurrentTitle(), "Go");
    EXPECT_TRUE(normal->isVisible());
    EXPECT_FALSE(pressed->isVisible());
    EXPECT_EQ(normal->getContentSize(), Size(100, 40));

    b->setHighlighted(true);
    EXPECT_EQ(b->getCurrentTitle(), "Down");
    EXPECT_FALSE(normal->isVisible());
    EXPECT_TRUE(pressed->isVisible());

    // A state without its own background or title shows the normal ones.
    b->setHighlighted(false);
    // Each property is looked up separately: the disabled state uses its own red, while title and
    // background come from the normal state.
    b->setEnabled(false);
    EXPECT_EQ(b->getCurrentTitle(), "Go");
    EXPECT_EQ(b->getTitleLabel()->getColor(), Color3B::RED);
    EXPECT_TRUE(normal->isVisible());
}

TEST_F(ControlButtonTest, PressAndReleaseFireTheEventBits) {
    ControlButton* b = ControlButton::create(Scale9Sprite::create("bg.png"));
    b->setPreferredSize(Size(100, 40));
    b->setPosition(Vec2(100, 100));  // centre: covers x 50..150, y 80..120
    scene->addChild(b);
    listen(b);

    // The right edge is at x 150. Moving to 110 stays inside, 300 crosses the edge and gives the
    // exit once, and 310 is a move that was already outside. The release at 310 therefore counts
    // as outside.
    touches.down(view(100, 100));
    EXPECT_TRUE(b->isPushed());
    EXPECT_TRUE(b->isHighlighted());
    touches.move(view(110, 100));
    touches.move(view(300, 100));
    touches.move(view(310, 100));
    touches.up(view(310, 100));
    EXPECT_EQ(events,
              (std::vector<unsigned>{Control::TOUCH_DOWN, Control::DRAG_INSIDE, Control::DRAG_EXIT,
                                     Control::DRAG_OUTSIDE, Control::TOUCH_UP_OUTSIDE}));
    EXPECT_FALSE(b->isPushed());

    events.clear();
    // (60, 90) is off centre but within the covered area. Down and up at one point give no drag
    // events in between.
    touches.tapAt(view(60, 90));
    EXPECT_EQ(events, (std::vector<unsigned>{Control::TOUCH_DOWN, Control::TOUCH_UP_INSIDE}));

    // Outside, disabled or under a hidden parent: the touch is not taken.
    events.clear();
    touches.tapAt(view(200, 200));
    b->setEnabled(false);
    touches.tapAt(view(100, 100));
    b->setEnabled(true);
    Node* holder = Node::create();
    scene->addChild(holder);
    // Removing the button drops the scene's reference. Without this retain it could be destroyed
    // before the new parent takes it; the release below gives the extra reference back once the
    // holder has the button.
    b->retain();
    b->removeFromParent();
    holder->addChild(b);
    b->release();
    // The button itself stays visible and enabled, so it is the hidden parent alone that keeps the
    // touch away.
    holder->setVisible(false);
    touches.tapAt(view(100, 100));
    EXPECT_TRUE(events.empty());
}

TEST_F(ControlButtonTest, TouchDownZoomsWhenAsked) {
    ControlButton* b = ControlButton::create(Scale9Sprite::create("bg.png"));
    b->setPosition(Vec2(100, 100));
    scene->addChild(b);
    // The press only starts the zoom, which plays over time. Ten frames let it reach its end
    // before the scale is read, and the same holds for the way back.
    touches.down(view(100, 100));
    frames.step(10);
    EXPECT_FLOAT_EQ(b->getScale(), 1.1f);
    touches.up(view(100, 100));
    frames.step(10);
    EXPECT_FLOAT_EQ(b->getScale(), 1.0f);

    // The scale is back at 1.0 before the switch is turned off, so a press that still zoomed would
    // show.
    b->setZoomOnTouchDown(false);
    touches.down(view(100, 100));
    frames.step(10);
    EXPECT_FLOAT_EQ(b->getScale(), 1.0f);
}

TEST_F(ControlButtonTest, TargetHandlersAreCalledAndRemoved) {
    struct Target : Ref {
        int calls = 0;
        unsigned last = 0;
        void onEvent(Ref*, unsigned e) {
            ++calls;
            last = e;
        }
    } target;
    Control* c = Control::create();
    // A pointer to a member of a derived class does not convert to the base form by itself, hence
    // the cast. The handler may then only be called on a Target.
    auto handler = static_cast<ControlAction>(&Target::onEvent);
    c->addTargetWithActionForControlEvents(&target, handler,
                                           Control::TOUCH_UP_INSIDE | Control::VALUE_CHANGED);
    // The registration and this send share only VALUE_CHANGED, so TOUCH_DOWN brings no call and
    // the count is 1.
    c->sendActionsForControlEvents(Control::VALUE_CHANGED | Control::TOUCH_DOWN);
    EXPECT_EQ(target.calls, 1);
    EXPECT_EQ(target.last, Control::VALUE_CHANGED);
    // Removal takes one bit out of the registration, not all of it. The next send carries both
    // registered bits, but only TOUCH_UP_INSIDE still reaches the handler, which makes the count
    // 2.
    c->removeTargetWithActionForControlEvents(&target, handler, Control::VALUE_CHANGED);
    c->sendActionsForControlEvents(Control::VALUE_CHANGED | Control::TOUCH_UP_INSIDE);
    EXPECT_EQ(target.calls, 2);
    EXPECT_EQ(target.last, Control::TOUCH_UP_INSIDE);
}

TEST_F(ControlButtonTest, NineSliceKeepsCornersAndStretchesTheRest) {
    // The inner rect splits the 30 x 30 image into columns and rows of 5, 20 and 5 pixels. At 100
    // x 50 the corners keep their 5, leaving 90 x 40 for the middle: 90 / 20 = 4.5 across and 40 /
    // 20 = 2 up.
    Scale9Sprite* s = Scale9Sprite::create("bg.png", Rect(5, 5, 20, 20));
    ASSERT_NE(s, nullptr);
    s->setPreferredSize(Size(100, 50));
    EXPECT_EQ(s->getContentSize(), Size(100, 50));
    EXPECT_EQ(s->getOriginalSize(), Size(30, 30));
    struct Case {
        // Slices are numbered row by row from the top left. Texture y runs down while position y
        // runs up, so the top left slice has texture y 0 but position y 50 - 5 = 45.
        int slice;
        Rect textureRect;
        Vec2 position;
        float scaleX, scaleY;
    };
    const Case cases[] = {
        {0, Rect(0, 0, 5, 5), Vec2(0, 45), 1, 1},        // top left
        {1, Rect(5, 0, 20, 5), Vec2(5, 45), 4.5f, 1},    // top edge
        {4, Rect(5, 5, 20, 20), Vec2(5, 5), 4.5f, 2.f},  // centre
        {8, Rect(25, 25, 5, 5), Vec2(95, 0), 1, 1},      // bottom right
        {6, Rect(0, 25, 5, 5), Vec2(0, 0), 1, 1},        // bottom left
    };
    for (const Case& c : cases) {
        Sprite* piece = s->getSlice(c.slice);
        ASSERT_NE(piece, nullptr) << c.slice;
        EXPECT_EQ(piece->getTextureRect(), c.textureRect) << c.slice;
        EXPECT_EQ(piece->getPosition(), c.position) << c.slice;
        EXPECT_FLOAT_EQ(piece->getScaleX(), c.scaleX) << c.slice;
        EXPECT_FLOAT_EQ(piece->getScaleY(), c.scaleY) << c.slice;
    }
    // Smaller than the corners: the corners shrink and the middle vanishes.
    s->setPreferredSize(Size(5, 5));
    // Two corners of 5 need 10 across but only 5 are there, so each is scaled by 5 / 10 = 0.5.
    EXPECT_FLOAT_EQ(s->getSlice(0)->getScaleX(), 0.5f);
    EXPECT_FALSE(s->getSlice(4)->isVisible());
    EXPECT_EQ(Scale9Sprite::create("missing.png"), nullptr);
}

TEST_F(ControlButtonTest, SliderClampsAndReportsItsValue) {
    ControlSlider* s = ControlSlider::create(
        Sprite::create("track.png"), Sprite::create("track.png"), Sprite::create("thumb.png"));
    ASSERT_NE(s, nullptr);
    // The range is set before the listener is added, so the event count below covers only the
    // setValue() calls.
    s->setMinimumValue(0);
    s->setMaximumValue(10);
    listen(s);
    s->setValue(7.9f);
    EXPECT_FLOAT_EQ(s->getValue(), 7.9f);
    // Value 7.9 of 10 on a 200 wide track lies at 7.9 / 10 * 200 = 158. The progress sprite is
    // cropped to the same width through its texture rect.
    EXPECT_FLOAT_EQ(s->getThumbSprite()->getPositionX(), 158.f);
    EXPECT_FLOAT_EQ(s->getProgressSprite()->getTextureRect().size.width, 158.f);
    s->setValue(42);
    EXPECT_FLOAT_EQ(s->getValue(), 10.f);
    s->setValue(-1);
    EXPECT_FLOAT_EQ(s->getValue(), 0.f);
    // Each setValue() gave one event, including the two that were clamped, 42 to 10 and -1 to 0.
    EXPECT_EQ(events.size(), 3u);
    EXPECT_EQ(
        ControlSlider::create(nullptr, Sprite::create("track.png"), Sprite::create("thumb.png")),
        nullptr);

    // Dragging: the value follows the finger along the track.
    s->setPosition(Vec2(240, 100));  // track x 140..340
    scene->addChild(s);
    // The press alone already moves the value: (190 - 140) / 200 * 10 = 2.5. The drag to 290 gives
    // 150 / 200 * 10 = 7.5.
    touches.down(view(190, 100));
    EXPECT_FLOAT_EQ(s->getValue(), 2.5f);
    touches.move(view(290, 100));
    touches.up(view(290, 100));
    EXPECT_FLOAT_EQ(s->getValue(), 7.5f);
}

TEST_F(ControlButtonTest, MenuItemActivatesOnlyWhileEnabled) {
    MenuItemImage* item = MenuItemImage::create("bg.png", "thumb.png");
    ASSERT_NE(item, nullptr);
    int calls = 0;
    Ref* sender = nullptr;
    // The lambda holds references to locals of this test, so the item must not be activated after
    // the test returns.
    item->setCallback([&](Ref* s) {
        ++calls;
        sender = s;
    });
    // The item takes the size of its normal image, not of the 20 x 20 selected one.
    EXPECT_EQ(item->getContentSize(), Size(30, 30));
    item->selected();
    EXPECT_FALSE(item->getNormalImage()->isVisible());
    EXPECT_TRUE(item->getSelectedImage()->isVisible());
    item->unselected();
    // activate() calls back before it returns and passes the item as sender, so no frame is needed
    // before the checks.
    item->activate();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(sender, item);
    item->setEnabled(false);
    item->activate();
    EXPECT_EQ(calls, 1);
    // Without a disabled image a disabled item keeps its normal look.
    EXPECT_TRUE(item->getNormalImage()->isVisible());
    EXPECT_EQ(MenuItemImage::create("missing.png"), nullptr);
}

}  // namespace
