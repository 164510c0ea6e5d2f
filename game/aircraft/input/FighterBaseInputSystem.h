#pragma once
// What every input system of the player's aircraft offers the hub: the four
// control values it computes each frame and the six events of the weapon,
// view and map controls. Concrete systems: keyboard, touch and gamepad.

#include "engine/core/Component.h"
#include "engine/core/Event.h"

class FighterBaseInputSystem : public engine::Component {
public:
    // Throttle demand: positive for more speed, negative for less.
    float SpeedControlInput() const { return m_SpeedControlInput; }
    void SetSpeedControlInput(float v) { m_SpeedControlInput = v; }
    float YawInput() const { return m_YawInput; }
    void SetYawInput(float v) { m_YawInput = v; }
    float PitchInput() const { return m_PitchInput; }
    void SetPitchInput(float v) { m_PitchInput = v; }
    float RollInput() const { return m_RollInput; }
    void SetRollInput(float v) { m_RollInput = v; }

    // Raised every frame with whether the gun control is held.
    engine::CallbackList<bool> MachineGunEvent;
    engine::CallbackList<> LaunchMissileEvent;
    engine::CallbackList<> ChangeTargetEvent;
    engine::CallbackList<> ChangeMissileTypeEvent;
    engine::CallbackList<> ChangeCameraViewEvent;
    engine::CallbackList<> ChangeMapEvent;

protected:
    FighterBaseInputSystem() = default;

private:
    float m_SpeedControlInput = 0.0f;
    float m_YawInput = 0.0f;
    float m_PitchInput = 0.0f;
    float m_RollInput = 0.0f;
};
