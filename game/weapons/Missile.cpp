/*
 * Carries a pooled missile through one flight. Load hangs it on a mount and takes layers out of
 * its hit mask, Launch frees it, and the fixed step then activates it, steers it and sets its
 * velocity. The per-frame step ends the flight, either on a timeout or when a ray between the last
 * two detection points strikes something. Both endings meet in MissileDestroy, which gives the
 * layers back and recycles the object. Guidance only decides a rotation and a tracking flag that
 * Movement then applies, so it has to run first. Start resolves the pools once, while OnEnable
 * clears the flight state for each reuse.
 */
#include "game/weapons/Missile.h"
#include "game/weapons/hud/HitConfirmation.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "engine/math/Rotation.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/ITrailEffect.h"
#include "game/core/LayerMask.h"
#include "game/core/LifeSystem.h"
#include "game/weapons/Pool.h"
#include "game/weapons/PoolManager.h"

using engine::SceneObject;
using engine::Vector3;

namespace {
// Shorter paths and lines of sight than this are treated as zero: no ray
// is cast along them and no direction is taken from them.
constexpr float MIN_LENGTH = 1e-5f;
// The seeker angle is kept in degrees, but the vector form of RotateTowards is given its limit in
// radians.
constexpr float DEG_TO_RAD = 3.14159265358979f / 180.0f;

bool Usable(const SceneObject* o) { return engine::Alive(o); }

// Null means "no effect": either none was set or the scene has no manager. The code that spawns
// effects tests the pool first, so the missile still flies and hits without them.
Pool* PoolOf(PoolItem* item) {
    if (!engine::Alive(item)) return nullptr;
    PoolManager* manager = PoolManager::GetInstance();
    if (!manager) {
        engine::Log::Error("Missile: no PoolManager in the scene for the effect {0}", item->Name());
        return nullptr;
    }
    return manager->GetPool_AutoCreate(item);
}

// Looks through the copy's own components and returns the first that implements the interface, or
// null if none does.
ITrailEffect* TrailOf(SceneObject* copy) {
    if (!copy) return nullptr;
    for (const auto& c : copy->Components())
        if (auto* t = dynamic_cast<ITrailEffect*>(c.get())) return t;
    return nullptr;
}
} // namespace

// The pool, handler and copy pointers are left out because Start, OnEnable and Activate fill them
// at run time.
void Missile::TrailEffectInfo::Fields(engine::FieldVisitor& v) {
    engine::Field(v, "trail", trail);
    engine::Field(v, "trailMountPoint", trailMountPoint);
}

void Missile::HitEffectInfo::Fields(engine::FieldVisitor& v) {
    engine::Field(v, "effect", effect);
    engine::Field(v, "hitMatchLayer", hitMatchLayer);
}

void Missile::SelfDestructEffectInfo::Fields(engine::FieldVisitor& v) { engine::Field(v, "effect", effect); }

void Missile::Fields(engine::FieldVisitor& v) {
    engine::Field(v, "tagWhenLoaded", tagWhenLoaded);
    engine::Field(v, "tagWhenLaunched", tagWhenLaunched);
    engine::Field(v, "guidanceType", guidanceType);
    engine::Field(v, "sightViewAngle", sightViewAngle);
    engine::Field(v, "sightDistance", sightDistance);
    engine::Field(v, "motorLifetime", motorLifetime);
    engine::Field(v, "acceleration", acceleration);
    engine::Field(v, "turnRate", turnRate);
    engine::Field(v, "EjectVelocity", EjectVelocity);
    engine::Field(v, "dropDelay", dropDelay);
    engine::Field(v, "trackDelay", trackDelay);
    engine::Field(v, "autoDestroyTime", autoDestroyTime);
    engine::Field(v, "hitAttackTargetDamage", hitAttackTargetDamage);
    engine::Field(v, "collisionDetectLayer", collisionDetectLayer);
    engine::Field(v, "collisionDetectPoint", collisionDetectPoint);
    engine::Field(v, "attachPoint", attachPoint);
    engine::Field(v, "trailEffectInfoArray", trailEffectInfoArray);
    engine::Field(v, "hitEffectInfoArray", hitEffectInfoArray);
    engine::Field(v, "selfDestructEffectInfo", selfDestructEffectInfo);
    engine::Field(v, "playSelfDestructEffect", playSelfDestructEffect);
    engine::Field(v, "mixerGroup", mixerGroup);
    engine::Field(v, "fireClip", fireClip);
    engine::Field(v, "fireVolume", fireVolume);
    engine::Field(v, "fireMinDistance", fireMinDistance);
    engine::Field(v, "fireMaxDistance", fireMaxDistance);
    engine::Field(v, "loopClip", loopClip);
    engine::Field(v, "loopVolume", loopVolume);
    engine::Field(v, "loopMinDistance", loopMinDistance);
    engine::Field(v, "loopMaxDistance", loopMaxDistance);
}

