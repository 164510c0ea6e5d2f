/*
 * Makes the weapon code known to the engine by name. RegisterWeaponTypes ties component classes,
 * and those of their methods that can be called by name, to strings; RegisterWeaponScenes ties a
 * scene name to its builder. The pool depends on this, as it fills itself with template copies and
 * a component type that cannot be copied is lost from the copy.
 */
#include "game/weapons/RegisterWeapons.h"

#include "engine/core/SceneManager.h"
#include "engine/core/TypeRegistry.h"
#include "game/weapons/FighterMissileSystem.h"
#include "game/weapons/Missile.h"
#include "game/weapons/MissileTestScene.h"
#include "game/weapons/Pool.h"
#include "game/weapons/PoolItem.h"
#include "game/weapons/PoolManager.h"
#include "game/weapons/TargetDrone.h"
#include "game/weapons/Bullet.h"
#include "game/weapons/DontGoThroughThings.h"
#include "game/displays/OutlinedText.h"
#include "game/weapons/hud/GunSight.h"
#include "game/weapons/hud/HitConfirmation.h"
#include "game/weapons/hud/MissileAimHUD.h"
#include "game/weapons/hud/MachineGunStateUISettings.h"
#include "game/weapons/hud/MissileStateUISettings.h"

void RegisterWeaponTypes() {
    using engine::TypeRegistry;
    // An operation pairs a string with a method. The string is what data refers to, so it must
    // stay the same when the C++ method is renamed.
    TypeRegistry::Register<PoolManager>("PoolManager").Operation("DestroyAllPools", &PoolManager::DestroyAllPools);
    TypeRegistry::Register<Pool>("Pool");
    TypeRegistry::Register<PoolItem>("PoolItem").Operation("Recycle", &PoolItem::Recycle);
    // Operations are listed class by class: Recycle is named again here and for Bullet, with the
    // method of that class.
    TypeRegistry::Register<Missile>("Missile")
        .Operation("Recycle", &Missile::Recycle)
        .Operation("ResetCollisionDetectLayer", &Missile::ResetCollisionDetectLayer);
    // The launch and switch steps have entries of their own beside the plain LaunchMissile and
    // SwitchMissileType, so each step can be called separately by its name.
    TypeRegistry::Register<FighterMissileSystem>("FighterMissileSystem")
        .Operation("SwitchTarget", &FighterMissileSystem::SwitchTarget)
        .Operation("SwitchMissileType", &FighterMissileSystem::SwitchMissileType)
        .Operation("SwitchMissileType_Animation", &FighterMissileSystem::SwitchMissileType_Animation)
        .Operation("SwitchMissileType_AnimationEvent", &FighterMissileSystem::SwitchMissileType_AnimationEvent)
        .Operation("LaunchMissile", &FighterMissileSystem::LaunchMissile)
        .Operation("LaunchMissile_Animation", &FighterMissileSystem::LaunchMissile_Animation)
        .Operation("LaunchGeneralMissile_Animation", &FighterMissileSystem::LaunchGeneralMissile_Animation)
        .Operation("LaunchGeneralMissileAnimationEvent", &FighterMissileSystem::LaunchGeneralMissileAnimationEvent);
    TypeRegistry::Register<MissileStateUISettings>("MissileStateUISettings")
        .Operation("SetColor", &MissileStateUISettings::SetColor);
    TypeRegistry::Register<MachineGunStateUISettings>("MachineGunStateUISettings")
        .Operation("SetColor", &MachineGunStateUISettings::SetColor);
    // No operations here: the drone is driven by its engine callbacks and by the LifeSystem calls.
    TypeRegistry::Register<TargetDrone>("TargetDrone");
    TypeRegistry::Register<GunSight>("GunSight");
    TypeRegistry::Register<HitConfirmation>("HitConfirmation");
    TypeRegistry::Register<OutlinedText>("OutlinedText"); // the HUD labels

    // Part of the same start-up call, so a caller needs no separate step for the marker animation.
    RegisterAimMarkerAnimation();
    // The machine gun's rounds and the pass-through guard.
    TypeRegistry::Register<Bullet>("Bullet")
        .Operation("Recycle", &Bullet::Recycle)
        .Operation("BulletDestroy", &Bullet::BulletDestroy);
    TypeRegistry::Register<DontGoThroughThings>("DontGoThroughThings");
}

// Hands over the builder function without calling it, so registering creates no objects.
void RegisterWeaponScenes(engine::SceneManager& scenes) { scenes.AddToBuildList("MissileTest", BuildMissileTestScene); }

