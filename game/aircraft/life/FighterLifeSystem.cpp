/*
 * Keeps the aircraft's life and lets everything else follow from it once per frame. Damage and
 * healing only change m_LifeCurrent; Update then sets the overlay and the damage effects, checks
 * for death and finally tries a recovery step. Clearing m_IsActive freezes all of this, including
 * damage from contacts, while SetLifeCurrent still writes. Start must run first, since it fills
 * life to the maximum and looks up the explosion pool and the overlay.
 */
#include "game/aircraft/life/FighterLifeSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collision.h"
#include "engine/render/Camera.h"
#include "game/core/LayerMask.h"
#include "game/core/MissionResults.h"
#include "game/effects/BloodScreenEffect.h"
#include "game/weapons/Pool.h"
#include "game/weapons/PoolItem.h"
#include "game/weapons/PoolManager.h"

using engine::Field;
using engine::Log;

namespace {
float Now() { return static_cast<float>(engine::Time::GameTime()); }

// Sums are formed in 64 bits and narrowed here, so extreme amounts stop at the limits instead of
// wrapping round.
int32_t ClampToInt(int64_t v) {
    return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}
} // namespace

void FighterLifeSystem::DamageEffectInfo::Fields(engine::FieldVisitor& v) {
    Field(v, "triggerLife", triggerLife);
    Field(v, "effect", effect);
}

void FighterLifeSystem::Fields(engine::FieldVisitor& v) {
    Field(v, "lifeMode", lifeMode);
    Field(v, "lifeMax", lifeMax);
    Field(v, "recoverDelta", recoverDelta);
    Field(v, "recoverInterval", recoverInterval);
    Field(v, "collideLossPercent", collideLossPercent);
    Field(v, "collideLossLayerMask", collideLossLayerMask);
    Field(v, "damageEffectInfos", damageEffectInfos);
    Field(v, "unitDieEffect", unitDieEffect);
    Field(v, "deathEvent", deathEvent);
}

void FighterLifeSystem::TraceFields(engine::FieldVisitor& v) {
    Field(v, "life", m_LifeCurrent);
    Field(v, "dead", m_DeathEventLock);
}

// ---------------------------------------------------------------- LifeSystem

void FighterLifeSystem::AddLife(int32_t life) {
    if (!m_IsActive) return;
    if (life < 0) {
        Log::Error("FighterLifeSystem on {0}: AddLife takes an amount of 0 or more, not {1}", Name(), life);
        return;
    }
    // The maximum caps the result: 80 plus 50 with a lifeMax of 100 gives 100.
    m_LifeCurrent = ClampToInt(std::min<int64_t>(lifeMax, int64_t(life) + m_LifeCurrent));
}

void FighterLifeSystem::ReduceLife(int32_t life) {
    if (!m_IsActive) return;
    if (life < 0) {
        Log::Error("FighterLifeSystem on {0}: ReduceLife takes an amount of 0 or more, not {1}", Name(), life);
        return;
    }
    // Life stops at 0: 30 minus 70 gives 0. Death is not handled here but in the next Update.
    m_LifeCurrent = ClampToInt(std::max<int64_t>(int64_t(m_LifeCurrent) - life, 0));
    // Damage restarts the wait before the next recovery step.
    if (lifeMode == LifeMode::Recover && m_LifeCurrent < lifeMax) m_RecoverTimer = Now();
}

int32_t FighterLifeSystem::CollideLoss() const {
    // percent × lifeMax / 100 in whole numbers, truncated: the same value as
    // the share taken in single precision wherever that is exact, without
    // its rounding down (10 % of 100 comes out as 9 in floats).
    const int64_t loss = int64_t(collideLossPercent) * lifeMax / 100;
    return loss > 0 ? ClampToInt(loss) : 0; // a negative share never heals
}

// ---------------------------------------------------------------- operations

void FighterLifeSystem::PlayUnitDieEffect() {
    if (!engine::Alive(m_UnitDieEffectPool)) return; // reported before the first frame
    engine::Transform* t = GetTransform();
    m_UnitDieEffectPool->SpawnGameObjectPoolItem(t->Position(), t->Rotation());
}

