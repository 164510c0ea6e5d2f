#pragma once
// Target choice of an AI fighter: each frame it looks for objects carrying
// one of its target tags inside its sight cone, keeps one of them as the
// attack target while it stays active, in the cone and within sight, and
// reports whether that target is within missile range and within the narrow
// gun cone. The behaviour states only read the results.

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace engine {
class SceneObject;
class Transform;
} // namespace engine

class AIFighterAimSystem : public engine::Component {
    ENGINE_COMPONENT(AIFighterAimSystem)

public:
    // The current target and what the fighter may do against it.
    struct SingleTargetStateInfo {
        engine::SceneObject* target = nullptr;
        bool isTargetInFireGunRange = false;
        bool isTargetInMissileAttackRange = false;
        int32_t currentTargetIndex = 0; // index into the seen list for the next pick

        void Fields(engine::FieldVisitor& v);
    };

    // --- settings (from the fighter's template) ---
    engine::Transform* aimSystemTransform = nullptr; // aiming point and direction; the fighter itself when unset
    float sightViewDistance = 1000.0f;
    float attackViewDistance = 500.0f;
    float attackBestDistance = 250.0f;
    float avoidCollideWithTargetDistance = 100.0f;
    float fieldOfView = 120.0f;      // full cone angle, degrees
    float fireGunFieldOfView = 5.0f; // full cone angle, degrees
    std::vector<std::string> attackTargetTagArray;
    SingleTargetStateInfo singleTargetStateInfo;

    void Fields(engine::FieldVisitor& v) override;

    // Drops the current target and moves the pick index on to the next seen object.
    void SwitchTarget();
    // Drops the current target: no target, both flags false.
    void UnlockSingleTarget();
    void ResetSettings();

    const std::vector<engine::SceneObject*>& AttackTargetInSightViewList() const {
        return m_AttackTargetInSightViewList;
    }
    float HalfFieldOfView() const { return m_HalfFieldOfView; }
    float FireGunHalfFieldOfView() const { return m_FireGunHalfFieldOfView; }
    bool HasBeenInit() const { return m_HasBeenInit; }

protected:
    void OnEnable() override;
    void Start() override;
    void Update() override;

private:
    engine::Transform* AimTransform();
    void AimStep();

    std::vector<engine::SceneObject*> m_AttackTargetInSightViewList;
    float m_HalfFieldOfView = 60.0f;
    float m_FireGunHalfFieldOfView = 2.5f;
    bool m_HasBeenInit = false;
    bool m_ReportedMissingAimTransform = false;
};
