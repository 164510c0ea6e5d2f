#pragma once
// "Dogfight": enemy and ally spawners of hard fighters facing each other over
// a battle area, four a side at a time in successive waves, watched by a
// chase camera that rides behind a fighter in combat and looks at what it
// attacks. A "CombatStats" object puts the tallies in the runner's trace.

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/math/Types.h"

namespace engine {
class Scene;
class SceneObject;
} // namespace engine

class AIFighterCenterControlSystem;

// Rides behind `target` (or, when unset or gone, behind a fighter that is
// attacking something) and frames it with what it attacks.
class DogfightCamera : public engine::Component {
    ENGINE_COMPONENT(DogfightCamera)

public:
    engine::SceneObject* target = nullptr;
    engine::Vector3 offset{0.0f, 6.0f, -40.0f}; // in the followed fighter's frame
    float followRate = 4.0f;                    // 1/s
    // Seconds a followed fighter may go without a fight before the camera looks for another.
    float idleSwitchTime = 8.0f;
    // Seconds the camera keeps looking where the followed fighter's target went down.
    float killViewTime = 2.5f;

    void Fields(engine::FieldVisitor& v) override;
    void TraceFields(engine::FieldVisitor& v) override;

protected:
    void LateUpdate() override;

private:
    AIFighterCenterControlSystem* PickFighter() const;

    AIFighterCenterControlSystem* m_Followed = nullptr;
    engine::SceneObject* m_LastTarget = nullptr;
    engine::Vector3 m_LastTargetPosition{0.0f};
    engine::Vector3 m_KillPoint{0.0f};
    float m_KillTimer = 0.0f;
    float m_Idle = 0.0f;
    bool m_Placed = false;
};

namespace dogfight {
inline constexpr float ALTITUDE = 2500.0f;
inline constexpr float AREA_SIZE = 6000.0f;
inline constexpr int FIGHTERS_PER_SIDE = 4;
inline constexpr int ROUNDS_PER_SIDE = 6;
} // namespace dogfight

// Builds the scene; false when a template or the area is missing.
bool BuildDogfightScene(engine::Scene& scene);
