/*
 * Maps a horizontal position on a track to a value between two bounds and back. Touches are turned
 * into a value by valueForLocation and passed to setValue, which clamps it, has needsLayout move
 * the thumb and crop the progress bar, and then notifies listeners. Changes to a bound take the
 * same path, so the value, the picture and the listeners stay in step. The three sprites must be
 * set by initWithSprites before the slider is used.
 */
#include "engine/ControlSlider.h"

#include <algorithm>

#include "engine/Sprite.h"
#include "engine/Touch.h"

namespace engine {

ControlSlider* ControlSlider::create(Sprite* background, Sprite* progress, Sprite* thumb) {
    ControlSlider* s = new ControlSlider();
    if (s->initWithSprites(background, progress, thumb)) {
        s->autorelease();
        return s;
    }
    delete s;
    return nullptr;
}

// The slider keeps its own reference to each sprite besides adding it as a child; the destructor
// gives those references back. The order of the addChild calls puts the progress bar over the
// background and the thumb over both.
bool ControlSlider::initWithSprites(Sprite* background, Sprite* progress, Sprite* thumb) {
    if (!background || !progress || !thumb) return false;
    if (!Control::init()) return false;
    ignoreAnchorPointForPosition(false);
    assignRetained(background_, background);
    assignRetained(progress_, progress);
    assignRetained(thumb_, thumb);
    const Size& bg = background->getContentSize();
    const Size& th = thumb->getContentSize();
    // The height is that of the taller of background and thumb, so touches on a thumb that sticks
    // out above the track still count.
    setContentSize(Size(bg.width, std::max(bg.height, th.height)));
    setAnchorPoint(Vec2(0.5f, 0.5f));
    float midY = getContentSize().height / 2;
    background->setAnchorPoint(Vec2(0.5f, 0.5f));
    background->setPosition(Vec2(bg.width / 2, midY));
    addChild(background);
    // The uncropped rectangle is saved before the first layout. needsLayout starts from this copy
    // each time; starting from the current rectangle would let the bar shrink but never grow
    // again.
    progressFullRect_ = progress->getTextureRect();
    progress->setAnchorPoint(Vec2(0.f, 0.5f));
    progress->setPosition(Vec2(0, midY));
    addChild(progress);
    thumb->setAnchorPoint(Vec2(0.5f, 0.5f));
    thumb->setPosition(Vec2(0, midY));
    addChild(thumb);
    value_ = minimumValue_;
    needsLayout();
    return true;
}

ControlSlider::~ControlSlider() {
    releaseAndClear(background_);
    releaseAndClear(progress_);
    releaseAndClear(thumb_);
}

// Listeners are told even when the clamped value equals the old one. Layout runs first, so they
// see the thumb in its new place.
void ControlSlider::setValue(float value) {
    value_ = std::min(std::max(value, minimumValue_), maximumValue_);
    needsLayout();
    sendActionsForControlEvents(VALUE_CHANGED);
}

// The bounds are kept apart so that the span stays positive: with a maximum of 1, a new minimum of
// 5 makes the maximum 6. Passing the old value through setValue then clamps it and notifies
// listeners.
void ControlSlider::setMinimumValue(float value) {
    minimumValue_ = value;
    if (minimumValue_ >= maximumValue_) maximumValue_ = minimumValue_ + 1.f;
    setValue(value_);
}

void ControlSlider::setMaximumValue(float value) {
    maximumValue_ = value;
    if (maximumValue_ <= minimumValue_) minimumValue_ = maximumValue_ - 1.f;
    setValue(value_);
}

void ControlSlider::setEnabled(bool enabled) {
    Control::setEnabled(enabled);
    if (thumb_) thumb_->setOpacity(enabled ? 255 : 128);
}

// With a width of 200, bounds 0 and 10 and a value of 2.5, the share is 0.25 and the thumb moves
// to x = 50. The progress bar shows its first 50 units, or its full width if it is shorter.
void ControlSlider::needsLayout() {
    if (!thumb_ || !progress_) return;
    float span = maximumValue_ - minimumValue_;
    float percent = span > 0 ? (value_ - minimumValue_) / span : 0.f;
    float x = percent * getContentSize().width;
    thumb_->setPositionX(x);
    Rect r = progressFullRect_;
    r.size.width = std::min(progressFullRect_.size.width, std::max(0.f, x));
    progress_->setTextureRect(r);
}

// The point is converted to the parent's space because the bounding box is given there. For a box
// from 0 to 200 and a thumb 30 wide, x from -15 to 215 is accepted.
bool ControlSlider::isTouchInside(const Touch* touch) const {
    Vec2 p =
        getParent() ? getParent()->convertToNodeSpace(touch->getLocation()) : touch->getLocation();
    Rect box = getBoundingBox();
    // The thumb overhangs the track at both ends.
    float extra = thumb_ ? thumb_->getContentSize().width / 2 : 0.f;
    return p.x >= box.getMinX() - extra && p.x <= box.getMaxX() + extra && p.y >= box.getMinY() &&
           p.y <= box.getMaxY();
}

// The result is not limited to the bounds, since touches may lie beyond the track: x = -10 on a
// width of 200 gives a share of -0.05. setValue does the clamping.
float ControlSlider::valueForLocation(const Vec2& p) const {
    float w = getContentSize().width;
    float percent = w > 0 ? p.x / w : 0.f;
    return minimumValue_ + percent * (maximumValue_ - minimumValue_);
}

// Listeners get touch down before the first value change. The thumb jumps to the touched point at
// once, without waiting for a move.
bool ControlSlider::onTouchBegan(Touch* touch) {
    if (!isTouchInside(touch) || !isEnabled() || !isVisible() || !hasVisibleParents()) return false;
    setSelected(true);
    sendActionsForControlEvents(TOUCH_DOWN);
    setValue(valueForLocation(getTouchLocation(touch)));
    return true;
}

void ControlSlider::onTouchMoved(Touch* touch) {
    setValue(valueForLocation(getTouchLocation(touch)));
}

void ControlSlider::onTouchEnded(Touch*) { setSelected(false); }

}  // namespace engine
