// The flight system's engine effects, camera report and contact sound.
//
// Engine level: Get_Thrust divided by the afterburner ratio, so 0 at idle,
// about two thirds at dry full power and 1 with the afterburner.
// - Tail flames: particle start speed aims for tailFlameMaxSpeed x (0.2 +
//   0.8 level) and the flame opacity (start colour alpha and the material's
//   "_TintColor" alpha) for 0.3 + 0.7 level; both follow at
//   tailFlameSpeedDamping per second. Emission is the emitter's own rate x
//   (0.5 + 0.5 level).
// - High-speed effect: h = how far the speed is from cruising towards top
//   speed (0..1); emission rate aims for minRate..maxRate and particle
//   alpha for minColorAlpha..maxColorAlpha by h, following at
//   fadeSpeedDamping per second.
// - Engine sound: pitch aims for neutralPitch with no command, up towards
//   maxPitch with the engine level, down towards minPitch with the brake,
//   following at pitchFadeDamping per second (the engine spools).

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/math/Math.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "game/aircraft/flight/FighterFlightSystem.h"

using namespace engine;

namespace {

constexpr const char* TINT = "_TintColor";
constexpr float FLAME_IDLE_SPEED = 0.2f;
constexpr float FLAME_IDLE_ALPHA = 0.3f;
constexpr float FLAME_IDLE_RATE = 0.5f;

// Moves towards the target by the share dt x damping (all of it at most).
float Follow(float current, float target, float damping, float dt) {
    return current + (target - current) * Clamp01(dt * std::max(damping, 0.0f));
}

bool Usable(const ParticleSystem* ps) { return ps != nullptr && Alive(ps); }

} // namespace

// ---------------------------------------------------------------- record properties

Color FighterFlightSystem::TailFlame::TailFlameStartColor() const {
    return tailFlame_PS_MainModle ? tailFlame_PS_MainModle->startColor.color : Color::White();
}

void FighterFlightSystem::TailFlame::SetTailFlameStartColor(const Color& c) {
    if (tailFlame_PS_MainModle) tailFlame_PS_MainModle->startColor = MinMaxGradient(c);
}

std::shared_ptr<Material> FighterFlightSystem::TailFlame::TailFlameRenderMaterial() const {
    if (!Usable(tailFlameParticleSystem) || !tailFlameParticleSystem->renderer.material) return nullptr;
    return tailFlameParticleSystem->GetMaterialInstance();
}

Color FighterFlightSystem::TailFlame::TailFlameMaterialColor() const {
    std::shared_ptr<Material> m = TailFlameRenderMaterial();
    return m ? m->GetColor(TINT) : Color::White();
}

void FighterFlightSystem::TailFlame::SetTailFlameMaterialColor(const Color& c) {
    if (std::shared_ptr<Material> m = TailFlameRenderMaterial()) m->SetColor(TINT, c);
}

float FighterFlightSystem::HighSpeedEffectInfo::CurrentRate() const {
    return emissionModule ? emissionModule->rateOverTime.constant : 0.0f;
}

void FighterFlightSystem::HighSpeedEffectInfo::SetCurrentRate(float rate) {
    if (emissionModule) emissionModule->rateOverTime = MinMaxCurve(rate);
}

float FighterFlightSystem::HighSpeedEffectInfo::CurrentAlpha() const {
    return mainModule ? mainModule->startColor.color.a : 0.0f;
}

void FighterFlightSystem::HighSpeedEffectInfo::SetCurrentAlpha(float alpha) {
    if (!mainModule) return;
    Color c = mainModule->startColor.color;
    c.a = alpha;
    mainModule->startColor = MinMaxGradient(c);
}

float FighterFlightSystem::EngineSoundInfo::CurrentPitch() const {
    return engineAudioSource && Alive(engineAudioSource) ? engineAudioSource->pitch : neutralPitch;
}

void FighterFlightSystem::EngineSoundInfo::SetCurrentPitch(float p) {
    if (engineAudioSource && Alive(engineAudioSource)) engineAudioSource->pitch = Clamp(p, 0.0f, 8.0f);
}

// ---------------------------------------------------------------- initialisation

void FighterFlightSystem::TailFlamesInitialize() {
    m_FlameBaseRates.clear();
    for (TailFlame& f : tailFlameArray) {
        f.tailFlame_PS_MainModle = Usable(f.tailFlameParticleSystem) ? &f.tailFlameParticleSystem->main : nullptr;
        float base = Usable(f.tailFlameParticleSystem) ? f.tailFlameParticleSystem->emission.rateOverTime.constant : 0.0f;
        m_FlameBaseRates.push_back(base);
        if (Usable(f.tailFlameParticleSystem) && !f.tailFlameParticleSystem->isPlaying())
            f.tailFlameParticleSystem->Play();
    }
    m_TailFlameCurrentSpeed = 0.0f;
    m_TailMaterialCurrentAlphaValue = 0.0f;
    m_OpenTailFlames = !tailFlameArray.empty();
}

