// The three machines of the AI fighter. Transitions are added in priority
// order (the first that holds wins); the fan-outs come last, so avoiding a
// hit, evading and dying rank below a state's own transitions, and death
// lowest of all.
#include <memory>

#include "game/ai/fsm/FiniteStateMachine.h"
#include "game/ai/hub/AIFighterCenterControlSystem.h"
#include "game/ai/hub/AIFighterTransitionConditions.h"
#include "game/ai/states/AIFighterStates.h"

namespace {

using StatePtr = std::shared_ptr<FSMState>;

// Makes a one-element condition array around a new condition bound to this hub. Passed to a
// fan-out, that single object serves every transition the fan-out creates.
template <class C>
FSMTransitionConditionArray When(AIFighterCenterControlSystem* hub) {
    return {std::make_shared<C>(hub)};
}

} // namespace

// Builds a machine without chase or attack states, so the fighter moves between patrol and
// avoiding hits until it dies.
void AIFighterCenterControlSystem::CreateEasyMode() {
    ::FiniteStateMachine& fsm = *m_FiniteStateMachine;
    StatePtr patrol = std::make_shared<AIFighterPatrolState>(this);
    StatePtr avoidHit = std::make_shared<AIFighterAvoidHitState>(this);
    StatePtr die = std::make_shared<AIFighterDieState>(this);
    // States are registered before any fan-out, because a fan-out reaches just the states known at
    // that moment; one added later would have no way to avoid a hit or die.
    fsm.AddState(patrol);
    fsm.AddState(avoidHit);
    fsm.AddState(die);

    fsm.CreateFSMStateToAnotherFSMStateTransition(avoidHit, patrol, When<AIFighterAvoidHitUnitToPatrolCondition>(this));
    // The end state isn't set yet, so die has to be excluded by hand or a dying fighter could be
    // pulled back into avoiding. The target is skipped by itself, which leaves patrol alone to
    // receive this transition.
    fsm.CreateAnyFSMStateToFSMStateTransition(avoidHit, {die}, When<AIFighterAnyToAvoidHitCondition>(this));
    // Die ends up last in each list. If life reaches 0 in avoidHit just as the threat clears, the
    // fighter first goes to patrol and dies on a later update, since one update takes at most one
    // transition.
    fsm.CreateAnyFSMStateToFSMStateTransition(die, When<AIFighterAnyToDieCondition>(this));

    fsm.SetDefaultState(patrol);
    fsm.SetEndState(die, When<AIFighterDieToExitCondition>(this));
}

// Adds chase and attack to the easy set. A live target beyond missile range leads patrol to chase,
// coming into range leads to attack, leaving range leads back to chase, and losing the target
// returns either one to patrol.
void AIFighterCenterControlSystem::CreateMediumMode() {
    ::FiniteStateMachine& fsm = *m_FiniteStateMachine;
    StatePtr patrol = std::make_shared<AIFighterPatrolState>(this);
    StatePtr chase = std::make_shared<AIFighterChaseState>(this);
    StatePtr attack = std::make_shared<AIFighterAttackState>(this);
    StatePtr avoidHit = std::make_shared<AIFighterAvoidHitState>(this);
    StatePtr die = std::make_shared<AIFighterDieState>(this);
    for (const StatePtr& s : {patrol, chase, attack, avoidHit, die}) fsm.AddState(s);

    // A state's own transitions outrank the fan-outs below. A patrolling fighter with a distant
    // target and a collision threat enters chase first; on the next update, if neither range nor
    // target has changed, chase's own tests fail and avoidHit is taken.
    fsm.CreateFSMStateToAnotherFSMStateTransition(patrol, chase, When<AIFighterPatrolToChaseCondition>(this));
    fsm.CreateFSMStateToAnotherFSMStateTransition(patrol, attack, When<AIFighterPatrolToAttackCondition>(this));
    fsm.CreateFSMStateToAnotherFSMStateTransition(chase, attack, When<AIFighterChaseToAttackCondition>(this));
    fsm.CreateFSMStateToAnotherFSMStateTransition(chase, patrol, When<AIFighterChaseToPatrolCondition>(this));
    fsm.CreateFSMStateToAnotherFSMStateTransition(attack, chase, When<AIFighterAttackToChaseCondition>(this));
    fsm.CreateFSMStateToAnotherFSMStateTransition(attack, patrol, When<AIFighterAttackToPatrolCondition>(this));
    // The state left for avoidHit isn't remembered: the way back goes through patrol, and a target
    // still alive is picked up again from there.
    fsm.CreateFSMStateToAnotherFSMStateTransition(avoidHit, patrol, When<AIFighterAvoidHitUnitToPatrolCondition>(this));
    fsm.CreateAnyFSMStateToFSMStateTransition(avoidHit, {die}, When<AIFighterAnyToAvoidHitCondition>(this));
    fsm.CreateAnyFSMStateToFSMStateTransition(die, When<AIFighterAnyToDieCondition>(this));

    fsm.SetDefaultState(patrol);
    fsm.SetEndState(die, When<AIFighterDieToExitCondition>(this));
}

