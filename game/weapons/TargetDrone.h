#pragma once
// A practice target for the weapon test scenes: flies straight and level at
// a fixed velocity, takes damage through LifeSystem and, when its life
// reaches 0, explodes (its die effect, from a pool) and switches itself off
// (as a destroyed aircraft leaves the scene).

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/math/Types.h"
#include "game/core/LifeSystem.h"

class PoolItem;

class TargetDrone : public engine::Component, public LifeSystem {
    ENGINE_COMPONENT(TargetDrone)

public:
    int32_t lifeMax = 100;
    engine::Vector3 velocity{0.0f, 0.0f, 0.0f}; // world, m/s
    PoolItem* dieEffect = nullptr;              // explosion template; none: the drone just vanishes

    int32_t LifeCurrent() const override { return m_LifeCurrent; }
    void SetLifeCurrent(int32_t life) override;
    void AddLife(int32_t life) override;
    void ReduceLife(int32_t life) override;

    int32_t HitCount() const { return m_HitCount; }

    void Fields(engine::FieldVisitor& v) override;
    void TraceFields(engine::FieldVisitor& v) override;

protected:
    void OnEnable() override;
    void FixedUpdate() override;

private:
    int32_t m_LifeCurrent = 100;
    int32_t m_HitCount = 0;
};
