#pragma once
// Threat sensing of an AI fighter: a hostile aircraft or a missile aimed at
// it abeam or behind, obstacles ahead along five feeler rays, the ground
// below, and recent collisions. It also gives the avoid-hit state a point to
// escape toward. Flags are recomputed every frame, except the collision flag,
// which lasts avoidContinueHitMaxTime after the last qualifying contact.

#include <array>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/math/Types.h"

namespace engine {
class SceneObject;
class Transform;
struct Collision;
} // namespace engine

class AIFighterSensorSystem : public engine::Component {
    ENGINE_COMPONENT(AIFighterSensorSystem)

public:
    static constexpr int CHECK_DIRECTION_COUNT = 5;
    // How far beyond the fighter, away from a contact, the escape point lies.
    static constexpr float AVOID_HIT_DISTANCE = 100.0f;

    // --- settings (from the fighter's template) ---
    engine::Transform* detectStartPoint = nullptr; // origin and axes of sensing; the fighter itself when unset
    float CheckUnitDistance = 50.0f;
    float checkGroundDistance = 100.0f;
    int32_t avoidHitUnitLayer = -1;   // layers that count as obstacles (feelers and contacts)
    int32_t avoidHitGroundLayer = -1; // layers that count as ground
    float avoidContinueHitMaxTime = 0.5f;
    std::string missileTag = "Missile";
    std::vector<std::string> hostileTags;
    float detectUnitRange = 250.0f;

    void Fields(engine::FieldVisitor& v) override;

    void ResetSettings();
    // Where the avoid-hit state should fly: 100 m beyond the fighter away from
    // a contact, 100 m behind it near the ground, else 1 m along the first free
    // feeler (straight behind when none is free).
    engine::Vector3 GetAvoidHitPos();

    bool WillHitUnit() const { return m_WillHitUnit; }
    void SetWillHitUnit(bool v) { m_WillHitUnit = v; }
    bool WillHitGround() const { return m_WillHitGround; }
    void SetWillHitGround(bool v) { m_WillHitGround = v; }
    bool IsHitSomething() const { return m_IsHitSomething; }
    void SetIsHitSomething(bool v) { m_IsHitSomething = v; }
    bool WillBeAttackByMissile() const { return m_WillBeAttackByMissile; }
    void SetWillBeAttackByMissile(bool v) { m_WillBeAttackByMissile = v; }
    bool WillBeAttack() const { return m_WillBeAttack; }
    void SetWillBeAttack(bool v) { m_WillBeAttack = v; }
    const engine::Vector3& IsHit_AvoidPos() const { return m_IsHit_AvoidPos; }
    void SetIsHit_AvoidPos(const engine::Vector3& v) { m_IsHit_AvoidPos = v; }

    const std::array<engine::Vector3, CHECK_DIRECTION_COUNT>& CheckDirections() const {
        return m_AvoidHitUnit_CheckDirections;
    }
    float AvoidContinueHitTimer() const { return m_AvoidContinueHitTimer; }
    bool HasBeenInit() const { return m_HasBeenInit; }

protected:
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

private:
    engine::Transform* DetectTransform();
    bool IsOwn(const engine::SceneObject* o) const;
    void SenseStep();
    bool SearchMissiles(const engine::Vector3& d, const engine::Vector3& f) const;
    bool SearchHostiles(const engine::Vector3& d, const engine::Vector3& f) const;
    // The nearest object struck along the ray that is not part of this fighter.
    const engine::SceneObject* NearestForeignHit(const engine::Vector3& origin, const engine::Vector3& direction,
                                                 float distance) const;
    void UpdateCheckDirections(const engine::Vector3& f, const engine::Vector3& u, const engine::Vector3& r);

    std::array<engine::Vector3, CHECK_DIRECTION_COUNT> m_AvoidHitUnit_CheckDirections{};
    float m_AvoidContinueHitTimer = 0.0f;
    bool m_HasBeenInit = false;
    bool m_ReportedMissingDetectPoint = false;

    bool m_WillHitUnit = false;
    bool m_WillHitGround = false;
    bool m_IsHitSomething = false;
    bool m_WillBeAttackByMissile = false;
    bool m_WillBeAttack = false;
    engine::Vector3 m_IsHit_AvoidPos{0.0f};
};
