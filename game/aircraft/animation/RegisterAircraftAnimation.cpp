#include "game/aircraft/animation/RegisterAircraftAnimation.h"

#include "engine/core/TypeRegistry.h"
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
}
