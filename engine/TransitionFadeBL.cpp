/*
 * Builds the transition autoreleased, or returns null when the base init refuses, and switches
 * scene visibility as progress advances.
 */
#include "engine/TransitionFadeBL.h"

namespace engine {

TransitionFadeBL* TransitionFadeBL::create(float duration, Scene* inScene) {
    auto* transition = new TransitionFadeBL();
    if (!transition->initWithDuration(duration, inScene)) {
        delete transition;
        return nullptr;
    }
    transition->autorelease();
    return transition;
}

void TransitionFadeBL::applyProgress(float p) {
    // There may be no outgoing scene; exactly 0.5 already shows the incoming one.
    if (outScene_) outScene_->setVisible(p < 0.5f);
    inScene_->setVisible(p >= 0.5f);
}

}  // namespace engine
