#pragma once
// The player aircraft's hit points. Weapons reduce them through LifeSystem,
// contacts with the configured layers cost a share of the maximum; damage
// effects on the model and the blood overlay on the main camera follow the
// life left, the recovery mode regains life in steps, and `deathEvent` is
// raised once when life reaches 0 (the scene decides what it does).

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/SceneEvent.h"
#include "game/core/LifeSystem.h"

class BloodScreenEffect;
class Pool;
class PoolItem;

class FighterLifeSystem : public engine::Component, public LifeSystem {
    ENGINE_COMPONENT(FighterLifeSystem)

    enum class LifeMode : int32_t { Normal = 0, Recover = 1 };

    // An effect on the aircraft shown while life is at or below triggerLife.
    struct DamageEffectInfo {
        int32_t triggerLife = 0;
        engine::SceneObject* effect = nullptr;

        void Fields(engine::FieldVisitor& v);
    };

    LifeMode lifeMode = LifeMode::Normal;
    int32_t lifeMax = 100;
    int32_t recoverDelta = 50;
    float recoverInterval = 10.0f;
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

    // Game time of the last damage or recovery step.
    float RecoverTimer() const { return m_RecoverTimer; }
    void SetRecoverTimer(float time) { m_RecoverTimer = time; }

    // Scene-event operations.
    void PlayUnitDieEffect();
    void SetActive(bool active) { m_IsActive = active; }

    bool IsActive() const { return m_IsActive; }
    bool DeathEventRaised() const { return m_DeathEventLock; }
    // Life lost by one contact with a layer of collideLossLayerMask.
    int32_t CollideLoss() const;

    void Fields(engine::FieldVisitor& v) override;
    void TraceFields(engine::FieldVisitor& v) override;

protected:
    void Start() override;
    void Update() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

private:
    void UpdateBloodScreen();
    void UpdateDamageEffects();
    void CheckDeath();
    void Recover();

    int32_t m_LifeCurrent = 100;
    float m_RecoverTimer = 0.0f;
    bool m_DeathEventLock = false;
    Pool* m_UnitDieEffectPool = nullptr;
    BloodScreenEffect* m_BloodScreenEffect = nullptr;
    bool m_IsActive = true;
};

template <>
inline const engine::EnumInfo* engine::EnumNames<FighterLifeSystem::LifeMode>() {
    static EnumInfo i{{{"Normal", 0}, {"Recover", 1}}};
    return &i;
}
