#pragma once
// The tests behind the AI fighter's state transitions. Each reads the
// fighter's systems (through its hub) at the moment it is evaluated and
// keeps no state, so one object can serve every state a fan-out reaches.

#include "game/ai/fsm/IFSMTransitionCondition.h"

class AIFighterCenterControlSystem;
namespace engine {
class SceneObject;
}

class AIFighterTransitionCondition : public IFSMTransitionCondition {
public:
    explicit AIFighterTransitionCondition(AIFighterCenterControlSystem* aiFighterCenterControlSystem)
        : m_AIFighterCenterControlSystem(aiFighterCenterControlSystem) {}

    bool CheckCondition() override { return false; }

    // The aim system's current target when it is still in play: set, not
    // destroyed and not back in its pool; null otherwise.
    static engine::SceneObject* LiveTarget(const AIFighterCenterControlSystem* hub);

protected:
    bool TargetExists() const;
    bool TargetInMissileRange() const;
    bool AnyHitThreat() const;
    bool AnyAttackThreat() const;

    AIFighterCenterControlSystem* m_AIFighterCenterControlSystem;
};

#define AI_FIGHTER_CONDITION(Name)                                        \
    class Name final : public AIFighterTransitionCondition {              \
    public:                                                               \
        using AIFighterTransitionCondition::AIFighterTransitionCondition; \
        bool CheckCondition() override;                                   \
    };

// Target seen but beyond missile range.
AI_FIGHTER_CONDITION(AIFighterPatrolToChaseCondition)
// Target within missile range.
AI_FIGHTER_CONDITION(AIFighterPatrolToAttackCondition)
AI_FIGHTER_CONDITION(AIFighterChaseToAttackCondition)
// Target lost.
AI_FIGHTER_CONDITION(AIFighterChaseToPatrolCondition)
// Target slipped out of missile range.
AI_FIGHTER_CONDITION(AIFighterAttackToChaseCondition)
AI_FIGHTER_CONDITION(AIFighterAttackToPatrolCondition)
// Something ahead, the ground below, or a collision just now.
AI_FIGHTER_CONDITION(AIFighterAnyToAvoidHitCondition)
AI_FIGHTER_CONDITION(AIFighterAvoidHitUnitToPatrolCondition)
// A hostile aircraft or a missile aimed at it, abeam or behind.
AI_FIGHTER_CONDITION(AIFighterAnyToEvadeCondition)
AI_FIGHTER_CONDITION(AIFighterEvadeToPatrolCondition)
// No life left.
AI_FIGHTER_CONDITION(AIFighterAnyToDieCondition)
// The die state never leaves.
AI_FIGHTER_CONDITION(AIFighterDieToExitCondition)

#undef AI_FIGHTER_CONDITION
