/*
 * Makes the animation components creatable by name and lets controllers be requested as assets.
 * The three aircraft systems share one set of operations, taken from their common base, while
 * PlaneAnimation needs none. The controllers are built in code on request by a factory that reads
 * the model and an optional mount count from the asset name.
 */
#include "game/aircraft/animation/RegisterAircraftAnimation.h"

#include <cstdlib>

#include "engine/anim/AnimatorController.h"
#include "engine/core/TypeRegistry.h"
#include "engine/data/AssetRegistry.h"
#include "game/aircraft/animation/PlayerAircraftController.h"
#include "game/aircraft/animation/F18AnimationSystem.h"
#include "game/aircraft/animation/F22AnimationSystem.h"
#include "game/aircraft/animation/F35AnimationSystem.h"
#include "game/aircraft/animation/PlaneAnimation.h"

namespace {
// The animation clips reach the systems through these operations (each
// takes the event's int); the door and launch commands are also offered
// to scene-configurable events.
template <class T>
void RegisterAnimationSystem(const char* name) {
    // The operation strings must equal the event names that PlayerAircraftController.cpp puts into
    // its clips; changing one side alone would break the link between a key frame and its method.
    engine::TypeRegistry::Register<T>(name)
        .Operation("SwitchMissileType_AnimEvent", &FighterAnimationSystem::SwitchMissileType_AnimEvent)
        .Operation("LaunchGeneralMissile_AnimEvent", &FighterAnimationSystem::LaunchGeneralMissile_AnimEvent)
        .Operation("SetLaunchGeneralMissile_State_True_AnimEvent",
                   &FighterAnimationSystem::SetLaunchGeneralMissile_State_True_AnimEvent)
        .Operation("SetLaunchGeneralMissile_State_False_AnimEvent",
                   &FighterAnimationSystem::SetLaunchGeneralMissile_State_False_AnimEvent)
        .Operation("SetSpecialMissileDoor_State_AnimEvent", &FighterAnimationSystem::SetSpecialMissileDoor_State_AnimEvent)
        .Operation("LaunchGeneralMissile_Animation", &FighterAnimationSystem::LaunchGeneralMissile_Animation)
        .Operation("OpenSpecialMissileDoor", &FighterAnimationSystem::OpenSpecialMissileDoor)
        .Operation("CloseSpecialMissileDoor", &FighterAnimationSystem::CloseSpecialMissileDoor);
}
} // namespace

void RegisterAircraftAnimationTypes() {
    RegisterAnimationSystem<F18AnimationSystem>("F18AnimationSystem");
    RegisterAnimationSystem<F22AnimationSystem>("F22AnimationSystem");
    RegisterAnimationSystem<F35AnimationSystem>("F35AnimationSystem");
    engine::TypeRegistry::Register<PlaneAnimation>("PlaneAnimation");
    // Templates name the models' controllers as "animator:F18" (the design's
    // general mounts) or "animator:F18:4" (that many general mounts).
    engine::AssetRegistry::RegisterAssetFactory(PLAYER_AIRCRAFT_CONTROLLER_PREFIX, [](const std::string& name) -> engine::AssetPtr {
        // The name is handled here without the "animator:" prefix. For "F18:4" the colon is at
        // index 3, the number read after it is 4, and the model becomes "F18".
        const size_t colon = name.find(':');
        if (colon == std::string::npos) return MakePlayerAircraftController(name);
        char* end = nullptr;
        const long mounts = std::strtol(name.c_str() + colon + 1, &end, 10);
        // Rejects "F18:" (no digits), "F18:4x" (trailing text), negative counts and counts above
        // 64. A number too large for long is capped by strtol and so fails the upper limit too,
        // which keeps the cast to int within range.
        if (end == name.c_str() + colon + 1 || *end != '\0' || mounts < 0 || mounts > 64) return nullptr;
        return MakePlayerAircraftController(name.substr(0, colon), static_cast<int>(mounts));
    });
}
