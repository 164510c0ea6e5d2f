#pragma once
// One running camera shake: a noise-driven offset with a fade level that
// rises, holds and falls. CameraShakerManager owns and runs the instances
// and sums their offsets; a caller that started a shake may keep the
// instance to change its strength or fade it out.

#include <cstdint>

#include "engine/math/Types.h"

enum class CameraShakeInstanceState : int32_t { FadingIn = 0, FadingOut = 1, Sustained = 2, Inactive = 3 };

class CameraShakeInstance {
public:
    float Magnitude = 0.0f;
    float Roughness = 0.0f;
    engine::Vector3 PositionInfluence{0.0f};
    engine::Vector3 RotationInfluence{0.0f}; // degrees
    bool DeleteOnInactive = true;

    CameraShakeInstance() = default;
    // A held shake.
    CameraShakeInstance(float magnitude, float roughness);
    // A shake that fades in (holding while it does) and then fades out.
    CameraShakeInstance(float magnitude, float roughness, float fadeInTime, float fadeOutTime);

    // The same as the constructors, on an existing instance; other fields stay.
    void Initializate(float magnitude, float roughness);
    void Initializate(float magnitude, float roughness, float fadeInTime, float fadeOutTime);

    // Back to the values of a new instance.
    void Reset();

    // Advances the shake by one frame (Time::DeltaTime) and returns its offset.
    engine::Vector3 UpdateShake();
    // The same with an explicit frame time.
    engine::Vector3 UpdateShake(float dt);

    void StartFadeIn(float fadeInTime);
    void StartFadeOut(float fadeOutTime);

    float ScaleRoughness() const { return m_RoughMod; }
    void ScaleRoughness(float value) { m_RoughMod = value; }
    float ScaleMagnitude() const { return m_MagnMod; }
    void ScaleMagnitude(float value) { m_MagnMod = value; }
    float NormalizedFadeTime() const { return m_CurrentFadeTime; }
    CameraShakeInstanceState CurrentState() const;

    // Position in the noise field and whether the shake holds (for the
    // manager's start operations and for tests).
    float Tick() const { return m_Tick; }
    void SetTick(float tick) { m_Tick = tick; }
    bool Sustain() const { return m_Sustain; }
    void SetSustain(bool sustain) { m_Sustain = sustain; }
    void SetFadeTimes(float fadeInTime, float fadeOutTime);
    void SetNormalizedFadeTime(float value) { m_CurrentFadeTime = value; }

    // A random float in [min, max] from the shakes' own stream, so that
    // starting a shake does not disturb the game's shared random sequence.
    static float RandomTick(float min, float max);

private:
    float m_RoughMod = 1.0f;
    float m_MagnMod = 1.0f;
    float m_FadeOutDuration = 0.0f;
    float m_FadeInDuration = 0.0f;
    bool m_Sustain = false;
    float m_CurrentFadeTime = 0.0f;
    float m_Tick = 0.0f;
    engine::Vector3 m_Amt{0.0f};
};
