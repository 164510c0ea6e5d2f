/*
 * Each enable puts the piece back at its parent's origin with a new random velocity. Each frame
 * then applies gravity and drag to that velocity before moving the piece in world space, so only
 * velocity and position carry over between frames.
 */
#include "game/effects/FallingDebris.h"

#include <cmath>

#include "engine/core/Fields.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "engine/math/Random.h"

void FallingDebris::Fields(engine::FieldVisitor& v) {
    engine::Field(v, "speedMin", speedMin);
    engine::Field(v, "speedMax", speedMax);
    engine::Field(v, "upBias", upBias);
    engine::Field(v, "gravity", gravity);
    engine::Field(v, "drag", drag);
}

void FallingDebris::OnEnable() {
    // Back at the blast's centre, with a fresh throw.
    GetTransform()->SetLocalPosition(engine::Vector3(0.0f));
    engine::Vector3 dir{engine::Random::Range(-1.0f, 1.0f), engine::Random::Range(-1.0f, 1.0f),
                        engine::Random::Range(-1.0f, 1.0f)}; // drawn x, y, z on every compiler
    if (engine::Magnitude(dir) < 1e-3f) dir = engine::Vector3(0.0f, 1.0f, 0.0f);
    // Normalized before the bias is added, so `upBias` weighs the same whatever length was drawn:
    // at 0.35 a level throw leaves about 19 degrees upward.
    dir = engine::Normalized(engine::Normalized(dir) + engine::Vector3(0.0f, upBias, 0.0f));
    m_Velocity = dir * engine::Random::Range(speedMin, speedMax);
}

void FallingDebris::Update() {
    const float dt = engine::Time::DeltaTime();
    if (!(dt > 0.0f)) return;
    m_Velocity.y -= gravity * dt;
    // The exponential factor cannot turn the velocity round in a long frame; at 0.35 about 70% is
    // left after one second.
    m_Velocity *= std::exp(-drag * dt);
    engine::Transform* t = GetTransform();
    t->SetPosition(t->Position() + m_Velocity * dt);
}