void FighterFlightSystem::HighSpeedEffectInitialize() {
    HighSpeedEffectInfo& h = highSpeedEffectInfo;
    if (!Usable(h.highSpeedEffect)) {
        h.mainModule = nullptr;
        h.emissionModule = nullptr;
        return;
    }
    h.mainModule = &h.highSpeedEffect->main;
    h.emissionModule = &h.highSpeedEffect->emission;
    h.SetCurrentRate(h.minRate);
    h.SetCurrentAlpha(h.minColorAlpha);
    if (!h.highSpeedEffect->isPlaying()) h.highSpeedEffect->Play();
}

void FighterFlightSystem::EngineSoundInitialize() {
    EngineSoundInfo& e = engineSoundInfo;
    if (!e.engineAudioSource || !Alive(e.engineAudioSource)) return;
    e.engineAudioSource->loop = true;
    e.SetCurrentPitch(e.neutralPitch);
    if (e.engineAudioSource->clip && !e.engineAudioSource->IsPlaying()) e.engineAudioSource->Play();
}

// ---------------------------------------------------------------- per frame

float FighterFlightSystem::EngineLevel() const {
    return Clamp01(m_Thrust / std::max(accelerate_Settings.powerAfterBurnerR, 1.0f));
}

void FighterFlightSystem::TailFlamesUpdate() {
    if (!m_OpenTailFlames) return;
    float dt = Time::DeltaTime();
    float level = EngineLevel();
    float speedTarget = tailFlameMaxSpeed * (FLAME_IDLE_SPEED + (1.0f - FLAME_IDLE_SPEED) * level);
    float alphaTarget = FLAME_IDLE_ALPHA + (1.0f - FLAME_IDLE_ALPHA) * level;
    m_TailFlameCurrentSpeed = Follow(m_TailFlameCurrentSpeed, speedTarget, tailFlameSpeedDamping, dt);
    m_TailMaterialCurrentAlphaValue = Follow(m_TailMaterialCurrentAlphaValue, alphaTarget, tailFlameSpeedDamping, dt);
    for (size_t i = 0; i < tailFlameArray.size(); ++i) {
        TailFlame& f = tailFlameArray[i];
        if (!Usable(f.tailFlameParticleSystem) || !f.tailFlame_PS_MainModle) continue;
        f.tailFlame_PS_MainModle->startSpeed = MinMaxCurve(m_TailFlameCurrentSpeed);
        Color c = f.TailFlameStartColor();
        c.a = m_TailMaterialCurrentAlphaValue;
        f.SetTailFlameStartColor(c);
        if (f.tailFlameParticleSystem->renderer.material) {
            Color m = f.TailFlameMaterialColor();
            m.a = m_TailMaterialCurrentAlphaValue;
            f.SetTailFlameMaterialColor(m);
        }
        float base = i < m_FlameBaseRates.size() ? m_FlameBaseRates[i] : 0.0f;
        f.tailFlameParticleSystem->emission.rateOverTime =
            MinMaxCurve(base * (FLAME_IDLE_RATE + (1.0f - FLAME_IDLE_RATE) * level));
    }
}

void FighterFlightSystem::HighSpeedEffectUpdate() {
    HighSpeedEffectInfo& h = highSpeedEffectInfo;
    if (!h.emissionModule || !Usable(h.highSpeedEffect)) return;
    float dt = Time::DeltaTime();
    const Speed_Settings& s = speed_Settings;
    float span = s.speedMax - s.speedCruising;
    float share = span > 0.0f ? Clamp01((m_Speed - s.speedCruising) / span) : 0.0f;
    h.SetCurrentRate(Follow(h.CurrentRate(), Lerp(h.minRate, h.maxRate, share), h.fadeSpeedDamping, dt));
    h.SetCurrentAlpha(Follow(h.CurrentAlpha(), Lerp(h.minColorAlpha, h.maxColorAlpha, share), h.fadeSpeedDamping, dt));
}

void FighterFlightSystem::EngineSoundUpdate() {
    EngineSoundInfo& e = engineSoundInfo;
    if (!e.engineAudioSource || !Alive(e.engineAudioSource)) return;
    float target = m_Fighter_Controls.brake > 0.0f ? Lerp(e.neutralPitch, e.minPitch, m_Fighter_Controls.brake)
                                                   : Lerp(e.neutralPitch, e.maxPitch, EngineLevel());
    e.SetCurrentPitch(Follow(e.CurrentPitch(), target, e.pitchFadeDamping, Time::DeltaTime()));
}

void FighterFlightSystem::ReportThrottleBrake() {
    float throttle = m_Fighter_Controls.throttle;
    float brake = m_Fighter_Controls.brake;
    if (throttle == m_LastReportedThrottle && brake == m_LastReportedBrake) return;
    if (!Throttle_Brake_Event.HasSubscribers()) return; // report once someone listens
    m_LastReportedThrottle = throttle;
    m_LastReportedBrake = brake;
    SafeEvent::Invoke(Throttle_Brake_Event, throttle, brake);
}

void FighterFlightSystem::PlayCollisionSound() {
    AudioSource* a = collisionSoundInfo.collisionAudioSource;
    if (!a || !Alive(a) || !a->clip) return;
    a->Play();
}