// Adds evade to the medium set. Patrol ends with five transitions, tried in this order: chase,
// attack, avoidHit, evade, die.
void AIFighterCenterControlSystem::CreateHardMode() {
    ::FiniteStateMachine& fsm = *m_FiniteStateMachine;
    StatePtr patrol = std::make_shared<AIFighterPatrolState>(this);
    StatePtr chase = std::make_shared<AIFighterChaseState>(this);
    StatePtr attack = std::make_shared<AIFighterAttackState>(this);
    StatePtr evade = std::make_shared<AIFighterEvadeState>(this);
    StatePtr avoidHit = std::make_shared<AIFighterAvoidHitState>(this);
    StatePtr die = std::make_shared<AIFighterDieState>(this);
    for (const StatePtr& s : {patrol, chase, attack, evade, avoidHit, die}) fsm.AddState(s);

    fsm.CreateFSMStateToAnotherFSMStateTransition(patrol, chase, When<AIFighterPatrolToChaseCondition>(this));
    fsm.CreateFSMStateToAnotherFSMStateTransition(patrol, attack, When<AIFighterPatrolToAttackCondition>(this));
    fsm.CreateFSMStateToAnotherFSMStateTransition(chase, attack, When<AIFighterChaseToAttackCondition>(this));
    fsm.CreateFSMStateToAnotherFSMStateTransition(chase, patrol, When<AIFighterChaseToPatrolCondition>(this));
    fsm.CreateFSMStateToAnotherFSMStateTransition(attack, chase, When<AIFighterAttackToChaseCondition>(this));
    fsm.CreateFSMStateToAnotherFSMStateTransition(attack, patrol, When<AIFighterAttackToPatrolCondition>(this));
    fsm.CreateFSMStateToAnotherFSMStateTransition(avoidHit, patrol, When<AIFighterAvoidHitUnitToPatrolCondition>(this));
    // Evade is already registered, so it receives this transition before its own way back to
    // patrol is added below. Its list is avoidHit, patrol, die, and a collision threat therefore
    // outranks the end of an attack threat. Moving this call below the next one would swap the
    // two.
    fsm.CreateAnyFSMStateToFSMStateTransition(avoidHit, {die}, When<AIFighterAnyToAvoidHitCondition>(this));
    fsm.CreateFSMStateToAnotherFSMStateTransition(evade, patrol, When<AIFighterEvadeToPatrolCondition>(this));
    // With avoidHit excluded, a fighter avoiding a collision isn't diverted by an attack threat;
    // it returns to patrol first and can evade from there.
    fsm.CreateAnyFSMStateToFSMStateTransition(evade, {avoidHit, die}, When<AIFighterAnyToEvadeCondition>(this));
    fsm.CreateAnyFSMStateToFSMStateTransition(die, When<AIFighterAnyToDieCondition>(this));

    fsm.SetDefaultState(patrol);
    fsm.SetEndState(die, When<AIFighterDieToExitCondition>(this));
}
