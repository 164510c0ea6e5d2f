#pragma once
// A machine-gun round, shared by the player's and the AI fighters' guns.
// Pooled: the gun spawns it at the muzzle and calls OpenFire with the
// aircraft's velocity; the physics then carries it (it never collides
// physically). Each frame a ray cast along the path each detect point moved
// since the last frame finds what it strikes, so even a fast round cannot
// pass through a thin target between frames. A hit shows an impact effect
// chosen by the struck layer, costs the struck object's LifeSystem
// `hitDamage`, and sends the round back to its pool, as does the end of its
// lifetime.

#include <cstdint>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/math/Types.h"
#include "game/weapons/PoolItem.h"

namespace engine {
class Rigidbody;
class SceneObject;
class Transform;
} // namespace engine

class Pool;

class Bullet : public PoolItem {
    ENGINE_COMPONENT(Bullet)

public:
    struct ImpactEffectInfo {
        PoolItem* effect = nullptr;
        int32_t hitMatchLayer = 0; // struck layers this effect is shown for

        Pool* effectPool = nullptr;

        void Fields(engine::FieldVisitor& v);
    };

    // Offset of an impact effect from the struck surface along its normal.
    static constexpr float IMPACT_EFFECT_OFFSET = 1.5f;

    // --- settings (from the template) ---
    std::vector<engine::Transform*> collisionDetectPoints; // empty: the root's path is tested
    int32_t collisionDetectLayer = -1;
    float speed = 300.0f;         // m/s, added to the firing aircraft's velocity
    float autoDestroyTime = 3.0f; // seconds after firing
    int32_t hitDamage = 2;
    std::vector<ImpactEffectInfo> impactEffectInfoArray; // in priority order

    // Starts a round just spawned at the muzzle: `owner` is the firing
    // aircraft, `baseVelocity` its velocity (m/s).
    void OpenFire(engine::SceneObject* owner, const engine::Vector3& baseVelocity);
    // Back to the pool, once per flight; gives back the layer bits OpenFire
    // took out of the hit mask.
    void BulletDestroy();

    // Run-time state, for tests and the trace.
    engine::SceneObject* Owner() const { return m_Owner; }
    double LaunchTime() const { return m_LaunchTime; }
    bool IsDestroyLocked() const { return m_DestroyLock; }
    engine::Rigidbody* Body() const { return m_Rigidbody; }
    const std::vector<engine::Vector3>& PreviousPositions() const { return m_PreviousPositionArray; }
    // Times BulletDestroy did its work.
    int32_t DestroyCount() const { return m_DestroyCount; }

    void Fields(engine::FieldVisitor& v) override;

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void Update() override;

private:
    engine::Vector3 PointPosition(size_t index) const;
    // Tests one path with `mask`; true when it hit (and the hit was handled).
    bool TestPath(size_t index, int32_t mask);
    void OnHit(const engine::Vector3& point, const engine::Vector3& normal, engine::SceneObject* struck);

    engine::SceneObject* m_Owner = nullptr;
    std::vector<engine::Vector3> m_PreviousPositionArray;
    double m_LaunchTime = 0.0;
    bool m_IsFired = false;
    bool m_DestroyLock = false;
    engine::Rigidbody* m_Rigidbody = nullptr;
    // The bits OpenFire took out of collisionDetectLayer (only those that
    // were set), so that giving them back never widens the template's mask.
    int32_t m_RemovedLayerBits = 0;
    int32_t m_DestroyCount = 0;
    bool m_HasBeenInit = false;
};
