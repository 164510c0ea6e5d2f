/*
 * Keeps missiles on the fighter's mounts, launches them and refills empty mounts from a pool. Each
 * mount's MissileInfo holds its missile, a reload timer and a permission to reload. LaunchMissile
 * empties the mount and sets the other two, then Update counts the timer down and calls
 * LoadMissile. m_MissileCurrentNum counts hanging and reserve missiles together, so it falls at
 * launch and not at loading. A mount's pointer can outlive its missile's stay there, so Hanging is
 * asked before a missile is treated as the fighter's own.
 */
#include "game/ai/weapons/AIFighterMissileSystem.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/weapons/Missile.h"
#include "game/weapons/Pool.h"
#include "game/weapons/PoolItem.h"
#include "game/weapons/PoolManager.h"

using engine::Field;
using engine::Log;

namespace {
// A missile still hanging on this fighter's mount: not fired, and not taken
// back by its pool behind the mount's back (a pool torn down at scene end)
// and handed to someone else since.
bool Hanging(const Missile* missile, const engine::SceneObject* owner) {
    return engine::Alive(missile) && !missile->IsInPool() && !missile->IsLaunched() && missile->Owner() == owner;
}
} // namespace

void AIFighterMissileSystem::MissileInfo::Fields(engine::FieldVisitor& v) { Field(v, "mountPoint", mountPoint); }

void AIFighterMissileSystem::Fields(engine::FieldVisitor& v) {
    Field(v, "missileInfoArray", missileInfoArray);
    Field(v, "misslePrefab", misslePrefab);
    Field(v, "missileInfinite", missileInfinite);
    Field(v, "missileNum", missileNum);
    Field(v, "missileReloadTime", missileReloadTime);
}

void AIFighterMissileSystem::TraceFields(engine::FieldVisitor& v) { Field(v, "missilesLeft", m_MissileCurrentNum); }

// The shared bounds check of the public mount operations: a bad index is logged with the
// operation's name, and the caller then returns without touching the array.
bool AIFighterMissileSystem::ValidIndex(int32_t missileIndex, const char* operation) const {
    if (missileIndex >= 0 && missileIndex < static_cast<int32_t>(missileInfoArray.size())) return true;
    Log::Error("AIFighterMissileSystem on {0}: {1} with mount index {2}, but there are {3} mounts", Name(), operation,
               missileIndex, missileInfoArray.size());
    return false;
}

bool AIFighterMissileSystem::IfMissileHasBeenLoaded(int32_t missileIndex) const {
    if (!ValidIndex(missileIndex, "IfMissileHasBeenLoaded")) return false;
    return Hanging(missileInfoArray[missileIndex].MissileGameObject(), GetObject());
}

void AIFighterMissileSystem::LoadMissile(int32_t missileIndex) {
    if (!ValidIndex(missileIndex, "LoadMissile")) return;
    MissileInfo& info = missileInfoArray[missileIndex];
    if (!engine::Alive(m_MissilePool)) return; // reported at reset
    if (!engine::Alive(info.mountPoint)) {
        Log::Error("AIFighterMissileSystem on {0}: mount {1} has no mount point", Name(), missileIndex);
        return;
    }
    if (info.MissileGameObject()) UnLoadMissile(missileIndex); // never leak a hanging missile
    engine::Transform* mount = info.mountPoint->GetTransform();
    engine::SceneObject* copy = m_MissilePool->SpawnGameObjectPoolItem(mount->Position(), mount->Rotation());
    if (!copy) return;
    Missile* missile = copy->GetComponent<Missile>();
    if (!missile) {
        Log::Error("AIFighterMissileSystem on {0}: the missile template {1} has no Missile component", Name(),
                   copy->Name());
        // A copy that cannot serve as a missile goes back to the pool, or it would stay in the
        // scene at the mount.
        if (PoolItem* item = copy->GetComponent<PoolItem>()) item->Recycle();
        return;
    }
    info.SetMissileGameObject(missile);
    missile->Load(GetObject(), mount);
    info.SetReloadTimer(0.0f);
}

void AIFighterMissileSystem::UnLoadMissile(int32_t missileIndex) {
    if (!ValidIndex(missileIndex, "UnLoadMissile")) return;
    MissileInfo& info = missileInfoArray[missileIndex];
    Missile* missile = info.MissileGameObject();
    if (!missile) return;
    // Only a missile still hanging here is recycled. One that was launched or given to another
    // owner is left alone, and just the mount's record of it is cleared.
    if (Hanging(missile, GetObject())) {
        missile->ResetCollisionDetectLayer();
        missile->Recycle();
    }
    info.SetMissileGameObject(nullptr);
    info.SetReloadTimer(0.0f);
    // An unloaded mount stays empty until LoadMissile is called for it directly: Update passes
    // over mounts without this permission.
    info.SetCanReload(false);
}

