/*
 * Turns the held gun button into timed shots, heat, sound and HUD state. FireGun adds heat and,
 * when the interval, stock and muzzle allow, calls OpenFire, which takes a flash and a round from
 * their pools. FixedUpdate measures the aircraft's velocity, which is handed to the round, and
 * Update cools the gun and refreshes the HUD. The two sides meet in m_CurrentHeat and
 * m_IfOverHeat: FireGun sets the overheat flag and CoolDown clears it. Start must have run before
 * a shot can leave, since Initialize fetches the pools.
 */
#include "game/weapons/FighterMachineGunSystem.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Random.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/weapons/Bullet.h"
#include "game/weapons/Pool.h"
#include "game/weapons/PoolManager.h"

using engine::Log;
using engine::Vector3;

namespace {
// Slack on the shot interval. The game clock sums the frame times, so an
// interval of a whole number of frames (25 shots per second at 25 frames per
// second, 10 at 50) comes out a hair short of the float interval and would
// halve the rate. One microsecond is far below any real frame time: a frame
// even 10 microseconds short still waits for the next one.
constexpr double INTERVAL_SLACK = 1e-6;

// Sound of the gun: heard far away, no pitch shift from the aircraft's speed.
constexpr float AUDIO_MIN_DISTANCE = 500.0f;
constexpr float AUDIO_MAX_DISTANCE = 2000.0f;

// SetActive is called on a real change alone, so calling this every frame with the same value
// causes no repeated activation.
void ShowObject(engine::Component* c, bool show) {
    if (!engine::Alive(c)) return;
    engine::SceneObject* o = c->GetObject();
    if (o->ActiveSelf() != show) o->SetActive(show);
}

void Tint(engine::Image* image, const engine::Color& color) {
    if (engine::Alive(image)) image->SetColor(color);
}
} // namespace

// OverheatFlashingLock and OverheatFlashingTimer are left out: they are run-time blink state, not
// settings.
void FighterMachineGunSystem::MachineGunHUDInfo::Fields(engine::FieldVisitor& v) {
    engine::Field(v, "fireGunPanel", fireGunPanel);
    engine::Field(v, "crossHairImage", crossHairImage);
    engine::Field(v, "crossHairImageNormalColor", crossHairImageNormalColor);
    engine::Field(v, "crossHairImageOverheatColor", crossHairImageOverheatColor);
    engine::Field(v, "heatImage", heatImage);
    engine::Field(v, "HeatImageNormalColor", HeatImageNormalColor);
    engine::Field(v, "HeatImageOverheatColor", HeatImageOverheatColor);
    engine::Field(v, "overheatWarningText", overheatWarningText);
    engine::Field(v, "overheatFlashingInterval", overheatFlashingInterval);
    engine::Field(v, "bulletNumText", bulletNumText);
}

void FighterMachineGunSystem::Fields(engine::FieldVisitor& v) {
    engine::Field(v, "machineGunHUDInfo", machineGunHUDInfo);
    engine::Field(v, "bulletPrefab", bulletPrefab);
    engine::Field(v, "bulletMaxNum", bulletMaxNum);
    engine::Field(v, "bulletInfinite", bulletInfinite);
    engine::Field(v, "openFirePoint", openFirePoint);
    engine::Field(v, "openFirePosRandomOffset", openFirePosRandomOffset);
    engine::Field(v, "openFireEffect", openFireEffect);
    engine::Field(v, "openFireAudio", openFireAudio);
    engine::Field(v, "openFireFPS", openFireFPS);
    engine::Field(v, "maxHeat", maxHeat);
    engine::Field(v, "heatingSpeed", heatingSpeed);
    engine::Field(v, "CDSpeed", CDSpeed);
}

void FighterMachineGunSystem::TraceFields(engine::FieldVisitor& v) {
    engine::Field(v, "bullets", m_BulletCurrentNum);
    engine::Field(v, "heat", m_CurrentHeat);
    engine::Field(v, "overheat", m_IfOverHeat);
    engine::Field(v, "shots", m_ShotCount);
}

// The source sits on the muzzle when there is one, otherwise on the aircraft itself. Without a
// clip none is made and m_OpenFireAudioSource stays null, which FireGun checks for before using
// it.
void FighterMachineGunSystem::Awake() {
    if (!openFireAudio) return;
    engine::SceneObject* host = (openFirePoint != nullptr) ? openFirePoint->GetObject() : GetObject();
    auto* source = host->AddComponent<engine::AudioSource>();
    if (!source) return;
    source->clip = openFireAudio;
    source->playOnAwake = false;
    source->loop = true;
    source->spatialBlend = 1.0f;
    source->dopplerLevel = 0.0f;
    source->minDistance = AUDIO_MIN_DISTANCE;
    source->maxDistance = AUDIO_MAX_DISTANCE;
    m_OpenFireAudioSource = source;
}

