#include "game/aircraft/life/RegisterLife.h"

#include "engine/core/TypeRegistry.h"
#include "game/aircraft/life/FighterDetectValidBattleArea.h"
#include "game/aircraft/life/FighterLifeSystem.h"
#include "game/effects/RegisterEffects.h"

void RegisterLifeTypes() {
    using engine::TypeRegistry;
    TypeRegistry::Register<FighterLifeSystem>("FighterLifeSystem")
        .Operation("PlayUnitDieEffect", &FighterLifeSystem::PlayUnitDieEffect)
        .Operation("SetActive", &FighterLifeSystem::SetActive);
    // Stopping the watch is how a scene ends it for a destroyed aircraft.
    TypeRegistry::Register<FighterDetectValidBattleArea>("FighterDetectValidBattleArea")
        .Operation("SetEnabled", &engine::Component::SetEnabled);
    // The die effect template is a pooled Effect.
    RegisterEffectTypes();
}
