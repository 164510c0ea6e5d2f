#pragma once
// The smoke trail a missile carries while it flies, optionally jittering.
// When the missile lets it go it stops making visible smoke, stays where it
// is until the last puff has died and then goes back to its pool.

#include "engine/core/Fields.h"
#include "engine/math/Types.h"
#include "engine/render/ParticleModules.h"
#include "game/core/ITrailEffect.h"
#include "game/weapons/PoolItem.h"

namespace engine {
class ParticleSystem;
}

class TrailSmoke : public PoolItem, public ITrailEffect {
    ENGINE_COMPONENT(TrailSmoke)

public:
    bool openJitterEffect = false;
    float jitterSpeed = 90.0f;      // degrees per second
    float jitterAngleMax = 5.0f;    // degrees per axis
    float jitterRefreshRate = 15.0f; // new jitter angles per second

    void Attach(engine::Transform* parent) override;
    void Detach() override;

    void Fields(engine::FieldVisitor& v) override;

    float RecycleTime() const { return m_RecycleTime; }
    const engine::Vector3& JitterRot() const { return m_JitterRot; }
    const engine::Vector3& NewJitterRot() const { return m_NewJitterRot; }
    engine::ParticleSystem* Emitter() const { return m_ParticleSystem; }

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    void JitterStep(float dt, double now);

    engine::Vector3 m_OriginalEulers{0.0f};
    engine::Vector3 m_NewJitterRot{0.0f};
    engine::Vector3 m_JitterRot{0.0f};
    double m_JitterEffectTimer = 0.0;
    float m_RecycleTime = 0.0f;
    double m_RecycleTimer = 0.0;
    engine::ParticleSystem* m_ParticleSystem = nullptr;
    engine::ParticleMainModule* m_ParticleSystem_MainModule = nullptr;
    engine::MinMaxCurve m_ParticleSystem_MinMaxCurve_Original;
    // See TailFlame: one recycle request per use.
    bool m_RecycleLock = false;
};
