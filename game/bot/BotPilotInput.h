#pragma once
// A bot pilot for the player's aircraft: an input system like the keyboard,
// touch and gamepad ones, so it flies through the same four control values
// and six events a player uses. It looks at what a pilot sees (the target
// tags, the missile system's lock, missiles launched at it, the ground
// below and ahead, the battle area) and decides each frame: pull out of a
// dive, break away from an incoming missile, turn back into the battle
// area, or hunt the nearest enemy with missiles and the gun.
//
// Installed by the runner's --autoplay (see game/core/AutoPilot.h); it owns
// no behaviour of the aircraft and decides nothing from random numbers, so
// a run with the same seed and input is the same run.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/math/Types.h"
#include "game/aircraft/input/FighterBaseInputSystem.h"
#include "game/bot/BotSteering.h"

class EnvironmentAreaSettings;
class FighterFlightSystem;
class FighterMachineGunSystem;
class FighterMissileSystem;

namespace engine {
class SceneObject;
}

class BotPilotInput : public FighterBaseInputSystem {
    ENGINE_COMPONENT(BotPilotInput)

    enum class Mode : int32_t { Patrol = 0, Attack = 1, Evade = 2, AvoidGround = 3, ReturnToArea = 4 };

    // Height above the ground (m) below which the bot climbs away.
    float minAltitude = 400.0f;
    // Seconds of flight ahead checked for ground along the flight path.
    float groundLookAheadSeconds = 6.0f;
    // Height it cruises at while it has nobody to fight (m above the ground).
    float patrolAltitude = 1500.0f;
    // Share of the battle area's half-sizes it stays within.
    float battleAreaMargin = 0.8f;
    // A missile launched at the aircraft closer than this (m) is evaded.
    float evadeDistance = 3500.0f;
    // Gun: range (m) and largest angle (degrees) between nose and lead point.
    float gunRange = 1200.0f;
    float gunAngle = 3.0f;
    // Gun: stop firing at this share of the overheat limit, to let it cool.
    float gunHeatLimit = 0.8f;
    // Seconds between missiles at one target while an earlier one still flies.
    float missileInterval = 4.0f;
    // Seconds between presses of the change-target control.
    float switchTargetInterval = 0.5f;
    // Closer than this (m) to the target it breaks off to avoid a collision.
    float breakOffDistance = 180.0f;
    bot::SteeringGains steering;

    Mode CurrentMode() const { return m_Mode; }
    engine::SceneObject* CurrentTarget() const { return m_Target; }
    int32_t MissilesLaunched() const { return m_MissilesLaunched; }
    bool GunFiring() const { return m_GunFiring; }

    static const char* ModeName(Mode mode);

    void Fields(engine::FieldVisitor& v) override;
    void TraceFields(engine::FieldVisitor& v) override;

protected:
    void Start() override;
    void Update() override;

private:
    struct Seen {
        engine::SceneObject* unit = nullptr;
        engine::Vector3 position{0.0f};
        engine::Vector3 velocity{0.0f};
    };

    void FindSystems();
    void Observe(float dt);
    bool GroundDanger(const engine::Vector3& position, const engine::Vector3& velocity) const;
    bool IncomingMissile(const engine::Vector3& position, engine::Vector3& threatDirection) const;
    bool OutsideArea(const engine::Vector3& position, engine::Vector3& toCentre) const;
    engine::SceneObject* ChooseTarget(const engine::Vector3& position, const engine::Vector3& forward) const;
    const Seen* FindSeen(const engine::SceneObject* unit) const;
    void Fight(const engine::Vector3& position, const engine::Vector3& velocity, engine::Vector3& desired,
               float& throttle);
    bool OwnMissileInFlightAt(const engine::SceneObject* target) const;
    void Press(engine::CallbackList<>& event);

    FighterFlightSystem* m_Flight = nullptr;
    FighterMissileSystem* m_Missiles = nullptr;
    FighterMachineGunSystem* m_Gun = nullptr;
    EnvironmentAreaSettings* m_Area = nullptr;
    float m_BulletSpeed = 300.0f;

    Mode m_Mode = Mode::Patrol;
    engine::SceneObject* m_Target = nullptr;
    std::vector<Seen> m_Seen;
    double m_LastLaunchTime = -1.0e9;
    engine::SceneObject* m_LastLaunchTarget = nullptr;
    double m_LastSwitchTime = -1.0e9;
    int32_t m_MissilesLaunched = 0;
    bool m_GunFiring = false;
    bool m_GunCooling = false;
};

template <>
inline const engine::EnumInfo* engine::EnumNames<BotPilotInput::Mode>() {
    static EnumInfo info{{{"Patrol", 0}, {"Attack", 1}, {"Evade", 2}, {"AvoidGround", 3}, {"ReturnToArea", 4}}};
    return &info;
}
