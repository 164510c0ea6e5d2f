#pragma once
// An AI fighter's hit points. Missiles and bullets hurt it through
// LifeSystem, contacts with the configured layers cost life, damage effects
// (smoke, fire on the model) appear as the life drops, and the die state
// plays the explosion and raises `deathEvent`. The life system never
// decides death itself: the die state does once the life has reached 0.

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/SceneEvent.h"
#include "game/core/LifeSystem.h"

class Pool;
class PoolItem;

class AIFighterLifeSystem : public engine::Component, public LifeSystem {
    ENGINE_COMPONENT(AIFighterLifeSystem)

public:
    // A child effect of the fighter shown from the first frame in which the
    // life is at or below triggerLife, until the next spawn.
    struct DamageEffectInfo {
        int32_t triggerLife = 0;
        engine::SceneObject* effect = nullptr;
        bool triggerLock = false; // set once the effect is shown (run-time)

        void Fields(engine::FieldVisitor& v);
    };

    int32_t lifeMax = 100;
    int32_t collideLossPercent = 70;
    int32_t collideLossLayerMask = -1; // all layers
    std::vector<DamageEffectInfo> damageEffectInfos;
    PoolItem* unitDieEffect = nullptr;
    engine::SceneEvent deathEvent;

    // LifeSystem. Writing LifeCurrent stores the value as given.
    int32_t LifeCurrent() const override { return m_LifeCurrent; }
    void SetLifeCurrent(int32_t life) override { m_LifeCurrent = life; }
    void AddLife(int32_t life) override;
    void ReduceLife(int32_t life) override;

    // The die state's operations.
    void PlayUnitDieEffect();
    // Raises deathEvent at most once per life (a die state entered again
    // before the fighter is recycled must not count a second kill).
    void RaiseDeathEvent();
    bool DeathEventRaised() const { return m_DeathEventRaised; }

    // Life lost by one contact with a layer of collideLossLayerMask: the
    // integer product collideLossPercent × lifeMax (never negative).
    int32_t CollideLoss() const;

    // Full life, damage effects hidden, explosion pool known.
    void ResetSettings();

    void Fields(engine::FieldVisitor& v) override;
    void TraceFields(engine::FieldVisitor& v) override;

protected:
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

private:
    int32_t m_LifeCurrent = 100;
    Pool* m_UnitDieEffectPool = nullptr;
    bool m_HasBeenInit = false;
    bool m_DeathEventRaised = false;
};
