/*
 * Relays between the missile system and the model's Animator in both directions. Commands set
 * triggers; the clips they start call the _AnimEvent methods, which either write a bool parameter
 * or raise an event, and the state queries read those bools back. Door and release state therefore
 * lives in the Animator, not in this object. Awake has to run first: until then the animator
 * pointer is null, and commands only log an error.
 */
#include "game/aircraft/animation/FighterAnimationSystem.h"

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"

// Index 0 gives "LaunchGeneralMissile0". The controller builder declares its parameters through
// this same helper, so both sides agree on the name.
std::string FighterAnimationSystem::LaunchGeneralMissileTrigger(int32_t index) {
    return "LaunchGeneralMissile" + std::to_string(index);
}

std::string FighterAnimationSystem::LaunchGeneralMissileFlag(int32_t index) {
    return "IsLaunchGeneralMissile" + std::to_string(index);
}

void FighterAnimationSystem::Fields(engine::FieldVisitor& v) {
    Field(v, "animationEventLaunchMissile", animationEventLaunchMissile);
}

void FighterAnimationSystem::Awake() {
    m_Animator = GetComponent<engine::Animator>();
}

engine::Animator* FighterAnimationSystem::LiveAnimator(const char* operation) const {
    // The pointer is cached in Awake and may outlive the component, so it is checked at each use.
    // One flag serves all operations, so the error names just the first one that failed.
    if (m_Animator && engine::Alive(m_Animator)) return m_Animator;
    if (!m_ReportedMissingAnimator) {
        m_ReportedMissingAnimator = true;
        engine::Log::Error("{0}.{1}: no Animator on {2}", TypeName(), operation, Name());
    }
    return nullptr;
}

void FighterAnimationSystem::LaunchGeneralMissile_Animation(int32_t index) {
    if (engine::Animator* a = LiveAnimator("LaunchGeneralMissile_Animation")) a->SetTrigger(LaunchGeneralMissileTrigger(index));
}

// False also stands for a missing animator, so on its own it does not prove that the mount is
// idle.
bool FighterAnimationSystem::GetLaunchGeneralMissile_State(int32_t index) const {
    engine::Animator* a = LiveAnimator("GetLaunchGeneralMissile_State");
    return a ? a->GetBool(LaunchGeneralMissileFlag(index)) : false;
}

void FighterAnimationSystem::OpenSpecialMissileDoor() {
    if (engine::Animator* a = LiveAnimator("OpenSpecialMissileDoor")) a->SetTrigger(OPEN_SPECIAL_MISSILE_DOOR);
}

void FighterAnimationSystem::CloseSpecialMissileDoor() {
    if (engine::Animator* a = LiveAnimator("CloseSpecialMissileDoor")) a->SetTrigger(CLOSE_SPECIAL_MISSILE_DOOR);
}

bool FighterAnimationSystem::GetSpecialMissileDoor_State() const {
    engine::Animator* a = LiveAnimator("GetSpecialMissileDoor_State");
    return a ? a->GetBool(IS_SPECIAL_MISSILE_DOOR_OPEN) : false;
}

void FighterAnimationSystem::SwitchMissileType_AnimEvent(int32_t missileType) {
    engine::SafeEvent::Invoke(SwitchMissileTypeEvent, missileType);
}

void FighterAnimationSystem::LaunchGeneralMissile_AnimEvent(int32_t generalMissileIndex) {
    engine::SafeEvent::Invoke(LaunchGeneralMissileEvent, generalMissileIndex);
}

void FighterAnimationSystem::SetLaunchGeneralMissile_State_True_AnimEvent(int32_t index) {
    if (engine::Animator* a = LiveAnimator("SetLaunchGeneralMissile_State_True_AnimEvent"))
        a->SetBool(LaunchGeneralMissileFlag(index), true);
}

void FighterAnimationSystem::SetLaunchGeneralMissile_State_False_AnimEvent(int32_t index) {
    if (engine::Animator* a = LiveAnimator("SetLaunchGeneralMissile_State_False_AnimEvent"))
        a->SetBool(LaunchGeneralMissileFlag(index), false);
}

// Only 1 counts as open; 0 or any other value clears the flag.
void FighterAnimationSystem::SetSpecialMissileDoor_State_AnimEvent(int32_t stateValue) {
    if (engine::Animator* a = LiveAnimator("SetSpecialMissileDoor_State_AnimEvent"))
        a->SetBool(IS_SPECIAL_MISSILE_DOOR_OPEN, stateValue == 1);
}
