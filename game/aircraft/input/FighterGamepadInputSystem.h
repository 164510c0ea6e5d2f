#pragma once
// Gamepad steering of the player's aircraft on desktop: the left stick
// pitches and rolls, the right stick yaws, the right trigger opens the
// throttle and the left trigger brakes; buttons fire and switch. It feeds
// the same four control values and six events as the keyboard and touch
// input. The hub makes it the active input on a desktop player when a
// gamepad is connected as the aircraft starts and the scene asks for
// keyboard play (see FighterCenterControlSystem).

#include "engine/core/Fields.h"
#include "engine/input/Input.h"
#include "game/aircraft/input/FighterBaseInputSystem.h"

class FighterGamepadInputSystem : public FighterBaseInputSystem {
    ENGINE_COMPONENT(FighterGamepadInputSystem)

    float deadZone = 0.15f;        // stick travel ignored around the centre
    float responseExponent = 1.5f; // > 1 gives finer control near the centre
    bool invertPitch = false;      // off: pulling the stick back raises the nose
    engine::GamepadButton MachineGunButton = engine::GamepadButton::RightShoulder; // held
    engine::GamepadButton MissileButton = engine::GamepadButton::A;
    engine::GamepadButton ChangeTargetButton = engine::GamepadButton::X;
    engine::GamepadButton ChangeMissileTypeButton = engine::GamepadButton::LeftShoulder;
    engine::GamepadButton ChangeViewButton = engine::GamepadButton::Y;
    engine::GamepadButton ChangeMapButton = engine::GamepadButton::Back;

    void ActiveGamepadInput(bool active) { m_ActiveGamepadFlag = active; }
    bool IsActiveGamepadInput() const { return m_ActiveGamepadFlag; }

    // Stick shaping: 0 inside the dead zone, then rescaled to 0..1 and
    // raised to responseExponent, sign kept.
    float Shape(float v) const;

    void Fields(engine::FieldVisitor& v) override;

protected:
    void Update() override;

private:
    bool m_ActiveGamepadFlag = false;
};
