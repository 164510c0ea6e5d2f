#pragma once
// A piece of a destroyed aircraft: thrown out of the explosion when its
// effect is taken from the pool, it falls under gravity trailing the smoke
// of its own emitter, so that a kill reads from far away. It moves itself
// (no physics body); the effect's pool takes it back with the effect.

#include "engine/core/Component.h"
#include "engine/math/Types.h"

class FallingDebris : public engine::Component {
    ENGINE_COMPONENT(FallingDebris)

    float speedMin = 40.0f; // m/s, out of the blast
    float speedMax = 90.0f;
    float upBias = 0.35f;   // lifts the throw direction: debris arcs up before it falls
    float gravity = 9.81f;  // m/s²
    float drag = 0.35f;     // 1/s

    const engine::Vector3& Velocity() const { return m_Velocity; }

    void Fields(engine::FieldVisitor& v) override;

protected:
    void OnEnable() override;
    void Update() override;

private:
    engine::Vector3 m_Velocity{0.0f};
};