void Missile::TraceFields(engine::FieldVisitor& v) {
    engine::Field(v, "launched", m_IsLaunched);
    engine::Field(v, "activated", m_IsActivated);
    engine::Field(v, "speed", m_MissileSpeed);
    engine::Field(v, "tracking", m_AttackTargetTracking);
    std::string target = Usable(m_AttackTarget) ? m_AttackTarget->Name() : std::string();
    engine::Field(v, "target", target);
}

engine::AudioSource* Missile::MakeSource(const std::shared_ptr<engine::AudioClip>& clip, bool loop, float volume,
                                         float minDistance, float maxDistance) {
    auto* source = GetObject()->AddComponent<engine::AudioSource>();
    if (!source) return nullptr;
    // Activate starts the sounds, so they must not begin while the missile is still hanging on its
    // mount.
    source->playOnAwake = false;
    source->clip = clip;
    source->loop = loop;
    source->dopplerLevel = 0.0f;
    source->spatialBlend = 1.0f;
    source->volume = volume;
    source->pitch = 1.0f;
    source->minDistance = minDistance;
    source->maxDistance = maxDistance;
    source->outputAudioMixerGroup = mixerGroup;
    return source;
}

void Missile::Awake() {
    m_Rigidbody = GetComponent<engine::Rigidbody>();
    // Without a clip no source is made and the pointer stays null, which is why Activate and
    // MissileDestroy test it before use.
    if (fireClip) m_FireSource = MakeSource(fireClip, false, fireVolume, fireMinDistance, fireMaxDistance);
    if (loopClip) m_LoopSource = MakeSource(loopClip, true, loopVolume, loopMinDistance, loopMaxDistance);
}

void Missile::Start() {
    // Pools are looked up once per object, not once per flight; later flights reuse the pointers.
    if (m_HasBeenInit) return;
    m_HasBeenInit = true;
    // The missile never collides physically: the hit test alone finds what it strikes.
    if (m_Rigidbody) m_Rigidbody->SetDetectCollisions(false);
    for (TrailEffectInfo& info : trailEffectInfoArray) {
        info.trailPool = PoolOf(info.trail);
        info.trailEffectComponentHandler = nullptr;
    }
    for (HitEffectInfo& info : hitEffectInfoArray) info.effectPool = PoolOf(info.effect);
    selfDestructEffectInfo.effectPool = PoolOf(selfDestructEffectInfo.effect);
}

// Prepares a recycled object for its next flight; clearing m_DestroyLock is what lets that flight
// end. The hit mask is not restored here, so MissileDestroy or ResetCollisionDetectLayer must have
// done it before.
void Missile::OnEnable() {
    m_AttackTarget = nullptr;
    m_IsLaunched = false;
    m_IsActivated = false;
    m_AttackTargetTracking = false;
    m_DestroyLock = false;
    m_LaunchTime = 0.0;
    m_ActivateTime = 0.0;
    m_LaunchSpeed = 0.0f;
    m_MissileSpeed = 0.0f;
    m_LaunchVelocity = Vector3(0.0f);
    m_AttackTargetPreviousPosition = Vector3(0.0f);
    if (m_Rigidbody) {
        m_Rigidbody->SetUseGravity(false);
        m_Rigidbody->SetIsKinematic(true);
    }
    for (TrailEffectInfo& info : trailEffectInfoArray) {
        info.trailEffectComponentHandler = nullptr;
        info.trailObject = nullptr;
    }
}

