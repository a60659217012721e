#include "engine/ParticleSystem.h"

namespace engine {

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
