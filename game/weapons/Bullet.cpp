/*
 * Flies a pooled round and finds its hits with rays instead of physical contacts. Awake and Start
 * set up the body, the path points and the effect pools; each flight then runs from OnEnable
 * through OpenFire to Update, which checks the lifetime and tests the points' paths until one
 * hits. A hit and the end of the lifetime both lead to BulletDestroy, which restores the mask
 * OpenFire narrowed and recycles the round.
 */
#include "game/weapons/Bullet.h"
#include "game/weapons/hud/HitConfirmation.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "engine/math/Rotation.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/LayerMask.h"
#include "game/core/LifeSystem.h"
#include "game/weapons/Pool.h"
#include "game/weapons/PoolManager.h"

using engine::SceneObject;
using engine::Vector3;

namespace {
// Shorter paths than this are treated as zero: no ray is cast along them
// and no direction is taken from them.
constexpr float MIN_LENGTH = 1e-5f;
} // namespace

// Leaves out effectPool, which is no template setting: Start fills it at run time.
void Bullet::ImpactEffectInfo::Fields(engine::FieldVisitor& v) {
    engine::Field(v, "effect", effect);
    engine::Field(v, "hitMatchLayer", hitMatchLayer);
}

void Bullet::Fields(engine::FieldVisitor& v) {
    engine::Field(v, "collisionDetectPoints", collisionDetectPoints);
    engine::Field(v, "collisionDetectLayer", collisionDetectLayer);
    engine::Field(v, "speed", speed);
    engine::Field(v, "autoDestroyTime", autoDestroyTime);
    engine::Field(v, "hitDamage", hitDamage);
    engine::Field(v, "impactEffectInfoArray", impactEffectInfoArray);
}

void Bullet::Awake() {
    m_Rigidbody = GetComponent<engine::Rigidbody>();
    // Rounds never collide physically: the hit test alone finds what they strike.
    if (m_Rigidbody) m_Rigidbody->SetDetectCollisions(false);
    m_PreviousPositionArray.assign(collisionDetectPoints.empty() ? 1 : collisionDetectPoints.size(), Vector3(0.0f));
    for (size_t i = 0; i < m_PreviousPositionArray.size(); ++i) m_PreviousPositionArray[i] = PointPosition(i);
}

void Bullet::Start() {
    if (m_HasBeenInit) return;
    m_HasBeenInit = true;
    PoolManager* manager = PoolManager::GetInstance();
    for (ImpactEffectInfo& info : impactEffectInfoArray) {
        info.effectPool = nullptr;
        if (!engine::Alive(info.effect)) continue;
        if (!manager) {
            engine::Log::Error("Bullet: no PoolManager in the scene for the effect {0}", info.effect->Name());
            continue;
        }
        info.effectPool = manager->GetPool_AutoCreate(info.effect);
    }
}

void Bullet::OnEnable() {
    m_DestroyLock = false;
    m_IsFired = false;
    m_Owner = nullptr;
    // Without this, a reused round would cast its first ray from where its last flight ended.
    for (size_t i = 0; i < m_PreviousPositionArray.size(); ++i) m_PreviousPositionArray[i] = PointPosition(i);
}

Vector3 Bullet::PointPosition(size_t index) const {
    if (index < collisionDetectPoints.size() && collisionDetectPoints[index] != nullptr)
        return collisionDetectPoints[index]->Position();
    return GetTransform()->Position();
}

void Bullet::OpenFire(SceneObject* owner, const Vector3& baseVelocity) {
    m_Owner = owner;
    // Collects only bits that are set in the mask. With a mask of 14, an owner bit of 4 and a
    // round bit of 1, removed is 4 and the mask becomes 10; BulletDestroy later restores 14, not
    // 15.
    int32_t removed = 0;
    if (engine::Alive(owner)) removed |= LayerToMask(owner->Layer()) & collisionDetectLayer;
    removed |= LayerToMask(GetObject()->Layer()) & collisionDetectLayer;
    collisionDetectLayer &= ~removed;
    m_RemovedLayerBits |= removed;

    const Vector3 velocity = baseVelocity + GetTransform()->Forward() * speed;
    if (m_Rigidbody) {
        m_Rigidbody->SetVelocity(velocity);
    } else {
        engine::Log::Error("Bullet {0} has no Rigidbody; it cannot fly", GetObject()->Name());
    }
    m_LaunchTime = engine::Time::GameTime();
    m_IsFired = true;
    m_DestroyLock = false;
}

void Bullet::Update() {
    if (!m_IsFired) return;
    // The mask of this flight: a lifetime destroy below gives the owner's
    // layer back, but a hit found in the same frame must still not strike it.
    const int32_t mask = collisionDetectLayer;
    if (engine::Time::GameTime() - m_LaunchTime > autoDestroyTime) BulletDestroy();
    for (size_t i = 0; i < m_PreviousPositionArray.size(); ++i)
        if (TestPath(i, mask)) break;
}

bool Bullet::TestPath(size_t index, int32_t mask) {
    const Vector3 current = PointPosition(index);
    const Vector3 from = m_PreviousPositionArray[index];
    // Moves on before the early returns, so the next path starts where this one ended. At 400 m/s
    // and 60 frames a second, one path is about 6.7 m.
    m_PreviousPositionArray[index] = current;
    const Vector3 delta = current - from;
    // The check below is written as a negated comparison so that a NaN length fails it too;
    // neither NaN nor infinity reaches the division.
    const float length = engine::Magnitude(delta);
    // A round standing still (or in its first frame) has no path to test.
    if (!(length > MIN_LENGTH) || !std::isfinite(length)) return false;
    engine::RaycastHit hit;
    if (!engine::Physics::Raycast(from, delta / length, hit, length, mask, engine::QueryTriggerInteraction::Ignore))
        return false;
    OnHit(hit.point, hit.normal, hit.object);
    return true;
}

void Bullet::OnHit(const Vector3& point, const Vector3& normal, SceneObject* struck) {
    if (engine::Alive(struck)) {
        for (ImpactEffectInfo& info : impactEffectInfoArray) {
            if (!LayerInMask(struck->Layer(), info.hitMatchLayer)) continue;
            if (engine::Alive(info.effectPool) && !info.effectPool->IsTornDown())
                info.effectPool->SpawnGameObjectPoolItem(point + normal * IMPACT_EFFECT_OFFSET,
                                                         engine::LookRotation(normal));
            // The first entry whose layers match ends the search even when its pool cannot spawn,
            // so array order decides and no later entry steps in.
            break;
        }
        if (LifeSystem* life = struck->GetComponentInParent<LifeSystem>()) {
            // Read before the damage, so a target already at zero is not reported again. Life
            // going from 2 to 0 reports a hit with the last argument true, from 5 to 3 with false.
            const bool wasAlive = life->LifeCurrent() > 0;
            life->ReduceLife(hitDamage);
            if (wasAlive) ReportHitToOwner(m_Owner, point, life->LifeCurrent() <= 0);
        }
    }
    BulletDestroy();
}

void Bullet::BulletDestroy() {
    // A round that expires and strikes in the same Update gets here twice; the lock keeps it from
    // being counted and recycled a second time.
    if (m_DestroyLock) return;
    m_DestroyLock = true;
    ++m_DestroyCount;
    // The state is put back before Recycle, so the round enters its pool with the template's full
    // mask and no owner.
    collisionDetectLayer |= m_RemovedLayerBits;
    m_RemovedLayerBits = 0;
    m_Owner = nullptr;
    m_IsFired = false;
    Recycle();
}