void FighterMachineGunSystem::Start() {
    if (m_HasBeenInit) return;
    m_HasBeenInit = true;
    Initialize();
}

void FighterMachineGunSystem::OnEnable() {
    // Re-enabled after the aircraft was moved (respawn, teleport): the next
    // step must not read that jump as speed.
    m_FighterPreviousFramePos = GetTransform()->Position();
    m_FighterCurrentVelocity = Vector3(0.0f);
}

// An item that is not set returns null without a message: Initialize reports a missing round
// itself, and the flash is optional.
Pool* FighterMachineGunSystem::PoolOf(PoolItem* item, const char* what) {
    if (!engine::Alive(item)) return nullptr;
    PoolManager* manager = PoolManager::GetInstance();
    if (!manager) {
        Log::Error("FighterMachineGunSystem on {0}: no PoolManager in the scene for the {1}", GetObject()->Name(),
                   what);
        return nullptr;
    }
    return manager->GetPool_AutoCreate(item);
}

// Set-up errors are logged but do not stop the set-up. The gun still heats, cools and drives its
// HUD, and CanFire holds back the shots when the muzzle or the bullet pool is missing.
void FighterMachineGunSystem::Initialize() {
    const std::string& name = GetObject()->Name();
    if (!engine::Alive(bulletPrefab))
        Log::Error("FighterMachineGunSystem on {0}: bulletPrefab is not set; the gun fires nothing", name);
    else if (!bulletPrefab->GetObject()->GetComponent<Bullet>())
        Log::Error("FighterMachineGunSystem on {0}: bulletPrefab {1} has no Bullet", name, bulletPrefab->Name());
    if (!(openFirePoint != nullptr))
        Log::Error("FighterMachineGunSystem on {0}: openFirePoint is not set; the gun fires nothing", name);
    m_BulletPool = PoolOf(bulletPrefab, "bullets");
    m_OpenFireEffectPool = PoolOf(openFireEffect, "muzzle flash");

    if (bulletMaxNum <= 0) bulletMaxNum = 0;
    // An unlimited stock is held at 1, which keeps the m_BulletCurrentNum > 0 test in FireGun
    // true; OpenFire writes the same 1 back after a shot.
    m_BulletCurrentNum = bulletInfinite ? 1 : bulletMaxNum;

    if (openFireFPS > 0) {
        // 25 shots per second give 0.04 s between shots.
        m_FireTimeInterval = 1.0f / static_cast<float>(openFireFPS);
    } else {
        // No rate, no shots (rather than a division by zero).
        Log::Error("FighterMachineGunSystem on {0}: openFireFPS is {1}; the gun fires nothing", name, openFireFPS);
        // No elapsed time reaches infinity, so the interval test in FireGun cannot pass.
        m_FireTimeInterval = INFINITY;
    }
    m_FighterPreviousFramePos = GetTransform()->Position();
    m_FighterCurrentVelocity = Vector3(0.0f);
}

// The velocity is the distance moved since the last step over the step time: 4 units in 0.02 s
// give 200 units per second. A step of zero length keeps the last velocity instead of dividing by
// zero.
void FighterMachineGunSystem::FixedUpdate() {
    const float dt = engine::Time::DeltaTime();
    const Vector3 position = GetTransform()->Position();
    if (dt > 0.0f) m_FighterCurrentVelocity = (position - m_FighterPreviousFramePos) / dt;
    m_FighterPreviousFramePos = position;
}

void FighterMachineGunSystem::FireGun(bool fire) {
    const float dt = engine::Time::DeltaTime();
    if (fire && !m_IfOverHeat) {
        const double t = engine::Time::GameTime();
        // At most one shot leaves per call, and the wait counts from the last actual shot. At 60
        // frames per second a 0.04 s interval is therefore met on the third frame, after 0.05 s.
        if (t - m_OpenFireTimer + INTERVAL_SLACK >= m_FireTimeInterval && m_BulletCurrentNum > 0 && CanFire())
            OpenFire();
        if (m_OpenFireAudioSource && !m_OpenFireAudioSource->IsPlaying()) m_OpenFireAudioSource->Play();
        // CoolDown also runs while the gun is firing, so the net rise is heatingSpeed - CDSpeed.
        // With the defaults that is 3 - 2 = 1 per second, and the gun overheats after about 10 s
        // of steady fire.
        m_CurrentHeat += heatingSpeed * dt;
        if (m_CurrentHeat >= maxHeat) m_IfOverHeat = true;
    } else if (m_OpenFireAudioSource && m_OpenFireAudioSource->IsPlaying()) {
        // Reached on release, and also when overheated with the button still held. The call that
        // overheats the gun leaves the loop playing; the next call stops it.
        m_OpenFireAudioSource->Stop();
    }
    ShowObject(machineGunHUDInfo.fireGunPanel, fire);
}

