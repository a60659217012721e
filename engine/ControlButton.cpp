/*
 * Turns per-state tables of titles, fonts, sizes, colours and backgrounds into one visible look,
 * and touches into control events. Setters store a value and call needsLayout(), which looks up
 * each item for the current state, sizes the button and places the label and background. The touch
 * handlers change the highlight, and with it the layout, before they send an event, so event
 * handlers find the new look in place. pushed_ marks a touch that began on the button and has not
 * ended.
 */
#include "engine/ControlButton.h"

#include <algorithm>

#include "engine/ActionInterval.h"
#include "engine/LabelTTF.h"
#include "engine/Scale9Sprite.h"
#include "engine/Touch.h"

namespace engine {

namespace {
// Tries the exact state, then NORMAL, then the fallback: with titles for NORMAL and DISABLED only,
// a highlighted button shows the NORMAL one.
template <class V>
V lookup(const std::map<unsigned, V>& m, unsigned state, const V& fallback) {
    auto it = m.find(state);
    if (it != m.end()) return it->second;
    it = m.find(Control::NORMAL);
    return it != m.end() ? it->second : fallback;
}
}  // namespace

ControlButton* ControlButton::create() {
    ControlButton* b = new ControlButton();
    if (b->init()) {
        b->autorelease();
        return b;
    }
    delete b;
    return nullptr;
}

ControlButton* ControlButton::create(const std::string& title, const std::string& fontName,
                                     float fontSize) {
    ControlButton* b = create();
    if (!b) return nullptr;
    b->setTitleTTFForState(fontName, NORMAL);
    b->setTitleTTFSizeForState(fontSize, NORMAL);
    b->setTitleForState(title, NORMAL);
    return b;
}

ControlButton* ControlButton::create(Scale9Sprite* background) {
    ControlButton* b = create();
    if (!b) return nullptr;
    b->setBackgroundSpriteForState(background, NORMAL);
    return b;
}

bool ControlButton::init() {
    if (!Control::init()) return false;
    ignoreAnchorPointForPosition(false);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(Size());
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    titleLabel_ = LabelTTF::create("", "Arial", 12.f);
    if (!titleLabel_) return false;
    // Order 1 keeps the title above the backgrounds, which are added at 0.
    addChild(titleLabel_, 1);
    needsLayout();
    return true;
}

ControlButton::~ControlButton() {
    // Matches the retain() in setBackgroundSpriteForState(). Null sprites are never stored, so
    // each entry can be used without a test.
    for (auto& kv : backgrounds_) kv.second->release();
}

void ControlButton::setTitleForState(const std::string& title, unsigned state) {
    // An empty title is a real entry: it hides the label in that state instead of falling back to
    // NORMAL.
    titles_[state] = title;
    needsLayout();
}
std::string ControlButton::getTitleForState(unsigned state) const {
    return lookup(titles_, state, std::string());
}

void ControlButton::setTitleColorForState(const Color3B& color, unsigned state) {
    titleColors_[state] = color;
    needsLayout();
}
Color3B ControlButton::getTitleColorForState(unsigned state) const {
    return lookup(titleColors_, state, Color3B::WHITE);
}

void ControlButton::setTitleTTFForState(const std::string& fontName, unsigned state) {
    titleFonts_[state] = fontName;
    needsLayout();
}
std::string ControlButton::getTitleTTFForState(unsigned state) const {
    return lookup(titleFonts_, state, std::string("Arial"));
}

void ControlButton::setTitleTTFSizeForState(float size, unsigned state) {
    titleSizes_[state] = size;
    needsLayout();
}
float ControlButton::getTitleTTFSizeForState(unsigned state) const {
    return lookup(titleSizes_, state, 12.f);
}

void ControlButton::setBackgroundSpriteForState(Scale9Sprite* sprite, unsigned state) {
    auto it = backgrounds_.find(state);
    if (it != backgrounds_.end()) {
        // Setting the same sprite again must not release it first, as that could destroy it before
        // it is stored anew.
        if (it->second == sprite) return;
        // Detached while the map's reference still keeps the sprite alive.
        it->second->removeFromParentAndCleanup(true);
        it->second->release();
        backgrounds_.erase(it);
    }
    // A null sprite only clears the entry, and the state then falls back to the NORMAL background.
    if (sprite) {
        sprite->retain();
        backgrounds_[state] = sprite;
        sprite->setVisible(false);
        sprite->setAnchorPoint(Vec2(0.5f, 0.5f));
        addChild(sprite, 0);
    }
    // May point at the sprite just removed; the layout chooses it afresh.
    backgroundSprite_ = nullptr;
    needsLayout();
}

void ControlButton::setBackgroundSpriteFrameForState(SpriteFrame* frame, unsigned state) {
    setBackgroundSpriteForState(Scale9Sprite::createWithSpriteFrame(frame), state);
}

Scale9Sprite* ControlButton::getBackgroundSpriteForState(unsigned state) const {
    return lookup(backgrounds_, state, static_cast<Scale9Sprite*>(nullptr));
}

void ControlButton::setPreferredSize(const Size& size) {
    preferredSize_ = size;
    needsLayout();
}

void ControlButton::setMargins(float horizontal, float vertical) {
    marginH_ = horizontal;
    marginV_ = vertical;
    needsLayout();
}

void ControlButton::setLabelAnchorPoint(const Vec2& anchor) {
    labelAnchorPoint_ = anchor;
    needsLayout();
}

void ControlButton::setEnabled(bool enabled) { Control::setEnabled(enabled); }
void ControlButton::setSelected(bool selected) { Control::setSelected(selected); }
void ControlButton::setHighlighted(bool highlighted) {
    Control::setHighlighted(highlighted);
    if (!zoomOnTouchDown_) return;
    // Highlighted buttons stand out a little; every change of look eases there.
    stopActionByTag(kZoomActionTag);
    // A disabled or selected button eases back to 1.0 even when highlighted is true.
    const bool zoomed = highlighted && isEnabled() && !isSelected();
    Action* zoom = ScaleTo::create(0.05f, zoomed ? 1.1f : 1.0f);
    // By this tag the next change finds and stops the action, so a quick press and release do not
    // leave two scalings running against each other.
    zoom->setTag(kZoomActionTag);
    runAction(zoom);
}

void ControlButton::setOpacity(uint8_t opacity) {
    Control::setOpacity(opacity);
    // Hidden backgrounds are included, so a later change of state shows a sprite with the same
    // opacity.
    for (auto& kv : backgrounds_) kv.second->setOpacity(opacity);
}

void ControlButton::needsLayout() {
    // Until init() has made the label, calls do nothing; init() makes up for them with its own
    // call at the end. inLayout_ stops a call made from within a layout from recursing.
    if (!titleLabel_ || inLayout_) return;
    inLayout_ = true;
    unsigned state = getState();
    currentTitle_ = getTitleForState(state);
    titleLabel_->setFontName(getTitleTTFForState(state));
    titleLabel_->setFontSize(getTitleTTFSizeForState(state));
    titleLabel_->setString(currentTitle_);
    titleLabel_->setColor(getTitleColorForState(state));
    titleLabel_->setVisible(!currentTitle_.empty());

    for (auto& kv : backgrounds_) kv.second->setVisible(false);
    backgroundSprite_ = getBackgroundSpriteForState(state);

    Size size = preferredSize_;
    // One side at or below zero discards the whole preferred size: 200 by 0 is measured from the
    // content just like 0 by 0.
    if (size.width <= 0 || size.height <= 0) {
        // Read after the font, size and text were set above, since they determine it. An empty
        // title adds nothing, but the margins still count.
        Size title = currentTitle_.empty() ? Size() : titleLabel_->getContentSize();
        // A title of 80 by 20 with margins 10 and 5 gives 100 by 30; a background of original size
        // 60 by 40 then raises that to 100 by 40.
        size = Size(title.width + 2 * marginH_, title.height + 2 * marginV_);
        if (backgroundSprite_) {
            // The original size is measured because setPreferredSize() below changes the sprite's;
            // using the result of an earlier layout would keep the button from shrinking again.
            const Size& own = backgroundSprite_->getOriginalSize();
            size.width = std::max(size.width, own.width);
            size.height = std::max(size.height, own.height);
        }
    }
    setContentSize(size);
    Vec2 centre(size.width / 2, size.height / 2);
    titleLabel_->setAnchorPoint(labelAnchorPoint_);
    titleLabel_->setPosition(centre);
    if (backgroundSprite_) {
        backgroundSprite_->setPreferredSize(size);
        backgroundSprite_->setPosition(centre);
        backgroundSprite_->setVisible(true);
    }
    inLayout_ = false;
}

bool ControlButton::onTouchBegan(Touch* touch) {
    // A selected button still claims the touch and sends TOUCH_DOWN, but its later moves send no
    // drag events.
    if (!isTouchInside(touch) || !isEnabled() || !isVisible() || !hasVisibleParents()) return false;
    pushed_ = true;
    setHighlighted(true);
    // A handler may release the button, so no member is used after the send; the other touch
    // handlers keep to this too.
    sendActionsForControlEvents(TOUCH_DOWN);
    return true;
}

void ControlButton::onTouchMoved(Touch* touch) {
    if (!isEnabled() || !pushed_ || isSelected()) {
        // A button disabled or selected in mid-drag loses its highlight at the next move.
        if (isHighlighted()) setHighlighted(false);
        return;
    }
    bool inside = isTouchInside(touch);
    // The highlight doubles as the memory of where the last move was. After a press, moves inside,
    // outside, outside and inside send DRAG_INSIDE, DRAG_EXIT, DRAG_OUTSIDE and DRAG_ENTER.
    if (inside && !isHighlighted()) {
        setHighlighted(true);
        sendActionsForControlEvents(DRAG_ENTER);
    } else if (inside) {
        sendActionsForControlEvents(DRAG_INSIDE);
    } else if (isHighlighted()) {
        setHighlighted(false);
        sendActionsForControlEvents(DRAG_EXIT);
    } else {
        sendActionsForControlEvents(DRAG_OUTSIDE);
    }
}

void ControlButton::onTouchEnded(Touch* touch) {
    pushed_ = false;
    setHighlighted(false);
    // Only the place where the touch ends decides: a finger that left and came back still gives
    // TOUCH_UP_INSIDE.
    sendActionsForControlEvents(isTouchInside(touch) ? TOUCH_UP_INSIDE : TOUCH_UP_OUTSIDE);
}

void ControlButton::onTouchCancelled(Touch*) {
    pushed_ = false;
    setHighlighted(false);
    // Neither touch-up event is sent, so an action bound to TOUCH_UP_INSIDE does not run on a
    // cancelled press.
    sendActionsForControlEvents(TOUCH_CANCEL);
}

}  // namespace engine
