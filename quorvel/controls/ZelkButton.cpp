#include "quorvel/controls/ZelkButton.h"

#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/Touch.h"
#include "engine/TouchDispatcher.h"
#include "quorvel/base/Create.h"
#include "quorvel/controls/PressRules.h"

namespace QuorvelLib {

ZelkButton* ZelkButton::create() {
    auto* b = new ZelkButton();
    return finishCreate(b, b->init());
}

ZelkButton::~ZelkButton() = default;

void ZelkButton::setPrio(int32_t value) {
    if (value == prio) return;
    prio = value;
    registerWithTouchDispatcher();
}

void ZelkButton::onNodeLoaded(engine::Node*, engine::NodeLoader*) {}

void ZelkButton::registerWithTouchDispatcher() { PressRules::registerOnce(this, prio, eatTouch); }

void ZelkButton::onEnter() { ControlButton::onEnter(); }

void ZelkButton::onExit() {
    engine::Director::getInstance()->getTouchDispatcher()->removeDelegate(this);
    ControlButton::onExit();
}

bool ZelkButton::isTouchInside(const engine::Touch* touch) const {
    return PressRules::hitTest(const_cast<ZelkButton*>(this), touch->getLocationInView(),
                               touchScale, touchScaleY);
}

bool ZelkButton::onTouchBegan(engine::Touch* touch) {
    // Registered while loading, a button off the stage must not take touches.
    if (!isRunning() || PressRules::isTutorialLocked()) return false;
    if (!PressRules::passesListCellGate(this, touch->getLocationInView())) return false;
    moved = 0.0f;
    return ControlButton::onTouchBegan(touch);
}

void ZelkButton::onTouchMoved(engine::Touch* touch) {
    moved += PressRules::stepDistance(touch);
    if (!isPushed()) return;
    if (moved <= PressRules::cancelThreshold()) {
        sendActionsForControlEvents(DRAG_INSIDE);
        return;
    }
    if (getZoomOnTouchDown()) {
        setScale(1.1f);
        stopAllActions();
        runAction(engine::ScaleTo::create(0.05f, 1.0f));
    }
    setPushed(false);
    setHighlighted(false);
    sendActionsForControlEvents(DRAG_OUTSIDE);
}

void ZelkButton::onTouchEnded(engine::Touch* touch) {
    if (isPushed()) PressRules::playClick(autoPlaySfx);
    // Under the tutorial lock the press ends without an event, highlighted.
    if (PressRules::isTutorialLocked()) return;
    if (isPushed())
        sendActionsForControlEvents(isTouchInside(touch) ? TOUCH_UP_INSIDE : TOUCH_UP_OUTSIDE);
    setPushed(false);
    setHighlighted(false);
}

}  // namespace QuorvelLib
