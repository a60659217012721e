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

    // The node every emitter puts its particles under instead of its own
    // parent, so they stay where they were emitted when the emitter moves
    // with a scrolling scene; null for the emitter's own parent. Not owned:
    // whoever sets it clears it before the node goes.
    static void setGlobalParent(Node* parent) { s_globalParent = parent; }
    static Node* getGlobalParent() { return s_globalParent; }

protected:
    ParticleSystem() = default;

private:
    static Node* s_globalParent;
    bool active_ = true;
};

}  // namespace engine
