/*
 * Turns touches on a node into control events, with an optional zoom while it is held.
 * onTouchBegan decides whether the press counts, onTouchMoved gives it up after too much movement,
 * and onTouchEnded reports the release as inside or outside. The pressed flag and the moved
 * distance link these three steps. In the responceRightNow mode the click is sent on the press
 * instead of on the release. The loader at the end sets these options from the layout.
 */
#include "quorvel/controls/ZelkTranspartButton.h"

#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/Touch.h"
#include "engine/TouchDispatcher.h"
#include "quorvel/base/Create.h"
#include "quorvel/controls/PressRules.h"
#include "quorvel/util/NodeGeometry.h"

namespace QuorvelLib {

ZelkTranspartButton* ZelkTranspartButton::create() {
    auto* b = new ZelkTranspartButton();
    return finishCreate(b, b->init());
}

ZelkTranspartButton::~ZelkTranspartButton() = default;

void ZelkTranspartButton::onNodeLoaded(engine::Node*, engine::NodeLoader*) {}

void ZelkTranspartButton::registerWithTouchDispatcher() {
    PressRules::registerOnce(this, prio, eatTouch);
}

void ZelkTranspartButton::onEnter() {
    setTouchEnabled(true);
    Control::onEnter();
}

void ZelkTranspartButton::onExit() { Control::onExit(); }

// Snaps to 1.1 first, so the way back looks the same even if the press animation was still
// running. Stopping all actions keeps that animation from pulling against this one; the button is
// taken to rest at scale 1.0.
void ZelkTranspartButton::zoomBack() {
    if (!zoomOnTouchDown) return;
    setScale(1.1f);
    stopAllActions();
    runAction(engine::ScaleTo::create(0.05f, 1.0f));
}

// Refuses the touch unless the button is running, enabled, visible and hit, and neither the
// tutorial lock nor the list cell gate blocks it. No state changes and no event goes out before
// all these checks have passed.
bool ZelkTranspartButton::onTouchBegan(engine::Touch* touch) {
    if (!isRunning() || PressRules::isTutorialLocked() || !engine::Control::isEnabled())
        return false;
    if (!PressRules::passesListCellGate(this, touch->getLocationInView())) return false;
    if (!isVisible()) return false;
    bool hit = isPointInNode(this, touch->getLocationInView(), 1.0f, 0.0f);
    // With reverse set, a touch outside the node counts as the press and one on it does not. The
    // earlier checks are not inverted.
    if (reverse) hit = !hit;
    if (!hit) return false;
    pressed = true;
    sendActionsForControlEvents(TOUCH_DOWN);
    if (zoomOnTouchDown) {
        setScale(1.0f);
        stopAllActions();
        runAction(engine::ScaleTo::create(0.05f, 1.1f));
    }
    if (responceRightNow) {
        PressRules::playClick(autoPlaySfx);
        // The lock is tested again because a TOUCH_DOWN listener may have set it since the check
        // at the top.
        if (!PressRules::isTutorialLocked()) sendActionsForControlEvents(TOUCH_UP_INSIDE);
    }
    return true;
}

void ZelkTranspartButton::onTouchMoved(engine::Touch* touch) {
    // Adds up the length of every step, so moving back does not reduce it. With a threshold of 10,
    // three steps of 4 give 4, 8 and 12, and the third cancels the press.
    moved += PressRules::stepDistance(touch);
    if (!pressed) return;
    sendActionsForControlEvents(DRAG_INSIDE);
    if (moved > PressRules::cancelThreshold()) {
        zoomBack();
        // Once cleared, later moves send no events and the release is reported as outside, even if
        // the finger returns to the button. The cancelling move itself sends DRAG_INSIDE and then
        // DRAG_OUTSIDE.
        pressed = false;
        sendActionsForControlEvents(DRAG_OUTSIDE);
    }
}

void ZelkTranspartButton::onTouchEnded(engine::Touch*) {
    // Reset before the early return, so that both modes start the next touch from zero.
    moved = 0.0f;
    // In this mode the click already went out in onTouchBegan; going on would send it twice.
    if (responceRightNow) return;
    unsigned event = TOUCH_UP_OUTSIDE;
    if (pressed) {
        PressRules::playClick(autoPlaySfx);
        zoomBack();
        event = TOUCH_UP_INSIDE;
    }
    // The lock holds back only the event; the sound and the zoom have already run by then.
    if (!PressRules::isTutorialLocked()) sendActionsForControlEvents(event);
}

void ZelkTranspartButton::onTouchCancelled(engine::Touch* touch) { onTouchEnded(touch); }

// Two bases each take a name; setting both keeps lookups through either one in agreement.
void ZelkTranspartButton::setName(const std::string& value) {
    engine::Node::setName(value);
    ControlHeader::setName(value);
}

ZelkTranspartButtonLoader* ZelkTranspartButtonLoader::loader() {
    return makeLoader<ZelkTranspartButtonLoader>();
}

engine::Node* ZelkTranspartButtonLoader::createNode(engine::Node*, engine::LayoutReader*) {
    return ZelkTranspartButton::create();
}

void ZelkTranspartButtonLoader::onHandlePropTypeInteger(engine::Node* node, engine::Node* parent,
                                                        const std::string& name, int value,
                                                        engine::LayoutReader* reader) {
    // The cast relies on createNode having made the node; other integers go to the control loader.
    if (name == "touchPriority")
        static_cast<ZelkTranspartButton*>(node)->setPrio(value);
    else
        ControlLoader::onHandlePropTypeInteger(node, parent, name, value, reader);
}

void ZelkTranspartButtonLoader::onHandlePropTypeCheck(engine::Node* node, engine::Node* parent,
                                                      const std::string& name, bool value,
                                                      engine::LayoutReader* reader) {
    auto* b = static_cast<ZelkTranspartButton*>(node);
    // Names must match exactly, including the case and spelling of "ResponceRightNow" and
    // "autoplaysfx"; a different spelling falls through to the control loader and leaves the
    // option unchanged.
    if (name == "eatTouch")
        b->setEatTouch(value);
    else if (name == "ResponceRightNow")
        b->setResponceRightNow(value);
    else if (name == "reverse")
        b->setReverse(value);
    else if (name == "autoplaysfx")
        b->setAutoPlaySfx(value);
    else
        ControlLoader::onHandlePropTypeCheck(node, parent, name, value, reader);
}

}  // namespace QuorvelLib