void AIFighterMissileSystem::LaunchMissile(int32_t missileIndex, engine::SceneObject* target) {
    if (!ValidIndex(missileIndex, "LaunchMissile")) return;
    MissileInfo& info = missileInfoArray[missileIndex];
    Missile* missile = info.MissileGameObject();
    // An empty mount or an outdated pointer launches nothing, costs no missile and starts no
    // reload.
    if (!Hanging(missile, GetObject())) {
        info.SetMissileGameObject(nullptr);
        return;
    }
    missile->Launch(m_FighterCurrentVelocity, target);
    info.SetMissileGameObject(nullptr);
    info.SetReloadTimer(missileReloadTime);
    // Taken before the count is lowered, while it still includes the missile just launched. With 2
    // mounts and 3 missiles left, 3 - 2 = 1 lies in reserve, so this mount may reload. With 2 left
    // the difference is 0 and the mount stays empty, unless missileInfinite is set.
    const int64_t beyondMounts = int64_t(m_MissileCurrentNum) - int64_t(missileInfoArray.size());
    info.SetCanReload(beyondMounts > 0 ? true : missileInfinite);
    // The count stops at 0, which an infinite supply can reach while it goes on launching.
    if (m_MissileCurrentNum > 0) m_MissileCurrentNum -= 1;
}

void AIFighterMissileSystem::ResetSettings() {
    // Old missiles go back first, and this also clears the timers and reload permissions of the
    // previous life, so Update cannot refill a mount that the new count leaves empty.
    for (int32_t i = 0; i < static_cast<int32_t>(missileInfoArray.size()); ++i) UnLoadMissile(i);
    if (missileNum < 0) missileNum = 0;
    m_MissileCurrentNum = missileNum;
    const size_t mounts = missileInfoArray.size();
    // With 4 mounts, 3 missiles fill mounts 0 to 2, while 6 fill all four and leave 2 in reserve.
    // An infinite supply fills every mount whatever missileNum says.
    const size_t fill =
        (missileInfinite || static_cast<size_t>(missileNum) >= mounts) ? mounts : static_cast<size_t>(missileNum);

    if (!engine::Alive(m_MissilePool)) {
        m_MissilePool = nullptr;
        if (!engine::Alive(misslePrefab)) {
            if (!missileInfoArray.empty())
                Log::Error("AIFighterMissileSystem on {0}: misslePrefab is not set; the fighter carries no missiles",
                           Name());
        } else if (PoolManager* manager = PoolManager::GetInstance()) {
            m_MissilePool = manager->GetPool_AutoCreate(misslePrefab);
        } else {
            Log::Error("AIFighterMissileSystem on {0}: no PoolManager in the scene for the missiles", Name());
        }
    }
    // Has to follow the pool lookup, because LoadMissile returns at once without a living pool.
    for (size_t i = 0; i < fill; ++i) LoadMissile(static_cast<int32_t>(i));

    // Measuring restarts here, so the move to a new spawn point does not count as speed.
    m_FighterPreviousFramePos = GetTransform()->Position();
    m_FighterCurrentVelocity = engine::Vector3(0.0f);
}

void AIFighterMissileSystem::OnEnable() {
    if (m_HasBeenInit) ResetSettings();
}

void AIFighterMissileSystem::Start() {
    ResetSettings();
    m_HasBeenInit = true;
}

void AIFighterMissileSystem::FixedUpdate() {
    const float dt = engine::Time::DeltaTime();
    const engine::Vector3 position = GetTransform()->Position();
    // This velocity is what LaunchMissile passes to the missile. It keeps its last value when the
    // step is 0.
    if (dt > 0.0f) m_FighterCurrentVelocity = (position - m_FighterPreviousFramePos) / dt;
    m_FighterPreviousFramePos = position;
}

void AIFighterMissileSystem::Update() {
    const float dt = engine::Time::DeltaTime();
    for (int32_t i = 0; i < static_cast<int32_t>(missileInfoArray.size()); ++i) {
        MissileInfo& info = missileInfoArray[i];
        // Mounts reload independently, each on its own timer, so two launched together also come
        // back together.
        if (Hanging(info.MissileGameObject(), GetObject()) || !info.CanReload()) continue;
        // Loading waits for the frame after the timer has run out: 1 s with frames of 0.5 s takes
        // two frames of countdown and loads in the third. If the load fails, the permission stays
        // set and the next frame tries again.
        if (info.ReloadTimer() > 0.0f)
            info.SetReloadTimer(info.ReloadTimer() - dt);
        else
            LoadMissile(i);
    }
}