void Missile::Load(SceneObject* owner, engine::Transform* parent) {
    m_Owner = owner;
    // Only bits that were really set are recorded. With mask 0110, owner bit 0010 and own bit
    // 1000, removed is 0010 and the mask becomes 0100; 1000 is not recorded, so it is not added
    // when the bits are given back.
    int32_t removed = 0;
    if (Usable(owner)) removed |= LayerToMask(owner->Layer()) & collisionDetectLayer;
    removed |= LayerToMask(GetObject()->Layer()) & collisionDetectLayer;
    collisionDetectLayer &= ~removed;
    // Adds to the earlier bits instead of replacing them, so a second Load without a reset in
    // between does not lose what the first one took out.
    m_RemovedLayerBits |= removed;

    engine::Transform* t = GetTransform();
    if (parent && engine::Alive(parent->GetObject())) t->SetParent(parent, true);
    if (attachPoint) {
        // Moves the missile so that its attach point, not its origin, meets the mount. An
        // unrotated attach point at local (0, 0.2, 0) puts the missile at (0, -0.2, 0). The values
        // are local, so the parent has to be set first.
        t->SetLocalPosition(-attachPoint->LocalPosition());
        t->SetLocalEulerAngles(-attachPoint->LocalEulerAngles());
    }
    if (m_Rigidbody) {
        m_Rigidbody->SetUseGravity(false);
        m_Rigidbody->SetIsKinematic(true);
    }
    GetObject()->SetTag(tagWhenLoaded);
}

void Missile::Launch(const Vector3& basicVelocity, SceneObject* attackTarget) {
    GetTransform()->SetParent(nullptr, true);
    m_AttackTarget = attackTarget;
    m_IsLaunched = true;
    m_LaunchTime = engine::Time::GameTime();
    m_LaunchVelocity = basicVelocity;
    if (m_Rigidbody) {
        m_Rigidbody->SetIsKinematic(false);
        // With a drop, the missile falls under gravity, and EjectVelocity, given in the missile's
        // own axes, is turned into world axes before it is added. Without one, the velocity is
        // first set by Movement in the next fixed step.
        if (dropDelay > 0.0f) {
            m_Rigidbody->SetUseGravity(true);
            m_Rigidbody->SetVelocity(basicVelocity + GetTransform()->TransformDirection(EjectVelocity));
        }
    }
    GetObject()->SetTag(tagWhenLaunched);
}

// Clearing the record makes a second call harmless, so an owner may call this before
// MissileDestroy does.
void Missile::ResetCollisionDetectLayer() {
    collisionDetectLayer |= m_RemovedLayerBits;
    m_RemovedLayerBits = 0;
}

Vector3 Missile::DetectPointPosition() const {
    return collisionDetectPoint ? collisionDetectPoint->Position() : GetTransform()->Position();
}

void Missile::FixedUpdate() {
    if (!m_IsLaunched) return;
    const float dt = engine::Time::DeltaTime();
    if (!m_IsActivated) {
        const double t = engine::Time::GameTime();
        // With dropDelay 0.33 and a launch at 10.0, the motor starts in the first fixed step later
        // than 10.33. A delay of zero or less starts it in the first step after launch.
        if (!(dropDelay > 0.0f && t - m_LaunchTime <= dropDelay)) Activate();
    }
    // Before activation this just clears the tracking flag, and Movement is skipped so that it
    // does not overwrite the velocity of the fall.
    Guidance(dt);
    if (m_IsActivated) Movement(dt);
}

void Missile::Activate() {
    m_IsActivated = true;
    m_ActivateTime = engine::Time::GameTime();
    // After a drop the body's velocity includes the fall. Without a drop the body was never given
    // the launch velocity, so the stored one is used.
    const Vector3 v = (dropDelay > 0.0f && m_Rigidbody) ? m_Rigidbody->Velocity() : m_LaunchVelocity;
    // Only the part along the nose is kept, because Movement flies the missile straight along its
    // forward axis. A velocity of (0, -6, 200) in the missile's axes gives a speed of 200.
    const float forwardSpeed = GetTransform()->InverseTransformDirection(v).z;
    m_LaunchSpeed = forwardSpeed;
    m_MissileSpeed = forwardSpeed;
    if (m_Rigidbody) m_Rigidbody->SetUseGravity(false);
    if (Usable(m_AttackTarget)) m_AttackTargetPreviousPosition = m_AttackTarget->GetTransform()->Position();

    for (TrailEffectInfo& info : trailEffectInfoArray) {
        if (!engine::Alive(info.trailPool)) continue;
        engine::Transform* mount = info.trailMountPoint ? info.trailMountPoint : GetTransform();
        SceneObject* copy = info.trailPool->SpawnGameObjectPoolItem(mount->Position(), mount->Rotation());
        info.trailEffectComponentHandler = TrailOf(copy);
        info.trailObject = info.trailEffectComponentHandler ? copy : nullptr;
        if (copy && !info.trailEffectComponentHandler)
            engine::Log::Error("Missile: the trail {0} does not implement ITrailEffect", copy->Name());
        if (info.trailEffectComponentHandler) info.trailEffectComponentHandler->Attach(mount);
    }
    if (m_FireSource) m_FireSource->Play();
    if (m_LoopSource) m_LoopSource->Play();
    // OnEnable does not reset this point. Without this line the first ray of a reused missile
    // would start where its last flight ended and could strike anything in between.
    m_PreviousPosition = DetectPointPosition();
}

