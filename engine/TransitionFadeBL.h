// The tiled fade from the bottom-left corner towards the top right. Headless
// there are no tiles to draw: it is a timed cut, the outgoing scene for the
// first half and the incoming one for the second.
#pragma once

#include "engine/TransitionScene.h"

namespace engine {

class TransitionFadeBL : public TransitionScene {
public:
    static TransitionFadeBL* create(float duration, Scene* inScene);

protected:
    TransitionFadeBL() = default;
    void applyProgress(float p) override;
};

}  // namespace engine
