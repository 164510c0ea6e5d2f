/*
 * Turns a moving position in a Perlin noise field into a shake offset, scaled by the magnitude and
 * a fade level. UpdateShake samples the noise, moves the level and then advances the position, so
 * an offset uses the position left by the call before. The hold flag, the level and the two fade
 * durations together decide both the fade and what CurrentState reports.
 */
#include "game/aircraft/camera/CameraShakeInstance.h"

#include <cmath>

#include "engine/core/Time.h"
#include "engine/math/Noise.h"
#include "engine/math/Random.h"

using namespace engine;

namespace {
Rng& ShakeRng() {
    static Rng rng(0x5AE4E001u);
    return rng;
}
// Durations and frame times that are negative or not numbers count as zero.
float NonNegative(float v) { return std::isfinite(v) && v > 0.0f ? v : 0.0f; }
} // namespace

float CameraShakeInstance::RandomTick(float min, float max) { return ShakeRng().Range(min, max); }

CameraShakeInstance::CameraShakeInstance(float magnitude, float roughness) { Initializate(magnitude, roughness); }

CameraShakeInstance::CameraShakeInstance(float magnitude, float roughness, float fadeInTime, float fadeOutTime) {
    Initializate(magnitude, roughness, fadeInTime, fadeOutTime);
}

void CameraShakeInstance::Initializate(float magnitude, float roughness) {
    Magnitude = magnitude;
    Roughness = roughness;
    m_Sustain = true;
    m_Tick = RandomTick(-1000.0f, 1000.0f);
}

void CameraShakeInstance::Initializate(float magnitude, float roughness, float fadeInTime, float fadeOutTime) {
    Magnitude = magnitude;
    Roughness = roughness;
    SetFadeTimes(fadeInTime, fadeOutTime);
    // Without a fade-in the shake starts at full level and is already fading out: with times 0 and
    // 1 s, a first update of 0.02 s brings the level from 1 to 0.98.
    m_Sustain = m_FadeInDuration > 0.0f;
    m_CurrentFadeTime = m_FadeInDuration > 0.0f ? 0.0f : 1.0f;
    m_Tick = RandomTick(-100.0f, 100.0f);
}

void CameraShakeInstance::SetFadeTimes(float fadeInTime, float fadeOutTime) {
    m_FadeInDuration = NonNegative(fadeInTime);
    m_FadeOutDuration = NonNegative(fadeOutTime);
}

void CameraShakeInstance::Reset() { *this = CameraShakeInstance(); }

Vector3 CameraShakeInstance::UpdateShake() { return UpdateShake(Time::DeltaTime()); }

Vector3 CameraShakeInstance::UpdateShake(float dt) {
    dt = NonNegative(dt);
    m_Amt = Vector3(PerlinNoise(m_Tick, 0.0f) - 0.5f, PerlinNoise(0.0f, m_Tick) - 0.5f,
                    PerlinNoise(m_Tick, m_Tick) - 0.5f);

    if (m_FadeInDuration > 0.0f && m_Sustain) {
        // The level is tested before the step is added, so it can pass 1: a 0.1 s fade-in at 0.03
        // s per call goes 0.3, 0.6, 0.9, 1.2.
        if (m_CurrentFadeTime < 1.0f)
            m_CurrentFadeTime += dt / m_FadeInDuration;
        else if (m_FadeOutDuration > 0.0f)
            m_Sustain = false; // fully in: start fading out in this same call
    }
    if (!m_Sustain) {
        if (m_FadeOutDuration > 0.0f)
            m_CurrentFadeTime -= dt / m_FadeOutDuration;
        else
            m_CurrentFadeTime = 0.0f; // no fade-out time: ends at once, with no offset
    }

    float tick = dt * Roughness * m_RoughMod;
    // While fading out, the walk through the noise slows along with the level.
    m_Tick += m_Sustain ? tick : tick * m_CurrentFadeTime;
    return m_Amt * (Magnitude * m_MagnMod * m_CurrentFadeTime);
}

void CameraShakeInstance::StartFadeIn(float fadeInTime) {
    fadeInTime = NonNegative(fadeInTime);
    if (fadeInTime == 0.0f) m_CurrentFadeTime = 1.0f;
    m_FadeInDuration = fadeInTime;
    // A zero fade-out time is what makes the shake hold, since UpdateShake drops the hold only
    // when that time is positive.
    m_FadeOutDuration = 0.0f;
    m_Sustain = true;
}

// Fades from the current level, not from 1: at level 0.5, a 1 s fade-out takes 0.5 s.
void CameraShakeInstance::StartFadeOut(float fadeOutTime) {
    fadeOutTime = NonNegative(fadeOutTime);
    if (fadeOutTime == 0.0f) m_CurrentFadeTime = 0.0f;
    m_FadeOutDuration = fadeOutTime;
    m_FadeInDuration = 0.0f;
    m_Sustain = false;
}

CameraShakeInstanceState CameraShakeInstance::CurrentState() const {
    if (m_CurrentFadeTime < 1.0f && m_Sustain && m_FadeInDuration > 0.0f) return CameraShakeInstanceState::FadingIn;
    if (!m_Sustain && m_CurrentFadeTime > 0.0f) return CameraShakeInstanceState::FadingOut;
    if (m_CurrentFadeTime > 0.0f || m_Sustain) return CameraShakeInstanceState::Sustained;
    return CameraShakeInstanceState::Inactive;
}
