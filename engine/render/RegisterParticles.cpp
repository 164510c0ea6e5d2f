/*
 * Enters the particle component in the type registry and attaches the operations callable on it by
 * name.
 */
#include "engine/render/RegisterParticles.h"

#include "engine/core/TypeRegistry.h"
#include "engine/render/ParticleSystem.h"

namespace engine {

void RegisterParticleTypes() {
    using PS = ParticleSystem;
    // The casts pick the overloads without arguments; Emit needs none.
    TypeRegistry::Register<PS>("ParticleSystem")
        .Operation("Play", static_cast<void (PS::*)()>(&PS::Play))
        .Operation("Stop", static_cast<void (PS::*)()>(&PS::Stop))
        .Operation("Pause", static_cast<void (PS::*)()>(&PS::Pause))
        .Operation("Clear", static_cast<void (PS::*)()>(&PS::Clear))
        .Operation("Emit", &PS::Emit);
}

} // namespace engine
