#pragma once
// A guided missile, shared by the player's and the AI fighters' missile
// systems. Pooled: its owner spawns it at a mount, hangs it there (Load) and
// fires it (Launch). From then on it runs by itself: it may drop clear of
// the aircraft first, then its motor burns while a seeker steers it onto the
// target (pure pursuit or lead pursuit). A per-frame ray cast along the path
// flown since the last frame finds what it strikes; the struck object's
// LifeSystem loses `hitAttackTargetDamage`, a hit effect chosen by the
// struck layer appears, and the missile goes back to its pool. A missile
// that hits nothing destroys itself `autoDestroyTime` after launch.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/math/Types.h"
#include "game/weapons/PoolItem.h"

namespace engine {
class AudioClip;
class AudioMixerGroup;
class AudioSource;
class Rigidbody;
class SceneObject;
class Transform;
} // namespace engine

class ITrailEffect;
class Pool;

class Missile : public PoolItem {
    ENGINE_COMPONENT(Missile)

public:
    enum class GuidanceType : int32_t { Pursuit = 0, Lead = 1 };

    struct TrailEffectInfo {
        PoolItem* trail = nullptr;                  // template whose root also implements ITrailEffect
        engine::Transform* trailMountPoint = nullptr;

        Pool* trailPool = nullptr;
        ITrailEffect* trailEffectComponentHandler = nullptr;
        engine::SceneObject* trailObject = nullptr; // the copy behind the handler, for liveness checks

        void Fields(engine::FieldVisitor& v);
    };

    struct HitEffectInfo {
        PoolItem* effect = nullptr;
        int32_t hitMatchLayer = 0; // layers this effect is shown for

        Pool* effectPool = nullptr;

        void Fields(engine::FieldVisitor& v);
    };

    struct SelfDestructEffectInfo {
        PoolItem* effect = nullptr;

        Pool* effectPool = nullptr;

        void Fields(engine::FieldVisitor& v);
    };

    static constexpr float MINIMUM_GUIDE_SPEED = 1.0f;
    // Offset of a hit effect from the struck surface along its normal.
    static constexpr float HIT_EFFECT_OFFSET = 1.5f;

    // --- settings (from the template) ---
    std::string tagWhenLoaded = "Untagged";
    std::string tagWhenLaunched = "Missile";
    GuidanceType guidanceType = GuidanceType::Pursuit;
    float sightViewAngle = 120.0f;
    float sightDistance = 20000.0f;
    float motorLifetime = 3.0f;
    float acceleration = 15.0f;
    float turnRate = 45.0f;
    engine::Vector3 EjectVelocity{0.0f, 0.0f, 0.0f};
    float dropDelay = 0.33f;
    float trackDelay = 0.25f;
    float autoDestroyTime = 10.0f;
    int32_t hitAttackTargetDamage = 10;
    int32_t collisionDetectLayer = -1;
    engine::Transform* collisionDetectPoint = nullptr;
    engine::Transform* attachPoint = nullptr;
    std::vector<TrailEffectInfo> trailEffectInfoArray;
    std::vector<HitEffectInfo> hitEffectInfoArray;
    SelfDestructEffectInfo selfDestructEffectInfo;
    bool playSelfDestructEffect = false;
    std::shared_ptr<engine::AudioMixerGroup> mixerGroup;
    std::shared_ptr<engine::AudioClip> fireClip;
    float fireVolume = 1.0f;
    float fireMinDistance = 25.0f;
    float fireMaxDistance = 500.0f;
    std::shared_ptr<engine::AudioClip> loopClip;
    float loopVolume = 1.0f;
    float loopMinDistance = 25.0f;
    float loopMaxDistance = 500.0f;

    // Hangs the missile on a mount of `owner` (the aircraft's object).
    void Load(engine::SceneObject* owner, engine::Transform* parent);
    // Fires it with the aircraft's world velocity, at a target or unguided.
    void Launch(const engine::Vector3& basicVelocity, engine::SceneObject* attackTarget);
    // Gives back to `collisionDetectLayer` the layer bits Load took out;
    // for an owner that takes an unfired missile off its mount.
    void ResetCollisionDetectLayer();

    engine::SceneObject* AttackTarget() const { return m_AttackTarget; }
    bool AttackTargetTracking() const { return m_AttackTargetTracking; }

    // Run-time state, read by tests, the radar and the trace.
    engine::SceneObject* Owner() const { return m_Owner; }
    bool IsLaunched() const { return m_IsLaunched; }
    bool IsActivated() const { return m_IsActivated; }
    double LaunchTime() const { return m_LaunchTime; }
    double ActivateTime() const { return m_ActivateTime; }
    float LaunchSpeed() const { return m_LaunchSpeed; }
    float MissileSpeed() const { return m_MissileSpeed; }
    const engine::Quaternion& GuidedRotation() const { return m_GuidedRotation; }
    // Times MissileDestroy did its work (once per flight).
    int32_t DestroyCount() const { return m_DestroyCount; }
    engine::Rigidbody* Body() const { return m_Rigidbody; }

    void Fields(engine::FieldVisitor& v) override;
    void TraceFields(engine::FieldVisitor& v) override;

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void FixedUpdate() override;
    void Update() override;

private:
    void Activate();
    void Guidance(float dt);
    void Movement(float dt);
    void TargetCheck();
    void SelfDestructCheck();
    void HitTest();
    void OnHit(const engine::Vector3& point, const engine::Vector3& normal, engine::SceneObject* struck);
    void MissileDestroy();
    engine::Vector3 DetectPointPosition() const;
    engine::AudioSource* MakeSource(const std::shared_ptr<engine::AudioClip>& clip, bool loop, float volume,
                                    float minDistance, float maxDistance);

    engine::SceneObject* m_Owner = nullptr;
    bool m_IsLaunched = false;
    double m_LaunchTime = 0.0;
    engine::Vector3 m_LaunchVelocity{0.0f};
    float m_LaunchSpeed = 0.0f;
    float m_MissileSpeed = 0.0f;
    bool m_IsActivated = false;
    double m_ActivateTime = 0.0;
    engine::Vector3 m_PreviousPosition{0.0f};
    engine::SceneObject* m_AttackTarget = nullptr;
    bool m_AttackTargetTracking = false;
    engine::Vector3 m_AttackTargetPreviousPosition{0.0f};
    engine::Quaternion m_GuidedRotation{1.0f, 0.0f, 0.0f, 0.0f};
    bool m_DestroyLock = false;
    engine::AudioSource* m_FireSource = nullptr;
    engine::AudioSource* m_LoopSource = nullptr;
    engine::Rigidbody* m_Rigidbody = nullptr;
    // The bits Load took out of collisionDetectLayer (only those that were
    // set), so that giving them back never widens the template's mask.
    int32_t m_RemovedLayerBits = 0;
    int32_t m_DestroyCount = 0;
    bool m_HasBeenInit = false;
};

template <>
inline const engine::EnumInfo* engine::EnumNames<Missile::GuidanceType>() {
    static EnumInfo info{{{"Pursuit", 0}, {"Lead", 1}}};
    return &info;
}
