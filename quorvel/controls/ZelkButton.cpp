/*
 * Turns touches into control events, with a press that is cancelled once the finger has travelled
 * too far. onTouchBegan refuses or starts the press and resets the travelled distance,
 * onTouchMoved adds to it and may cancel, and onTouchEnded plays the sound and sends the final
 * event. The pushed flag of the base class links these steps: once it is cleared, later moves and
 * the release send nothing. The loader passes layout properties to the setters and hands unknown
 * names to the base loader.
 */
#include "quorvel/controls/ZelkButton.h"

#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/Touch.h"
#include "engine/TouchDispatcher.h"
#include "quorvel/base/Create.h"
#include "quorvel/controls/PressRules.h"
#include "quorvel/util/TextManager.h"

namespace QuorvelLib {

ZelkButton* ZelkButton::create() {
    auto* b = new ZelkButton();
    return finishCreate(b, b->init());
}

ZelkButton::~ZelkButton() = default;

void ZelkButton::setPrio(int32_t value) {
    // An unchanged priority returns early, without touching the dispatcher.
    if (value == prio) return;
    prio = value;
    // Registered only while shown: the enter registers with this priority,
    // and a control registered before would be held by the dispatcher even
    // if its screen is never shown.
    if (isRunning()) registerWithTouchDispatcher();
}

void ZelkButton::onNodeLoaded(engine::Node*, engine::NodeLoader*) {}

void ZelkButton::registerWithTouchDispatcher() { PressRules::registerOnce(this, prio, eatTouch); }

void ZelkButton::onEnter() { ControlButton::onEnter(); }

void ZelkButton::onExit() {
    // Registration skips a control the dispatcher still knows, so removing it here is what lets
    // the next enter apply a changed priority or eatTouch.
    engine::Director::getInstance()->getTouchDispatcher()->removeDelegate(this);
    ControlButton::onExit();
}

bool ZelkButton::isTouchInside(const engine::Touch* touch) const {
    // The cast is needed because hitTest takes a non-const node.
    return PressRules::hitTest(const_cast<ZelkButton*>(this), touch->getLocationInView(),
                               touchScale, touchScaleY);
}

bool ZelkButton::onTouchBegan(engine::Touch* touch) {
    // Registered while loading, a button off the stage must not take touches.
    if (!isRunning() || PressRules::isTutorialLocked()) return false;
    // Both refusals come before the base class sees the touch, so a refused touch starts no press
    // and leaves the distance alone.
    if (!PressRules::passesListCellGate(this, touch->getLocationInView())) return false;
    moved = 0.0f;
    return ControlButton::onTouchBegan(touch);
}

void ZelkButton::onTouchMoved(engine::Touch* touch) {
    // This is the length of the path, not the distance from the start: 15 units out and 15 back
    // count as 30, which cancels at a limit of 20.
    moved += PressRules::stepDistance(touch);
    if (!isPushed()) return;
    // A distance equal to the limit still keeps the press. The choice of event depends on the
    // distance alone, not on whether the finger is over the button.
    if (moved <= PressRules::cancelThreshold()) {
        sendActionsForControlEvents(DRAG_INSIDE);
        return;
    }
    if (getZoomOnTouchDown()) {
        // The button jumps to 1.1 and shrinks to 1 in 0.05 seconds. All running actions are
        // stopped first so that none of them competes for the scale.
        setScale(1.1f);
        stopAllActions();
        runAction(engine::ScaleTo::create(0.05f, 1.0f));
    }
    // Clearing the flag makes the cancel final: the next move returns early, so DRAG_OUTSIDE is
    // sent once per press, and the release makes no sound.
    setPushed(false);
    setHighlighted(false);
    sendActionsForControlEvents(DRAG_OUTSIDE);
}

void ZelkButton::onTouchEnded(engine::Touch* touch) {
    // The sound comes before the lock test and the hit test, so it also plays for a release
    // outside the button or under the lock.
    if (isPushed()) PressRules::playClick(autoPlaySfx);
    // Under the tutorial lock the press ends without an event, highlighted.
    if (PressRules::isTutorialLocked()) return;
    // The event goes out before the flags are cleared, so a handler still sees the button as
    // pushed.
    if (isPushed())
        sendActionsForControlEvents(isTouchInside(touch) ? TOUCH_UP_INSIDE : TOUCH_UP_OUTSIDE);
    setPushed(false);
    setHighlighted(false);
}

ZelkButtonLoader* ZelkButtonLoader::loader() { return makeLoader<ZelkButtonLoader>(); }

engine::Node* ZelkButtonLoader::createNode(engine::Node*, engine::LayoutReader*) {
    return ZelkButton::create();
}

void ZelkButtonLoader::onHandlePropTypeInteger(engine::Node* node, engine::Node* parent,
                                               const std::string& name, int value,
                                               engine::LayoutReader* reader) {
    // On a button not yet running, setPrio only stores the value, and registration uses it on
    // enter.
    if (name == "touchPriority")
        static_cast<ZelkButton*>(node)->setPrio(value);
    else
        ControlButtonLoader::onHandlePropTypeInteger(node, parent, name, value, reader);
}

void ZelkButtonLoader::onHandlePropTypeIntegerLabeled(engine::Node* node, engine::Node* parent,
                                                      const std::string& name, int value,
                                                      engine::LayoutReader* reader) {
    if (name != "stringID")
        return ControlButtonLoader::onHandlePropTypeIntegerLabeled(node, parent, name, value,
                                                                   reader);
    // A negative id keeps the current title, and the property still counts as handled.
    if (value >= 0)
        static_cast<ZelkButton*>(node)->setTitleForState(
            TextManager::sharedTextManager()->getText(value), engine::Control::NORMAL);
}

void ZelkButtonLoader::onHandlePropTypeFloat(engine::Node* node, engine::Node* parent,
                                             const std::string& name, float value,
                                             engine::LayoutReader* reader) {
    auto* b = static_cast<ZelkButton*>(node);
    if (name == "touchScale")
        b->setTouchScale(value);
    else if (name == "touchScaleY")
        b->setTouchScaleY(value);
    else
        ControlButtonLoader::onHandlePropTypeFloat(node, parent, name, value, reader);
}

void ZelkButtonLoader::onHandlePropTypeCheck(engine::Node* node, engine::Node* parent,
                                             const std::string& name, bool value,
                                             engine::LayoutReader* reader) {
    // The setter only stores the value; it is read when the button registers, so a change while
    // registered waits for the next enter.
    if (name == "eatTouch")
        static_cast<ZelkButton*>(node)->setEatTouch(value);
    else
        ControlButtonLoader::onHandlePropTypeCheck(node, parent, name, value, reader);
}

}  // namespace QuorvelLib
