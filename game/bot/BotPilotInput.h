#pragma once
// A bot pilot for the player's aircraft: an input system like the keyboard,
// touch and gamepad ones, so it flies through the same four control values
// and six events a player uses. It looks at what a pilot sees (the target
// tags, the missile system's lock, missiles launched at it, the aircraft
// around it, the ground below and ahead, the battle area) and decides each
// frame, most urgent first: pull out before the ground, steer clear of an
// aircraft it would fly into, beam a missile that is about to arrive, turn
// back into the battle area, or hunt the enemy with missiles and the gun.
//
// Installed by the runner's --autoplay and by the menu's attract mode (see
// game/core/AutoPilot.h); it owns no behaviour of the aircraft and decides
// nothing from random numbers, so a run with the same seed and input is
// the same run.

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

    enum class Mode : int32_t { Patrol = 0, Attack = 1, Evade = 2, AvoidGround = 3, ReturnToArea = 4, AvoidCollision = 5 };

    // Height above the ground (m) below which the bot climbs away.
    float minAltitude = 400.0f;
    // Seconds of flight ahead checked for ground along the flight path.
    float groundLookAheadSeconds = 6.0f;
    // Height it cruises at while it has nobody to fight (m above the ground).
    float patrolAltitude = 1500.0f;
    // Share of the battle area's half-sizes it stays within.
    float battleAreaMargin = 0.9f;
    // A missile launched at the aircraft closer than this (m) is evaded
    // while there is nothing to fight; in a fight only once it is due
    // within `evadeTime` seconds.
    float evadeDistance = 3500.0f;
    float evadeTime = 3.5f;
    // Gun: range (m) and largest angle (degrees) between nose and lead point.
    float gunRange = 1200.0f;
    float gunAngle = 3.0f;
    // Gun: stop firing at this share of the overheat limit, to let it cool.
    float gunHeatLimit = 0.8f;
    // Missiles: nearest shot, farthest shot at a target flying at it and at
    // one flying away or across (m), largest angle off the nose (degrees),
    // and seconds between missiles at one target while an earlier one still
    // flies.
    float missileMinRange = 450.0f;
    float missileRange = 4500.0f;
    float missileChaseRange = 1800.0f;
    float missileAngle = 25.0f;
    float missileInterval = 2.5f;
    // Seconds between presses of the change-target control.
    float switchTargetInterval = 0.6f;
    // Another aircraft passing closer than this (m) within `collisionTime`
    // seconds is steered clear of.
    float collisionDistance = 70.0f;
    float collisionTime = 1.5f;
    // Speeds (km/h) it keeps in a fight: never below the first, closing in
    // on a target at about the second.
    float minFightSpeed = 650.0f;
    float fightSpeed = 1300.0f;
    // How far behind a target (m) it settles to shoot.
    float standOffDistance = 900.0f;
    // Flies as usual but never fires: the passive player a mission must not
    // fall to (set on an aircraft's data when trying a mission out).
    bool holdFire = false;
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
        bool hostile = false;
    };
    struct Threat {
        engine::Vector3 position{0.0f};
        engine::Vector3 velocity{0.0f};
        float distance = 0.0f;
        float timeToGo = 0.0f;
    };

    void FindSystems();
    void Observe(float dt);
    float HeightAt(const engine::Vector3& point) const;
    bool GroundDanger(const engine::Vector3& position, const engine::Vector3& velocity) const;
    bool Collision(const engine::Vector3& position, const engine::Vector3& velocity, engine::Vector3& escape) const;
    bool IncomingMissile(const engine::Vector3& position, const engine::Vector3& velocity, Threat& threat) const;
    engine::Vector3 Beam(const engine::Vector3& position, const engine::Vector3& velocity, const Threat& threat) const;
    bool OutsideArea(const engine::Vector3& position, const engine::Vector3& velocity, engine::Vector3& toCentre) const;
    const Seen* ChooseTarget(const engine::Vector3& position, const engine::Vector3& forward) const;
    const Seen* FindSeen(const engine::SceneObject* unit) const;
    void Fight(const engine::Vector3& position, const engine::Vector3& velocity, engine::Vector3& desired,
               float& throttle);
    void ChooseMissileKind(double now);
    void FireMissile(const Seen& target, const engine::Vector3& position, const engine::Vector3& forward, double now);
    void FireGun(const Seen& target, const engine::Vector3& position, const engine::Vector3& forward,
                 const engine::Vector3& gunPoint);
    engine::Vector3 Patrol(const engine::Vector3& position, const engine::Vector3& forward) const;
    engine::Vector3 KeepClearOfGround(const engine::Vector3& position, const engine::Vector3& desired) const;
    bool OwnMissileInFlightAt(const engine::SceneObject* target) const;
    void Press(engine::CallbackList<>& event);

    FighterFlightSystem* m_Flight = nullptr;
    FighterMissileSystem* m_Missiles = nullptr;
    FighterMachineGunSystem* m_Gun = nullptr;
    EnvironmentAreaSettings* m_Area = nullptr;
    float m_BulletSpeed = 300.0f;
    int32_t m_MissileDamage = 100;

    Mode m_Mode = Mode::Patrol;
    engine::SceneObject* m_Target = nullptr;
    std::vector<Seen> m_Seen;
    std::vector<Seen> m_Before;
    double m_LastLaunchTime = -1.0e9;
    engine::SceneObject* m_LastLaunchTarget = nullptr;
    double m_LastSwitchTime = -1.0e9;
    double m_LastKindSwitchTime = -1.0e9;
    int32_t m_MissilesLaunched = 0;
    bool m_GunFiring = false;
    bool m_GunCooling = false;
};

template <>
inline const engine::EnumInfo* engine::EnumNames<BotPilotInput::Mode>() {
    static EnumInfo info{{{"Patrol", 0},
                          {"Attack", 1},
                          {"Evade", 2},
                          {"AvoidGround", 3},
                          {"ReturnToArea", 4},
                          {"AvoidCollision", 5}}};
    return &info;
}
