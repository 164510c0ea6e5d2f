#pragma once
// Keyboard steering of the player's aircraft: four key axes that move
// towards full deflection while a key is held and back to 0 when released,
// plus the gun (held) and five one-shot keys. Works only while the hub has
// switched it on.

#include "engine/core/Fields.h"
#include "engine/input/Input.h"
#include "game/aircraft/input/FighterBaseInputSystem.h"

class FighterHardwareInputSystem : public FighterBaseInputSystem {
    ENGINE_COMPONENT(FighterHardwareInputSystem)

    // Two keys driving one value in -1..1.
    struct HardwareAxis {
        engine::Key positiveButton = engine::Key::None;
        engine::Key negativeButton = engine::Key::None;
        bool positiveButtonIsDown = false;
        bool negativeButtonIsDown = false;

        HardwareAxis() = default;
        HardwareAxis(engine::Key positive, engine::Key negative)
            : positiveButton(positive), negativeButton(negative) {}
        void Fields(engine::FieldVisitor& v);
    };

    HardwareAxis engineAxis{engine::Key::W, engine::Key::S};
    HardwareAxis yawAxis{engine::Key::D, engine::Key::A};
    HardwareAxis rollAxis{engine::Key::L, engine::Key::J};
    HardwareAxis pitchAxis{engine::Key::I, engine::Key::K};
    float sensitive = 3.0f; // units per second towards +-1 while a key is held
    float gravity = 3.0f;   // units per second back to 0 when neither key is held
    engine::Key MachineGunButton = engine::Key::LeftControl;
    engine::Key MissileButton = engine::Key::Space;
    engine::Key ChangeTargetButton = engine::Key::E;
    engine::Key ChangeMissileTypeButton = engine::Key::Q;
    engine::Key ChangeViewButton = engine::Key::V;
    engine::Key ChangeMapButton = engine::Key::R;

    void ActiveHardwareInput(bool active) { m_ActiveHardwareFlag = active; }
    bool IsActiveHardwareInput() const { return m_ActiveHardwareFlag; }

    // One axis step: returns the new value of `value` after `dt` seconds.
    // Exposed so tests and other key-driven controls can use the same rule.
    float UpdateAxis(HardwareAxis& axis, float value, float dt) const;

    void Fields(engine::FieldVisitor& v) override;

    // The hub writes the flag directly.
    bool m_ActiveHardwareFlag = false;

protected:
    void Update() override;

private:
    float m_EngineInputValue = 0.0f;
    float m_YawInputValue = 0.0f;
    float m_RollInputValue = 0.0f;
    float m_PitchInputValue = 0.0f;
};