bool FighterMachineGunSystem::CanFire() const {
    return (openFirePoint != nullptr) && engine::Alive(m_BulletPool) && !m_BulletPool->IsTornDown();
}

void FighterMachineGunSystem::OpenFire() {
    m_OpenFireTimer = engine::Time::GameTime();
    // The absolute value keeps the range in order when the setting is negative. The two axes are
    // drawn separately, so the shot points fill a square in the muzzle's plane: 0.1 gives -0.1 to
    // 0.1 on each axis, before TransformPoint takes them into the world.
    const float spread = std::fabs(openFirePosRandomOffset);
    const float rx = engine::Random::Range(-spread, spread);
    const float ry = engine::Random::Range(-spread, spread);
    const Vector3 P = openFirePoint->TransformPoint(Vector3(rx, ry, 0.0f));
    const engine::Quaternion R = openFirePoint->Rotation();

    if (engine::Alive(m_OpenFireEffectPool)) {
        // The flash is attached to the muzzle so that it moves with the aircraft; the round below
        // is not attached.
        if (engine::SceneObject* flash = m_OpenFireEffectPool->SpawnGameObjectPoolItem(P, R))
            flash->GetTransform()->SetParent(openFirePoint, true);
    }
    engine::SceneObject* copy = m_BulletPool->SpawnGameObjectPoolItem(P, R);
    if (Bullet* bullet = copy ? copy->GetComponent<Bullet>() : nullptr)
        bullet->OpenFire(GetObject(), m_FighterCurrentVelocity);
    ++m_ShotCount;
    m_BulletCurrentNum = bulletInfinite ? 1 : m_BulletCurrentNum - 1;
}

void FighterMachineGunSystem::Update() {
    // Cooling comes first so that the gauge shows the heat left after this frame's step.
    CoolDown(engine::Time::DeltaTime());
    UpdateHUD();
}

// Overheating is a latch: the flag drops once the heat has gone below zero, not when it falls
// under maxHeat. From 10 at 2 per second that takes about 5 s, during which FireGun adds no heat.
void FighterMachineGunSystem::CoolDown(float dt) {
    if (m_IfOverHeat) {
        m_CurrentHeat -= CDSpeed * dt;
        if (m_CurrentHeat < 0.0f) {
            m_CurrentHeat = 0.0f;
            m_IfOverHeat = false;
        }
    } else if (m_CurrentHeat > 0.0f) {
        m_CurrentHeat = std::max(m_CurrentHeat - CDSpeed * dt, 0.0f);
    }
}

void FighterMachineGunSystem::UpdateHUD() {
    MachineGunHUDInfo& hud = machineGunHUDInfo;
    // A gun without a heat limit reads full while overheated, empty otherwise.
    float v = maxHeat > 0.0f ? m_CurrentHeat / maxHeat * HEAT_GAUGE_FULL_FILL
                             : (m_IfOverHeat ? HEAT_GAUGE_FULL_FILL : 0.0f);
    // Heat 5 of 10 gives 0.5 * 0.75 = 0.375. The clamp catches heat that overshot maxHeat in its
    // last step, and a non-finite ratio is read as empty.
    v = std::clamp(std::isfinite(v) ? v : 0.0f, 0.0f, HEAT_GAUGE_FULL_FILL);
    if (engine::Alive(hud.heatImage)) hud.heatImage->SetFillAmount(v);

    // While the panel is hidden, the tints and the blink stand still; the gauge and the bullet
    // count are updated regardless.
    const bool panelShown =
        engine::Alive(hud.fireGunPanel) && hud.fireGunPanel->GetObject()->ActiveSelf();
    if (panelShown) {
        if (m_IfOverHeat) {
            Tint(hud.crossHairImage, hud.crossHairImageOverheatColor);
            Tint(hud.heatImage, hud.HeatImageOverheatColor);
            const double t = engine::Time::GameTime();
            // The phase flips once per interval, so 0.25 s gives a full on-and-off cycle of about
            // 0.5 s.
            if (t - hud.OverheatFlashingTimer > hud.overheatFlashingInterval) {
                hud.OverheatFlashingTimer = t;
                hud.OverheatFlashingLock = !hud.OverheatFlashingLock;
            }
            ShowObject(hud.overheatWarningText, hud.OverheatFlashingLock);
        } else {
            Tint(hud.crossHairImage, hud.crossHairImageNormalColor);
            Tint(hud.heatImage, hud.HeatImageNormalColor);
            ShowObject(hud.overheatWarningText, false);
        }
    }
    if (engine::Alive(hud.bulletNumText))
        hud.bulletNumText->SetText(bulletInfinite ? std::string(INFINITE_TEXT) : std::to_string(m_BulletCurrentNum));
}
