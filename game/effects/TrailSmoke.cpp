#include "game/effects/TrailSmoke.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Math.h"
#include "engine/math/Random.h"
#include "engine/render/ParticleSystem.h"

void TrailSmoke::Fields(engine::FieldVisitor& v) {
    engine::Field(v, "openJitterEffect", openJitterEffect);
    engine::Field(v, "jitterSpeed", jitterSpeed);
    engine::Field(v, "jitterAngleMax", jitterAngleMax);
    engine::Field(v, "jitterRefreshRate", jitterRefreshRate);
}

void TrailSmoke::Awake() {
    m_ParticleSystem = GetObject()->GetComponentInChildren<engine::ParticleSystem>();
    if (!m_ParticleSystem) return;
    m_ParticleSystem_MainModule = &m_ParticleSystem->main;
    m_ParticleSystem_MinMaxCurve_Original = m_ParticleSystem_MainModule->startSize;
    m_RecycleTime = m_ParticleSystem_MainModule->startLifetime.constant;
    // An emitter on the trail's root sits at the mount's pose once attached,
    // so its own jitter-free angles are zero; the root's angles at creation
    // are only where the pool handed it out.
    if (openJitterEffect && m_ParticleSystem->GetObject() != GetObject())
        m_OriginalEulers = m_ParticleSystem->GetTransform()->LocalEulerAngles();
}

void TrailSmoke::OnEnable() {
    const double now = engine::Time::GameTime();
    m_RecycleLock = false;
    if (openJitterEffect) {
        m_JitterEffectTimer = now;
        m_NewJitterRot = engine::Vector3(0.0f);
        m_JitterRot = engine::Vector3(0.0f);
    }
    if (m_ParticleSystem_MainModule) m_ParticleSystem_MainModule->startSize = m_ParticleSystem_MinMaxCurve_Original;
    m_RecycleTimer = now;
}

void TrailSmoke::Update() {
    const double now = engine::Time::GameTime();
    if (!GetTransform()->Parent()) {
        if (!m_RecycleLock && now - m_RecycleTimer >= m_RecycleTime) {
            m_RecycleLock = true;
            Recycle();
        }
        return;
    }
    if (openJitterEffect) JitterStep(engine::Time::DeltaTime(), now);
}

void TrailSmoke::JitterStep(float dt, double now) {
    // A refresh rate of 0 or less keeps the angles drawn last.
    if (jitterRefreshRate > 0.0f && now - m_JitterEffectTimer >= 1.0 / jitterRefreshRate) {
        m_JitterEffectTimer = now;
        // Braced, so x, y and z are drawn in that order on every compiler.
        m_NewJitterRot = engine::Vector3{engine::Random::Range(-jitterAngleMax, jitterAngleMax),
                                         engine::Random::Range(-jitterAngleMax, jitterAngleMax),
                                         engine::Random::Range(-jitterAngleMax, jitterAngleMax)};
    }
    m_JitterRot = engine::MoveTowards(m_JitterRot, m_NewJitterRot, jitterSpeed * dt);
    if (m_ParticleSystem) m_ParticleSystem->GetTransform()->SetLocalEulerAngles(m_OriginalEulers + m_JitterRot);
}

void TrailSmoke::Attach(engine::Transform* parent) {
    if (!parent) return;
    GetTransform()->SetParent(parent, true);
}

void TrailSmoke::Detach() {
    GetTransform()->SetParent(nullptr, true);
    m_RecycleTimer = engine::Time::GameTime();
    if (m_ParticleSystem_MainModule) m_ParticleSystem_MainModule->startSize = engine::MinMaxCurve(0.0f);
}
