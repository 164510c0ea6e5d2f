#include "game/ai/weapons/RegisterAIWeapons.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "game/ai/weapons/AIFighterLifeSystem.h"
#include "game/ai/weapons/AIFighterMissileSystem.h"
#include "game/effects/Effect.h"
#include "game/effects/EffectTemplates.h"

void RegisterAIWeaponTypes() {
    using engine::TypeRegistry;
    TypeRegistry::Register<AIFighterLifeSystem>("AIFighterLifeSystem")
        .Operation("PlayUnitDieEffect", &AIFighterLifeSystem::PlayUnitDieEffect)
        .Operation("RaiseDeathEvent", &AIFighterLifeSystem::RaiseDeathEvent);
    TypeRegistry::Register<AIFighterMissileSystem>("AIFighterMissileSystem");
}

void ConfigureAIFighterLife(engine::Scene& templateScene, engine::SceneObject* fighterRoot) {
    if (!fighterRoot) {
        engine::Log::Error("ConfigureAIFighterLife: no fighter object given");
        return;
    }
    AIFighterLifeSystem* life = fighterRoot->GetComponent<AIFighterLifeSystem>();
    if (!life) life = fighterRoot->AddComponent<AIFighterLifeSystem>();
    if (!life->unitDieEffect) life->unitDieEffect = GetOrBuildEffectTemplates(templateScene).explosion;
}
