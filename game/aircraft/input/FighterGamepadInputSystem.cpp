/*
 * Turns gamepad readings into the base class's four control values and its events, once a frame
 * while the active flag is set. Stick axes pass through Shape, while the triggers are limited to
 * 0..1 and subtracted from each other. The gun button's state is sent every frame; the other
 * buttons act only in the frame they go down.
 */
#include "game/aircraft/input/FighterGamepadInputSystem.h"

#include <cmath>

#include "engine/math/Math.h"

using namespace engine;


namespace {

const EnumInfo* ButtonNames() {
    static const EnumInfo info{{{"A", 0}, {"B", 1}, {"X", 2}, {"Y", 3}, {"LeftShoulder", 4}, {"RightShoulder", 5},
                                {"Back", 6}, {"Start", 7}, {"LeftStick", 8}, {"RightStick", 9}, {"DPadUp", 10},
                                {"DPadDown", 11}, {"DPadLeft", 12}, {"DPadRight", 13}}};
    return &info;
}

// A number outside the button range leaves b as it was, so bad data cannot select a button that
// does not exist.
void ButtonField(FieldVisitor& v, const char* name, GamepadButton& b) {
    int32_t value = static_cast<int32_t>(b);
    v.Enum(name, value, ButtonNames());
    if (value >= 0 && value < static_cast<int32_t>(GamepadButton::Count)) b = static_cast<GamepadButton>(value);
}

float Finite(float v) { return std::isfinite(v) ? v : 0.0f; }

} // namespace

void FighterGamepadInputSystem::Fields(FieldVisitor& v) {
    Field(v, "deadZone", deadZone);
    Field(v, "responseExponent", responseExponent);
    Field(v, "invertPitch", invertPitch);
    ButtonField(v, "MachineGunButton", MachineGunButton);
    ButtonField(v, "MissileButton", MissileButton);
    ButtonField(v, "ChangeTargetButton", ChangeTargetButton);
    ButtonField(v, "ChangeMissileTypeButton", ChangeMissileTypeButton);
    ButtonField(v, "ChangeViewButton", ChangeViewButton);
    ButtonField(v, "ChangeMapButton", ChangeMapButton);
}

// With the defaults, a deflection of -0.575 gives (0.575 - 0.15) / 0.85 = 0.5, then 0.5 to the
// power 1.5, so about -0.35 once the sign is back. The dead zone is capped at 0.95 to keep the
// divisor above zero.
float FighterGamepadInputSystem::Shape(float v) const {
    v = Clamp(Finite(v), -1.0f, 1.0f);
    float zone = Clamp(deadZone, 0.0f, 0.95f);
    float mag = std::fabs(v);
    if (mag <= zone) return 0.0f;
    float scaled = (mag - zone) / (1.0f - zone);
    float exponent = responseExponent > 0.0f && std::isfinite(responseExponent) ? responseExponent : 1.0f;
    return std::copysign(std::pow(scaled, exponent), v);
}

void FighterGamepadInputSystem::Update() {
    // While inactive, the last control values stay in place and no event is raised.
    if (!m_ActiveGamepadFlag) return;
    float stickY = Shape(Input::GetGamepadAxis(GamepadAxis::LeftY)); // up is +1
    float pitch = invertPitch ? stickY : -stickY;
    SetPitchInput(pitch);
    SetRollInput(-Shape(Input::GetGamepadAxis(GamepadAxis::LeftX))); // stick left rolls left (+1)
    SetYawInput(Shape(Input::GetGamepadAxis(GamepadAxis::RightX)));
    float throttle = Clamp01(Finite(Input::GetGamepadAxis(GamepadAxis::RightTrigger)));
    float brake = Clamp01(Finite(Input::GetGamepadAxis(GamepadAxis::LeftTrigger)));
    // Both triggers fully pressed cancel out to 0.
    SetSpeedControlInput(throttle - brake);

    SafeEvent::Invoke(MachineGunEvent, Input::GetGamepadButton(MachineGunButton));
    if (Input::GetGamepadButtonDown(MissileButton)) SafeEvent::Invoke(LaunchMissileEvent);
    if (Input::GetGamepadButtonDown(ChangeTargetButton)) SafeEvent::Invoke(ChangeTargetEvent);
    if (Input::GetGamepadButtonDown(ChangeMissileTypeButton)) SafeEvent::Invoke(ChangeMissileTypeEvent);
    if (Input::GetGamepadButtonDown(ChangeViewButton)) SafeEvent::Invoke(ChangeCameraViewEvent);
    if (Input::GetGamepadButtonDown(ChangeMapButton)) SafeEvent::Invoke(ChangeMapEvent);
}
