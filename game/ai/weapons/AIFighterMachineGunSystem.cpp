/*
 * Fires the gun from per-frame FireGun calls, while Update cools it and FixedUpdate measures the
 * fighter's velocity for the bullets. FireGun decides whether a round is due and adds heat for the
 * frame, so it should be called once per frame: a second call would heat the gun twice.
 * FireOneRound picks the next muzzle, spawns flash and bullet from their pools and starts the
 * looping sound. m_IfOverHeat links the two sides: FireGun sets it and is blocked by it, and
 * Update clears it once the heat is gone.
 */
#include "game/ai/weapons/AIFighterMachineGunSystem.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "game/weapons/Bullet.h"
#include "game/weapons/Pool.h"
#include "game/weapons/PoolItem.h"
#include "game/weapons/PoolManager.h"

using engine::Field;
using engine::Log;
using engine::Vector3;

namespace {
// Rounding of game time must not drop a round that is due exactly now.
constexpr double INTERVAL_SLACK = 1e-6;
constexpr float AUDIO_MIN_DISTANCE = 500.0f;
constexpr float AUDIO_MAX_DISTANCE = 2000.0f;
} // namespace

void AIFighterMachineGunSystem::Fields(engine::FieldVisitor& v) {
    Field(v, "bulletPrefab", bulletPrefab);
    Field(v, "bulletMaxNum", bulletMaxNum);
    Field(v, "bulletInfinite", bulletInfinite);
    Field(v, "openFirePoints", openFirePoints);
    Field(v, "openFirePosRandomOffset", openFirePosRandomOffset);
    Field(v, "openFireEffect", openFireEffect);
    Field(v, "openFireAudio", openFireAudio);
    Field(v, "openFireFPS", openFireFPS);
    Field(v, "maxHeat", maxHeat);
    Field(v, "heatingSpeed", heatingSpeed);
    Field(v, "CDSpeed", CDSpeed);
}

void AIFighterMachineGunSystem::TraceFields(engine::FieldVisitor& v) {
    Field(v, "bullets", m_BulletCurrentNum);
    Field(v, "heat", m_CurrentHeat);
    Field(v, "overheat", m_IfOverHeat);
}

// Returns null without a message when the item is not set, so a caller that needs the item must
// report that itself, as ResetSettings does for the bullets.
Pool* AIFighterMachineGunSystem::PoolOf(PoolItem* item, const char* what) {
    if (!engine::Alive(item)) return nullptr;
    PoolManager* manager = PoolManager::GetInstance();
    if (!manager) {
        Log::Error("AIFighterMachineGunSystem on {0}: no PoolManager in the scene for the {1}", Name(), what);
        return nullptr;
    }
    return manager->GetPool_AutoCreate(item);
}

void AIFighterMachineGunSystem::ResetSettings() {
    // The sound player is built once and reused by later resets, so repeated lives do not pile up
    // "OpenFire" objects.
    if (openFireAudio && !engine::Alive(m_AudioSource)) {
        engine::SceneObject* parent = GetObject();
        // Only direct children are searched. Without one named "AudioSources" the player hangs on
        // the fighter itself.
        for (engine::Transform* child : GetTransform()->Children())
            if (child->GetObject()->Name() == "AudioSources") {
                parent = child->GetObject();
                break;
            }
        engine::SceneObject* host = GetScene()->CreateObject("OpenFire", parent);
        host->GetTransform()->SetLocalPosition(Vector3(0.0f));
        auto* source = host->AddComponent<engine::AudioSource>();
        source->playOnAwake = false;
        source->clip = openFireAudio;
        // The clip repeats until StopSound ends it, so each path that ceases fire has to call
        // StopSound.
        source->loop = true;
        source->pitch = 1.0f;
        source->spatialBlend = 1.0f;
        source->dopplerLevel = 0.0f;
        source->minDistance = AUDIO_MIN_DISTANCE;
        source->maxDistance = AUDIO_MAX_DISTANCE;
        m_AudioSource = source;
    }

    if (!engine::Alive(m_BulletPool)) {
        m_BulletPool = nullptr;
        if (!engine::Alive(bulletPrefab)) {
            // A fighter without muzzles has no gun to feed, so its missing prefab is not an error.
            if (!openFirePoints.empty())
                Log::Error("AIFighterMachineGunSystem on {0}: bulletPrefab is not set; the gun fires nothing", Name());
        } else if (!bulletPrefab->GetComponent<Bullet>()) {
            Log::Error("AIFighterMachineGunSystem on {0}: bulletPrefab {1} has no Bullet; the gun fires nothing", Name(),
                       bulletPrefab->Name());
        } else {
            m_BulletPool = PoolOf(bulletPrefab, "bullets");
        }
    }
    if (!engine::Alive(m_OpenFireEffectPool)) m_OpenFireEffectPool = PoolOf(openFireEffect, "muzzle flash");

    if (bulletMaxNum <= 0) bulletMaxNum = 0;
    m_OpenFirePointIndex = 0;
    m_IfOverHeat = false;
    // Zero rather than the present time, so the first round of a life need not wait, unless the
    // game clock itself is still below one interval.
    m_OpenFireTimer = 0.0;
    m_CurrentHeat = 0.0f;
    // An infinite gun holds its count at 1, which passes the "at least 1" test in FireGun and is
    // never counted down.
    m_BulletCurrentNum = bulletInfinite ? 1 : bulletMaxNum;
    // No rate, no shots (rather than a division by zero).
    m_FireTimeInterval = openFireFPS > 0 ? 1.0f / static_cast<float>(openFireFPS) : INFINITY;

    // Restarting from the present position keeps a jump to a new spawn point from showing up as a
    // huge velocity in the next FixedUpdate.
    m_FighterPreviousFramePos = GetTransform()->Position();
    m_FighterCurrentVelocity = Vector3(0.0f);
}

