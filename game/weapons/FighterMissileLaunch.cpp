// FighterMissileSystem: launching, loading and reloading of the mounts.

#include <string>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/aircraft/animation/FighterAnimationSystem.h"
#include "game/weapons/FighterMissileSystem.h"
#include "game/weapons/Missile.h"
#include "game/weapons/Pool.h"
#include "game/weapons/PoolManager.h"

using engine::SceneObject;

namespace {
void SetFill(engine::Image* image, float fill) {
    if (engine::Alive(image)) image->SetFillAmount(fill);
}

// A mount counts as loaded while it points at a living object: LoadMount sets the pointer and
// FireMount clears it. A missile destroyed while mounted makes the mount read as empty too.
bool Loaded(const FighterMissileSystem::MissileInfo& info) { return engine::Alive(info.MissileGameObject); }

// A null result turns loading off for this kind, as LoadMount returns at once without a live pool.
Pool* MissilePool(PoolItem* prefab, const char* kind) {
    if (!engine::Alive(prefab)) {
        engine::Log::Error("FighterMissileSystem: the {0} missile template is not set", kind);
        return nullptr;
    }
    PoolManager* manager = PoolManager::GetInstance();
    if (!manager) {
        engine::Log::Error("FighterMissileSystem: no PoolManager in the scene for the {0} missiles", kind);
        return nullptr;
    }
    return manager->GetPool_AutoCreate(prefab);
}

// A limited stock smaller than the number of mounts leaves the last ones empty: 4 mounts with a
// stock of 2 load mounts 0 and 1.
int32_t MountsToLoad(size_t mounts, int32_t stock, bool infinite) {
    const int32_t n = static_cast<int32_t>(mounts);
    return infinite ? n : std::min(n, stock);
}
} // namespace

// The stock is clamped and the pools are fetched before the mounts are loaded, as loading depends
// on both. Loading does not lower the counters: they include the missiles hanging on the mounts
// and go down in FireMount.
void FighterMissileSystem::InitializeMissileSystem() {
    for (MissileInfo& info : generalMissileInfoArray) SetFill(info.stateImage, 0.0f);
    for (MissileInfo& info : specialMissileInfoArray) SetFill(info.stateImage, 0.0f);
    if (generalMissileNum < 0) generalMissileNum = 0;
    if (specialMissileNum < 0) specialMissileNum = 0;
    m_GeneraMissileCurrentNum = generalMissileNum;
    m_SpecialMissileCurrentNum = specialMissileNum;
    // An aircraft without mounts of a kind asks for no pool, so a template left unset for that
    // kind is not reported as an error.
    m_GeneralMissilePool = generalMissileInfoArray.empty() ? nullptr : MissilePool(generalMisslePrefab, "general");
    m_SpecialMissilePool = specialMissileInfoArray.empty() ? nullptr : MissilePool(specialMisslePrefab, "special");
    m_GeneralMissileIndex = 0;
    const int32_t general = MountsToLoad(generalMissileInfoArray.size(), generalMissileNum, generalMissileInfinite);
    for (int32_t i = 0; i < general; ++i) LoadGeneralMissile(i);
    const int32_t special = MountsToLoad(specialMissileInfoArray.size(), specialMissileNum, specialMissileInfinite);
    for (int32_t i = 0; i < special; ++i) LoadSpecialMissile(i);
    m_FighterPreviousFramePos = GetTransform()->Position();
    m_FighterAnimationSystem = GetObject()->GetComponentInChildren<FighterAnimationSystem>(true);
}

// Launches directly; LaunchMissile_Animation is the counterpart that consults the animation system
// first.
void FighterMissileSystem::LaunchMissile() {
    if (m_CurrentAimMode == AimMode::MultiTarget) LaunchSpecialMissile();
    else LaunchGeneralMissile();
}

// Fires the mounts in turn. The turn moves on only after a loaded mount was found, so an empty one
// holds its place until it is reloaded, and no other mount is fired in its stead.
void FighterMissileSystem::LaunchGeneralMissile() {
    const int32_t n = static_cast<int32_t>(generalMissileInfoArray.size());
    if (n == 0) return;
    // Brings the index into 0..n-1 even when it is negative, where % alone would give a negative
    // result: with n = 4, -1 becomes (-1 + 4) % 4 = 3.
    m_GeneralMissileIndex = ((m_GeneralMissileIndex % n) + n) % n;
    if (!Loaded(generalMissileInfoArray[static_cast<size_t>(m_GeneralMissileIndex)])) return;
    const SingleTargetStateInfo& s = singleTargetStateInfo;
    LaunchGeneralMissile(m_GeneralMissileIndex, s.isTargetLocked ? s.target : nullptr);
    m_GeneralMissileIndex = (m_GeneralMissileIndex + 1) % n;
}

