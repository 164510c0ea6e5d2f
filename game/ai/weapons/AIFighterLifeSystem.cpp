/*
 * Holds a fighter's life, lowers it on contacts and turns its fall into effects that each show
 * once per life. Start calls ResetSettings, and later each OnEnable does so again, so a fighter
 * that is switched off and on begins at full life with its one-shot flags cleared. Collisions
 * lower m_LifeCurrent through ReduceLife, and Update compares that value with the trigger levels.
 * Reaching 0 starts nothing here: PlayUnitDieEffect and RaiseDeathEvent run only when called from
 * outside.
 */
#include "game/ai/weapons/AIFighterLifeSystem.h"

#include <algorithm>
#include <climits>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collision.h"
#include "game/core/LayerMask.h"
#include "game/weapons/Pool.h"
#include "game/weapons/PoolItem.h"
#include "game/weapons/PoolManager.h"

using engine::Field;
using engine::Log;

namespace {
int32_t ClampToInt(int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }
} // namespace

void AIFighterLifeSystem::DamageEffectInfo::Fields(engine::FieldVisitor& v) {
    Field(v, "triggerLife", triggerLife);
    Field(v, "effect", effect);
}

void AIFighterLifeSystem::Fields(engine::FieldVisitor& v) {
    Field(v, "lifeMax", lifeMax);
    Field(v, "collideLossPercent", collideLossPercent);
    Field(v, "collideLossLayerMask", collideLossLayerMask);
    Field(v, "damageEffectInfos", damageEffectInfos);
    Field(v, "unitDieEffect", unitDieEffect);
    Field(v, "deathEvent", deathEvent);
}

void AIFighterLifeSystem::TraceFields(engine::FieldVisitor& v) {
    Field(v, "life", m_LifeCurrent);
    Field(v, "deathRaised", m_DeathEventRaised);
}

// ---------------------------------------------------------------- LifeSystem

void AIFighterLifeSystem::AddLife(int32_t life) {
    if (life < 0) {
        Log::Error("AIFighterLifeSystem on {0}: AddLife takes an amount of 0 or more, not {1}", Name(), life);
        return;
    }
    // The sum is formed in 64 bits so that a huge amount cannot wrap to a negative life before the
    // cap applies. Life 80 plus 50 with lifeMax 100 gives 100. A life stored above lifeMax by
    // SetLifeCurrent is pulled down to it here, even by an amount of 0.
    m_LifeCurrent = ClampToInt(std::min<int64_t>(lifeMax, int64_t(m_LifeCurrent) + life));
}

void AIFighterLifeSystem::ReduceLife(int32_t life) {
    if (life < 0) {
        // A negative hit would heal past lifeMax.
        Log::Error("AIFighterLifeSystem on {0}: ReduceLife takes an amount of 0 or more, not {1}", Name(), life);
        return;
    }
    // Stops at 0: life 30 less 70 gives 0, not -40.
    m_LifeCurrent = ClampToInt(std::max<int64_t>(0, int64_t(m_LifeCurrent) - life));
}

int32_t AIFighterLifeSystem::CollideLoss() const {
    // The product in 64 bits: large settings must not wrap into a heal.
    const int64_t loss = int64_t(collideLossPercent) * int64_t(lifeMax);
    return loss > 0 ? ClampToInt(loss) : 0;
}

// ---------------------------------------------------------------- die state

void AIFighterLifeSystem::PlayUnitDieEffect() {
    if (!engine::Alive(m_UnitDieEffectPool)) return; // reported at reset
    engine::Transform* t = GetTransform();
    m_UnitDieEffectPool->SpawnGameObjectPoolItem(t->Position(), t->Rotation());
}

void AIFighterLifeSystem::RaiseDeathEvent() {
    if (m_DeathEventRaised) return;
    m_DeathEventRaised = true; // before raising: a listener may cause more damage
    deathEvent.Invoke();
}

// ---------------------------------------------------------------- lifecycle

void AIFighterLifeSystem::ResetSettings() {
    m_LifeCurrent = lifeMax;
    m_DeathEventRaised = false;
    // Lock and effect are reset together: a lock left set would make Update skip that effect for
    // the whole next life.
    for (DamageEffectInfo& info : damageEffectInfos) {
        info.triggerLock = false;
        if (engine::Alive(info.effect)) info.effect->SetActive(false);
    }
    // A living pool is kept from one life to the next. A dead one is dropped and looked up again.
    if (engine::Alive(m_UnitDieEffectPool)) return;
    m_UnitDieEffectPool = nullptr;
    if (!engine::Alive(unitDieEffect)) {
        Log::Error("AIFighterLifeSystem on {0}: unitDieEffect is not set; the fighter is destroyed without an explosion",
                   Name());
    } else if (PoolManager* manager = PoolManager::GetInstance()) {
        m_UnitDieEffectPool = manager->GetPool_AutoCreate(unitDieEffect);
    } else {
        Log::Error("AIFighterLifeSystem on {0}: no PoolManager in the scene for the unit die effect", Name());
    }
}

void AIFighterLifeSystem::OnEnable() {
    // Does nothing until Start has run, which leaves the set-up of the first life to Start.
    if (m_HasBeenInit) ResetSettings();
}

void AIFighterLifeSystem::Start() {
    ResetSettings();
    m_HasBeenInit = true;
}

void AIFighterLifeSystem::Update() {
    for (DamageEffectInfo& info : damageEffectInfos) {
        // With triggerLife 40 the effect stays hidden at life 41 and shows at 40. Once the lock is
        // set, healing above 40 does not hide it again.
        if (info.triggerLock || info.triggerLife < m_LifeCurrent) continue;
        info.triggerLock = true;
        if (engine::Alive(info.effect)) info.effect->SetActive(true);
    }
}

void AIFighterLifeSystem::OnCollisionEnter(const engine::Collision& collision) {
    const engine::SceneObject* other = collision.object;
    if (!other) return;
    if (!LayerInMask(other->Layer(), collideLossLayerMask)) return;
    const int32_t loss = CollideLoss();
    if (loss > 0) ReduceLife(loss);
}
