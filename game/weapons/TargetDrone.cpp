/*
 * Moves a target at constant velocity and tracks its life. Enabling refills the life, FixedUpdate
 * moves the drone, and ReduceLife counts hits until the life reaches 0. It then spawns the effect,
 * adds the kill and deactivates the object, in that order.
 */
#include "game/weapons/TargetDrone.h"

#include <algorithm>

#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "game/weapons/Pool.h"
#include "game/weapons/PoolItem.h"
#include "game/weapons/PoolManager.h"
#include "game/core/MissionResults.h"

void TargetDrone::Fields(engine::FieldVisitor& v) {
    engine::Field(v, "lifeMax", lifeMax);
    engine::Field(v, "velocity", velocity);
    engine::Field(v, "dieEffect", dieEffect);
}

void TargetDrone::TraceFields(engine::FieldVisitor& v) {
    engine::Field(v, "life", m_LifeCurrent);
    engine::Field(v, "hits", m_HitCount);
}

// Enabling the drone again restores full life but keeps the hit count.
void TargetDrone::OnEnable() { m_LifeCurrent = lifeMax; }

// The step is scaled by time: 80 m/s over a step of 0.02 s moves the drone 1.6 m along the world
// axis.
void TargetDrone::FixedUpdate() { GetTransform()->Translate(velocity * engine::Time::DeltaTime(), true); }

// Keeps life within 0 to lifeMax, which must not be negative for the clamp to be valid. Reaching 0
// this way does not run the death steps; only ReduceLife does.
void TargetDrone::SetLifeCurrent(int32_t life) { m_LifeCurrent = std::clamp(life, 0, lifeMax); }

void TargetDrone::AddLife(int32_t life) { SetLifeCurrent(m_LifeCurrent + life); }

void TargetDrone::ReduceLife(int32_t life) {
    // A dead drone ignores further hits, so its kill counts once. From life 100, hits of 40 leave
    // 60, 20 and 0; a fourth changes nothing.
    if (m_LifeCurrent <= 0) return;
    ++m_HitCount;
    m_LifeCurrent = std::max(0, m_LifeCurrent - life);
    if (m_LifeCurrent > 0) return;
    engine::Log::Info("{0} destroyed at {1} s", Name(), engine::Time::GameTime());
    if (engine::Alive(dieEffect)) {
        if (PoolManager* manager = PoolManager::GetInstance()) {
            if (Pool* pool = manager->GetPool_AutoCreate(dieEffect))
                pool->SpawnGameObjectPoolItem(GetTransform()->Position(), GetTransform()->Rotation());
        } else {
            engine::Log::Error("TargetDrone on {0}: no PoolManager in the scene for the die effect", Name());
        }
    }
    // Counted whether or not an effect could be shown.
    MissionResults::AddKill();
    GetObject()->SetActive(false);
}
