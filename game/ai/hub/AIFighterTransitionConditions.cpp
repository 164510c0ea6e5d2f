/*
 * Answers the yes-or-no tests that the mode builders attach to transitions. Each check reads the
 * aim, sensor or life system afresh through the hub and stores nothing, so one object can serve
 * many transitions. The hub has to outlive the conditions, which hold it as a plain pointer.
 */
#include "game/ai/hub/AIFighterTransitionConditions.h"

#include "engine/core/SceneObject.h"
#include "game/ai/hub/AIFighterCenterControlSystem.h"
#include "game/ai/sensing/AIFighterAimSystem.h"
#include "game/ai/sensing/AIFighterSensorSystem.h"
#include "game/ai/weapons/AIFighterLifeSystem.h"

// Each test guards the next: the target must be alive before its active flag may be asked for.
engine::SceneObject* AIFighterTransitionCondition::LiveTarget(const AIFighterCenterControlSystem* hub) {
    const AIFighterAimSystem* aim = hub ? hub->AIFighterAimSystem() : nullptr;
    if (!aim || !engine::Alive(aim)) return nullptr;
    engine::SceneObject* target = aim->singleTargetStateInfo.target;
    // A downed aircraft goes back to its pool inactive: gone as far as the
    // fight is concerned, even before the aim step drops it.
    if (!target || !engine::Alive(target) || !target->ActiveInHierarchy()) return nullptr;
    return target;
}

bool AIFighterTransitionCondition::TargetExists() const { return LiveTarget(m_AIFighterCenterControlSystem) != nullptr; }

// Uses the aim system without a null check, so callers test TargetExists() first and rely on && to
// stop there.
bool AIFighterTransitionCondition::TargetInMissileRange() const {
    return m_AIFighterCenterControlSystem->AIFighterAimSystem()->singleTargetStateInfo.isTargetInMissileAttackRange;
}

// A missing sensor counts as no threat.
bool AIFighterTransitionCondition::AnyHitThreat() const {
    const AIFighterSensorSystem* s = m_AIFighterCenterControlSystem->AIFighterSensorSystem();
    return s && (s->WillHitUnit() || s->WillHitGround() || s->IsHitSomething());
}

bool AIFighterTransitionCondition::AnyAttackThreat() const {
    const AIFighterSensorSystem* s = m_AIFighterCenterControlSystem->AIFighterSensorSystem();
    return s && (s->WillBeAttack() || s->WillBeAttackByMissile());
}

// With a live target, this and the next condition split on range, so exactly one holds; without
// one, neither does.
bool AIFighterPatrolToChaseCondition::CheckCondition() { return TargetExists() && !TargetInMissileRange(); }
bool AIFighterPatrolToAttackCondition::CheckCondition() { return TargetExists() && TargetInMissileRange(); }
bool AIFighterChaseToAttackCondition::CheckCondition() { return TargetExists() && TargetInMissileRange(); }
bool AIFighterChaseToPatrolCondition::CheckCondition() { return !TargetExists(); }
bool AIFighterAttackToChaseCondition::CheckCondition() { return TargetExists() && !TargetInMissileRange(); }
bool AIFighterAttackToPatrolCondition::CheckCondition() { return !TargetExists(); }
bool AIFighterAnyToAvoidHitCondition::CheckCondition() { return AnyHitThreat(); }
// Exact opposite of the entry test, with no margin or delay, so a flickering sensor flag can move
// the fighter in and out.
bool AIFighterAvoidHitUnitToPatrolCondition::CheckCondition() { return !AnyHitThreat(); }
bool AIFighterAnyToEvadeCondition::CheckCondition() { return AnyAttackThreat(); }
bool AIFighterEvadeToPatrolCondition::CheckCondition() { return !AnyAttackThreat(); }

// Zero already counts as dead: life of 0 or -5 holds, 1 does not.
bool AIFighterAnyToDieCondition::CheckCondition() {
    const AIFighterLifeSystem* life = m_AIFighterCenterControlSystem->AIFighterLifeSystem();
    return life && life->LifeCurrent() <= 0;
}

// The transition to the exit never fires, so the machine stays in die until it is restarted or
// replaced.
bool AIFighterDieToExitCondition::CheckCondition() { return false; }
