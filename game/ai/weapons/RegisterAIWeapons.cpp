/*
 * Puts the AI fighters' life, missile and gun components within reach of scene files, and equips a
 * fighter's root object with them. Registration pairs each class with a type name and the
 * operations that can be called on it by name. The weapon set-up takes missile and bullet
 * templates from the template scene, hands them to the components, rebuilds the mount and muzzle
 * lists, and ends with the life set-up, which also works alone. Both set-ups reuse a component
 * that is already there, and log an error and change nothing when the root is null.
 */
#include "game/ai/weapons/RegisterAIWeapons.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "game/ai/weapons/AIFighterLifeSystem.h"
#include "game/ai/weapons/AIFighterMachineGunSystem.h"
#include "game/ai/weapons/AIFighterMissileSystem.h"
#include "game/content/sounds/SoundBank.h"
#include "game/effects/Effect.h"
#include "game/effects/EffectTemplates.h"
#include "game/weapons/Bullet.h"
#include "game/weapons/BulletTemplates.h"
#include "game/weapons/Missile.h"
#include "game/weapons/MissileTemplates.h"

void RegisterAIWeaponTypes() {
    using engine::TypeRegistry;
    TypeRegistry::Register<AIFighterLifeSystem>("AIFighterLifeSystem")
        .Operation("PlayUnitDieEffect", &AIFighterLifeSystem::PlayUnitDieEffect)
        .Operation("RaiseDeathEvent", &AIFighterLifeSystem::RaiseDeathEvent);
    TypeRegistry::Register<AIFighterMissileSystem>("AIFighterMissileSystem")
        .Operation("LoadMissile", &AIFighterMissileSystem::LoadMissile)
        .Operation("UnLoadMissile", &AIFighterMissileSystem::UnLoadMissile);
    TypeRegistry::Register<AIFighterMachineGunSystem>("AIFighterMachineGunSystem")
        .Operation("FireGun", &AIFighterMachineGunSystem::FireGun);
}

void ConfigureAIFighterLife(engine::Scene& templateScene, engine::SceneObject* fighterRoot) {
    if (!fighterRoot) {
        engine::Log::Error("ConfigureAIFighterLife: no fighter object given");
        return;
    }
    AIFighterLifeSystem* life = fighterRoot->GetComponent<AIFighterLifeSystem>();
    if (!life) life = fighterRoot->AddComponent<AIFighterLifeSystem>();
    // A die effect that is already set wins, so a fighter can carry its own explosion, and the
    // effect templates are then not asked for at all.
    if (!life->unitDieEffect) life->unitDieEffect = GetOrBuildEffectTemplates(templateScene).explosion;
}

void ConfigureAIFighterWeapons(engine::Scene& templateScene, engine::SceneObject* fighterRoot,
                               const std::vector<engine::SceneObject*>& missileMounts,
                               const std::vector<engine::SceneObject*>& muzzles, bool specialMissiles) {
    if (!fighterRoot) {
        engine::Log::Error("ConfigureAIFighterWeapons: no fighter object given");
        return;
    }
    AIFighterMissileSystem* missiles = fighterRoot->GetComponent<AIFighterMissileSystem>();
    if (!missiles) missiles = fighterRoot->AddComponent<AIFighterMissileSystem>();
    const MissileTemplateSet templates =
        GetOrBuildMissileTemplates(templateScene, BuildMissileTemplateEffects(templateScene));
    missiles->misslePrefab = specialMissiles ? templates.aiSpecial : templates.aiGeneral;
    // Emptying the list first makes a second call replace the mounts rather than add to them. Null
    // mounts are left out and the rest close up: {A, null, B} puts A at index 0 and B at index 1,
    // and those are the indices the missile operations take.
    missiles->missileInfoArray.clear();
    for (engine::SceneObject* mount : missileMounts) {
        if (!mount) continue;
        missiles->missileInfoArray.emplace_back();
        missiles->missileInfoArray.back().mountPoint = mount;
    }

    AIFighterMachineGunSystem* gun = fighterRoot->GetComponent<AIFighterMachineGunSystem>();
    if (!gun) gun = fighterRoot->AddComponent<AIFighterMachineGunSystem>();
    const BulletTemplateSet rounds = GetOrBuildBulletTemplates(templateScene);
    gun->bulletPrefab = rounds.aiBullet;
    gun->openFireEffect = rounds.muzzleFlash;
    gun->openFireAudio = content::SoundBank::Get("GunBurst");
    gun->openFirePoints.clear();
    for (engine::SceneObject* muzzle : muzzles)
        if (muzzle) gun->openFirePoints.push_back(muzzle);
    // Also covers a list that held nothing but null muzzles, so the gun has at least one point to
    // fire from.
    if (gun->openFirePoints.empty()) gun->openFirePoints.push_back(fighterRoot);

    ConfigureAIFighterLife(templateScene, fighterRoot);
}
