#pragma once
// The hub of the player's aircraft: finds the aircraft's systems, picks the
// input system for the platform, connects the systems' events to each
// other's operations, and each frame hands the control values to the flight
// and animation systems. It also switches radar / satellite map and can stop
// every system at once.

#include <cstdint>
#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

class FighterBaseInputSystem;
class FighterHardwareInputSystem;
class FighterMobileInputSystem;
class FighterGamepadInputSystem;
class FighterFlightSystem;
class FighterHUDSystem;
class FighterCameraSystem;
class FighterMissileSystem;
class FighterMachineGunSystem;
class FighterAnimationSystem;
class FighterRadarSystem;
class FighterSateliteSystem;

class FighterCenterControlSystem : public engine::Component {
    ENGINE_COMPONENT(FighterCenterControlSystem)

    // Use the touch input instead of the keyboard; always on for phones and tablets.
    bool OpenMobileInputMode = false;

    // Shows the satellite map instead of the radar, or back.
    void ChangeMap();
    // Stops the frame and physics steps of every system of the aircraft (not
    // the hub, life or battle-area systems); subscriptions stay.
    void DisableAllSystem();
    // Connects the systems' events (once, before the first frame).
    void FighterAllSystemBinding();
    // Removes exactly the connections the binding made.
    void FighterAllSystemUnbinding();

    FighterBaseInputSystem* ActiveInputSystem() const { return m_FighterInputSystem; }
    int32_t MapIndex() const { return m_MapIndex; }
    bool IsBound() const { return m_Bound; }

    void Fields(engine::FieldVisitor& v) override { engine::Field(v, "OpenMobileInputMode", OpenMobileInputMode); }

protected:
    void Awake() override;
    void Start() override;
    void Update() override;

private:
    void ChooseInputSystem();
    void ChoosePlayerInputSystem();
    void ReportMissingSystems() const;

    FighterBaseInputSystem* m_FighterInputSystem = nullptr;
    FighterHardwareInputSystem* m_FighterHardwareInputSystem = nullptr;
    FighterMobileInputSystem* m_FighterMobileInputSystem = nullptr;
    FighterFlightSystem* m_FighterFlightSystem = nullptr;
    FighterHUDSystem* m_FighterHUDSystem = nullptr;
    FighterCameraSystem* m_FighterCameraSystem = nullptr;
    FighterMachineGunSystem* m_FighterMachineGunSystem = nullptr;
    FighterMissileSystem* m_FighterMissileSystem = nullptr;
    FighterAnimationSystem* m_FighterAnimationSystem = nullptr;
    FighterRadarSystem* m_FighterRadarSystem = nullptr;
    FighterSateliteSystem* m_FighterSateliteSystem = nullptr;
    int32_t m_MapIndex = 0;

    // Desktop gamepad steering, when the aircraft carries it.
    FighterGamepadInputSystem* m_FighterGamepadInputSystem = nullptr;
    // The bot pilot flying in the player's place, when one is installed.
    FighterBaseInputSystem* m_AutoPilotInputSystem = nullptr;

    bool m_Bound = false;
    // One entry per subscription made by the binding: removes it again.
    std::vector<std::function<void()>> m_Unbind;
};