void AIFighterMachineGunSystem::OnEnable() {
    if (m_HasBeenInit) ResetSettings();
}

void AIFighterMachineGunSystem::Start() {
    ResetSettings();
    m_HasBeenInit = true;
}

void AIFighterMachineGunSystem::FixedUpdate() {
    const float dt = engine::Time::DeltaTime();
    const Vector3 position = GetTransform()->Position();
    // Position change over the step: 4 m in 0.02 s gives 200 m/s. With a step of 0 the last
    // velocity is kept, which avoids a division by zero.
    if (dt > 0.0f) m_FighterCurrentVelocity = (position - m_FighterPreviousFramePos) / dt;
    m_FighterPreviousFramePos = position;
}

void AIFighterMachineGunSystem::StopSound() {
    if (engine::Alive(m_AudioSource) && m_AudioSource->IsPlaying()) m_AudioSource->Stop();
}

void AIFighterMachineGunSystem::FireGun(bool fire) {
    if (openFirePoints.empty()) return;
    if (!fire || m_IfOverHeat) {
        StopSound();
        return;
    }
    const double now = engine::Time::GameTime();
    // One call fires at most one round, and rounds missed in a long frame are not made up. At 25
    // rounds per second the interval is 0.04 s, so with frames of 1/60 s a round leaves on every
    // third frame, after 0.05 s.
    if (now - m_OpenFireTimer + INTERVAL_SLACK >= m_FireTimeInterval && m_BulletCurrentNum >= 1) FireOneRound(now);

    // Heat follows the time the trigger is held, not the rounds fired. Update removes heat in the
    // same frames, so the defaults gain 3 - 2 = 1 per second and reach maxHeat 10 after about 10
    // s.
    m_CurrentHeat += heatingSpeed * engine::Time::DeltaTime();
    if (m_CurrentHeat >= maxHeat) m_IfOverHeat = true;
}

void AIFighterMachineGunSystem::FireOneRound(double now) {
    // Timer and muzzle index move on before the checks below, so a destroyed muzzle costs its turn
    // but no bullet, and the next muzzle follows after the usual interval.
    m_OpenFireTimer = now;
    const int32_t count = static_cast<int32_t>(openFirePoints.size());
    // The list may have shrunk since the last round. FireGun has already turned away an empty
    // list, so count is not 0 in the modulo.
    if (m_OpenFirePointIndex < 0 || m_OpenFirePointIndex >= count) m_OpenFirePointIndex = 0;
    engine::SceneObject* muzzle = openFirePoints[m_OpenFirePointIndex];
    m_OpenFirePointIndex = (m_OpenFirePointIndex + 1) % count;
    if (!engine::Alive(muzzle) || !engine::Alive(m_BulletPool) || m_BulletPool->IsTornDown()) return;

    engine::Transform* M = muzzle->GetTransform();
    // The absolute value keeps the range in order for a negative setting: both -0.1 and 0.1 give
    // -0.1 to 0.1.
    const float spread = std::fabs(openFirePosRandomOffset);
    const float x = engine::Random::Range(-spread, spread);
    const float y = engine::Random::Range(-spread, spread);
    const Vector3 P = M->TransformPoint(Vector3(x, y, 0.0f));
    const engine::Quaternion R = M->Rotation();

    if (engine::Alive(m_OpenFireEffectPool) && !m_OpenFireEffectPool->IsTornDown())
        if (engine::SceneObject* flash = m_OpenFireEffectPool->SpawnGameObjectPoolItem(P, R))
            flash->GetTransform()->SetParent(M, true);

    engine::SceneObject* copy = m_BulletPool->SpawnGameObjectPoolItem(P, R);
    if (Bullet* bullet = copy ? copy->GetComponent<Bullet>() : nullptr)
        bullet->OpenFire(GetObject(), m_FighterCurrentVelocity);
    m_BulletCurrentNum = bulletInfinite ? 1 : m_BulletCurrentNum - 1;
    ++m_RoundsFired;

    // Reached only after the muzzle and pool checks, so a gun that cannot shoot stays silent. The
    // loop is started once, not again with each round.
    if (engine::Alive(m_AudioSource) && !m_AudioSource->IsPlaying()) m_AudioSource->Play();
}

void AIFighterMachineGunSystem::Update() {
    const float dt = engine::Time::DeltaTime();
    if (m_IfOverHeat) {
        m_CurrentHeat -= CDSpeed * dt;
        // The block lifts only when the heat falls below 0, not as soon as it is under maxHeat.
        // From 10 at 2 per second that takes about 5 s.
        if (m_CurrentHeat < 0.0f) {
            m_CurrentHeat = 0.0f;
            m_IfOverHeat = false;
        }
    } else if (m_CurrentHeat > 0.0f) {
        m_CurrentHeat = std::max(0.0f, m_CurrentHeat - CDSpeed * dt);
    }
}