// Each early exit clears the tracking flag, and Movement then leaves the rotation alone, so a
// missile without a usable target flies straight on.
void Missile::Guidance(float dt) {
    if (!Usable(m_AttackTarget) || !m_IsActivated) {
        m_AttackTargetTracking = false;
        return;
    }
    engine::Transform* t = GetTransform();
    const Vector3 position = t->Position();
    const Vector3 targetPosition = m_AttackTarget->GetTransform()->Position();
    const Vector3 d = targetPosition - position;
    const float R = engine::Magnitude(d);
    // A target at the missile's own position gives no line of sight.
    if (!(R > MIN_LENGTH) || !std::isfinite(R)) {
        m_AttackTargetTracking = false;
        return;
    }
    const Vector3 u = d / R;
    const float alpha = engine::Angle(t->Forward(), u);
    const double now = engine::Time::GameTime();
    // The angle is measured from the nose to one side, so a limit of 120 degrees accepts targets
    // somewhat behind the missile. The test is repeated each step: a target that leaves the cone
    // or range can be picked up again later.
    if (!(now - m_ActivateTime > trackDelay && alpha < sightViewAngle && R < sightDistance)) {
        m_AttackTargetTracking = false;
        return;
    }
    m_AttackTargetTracking = true;
    if (guidanceType == GuidanceType::Pursuit) {
        m_GuidedRotation = engine::LookRotation(u, t->Up());
        return;
    }
    const Vector3 w = dt > 0.0f ? (targetPosition - m_AttackTargetPreviousPosition) / dt : Vector3(0.0f);
    const float burn = std::max(motorLifetime, 0.0f);
    // Estimates the speed for the rest of the approach, capped at what the motor can reach. With
    // launch speed 200, acceleration 200, a burn of 3 s, 1 s elapsed and a present speed of 400,
    // it is min(800, 600) = 600. The lower bound keeps the division below from meeting zero or a
    // negative speed.
    const float s = std::max(std::min(m_LaunchSpeed + acceleration * burn,
                                      m_MissileSpeed + acceleration * static_cast<float>(now - m_ActivateTime)),
                             MINIMUM_GUIDE_SPEED);
    // R / s is the estimated time to reach the target. At a distance of 1200 and a speed of 600
    // that is 2 s, so a target moving at 100 is aimed at 200 ahead of its position.
    const Vector3 p = targetPosition + w * (R / s);
    const Vector3 toAim = p - position;
    const float aimLength = engine::Magnitude(toAim);
    const Vector3 a = (aimLength > MIN_LENGTH && std::isfinite(aimLength)) ? toAim / aimLength : u;
    // Holds the lead to nine tenths of the seeker angle, so that turning onto the aim point does
    // not push the target out of view. A 90 degree seeker allows at most 81 degrees of lead.
    const Vector3 limited = engine::RotateTowards(u, a, sightViewAngle * DEG_TO_RAD * 0.9f, 0.0f);
    m_GuidedRotation = engine::LookRotation(limited, t->Up());
    m_AttackTargetPreviousPosition = targetPosition;
}

void Missile::Movement(float dt) {
    engine::Transform* t = GetTransform();
    // turnRate limits the turn per step: a rate of 60 with a step of 0.02 s allows 1.2 degrees.
    if (m_AttackTargetTracking) t->SetRotation(engine::RotateTowards(t->Rotation(), m_GuidedRotation, turnRate * dt));
    const double elapsed = engine::Time::GameTime() - m_ActivateTime;
    // Speed grows only during the burn and then stays constant, as nothing here takes any away. A
    // lifetime of zero or less means no burn at all.
    if (motorLifetime > 0.0f && elapsed <= motorLifetime) m_MissileSpeed += acceleration * dt;
    const Vector3 velocity = t->Forward() * m_MissileSpeed;
    if (m_Rigidbody) m_Rigidbody->SetVelocity(velocity);
    else t->Translate(velocity * dt, true);
}