// Goes through all special mounts in one call, mount k with the target of slot k. A loaded mount
// without a slot or a lock is still launched, with a null target; empty mounts are passed over in
// FireMount.
void FighterMissileSystem::LaunchSpecialMissile() {
    const auto& slots = multiTargetStateInfo.targetStateInfoArray;
    for (size_t k = 0; k < specialMissileInfoArray.size(); ++k) {
        SceneObject* target = nullptr;
        if (k < slots.size() && slots[k].isLockedCurrentTarget) target = slots[k].currentTarget;
        LaunchSpecialMissile(static_cast<int32_t>(k), target);
    }
}

// The index can come in through the animation event, so it is checked here. The stock is passed by
// reference because FireMount counts it down.
void FighterMissileSystem::LaunchGeneralMissile(int32_t generalMissileIndex, SceneObject* target) {
    if (generalMissileIndex < 0 || generalMissileIndex >= static_cast<int32_t>(generalMissileInfoArray.size())) return;
    FireMount(generalMissileInfoArray[static_cast<size_t>(generalMissileIndex)], target, generalMissileReloadTime,
              m_GeneraMissileCurrentNum, generalMissileInfoArray.size(), generalMissileInfinite);
}

void FighterMissileSystem::LaunchSpecialMissile(int32_t specialMissileIndex, SceneObject* target) {
    if (specialMissileIndex < 0 || specialMissileIndex >= static_cast<int32_t>(specialMissileInfoArray.size())) return;
    FireMount(specialMissileInfoArray[static_cast<size_t>(specialMissileIndex)], target, specialMissileReloadTime,
              m_SpecialMissileCurrentNum, specialMissileInfoArray.size(), specialMissileInfinite);
}

// Both kinds of missile are launched through here. An empty mount, or an object without a Missile,
// returns before the stock, the timer or the mount is touched.
void FighterMissileSystem::FireMount(MissileInfo& info, SceneObject* target, float reloadTime, int32_t& stock,
                                     size_t mounts, bool infinite) {
    if (!Loaded(info)) return;
    Missile* missile = info.MissileGameObject->GetComponent<Missile>();
    if (!missile) {
        engine::Log::Error("FighterMissileSystem: the mounted object {0} has no Missile", info.MissileGameObject->Name());
        return;
    }
    missile->Launch(m_FighterCurrentVelocity, target);
    // Letting go of the pointer is what marks the mount as empty, so that UpdateMounts can work on
    // its reload.
    info.MissileGameObject = nullptr;
    info.ReloadTimer = reloadTime;
    SetFill(info.stateImage, 0.0f);
    // The stock still counts this missile, so this must come before the decrement. It covers the
    // mounts as well, and only what exceeds them is in reserve: with 4 mounts and 6 missiles, the
    // first two launches see 6 - 4 = 2 and 5 - 4 = 1 and allow a reload, while the third sees 0
    // and does not.
    info.CanReload = (stock - static_cast<int32_t>(mounts) > 0) ? true : infinite;
    stock -= 1;
}

// Special missiles start no animation here: they are launched at once, but only while
// GetSpecialMissileDoor_State returns true.
void FighterMissileSystem::LaunchMissile_Animation() {
    if (m_CurrentAimMode == AimMode::MultiTarget) {
        if (engine::Alive(m_FighterAnimationSystem) && m_FighterAnimationSystem->GetSpecialMissileDoor_State())
            LaunchSpecialMissile();
        return;
    }
    LaunchGeneralMissile_Animation();
}

