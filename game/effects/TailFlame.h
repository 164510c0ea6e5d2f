#pragma once
// The rocket-motor flame a missile carries while its motor burns. Taken
// from its pool it grows in from nothing (particle lifetime first, then
// brightness); once the missile lets it go it goes back to its pool in the
// next frame, so the flame vanishes with the motor.

#include <memory>

#include "engine/core/Fields.h"
#include "engine/math/Types.h"
#include "game/core/ITrailEffect.h"
#include "game/weapons/PoolItem.h"

namespace engine {
class Material;
class ParticleSystem;
struct ParticleMainModule;
} // namespace engine

class TailFlame : public PoolItem, public ITrailEffect {
    ENGINE_COMPONENT(TailFlame)

public:
    float startFlameSpeed = 1.0f; // 1/s: how fast the flame grows in

    void Attach(engine::Transform* parent) override;
    void Detach() override;

    void Fields(engine::FieldVisitor& v) override;

    float CurrentAlpha() const { return m_TailMaterialCurrentAlphaValue; }
    float CurrentLifeTime() const { return m_TailFlameCurrentLifeTime; }
    float OriginalLifeTime() const { return m_TailFlameOriginalLifeTime; }

protected:
    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    void ResetFlame();
    void ApplyFlame();

    engine::ParticleSystem* m_TailFlameParticleSystem = nullptr;
    engine::ParticleMainModule* m_TailFlame_PS_MainModle = nullptr;
    std::shared_ptr<engine::Material> m_TailFlameRenderMaterial;
    engine::Color m_TailFlameMaterialColor = engine::Color::White();
    float m_TailFlameOriginalLifeTime = 0.0f;
    float m_TailMaterialCurrentAlphaValue = 0.0f;
    float m_TailFlameCurrentLifeTime = 0.0f;
    // Set when the flame asked to go back to its pool, so a flame that
    // cannot be recycled (no pool) reports it once rather than every frame.
    bool m_RecycleLock = false;
};