void Missile::Update() {
    if (!m_IsLaunched || !m_IsActivated) return;
    // The mask of this flight: a self-destruct below gives the owner's layers
    // back, but a hit found in the same frame must still not strike the owner.
    const int32_t mask = collisionDetectLayer;
    TargetCheck();
    SelfDestructCheck();
    const Vector3 P = DetectPointPosition();
    const Vector3 from = m_PreviousPosition;
    // Stored before the early return below, so the next ray starts from this frame even when this
    // one has no path to test.
    m_PreviousPosition = P;
    const Vector3 delta = P - from;
    const float length = engine::Magnitude(delta);
    // A missile standing still (or in its first frame) has no path to test.
    if (!(length > MIN_LENGTH) || !std::isfinite(length)) return;
    engine::RaycastHit hit;
    if (engine::Physics::Raycast(from, delta / length, hit, length, mask, engine::QueryTriggerInteraction::Ignore))
        OnHit(hit.point, hit.normal, hit.object);
}

// A target that is alive but inactive is dropped as well. The pointer is not set again during the
// flight, so the missile goes on unguided until it hits or times out.
void Missile::TargetCheck() {
    if (m_AttackTarget && (!Usable(m_AttackTarget) || !m_AttackTarget->ActiveInHierarchy())) m_AttackTarget = nullptr;
}

void Missile::SelfDestructCheck() {
    // Counted from launch, so the drop uses up part of the time, though Update gets here only
    // after activation.
    if (engine::Time::GameTime() - m_LaunchTime <= autoDestroyTime) return;
    if (m_DestroyLock) return;
    if (playSelfDestructEffect && engine::Alive(selfDestructEffectInfo.effectPool))
        selfDestructEffectInfo.effectPool->SpawnGameObjectPoolItem(GetTransform()->Position(),
                                                                   GetTransform()->Rotation());
    MissileDestroy();
}

void Missile::OnHit(const Vector3& point, const Vector3& normal, SceneObject* struck) {
    if (!struck) return;
    for (HitEffectInfo& info : hitEffectInfoArray) {
        // The first entry whose layers match ends the search, even if its pool is gone. Entries
        // for particular layers therefore have to stand before one that matches everything.
        if (!LayerInMask(struck->Layer(), info.hitMatchLayer)) continue;
        if (engine::Alive(info.effectPool))
            info.effectPool->SpawnGameObjectPoolItem(point + normal * HIT_EFFECT_OFFSET, engine::LookRotation(normal));
        break;
    }
    if (LifeSystem* life = struck->GetComponentInParent<LifeSystem>()) {
        // Read before the damage so that striking something already dead is not reported. The last
        // argument of the report is true only when this hit brought the life to zero or below.
        const bool wasAlive = life->LifeCurrent() > 0;
        life->ReduceLife(hitAttackTargetDamage);
        if (wasAlive) ReportHitToOwner(m_Owner, point, life->LifeCurrent() <= 0);
    }
    // Comes last because it clears m_Owner, which the report above still needs.
    MissileDestroy();
}

void Missile::MissileDestroy() {
    // A timeout and a hit can fall in the same frame. The second call stops here, so the object is
    // recycled and counted once per flight.
    if (m_DestroyLock) return;
    m_DestroyLock = true;
    ++m_DestroyCount;
    ResetCollisionDetectLayer();
    m_Owner = nullptr;
    GetObject()->SetTag(tagWhenLoaded);
    for (TrailEffectInfo& info : trailEffectInfoArray) {
        // A trail whose pool was torn down meanwhile is gone: nothing to detach.
        if (info.trailEffectComponentHandler && Usable(info.trailObject)) info.trailEffectComponentHandler->Detach();
        info.trailEffectComponentHandler = nullptr;
        info.trailObject = nullptr;
    }
    if (m_FireSource) m_FireSource->Stop();
    if (m_LoopSource) m_LoopSource->Stop();
    Recycle();
}
