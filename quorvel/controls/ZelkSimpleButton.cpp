/*
 * Carries an image button from layout loading to its click. The loader's handlers store properties
 * on the button, then onNodeLoaded puts the images under a zoom holder, builds the touch mask and
 * draws the caption. Touches from the dispatcher and a per-frame timer both start in onEnter and
 * stop in onExit. A touch that passes the checks in onTouchBegan sets pressed, which the later
 * handlers and the timer consult. With responceRightNow the click fires at once and repeats while
 * held; otherwise it follows shortly after release, unless accumulated movement cancelled the
 * press. Each click steps the caption before it calls activate.
 */
#include "quorvel/controls/ZelkSimpleButton.h"

#include <algorithm>

#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/Sprite.h"
#include "engine/TouchDispatcher.h"
#include "quorvel/base/Create.h"
#include "quorvel/controls/PressRules.h"
#include "quorvel/controls/ZelkLabel.h"
#include "quorvel/util/NodeGeometry.h"

namespace QuorvelLib {

namespace {
// onEnter schedules under this key and onExit unschedules by it, so both must use the same string.
const char* const kHoldTimerKey = "ZelkSimpleButton.touchTimeUpdate";
// The first repeat comes once the hold passes 0.9 s, the next every 0.3 s.
constexpr double kHoldRepeatAfter = 0.8999999999999999;
constexpr double kHoldRepeatRestart = 0.6;
}  // namespace

ZelkSimpleButton* ZelkSimpleButton::create() {
    auto* b = new ZelkSimpleButton();
    return finishCreate(b, b->init());
}

ZelkSimpleButton::~ZelkSimpleButton() = default;

void ZelkSimpleButton::setPrio(int32_t value) {
    // An unchanged value returns early, so a running button is not registered again for nothing.
    // The new value is stored before registering because registerWithTouchDispatcher reads prio
    // from the member.
    if (value == prio) return;
    prio = value;
    // Registered only while shown: the enter registers with this priority,
    // and a control registered before would be held by the dispatcher even
    // if its screen is never shown.
    if (isRunning()) registerWithTouchDispatcher();
}

// setEatTouch only stores its flag; the value reaches the dispatcher here, with the next
// registration.
void ZelkSimpleButton::registerWithTouchDispatcher() {
    PressRules::registerOnce(this, prio, eatTouch);
}

// The order of the steps matters: the images are settled before they are gathered, the mask is
// read from the normal image, and the caption goes into zoomHolder, so it comes last.
void ZelkSimpleButton::onNodeLoaded(engine::Node*, engine::NodeLoader*) {
    // A button loaded into a screen not yet shown registers on its enter:
    // held by the dispatcher now, it would keep a screen that is never
    // shown alive, and its buttons with it.
    if (isRunning()) registerWithTouchDispatcher();
    engine::Node* normal = getNormalImage();
    if (normal) normal->setVisible(true);
    // Without a selected image, a sprite gets a yellow copy of itself as the pressed picture. The
    // tint multiplies the colours, so 255, 255, 0 keeps red and green and drops blue: white turns
    // yellow.
    if (getSelectedImage() == nullptr && normal != nullptr) {
        if (auto* sprite = dynamic_cast<engine::Sprite*>(normal)) {
            engine::Sprite* tinted = engine::Sprite::createWithTexture(sprite->getTexture());
            if (tinted) {
                tinted->setColor(engine::Color3B(255, 255, 0));
                setSelectedImage(tinted);
                tinted->setAnchorPoint(sprite->getAnchorPoint());
                tinted->setPosition(sprite->getPosition());
            }
        } else {
            // A normal image that is not a sprite serves as both pictures. This is why later code
            // compares the two pointers before hiding either.
            setSelectedImage(normal);
        }
    }
    // The holder is what gets scaled on a press, so the pictures zoom while the scale of the
    // button node itself stays untouched.
    PressRules::gatherIntoHolder(
        this, zoomHolder, {normal, getSelectedImage()},
        [](engine::Node* holder, engine::Node* image) { holder->addChild(image); });
    // When both pictures are the same node, hiding the selected one would leave the button blank.
    if (getSelectedImage() && getSelectedImage() != normal) getSelectedImage()->setVisible(false);
    // The shape flag may have been set while there was no normal image yet, and no mask could be
    // built then. This call tries again now that the images are in place.
    checkBuffer();
    updateLabelString();
}

void ZelkSimpleButton::onEnter() {
    MenuItemImage::onEnter();
    registerWithTouchDispatcher();
    schedule([this](float dt) { touchTimeUpdate(dt); }, kHoldTimerKey);
}

// Undoes onEnter: off the stage the button gets neither touches nor timer ticks, and the
// dispatcher no longer holds it.
void ZelkSimpleButton::onExit() {
    engine::Director::getInstance()->getTouchDispatcher()->removeDelegate(this);
    unschedule(kHoldTimerKey);
    MenuItemImage::onExit();
}

// Adds a tenth of the width on each side, capped at 4 units. A width of 20 gives d = 2 and 24 / 20
// = 1.2; a width of 100 gives d = 4 and 108 / 100 = 1.08. A missing or zero-width image returns 1,
// which also avoids dividing by zero.
float ZelkSimpleButton::zoomScale() const {
    engine::Node* image = getSelectedImage() ? getSelectedImage() : getNormalImage();
    const float w = image ? image->getContentSize().width : 0.0f;
    if (w <= 0.0f) return 1.0f;
    const float d = std::min(0.1f * w, 4.0f);
    return (w + 2.0f * d) / w;
}

void ZelkSimpleButton::showPressed(bool on) {
    engine::Node* normal = getNormalImage();
    engine::Node* selected = getSelectedImage();
    // A node shared by both states stays visible whichever state is asked for; two separate nodes
    // swap.
    if (normal) normal->setVisible(!on || normal == selected);
    if (selected && selected != normal) selected->setVisible(on);
}

// Grows and shrinks back in 0.1 s altogether. Resetting the scale and stopping running actions
// first makes each pulse start from natural size, even when it interrupts another.
void ZelkSimpleButton::pulse() {
    if (zoomHolder == nullptr) return;
    zoomHolder->setScale(1.0f);
    zoomHolder->stopAllActions();
    zoomHolder->runAction(engine::Sequence::create(
        {engine::ScaleTo::create(0.05f, zoomScale()), engine::ScaleTo::create(0.05f, 1.0f)}));
}

// Returns null for a normal image of another kind; checkBuffer then builds no mask and
// hitsOpaquePixel accepts the touch.
engine::Sprite* ZelkSimpleButton::regShapeSprite() {
    return dynamic_cast<engine::Sprite*>(getNormalImage());
}

bool ZelkSimpleButton::hitsOpaquePixel(const engine::Vec2& viewPoint) {
    // A picture that gave no mask (a sheet frame, a picture without alpha)
    // leaves the rectangle test alone rather than refusing every touch.
    if (!hasMask()) return true;
    engine::Node* image = getNormalImage();
    // The point is converted into the space of the normal image because the mask was built from
    // that picture. Fractions are cut off, so a local x of 12.7 reads column 12.
    const engine::Vec2 local = viewPoint2Local(image, viewPoint);
    return getPixelTranspart(static_cast<int>(local.x), static_cast<int>(local.y)) == 0;
}

// Every refusal comes before pressed is set, so a touch that is turned down leaves the button's
// state and picture as they were. The pixel test comes last and only narrows what the rectangle
// test accepted.
bool ZelkSimpleButton::onTouchBegan(engine::Touch* touch) {
    const engine::Vec2& point = touch->getLocationInView();
    // Registered when its layout is read, a button off the stage must not take touches.
    if (!isRunning() || PressRules::isTutorialLocked()) return false;
    if (!PressRules::passesListCellGate(this, point)) return false;
    // Hidden through a parent is hidden too: the touch handler is registered
    // with the dispatcher, not reached through the visible node tree.
    for (const engine::Node* n = this; n != nullptr; n = n->getParent())
        if (!n->isVisible()) return false;
    if (!PressRules::hitTest(this, point, touchScale, touchScaleY)) return false;
    if (getUseSpriteShapeTouch() && !hitsOpaquePixel(point)) return false;
    pressed = true;
    showPressed(true);
    // The image grows and stays grown until the finger lifts or drags away. The immediate mode
    // uses pulse instead, since its click is already over.
    if (zoomOnClick && !responceRightNow && zoomHolder) {
        zoomHolder->setScale(1.0f);
        zoomHolder->stopAllActions();
        zoomHolder->runAction(engine::ScaleTo::create(0.05f, zoomScale()));
    }
    // The click happens on touch down. pressed stays true afterwards so that touchTimeUpdate can
    // count the hold, and onTouchEnded skips its own click in this mode.
    if (responceRightNow) {
        PressRules::playClick(autoPlaySfx, isBackButton);
        updateStateCaption();
        activate();
        if (zoomOnClick) {
            showPressed(false);
            pulse();
        }
        // The wait for the first repeat is counted from this click.
        holdTime = 0.0;
    }
    return true;
}

void ZelkSimpleButton::onTouchMoved(engine::Touch* touch) {
    // moved adds up over the whole touch, so many small steps can cancel a press as one large step
    // does. A total equal to the threshold does not cancel yet.
    moved += PressRules::stepDistance(touch);
    if (moved <= PressRules::cancelThreshold()) return;
    // Tested before pressed is cleared below, so the shrink starts once and not again on each
    // further move.
    if (pressed && zoomOnClick && zoomHolder) {
        zoomHolder->stopAllActions();
        zoomHolder->runAction(engine::ScaleTo::create(0.05f, 1.0f));
    }
    // Clearing pressed stops both the click on release and the hold repeat.
    pressed = false;
    showPressed(false);
}

void ZelkSimpleButton::onTouchEnded(engine::Touch*) {
    // Reset even when the press was cancelled, because onTouchBegan does not clear moved and the
    // next touch must start from zero.
    moved = 0.0f;
    holdTime = 0.0;
    if (pressed && !responceRightNow) {
        showPressed(true);
        // Drops a click still waiting from an earlier release, so two releases within 0.05 s give
        // one click. The zoom runs on zoomHolder and is not affected by this call.
        stopAllActions();
        if (!PressRules::isTutorialLocked()) {
            // The short delay keeps the pressed picture on screen for a moment even after a very
            // quick tap.
            runAction(engine::Sequence::create({engine::DelayTime::create(0.05f),
                                                engine::CallFunc::create([this] { onNormal(); })}));
        }
        if (zoomOnClick && zoomHolder) {
            // Starting from a fixed 1.1 makes the shrink visible even if the finger lifted before
            // the press zoom had finished.
            zoomHolder->setScale(1.1f);
            zoomHolder->stopAllActions();
            zoomHolder->runAction(engine::ScaleTo::create(0.05f, 1.0f));
        }
    }
    pressed = false;
}

void ZelkSimpleButton::onTouchCancelled(engine::Touch* touch) { onTouchEnded(touch); }

// The delayed half of a click on release. The caption steps before activate, so code run by the
// click already finds the new state.
void ZelkSimpleButton::onNormal() {
    showPressed(false);
    PressRules::playClick(autoPlaySfx, isBackButton);
    updateStateCaption();
    activate();
}

// Does nothing outside the immediate mode or once the press has ended or been dragged away.
void ZelkSimpleButton::touchTimeUpdate(float dt) {
    if (!responceRightNow || !pressed) return;
    holdTime += dt;
    if (holdTime <= kHoldRepeatAfter) return;
    // Repeats are silent.
    updateStateCaption();
    activate();
    // The time is set, not reduced, so any excess is dropped: a hold that reached 1.0 restarts at
    // 0.6 as well. One call therefore activates at most once, however long the frame was.
    holdTime = kHoldRepeatRestart;
    if (zoomOnClick) {
        showPressed(false);
        pulse();
    }
}

// Only stores the text; the label stays as it is until a state is set or a click steps. From state
// 0 the first click shows the second caption.
void ZelkSimpleButton::addStateCaption(const std::string& text) { stateCaptions.push_back(text); }

// An index outside the list is ignored and leaves both the state and the caption alone; with no
// captions that holds for every index.
void ZelkSimpleButton::setState(int32_t i) {
    if (i < 0 || static_cast<std::size_t>(i) >= stateCaptions.size()) return;
    state = i;
    setStateCaption(i);
}

// Changes the text shown but not state, so the next click goes on from the old state and not from
// i.
void ZelkSimpleButton::setStateCaption(int32_t i) {
    if (i < 0 || static_cast<std::size_t>(i) >= stateCaptions.size()) return;
    string = stateCaptions[static_cast<std::size_t>(i)];
    updateLabelString();
}

void ZelkSimpleButton::updateStateCaption() {
    if (stateCaptions.empty()) return;
    // Wraps round at the end: with three captions, state 2 becomes (2 + 1) % 3 = 0. The check for
    // an empty list above keeps the divisor from being zero.
    state = static_cast<int32_t>((static_cast<std::size_t>(state) + 1) % stateCaptions.size());
    setStateCaption(state);
}

void ZelkSimpleButton::updateLabelString() {
    if (string.empty()) return;
    // The label is created with the first text that is not empty and reused afterwards. Inside the
    // holder it zooms with the pictures, and order 1 puts it above children of order 0. If
    // creation fails, the next call tries again.
    if (captionLabel == nullptr) {
        captionLabel = ZelkLabel::create();
        if (captionLabel == nullptr) return;
        (zoomHolder ? zoomHolder : static_cast<engine::Node*>(this))->addChild(captionLabel, 1);
    }
    captionLabel->setFontName(fontName);
    captionLabel->setFontSize(fontSize);
    if (strokeSize > 0.0f) {
        captionLabel->setEffectColor(strokeColor);
        captionLabel->setEffectType(kTextBgEffectStroke);
    }
    captionLabel->setString(string);
    captionLabel->setFontFillColor(labelColor);
    // The offset is a fraction of the button's size: on a 200 by 80 button, an offset of 0.5, 0.5
    // places the label at 100, 40.
    const engine::Size& size = getContentSize();
    captionLabel->setPosition(
        engine::Vec2(size.width * labelOffsetPoint.x, size.height * labelOffsetPoint.y));
    captionLabel->setAnchorPoint(labelAnchorPoint);
}

ZelkSimpleButtonLoader* ZelkSimpleButtonLoader::loader() {
    return makeLoader<ZelkSimpleButtonLoader>();
}

// The property handlers below cast their node to ZelkSimpleButton without a check, so this must
// create that type or one derived from it.
engine::Node* ZelkSimpleButtonLoader::createNode(engine::Node*, engine::LayoutReader*) {
    return ZelkSimpleButton::create();
}

void ZelkSimpleButtonLoader::onHandlePropTypePoint(engine::Node* node, engine::Node* parent,
                                                   const std::string& name,
                                                   const engine::Vec2& point,
                                                   engine::LayoutReader* reader) {
    // The readCaption methods return false for a name they do not take, and the property then goes
    // on to the base loader. The other caption handlers follow the same pattern.
    if (!static_cast<ZelkSimpleButton*>(node)->readCaptionPoint(name, point))
        MenuItemImageLoader::onHandlePropTypePoint(node, parent, name, point, reader);
}

void ZelkSimpleButtonLoader::onHandlePropTypeText(engine::Node* node, engine::Node* parent,
                                                  const std::string& name, const std::string& value,
                                                  engine::LayoutReader* reader) {
    if (!static_cast<ZelkSimpleButton*>(node)->readCaptionText(name, value))
        MenuItemImageLoader::onHandlePropTypeText(node, parent, name, value, reader);
}

void ZelkSimpleButtonLoader::onHandlePropTypeString(engine::Node* node, engine::Node* parent,
                                                    const std::string& name,
                                                    const std::string& value,
                                                    engine::LayoutReader* reader) {
    if (!static_cast<ZelkSimpleButton*>(node)->readCaptionText(name, value))
        MenuItemImageLoader::onHandlePropTypeString(node, parent, name, value, reader);
}

void ZelkSimpleButtonLoader::onHandlePropTypeFontTTF(engine::Node* node, engine::Node* parent,
                                                     const std::string& name,
                                                     const std::string& fontName,
                                                     engine::LayoutReader* reader) {
    if (!static_cast<ZelkSimpleButton*>(node)->readCaptionFont(name, fontName))
        MenuItemImageLoader::onHandlePropTypeFontTTF(node, parent, name, fontName, reader);
}

void ZelkSimpleButtonLoader::onHandlePropTypeColor3(engine::Node* node, engine::Node* parent,
                                                    const std::string& name,
                                                    const engine::Color3B& color,
                                                    engine::LayoutReader* reader) {
    if (!static_cast<ZelkSimpleButton*>(node)->readCaptionColor(name, color))
        MenuItemImageLoader::onHandlePropTypeColor3(node, parent, name, color, reader);
}

void ZelkSimpleButtonLoader::onHandlePropTypeInteger(engine::Node* node, engine::Node* parent,
                                                     const std::string& name, int value,
                                                     engine::LayoutReader* reader) {
    // setPrio only stores the value while the button is off the stage; onEnter registers with it
    // later.
    if (name == "touchPriority")
        static_cast<ZelkSimpleButton*>(node)->setPrio(value);
    else
        MenuItemImageLoader::onHandlePropTypeInteger(node, parent, name, value, reader);
}

void ZelkSimpleButtonLoader::onHandlePropTypeIntegerLabeled(engine::Node* node,
                                                            engine::Node* parent,
                                                            const std::string& name, int value,
                                                            engine::LayoutReader* reader) {
    if (!static_cast<ZelkSimpleButton*>(node)->readCaptionTextId(name, value))
        MenuItemImageLoader::onHandlePropTypeIntegerLabeled(node, parent, name, value, reader);
}

void ZelkSimpleButtonLoader::onHandlePropTypeScaledFloat(engine::Node* node, engine::Node* parent,
                                                         const std::string& name, float value,
                                                         engine::LayoutReader* reader) {
    if (!static_cast<ZelkSimpleButton*>(node)->readCaptionScaledFloat(name, value))
        MenuItemImageLoader::onHandlePropTypeScaledFloat(node, parent, name, value, reader);
}

void ZelkSimpleButtonLoader::onHandlePropTypeByte(engine::Node* node, engine::Node* parent,
                                                  const std::string& name, uint8_t value,
                                                  engine::LayoutReader* reader) {
    if (name == "strokeOpacity")
        static_cast<ZelkSimpleButton*>(node)->setOpacity(value);
    else
        MenuItemImageLoader::onHandlePropTypeByte(node, parent, name, value, reader);
}

void ZelkSimpleButtonLoader::onHandlePropTypeFloat(engine::Node* node, engine::Node* parent,
                                                   const std::string& name, float value,
                                                   engine::LayoutReader* reader) {
    auto* b = static_cast<ZelkSimpleButton*>(node);
    if (name == "touchScale")
        b->setTouchScale(value);
    else if (name == "touchScaleY")
        b->setTouchScaleY(value);
    else if (name == "strokeSize")
        b->setStrokeSize(value);
    else
        MenuItemImageLoader::onHandlePropTypeFloat(node, parent, name, value, reader);
}

void ZelkSimpleButtonLoader::onHandlePropTypeCheck(engine::Node* node, engine::Node* parent,
                                                   const std::string& name, bool value,
                                                   engine::LayoutReader* reader) {
    auto* b = static_cast<ZelkSimpleButton*>(node);
    // Names must match exactly, including case. "accurateTouch" does more than store a flag: it
    // tries to build the mask at once, and onNodeLoaded tries again if the image was not there
    // yet.
    if (name == "eatTouch")
        b->setEatTouch(value);
    else if (name == "ResponceRightNow")
        b->setResponceRightNow(value);
    else if (name == "zoomOnClick")
        b->setZoomOnClick(value);
    else if (name == "accurateTouch")
        b->setUseSpriteShapeTouch(value);
    else if (name == "autoplaysfx")
        b->setAutoPlaySfx(value);
    else
        MenuItemImageLoader::onHandlePropTypeCheck(node, parent, name, value, reader);
}

void ZelkSimpleButtonLoader::onHandlePropTypeBlock(engine::Node* node, engine::Node* parent,
                                                   const std::string& name,
                                                   const engine::BlockData& block,
                                                   engine::LayoutReader* reader) {
    // The selector only marks the button for its click sound; the block still goes to the base
    // loader like any other.
    if (block.selector == "onBack") static_cast<ZelkSimpleButton*>(node)->setIsBackButton(true);
    MenuItemImageLoader::onHandlePropTypeBlock(node, parent, name, block, reader);
}

}  // namespace QuorvelLib
