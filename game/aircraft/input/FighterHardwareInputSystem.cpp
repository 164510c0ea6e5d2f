#include "game/aircraft/input/FighterHardwareInputSystem.h"

#include "engine/core/Time.h"
#include "engine/math/Math.h"
#include "game/aircraft/input/InputKeys.h"

using namespace engine;
using aircraft_input::KeyField;

void FighterHardwareInputSystem::HardwareAxis::Fields(FieldVisitor& v) {
    KeyField(v, "positiveButton", positiveButton);
    KeyField(v, "negativeButton", negativeButton);
}

void FighterHardwareInputSystem::Fields(FieldVisitor& v) {
    Field(v, "engineAxis", engineAxis);
    Field(v, "yawAxis", yawAxis);
    Field(v, "rollAxis", rollAxis);
    Field(v, "pitchAxis", pitchAxis);
    Field(v, "sensitive", sensitive);
    Field(v, "gravity", gravity);
    KeyField(v, "MachineGunButton", MachineGunButton);
    KeyField(v, "MissileButton", MissileButton);
    KeyField(v, "ChangeTargetButton", ChangeTargetButton);
    KeyField(v, "ChangeMissileTypeButton", ChangeMissileTypeButton);
    KeyField(v, "ChangeViewButton", ChangeViewButton);
    KeyField(v, "ChangeMapButton", ChangeMapButton);
}

namespace {

// A key's flag is set when it goes down and cleared when it goes up. It is
// only acts while the key is held or went down in this frame, and it is
// cleared whenever the key is not held at the end of the step: a tap inside
// one frame nudges the axis for that frame only, and a key released while
// this system was off (its release unseen) no longer holds the axis at full
// deflection.
bool StepFlag(bool& flag, Key key) {
    if (Input::GetKeyDown(key)) flag = true;
    else if (Input::GetKeyUp(key)) flag = false;
    bool actsThisFrame = flag && (Input::GetKey(key) || Input::GetKeyDown(key));
    if (!Input::GetKey(key)) flag = false;
    return actsThisFrame;
}

} // namespace

float FighterHardwareInputSystem::UpdateAxis(HardwareAxis& axis, float value, float dt) const {
    bool positive = StepFlag(axis.positiveButtonIsDown, axis.positiveButton);
    bool negative = StepFlag(axis.negativeButtonIsDown, axis.negativeButton);
    if (positive) value = MoveTowards(value, 1.0f, sensitive * dt);
    if (negative) value = MoveTowards(value, -1.0f, sensitive * dt);
    if (!positive && !negative) value = MoveTowards(value, 0.0f, gravity * dt);
    return value;
}

void FighterHardwareInputSystem::Update() {
    if (!m_ActiveHardwareFlag) return;
    float dt = Time::DeltaTime();
    m_EngineInputValue = UpdateAxis(engineAxis, m_EngineInputValue, dt);
    m_YawInputValue = UpdateAxis(yawAxis, m_YawInputValue, dt);
    m_PitchInputValue = UpdateAxis(pitchAxis, m_PitchInputValue, dt);
    m_RollInputValue = UpdateAxis(rollAxis, m_RollInputValue, dt);

    SetSpeedControlInput(m_EngineInputValue);
    SetYawInput(m_YawInputValue);
    SetPitchInput(m_PitchInputValue);
    SetRollInput(-m_RollInputValue); // J rolls with +1, L with -1

    SafeEvent::Invoke(MachineGunEvent, Input::GetKey(MachineGunButton));
    if (Input::GetKeyDown(MissileButton)) SafeEvent::Invoke(LaunchMissileEvent);
    if (Input::GetKeyDown(ChangeTargetButton)) SafeEvent::Invoke(ChangeTargetEvent);
    if (Input::GetKeyDown(ChangeMissileTypeButton)) SafeEvent::Invoke(ChangeMissileTypeEvent);
    if (Input::GetKeyDown(ChangeViewButton)) SafeEvent::Invoke(ChangeCameraViewEvent);
    if (Input::GetKeyDown(ChangeMapButton)) SafeEvent::Invoke(ChangeMapEvent);
}
