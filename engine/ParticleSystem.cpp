/*
 * Builds autoreleased emitters, or returns null when init() fails; the shared particle parent
 * starts as null.
 */
#include "engine/ParticleSystem.h"

namespace engine {

Node* ParticleSystem::s_globalParent = nullptr;

ParticleSystem* ParticleSystem::create() {
    auto* system = new ParticleSystem();
    if (!system->init()) {
        delete system;
        return nullptr;
    }
    system->autorelease();
    return system;
}

}  // namespace engine
