// A particle emitter, as the match and result scenes use it: it emits from
// the moment it is made until it is stopped. This headless engine draws no
// particles, so the emitter keeps only whether it is still emitting.
#pragma once

#include "engine/Node.h"

namespace engine {

class ParticleSystem : public Node {
public:
    static ParticleSystem* create();

    // True from creation until stopSystem.
    bool isActive() const { return active_; }
    // Ends the emission; particles already out would fade on their own.
    virtual void stopSystem() { active_ = false; }
    // Starts emitting again from the beginning.
    virtual void resetSystem() { active_ = true; }

protected:
    ParticleSystem() = default;

private:
    bool active_ = true;
};

}  // namespace engine
