#pragma once
// Fixture for the AI aim and sensor tests: the weapons test world (physics,
// pools, missile templates) plus a fighter facing +z at the origin carrying
// both sensing components, and helpers for tagged objects and walls.

#include <cmath>
#include <string>

#include "engine/math/Math.h"
#include "game/ai/sensing/AIFighterAimSystem.h"
#include "game/ai/sensing/AIFighterSensorSystem.h"
#include "game/ai/sensing/RegisterSensing.h"
#include "tests/game/weapons/WeaponsTestWorld.h"

namespace sensing_test {

using engine::SceneObject;
using engine::Vector3;

class SensingTestWorld : public weapons_test::WeaponsTestWorld {
protected:
    static constexpr int WALL_LAYER = 14;
    static constexpr int GROUND_LAYER = 15;

    SensingTestWorld() {
        RegisterAISensingTypes();
        fighter = w.Create("Fighter");
        fighter->SetTag("Enemy");
        ConfigureAISensing(fighter, nullptr, {"Player"}, {"Player"});
        aim = fighter->GetComponent<AIFighterAimSystem>();
        sensor = fighter->GetComponent<AIFighterSensorSystem>();
    }

    // A tagged object (no collider) at `position`.
    SceneObject* Tagged(const std::string& name, const std::string& tag, const Vector3& position) {
        SceneObject* o = w.Create(name);
        o->SetTag(tag);
        o->GetTransform()->SetPosition(position);
        return o;
    }

    // A point at `distance` from the origin, `degrees` off the +z nose toward +x.
    static Vector3 OffNose(float distance, float degrees) {
        const float r = degrees * engine::DEG2RAD;
        return Vector3(std::sin(r) * distance, 0.0f, std::cos(r) * distance);
    }

    static bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

    SceneObject* fighter = nullptr;
    AIFighterAimSystem* aim = nullptr;
    AIFighterSensorSystem* sensor = nullptr;
};

} // namespace sensing_test
