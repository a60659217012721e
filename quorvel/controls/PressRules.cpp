/*
 * Collects the checks a pressable control makes during one touch, as static functions so that
 * controls with different base classes can call them. ZelkButton asks for the lock and the gate
 * when a touch begins, adds up stepDistance on each move, compares the sum with cancelThreshold,
 * and calls playClick on release. Settings are read afresh from ZelkControl and TutorialState on
 * each call; the state kept here is the cell gate.
 */
#include "quorvel/controls/PressRules.h"

#include "engine/Director.h"
#include "engine/Touch.h"
#include "engine/TouchDispatcher.h"
#include "quorvel/base/TutorialState.h"
#include "quorvel/controls/ZelkControl.h"
#include "quorvel/util/NodeGeometry.h"
#include "quorvel/util/SoundUtils.h"

namespace QuorvelLib {

// A function-local static is built on first use, so the gate can be installed even while other
// globals are still being constructed.
PressRules::CellGate& PressRules::gate() {
    static CellGate g;
    return g;
}

bool PressRules::isTutorialLocked() { return TutorialState::s_tutorialLogicLockTouch; }

void PressRules::setListCellGate(CellGate g) { gate() = std::move(g); }

bool PressRules::passesListCellGate(engine::Node* control, const engine::Vec2& viewPoint) {
    const CellGate& g = gate();
    // The empty test comes first because calling an empty std::function throws.
    return !g || g(control, viewPoint);
}

float PressRules::cancelThreshold() { return 20.0f * ZelkControl::s_buttonCancelDeltaScale; }

float PressRules::stepDistance(const engine::Touch* touch) {
    return touch->getLocationInView().distance(touch->getPreviousLocationInView());
}

bool PressRules::hitTest(engine::Node* control, const engine::Vec2& viewPoint, float touchScale,
                         float touchScaleY) {
    return isPointInNode(control, viewPoint, touchScale, touchScaleY);
}

void PressRules::playClick(bool autoPlaySfx, bool backButton) {
    // The ordinary click sound switches both sounds: while it is empty, a back button stays silent
    // too, even if its own sound is set.
    if (ZelkControl::s_buttonClickSfx.empty() || !autoPlaySfx) return;
    const std::string& path =
        backButton ? ZelkControl::s_backButtonClickSfx : ZelkControl::s_buttonClickSfx;
    if (!path.empty()) SoundUtils::playSfx(path);
}

void PressRules::registerOnce(engine::TouchDelegate* control, int32_t prio, bool eatTouch) {
    engine::TouchDispatcher* d = engine::Director::getInstance()->getTouchDispatcher();
    if (!d->isDelegateRegistered(control)) d->addTargetedDelegate(control, prio, eatTouch);
}

void PressRules::gatherIntoHolder(engine::Node* control, engine::Node*& holder,
                                  std::initializer_list<engine::Node*> images,
                                  const AddImage& add) {
    const engine::Size& size = control->getContentSize();
    const engine::Vec2& anchor = control->getAnchorPoint();
    // A 200 x 100 control with anchor (0.5, 0.5) gives (100, 50).
    const engine::Vec2 centre(size.width * anchor.x, size.height * anchor.y);
    if (holder == nullptr) {
        holder = engine::Node::create();
        control->addChild(holder);
    }
    holder->setPosition(centre);
    holder->setAnchorPoint(anchor);
    holder->ignoreAnchorPointForPosition(false);
    holder->setContentSize(size);
    for (engine::Node* image : images) {
        if (image == nullptr || image->getParent() == holder) continue;
        // Leaving the old parent may drop the last reference, so the image is held until add has
        // received it.
        image->retain();
        image->removeFromParentAndCleanup(false);
        image->setAnchorPoint(anchor);
        image->setPosition(centre);
        add(holder, image);
        image->release();
    }
}

}  // namespace QuorvelLib