// ---------------------------------------------------------------- lifecycle

void FighterLifeSystem::Start() {
    // Replaces the initial 100 and anything written before Start with the configured maximum.
    m_LifeCurrent = lifeMax;
    for (const DamageEffectInfo& info : damageEffectInfos)
        if (engine::Alive(info.effect)) info.effect->SetActive(false);

    if (!engine::Alive(unitDieEffect)) {
        Log::Error("FighterLifeSystem on {0}: unitDieEffect is not set; the aircraft is destroyed without an explosion",
                   Name());
    } else if (PoolManager* manager = PoolManager::GetInstance()) {
        m_UnitDieEffectPool = manager->GetPool_AutoCreate(unitDieEffect);
    } else {
        Log::Error("FighterLifeSystem on {0}: no PoolManager in the scene for the unit die effect", Name());
    }

    engine::Camera* camera = engine::Camera::Main();
    // Looked up once, so a main camera chosen later does not receive the overlay.
    m_BloodScreenEffect = camera ? camera->GetComponent<BloodScreenEffect>() : nullptr;
}

void FighterLifeSystem::Update() {
    if (!m_IsActive) return;
    UpdateBloodScreen();
    UpdateDamageEffects();
    // Death is checked before recovery, and Recover ignores a life of 0 or less, so a recovery
    // step cannot cancel a death.
    CheckDeath();
    Recover();
}

void FighterLifeSystem::UpdateBloodScreen() {
    if (!engine::Alive(m_BloodScreenEffect)) return;
    // 0 at full life, 0.5 at none; a life written outside 0..lifeMax (or a
    // maximum of 0) must not push the overlay out of its range.
    float lost = lifeMax > 0 ? static_cast<float>(lifeMax - int64_t(m_LifeCurrent)) / static_cast<float>(lifeMax) : 1.0f;
    lost = std::clamp(lost, 0.0f, 1.0f);
    m_BloodScreenEffect->bloodAmount = lost * 0.5f;
}

void FighterLifeSystem::UpdateDamageEffects() {
    for (const DamageEffectInfo& info : damageEffectInfos) {
        if (!engine::Alive(info.effect)) continue;
        // Works both ways: an effect with triggerLife 75 appears at 75 and disappears again once
        // life rises to 76.
        const bool show = info.triggerLife >= m_LifeCurrent;
        if (info.effect->ActiveSelf() != show) info.effect->SetActive(show);
    }
}

void FighterLifeSystem::CheckDeath() {
    // The lock is not cleared anywhere in this class, so life regained after death and lost again
    // raises nothing.
    if (m_LifeCurrent > 0 || m_DeathEventLock) return;
    m_DeathEventLock = true; // before raising: a target may cause more damage
    MissionResults::AddDeath();
    deathEvent.Invoke();
}

void FighterLifeSystem::Recover() {
    if (lifeMode != LifeMode::Recover) return;
    if (m_LifeCurrent <= 0 || m_LifeCurrent >= lifeMax) return;
    const float now = Now();
    // More than the interval must have passed. Written as a negation so that a NaN interval means
    // no recovery.
    if (!(now - m_RecoverTimer > recoverInterval)) return;
    m_RecoverTimer = now;
    // With a recoverDelta of 50, a life of 40 goes to 90 and then to 100. A negative delta counts
    // as 0, so recovery never costs life.
    m_LifeCurrent = ClampToInt(std::min<int64_t>(lifeMax, int64_t(m_LifeCurrent) + std::max(0, recoverDelta)));
}

void FighterLifeSystem::OnCollisionEnter(const engine::Collision& collision) {
    if (!m_IsActive) return;
    const engine::SceneObject* other = collision.object;
    if (!other) return;
    if (!LayerInMask(other->Layer(), collideLossLayerMask)) return;
    const int32_t loss = CollideLoss();
    // A loss of 0 is not passed on, because ReduceLife would still restart the recovery wait.
    if (loss > 0) ReduceLife(loss);
}