// Starts the animation and leaves the launch itself to LaunchGeneralMissileAnimationEvent. The
// turn moves on as soon as the animation is started, so the next request addresses the next mount
// while this missile is still hanging.
void FighterMissileSystem::LaunchGeneralMissile_Animation() {
    const int32_t n = static_cast<int32_t>(generalMissileInfoArray.size());
    if (n == 0) return;
    m_GeneralMissileIndex = ((m_GeneralMissileIndex % n) + n) % n;
    if (!Loaded(generalMissileInfoArray[static_cast<size_t>(m_GeneralMissileIndex)])) return;
    if (!engine::Alive(m_FighterAnimationSystem)) {
        engine::Log::Error("FighterMissileSystem: no FighterAnimationSystem on the aircraft {0}", Name());
        return;
    }
    // The missile stays loaded until the event launches it, so the Loaded test cannot stop a
    // second start for the same mount; this check does.
    if (m_FighterAnimationSystem->GetLaunchGeneralMissile_State(m_GeneralMissileIndex)) return;
    m_FighterAnimationSystem->LaunchGeneralMissile_Animation(m_GeneralMissileIndex);
    m_GeneralMissileIndex = (m_GeneralMissileIndex + 1) % n;
}

// The target is read when the event arrives, not when the animation was started, so a lock gained
// or lost in between counts.
void FighterMissileSystem::LaunchGeneralMissileAnimationEvent(int32_t generalMissileIndex) {
    const SingleTargetStateInfo& s = singleTargetStateInfo;
    LaunchGeneralMissile(generalMissileIndex, s.isTargetLocked ? s.target : nullptr);
}

void FighterMissileSystem::LoadGeneralMissile(int32_t generalMissileIndex) {
    if (generalMissileIndex < 0 || generalMissileIndex >= static_cast<int32_t>(generalMissileInfoArray.size())) return;
    LoadMount(generalMissileInfoArray[static_cast<size_t>(generalMissileIndex)], m_GeneralMissilePool);
}

void FighterMissileSystem::LoadSpecialMissile(int32_t specialMissileIndex) {
    if (specialMissileIndex < 0 || specialMissileIndex >= static_cast<int32_t>(specialMissileInfoArray.size())) return;
    LoadMount(specialMissileInfoArray[static_cast<size_t>(specialMissileIndex)], m_SpecialMissilePool);
}

// An early return leaves the mount empty with its timer as it was, so UpdateMounts tries again on
// its next call. CanReload is not changed here; FireMount decides it anew at the next launch.
void FighterMissileSystem::LoadMount(MissileInfo& info, Pool* pool) {
    if (!engine::Alive(pool)) return;
    if (!engine::Alive(info.mountPoint ? info.mountPoint->GetObject() : nullptr)) {
        engine::Log::Error("FighterMissileSystem: a missile mount of {0} has no mount point", Name());
        return;
    }
    SceneObject* copy = pool->SpawnGameObjectPoolItem(info.mountPoint->Position(), info.mountPoint->Rotation());
    if (!copy) return;
    info.MissileGameObject = copy;
    if (Missile* missile = copy->GetComponent<Missile>()) missile->Load(GetObject(), info.mountPoint);
    else engine::Log::Error("FighterMissileSystem: the missile template {0} has no Missile", copy->Name());
    info.ReloadTimer = 0.0f;
    SetFill(info.stateImage, 1.0f);
}

// Works on the empty mounts that may reload. The new missile is loaded on the call after the one
// in which the timer ran out.
void FighterMissileSystem::UpdateMounts(std::vector<MissileInfo>& mounts, float reloadTime, Pool* pool) {
    const float dt = engine::Time::DeltaTime();
    for (MissileInfo& info : mounts) {
        if (Loaded(info) || !info.CanReload) continue;
        if (info.ReloadTimer > 0.0f) {
            info.ReloadTimer -= dt;
            // With a reload time of 8 s and 2 s left, the gauge shows (8 - 2) / 8 = 0.75. The test
            // on reloadTime avoids a division by zero.
            SetFill(info.stateImage, reloadTime > 0.0f ? (reloadTime - info.ReloadTimer) / reloadTime : 1.0f);
        } else {
            LoadMount(info, pool);
        }
    }
}

// The texts show the whole remaining stock, mounted missiles included, so a reload does not change
// the number and a launch does.
void FighterMissileSystem::MissileUpdate() {
    UpdateMounts(generalMissileInfoArray, generalMissileReloadTime, m_GeneralMissilePool);
    UpdateMounts(specialMissileInfoArray, specialMissileReloadTime, m_SpecialMissilePool);
    if (engine::Alive(generalMissileNumText))
        generalMissileNumText->SetText(generalMissileInfinite ? "∞" : std::to_string(m_GeneraMissileCurrentNum));
    if (engine::Alive(specialMissileNumText))
        specialMissileNumText->SetText(specialMissileInfinite ? "∞" : std::to_string(m_SpecialMissileCurrentNum));
}
