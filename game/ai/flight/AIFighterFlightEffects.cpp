// The AI flight system's engine flames and engine sound: both follow the
// throttle command (bright, fast flames and a high pitch with throttle, out
// and neutral in free flight and at cruise).

#include "engine/audio/AudioSource.h"
#include "engine/math/Math.h"
#include "engine/render/Material.h"
#include "engine/render/ParticleSystem.h"
#include "game/ai/flight/AIFighterFlightSystem.h"

using namespace engine;

namespace {

// Read in TailFlamesInitialize and written in TailFlamesUpdate; both must use the same property,
// or the saved colour would not belong to the tint being faded.
const std::string TINT = "_TintColor";

bool Usable(const ParticleSystem* ps) { return ps != nullptr && Alive(ps); }
bool Usable(const AudioSource* a) { return a != nullptr && Alive(a); }

} // namespace

// Runs through ResetSettings at the first Start and at each later enable, so it has to cope with
// flames that were already set up.
void AIFighterFlightSystem::TailFlamesInitialize() {
    m_TailFlameCurrentSpeed = 0.0f;
    m_TailMaterialCurrentAlphaValue = 0.0f; // a fighter from the pool starts with its flames out
    for (TailFlame& flame : tailFlames) {
        ParticleSystem* ps = flame.tailFlameParticleSystem;
        if (!Usable(ps)) {
            // With the module pointer cleared, TailFlamesUpdate skips this flame. Dropping the
            // material makes a later initialisation read the colours again from whatever emitter
            // is then assigned.
            flame.tailFlame_PS_MainModle = nullptr;
            flame.m_Material.reset();
            continue;
        }
        // Points into the emitter itself and is valid only while that lives, hence the Usable test
        // before each use in TailFlamesUpdate.
        flame.tailFlame_PS_MainModle = &ps->main;
        // Keep the template's colours from the first initialisation: the
        // updates overwrite the emitter's own values afterwards.
        if (!flame.m_Material) {
            flame.m_StartColor = ps->main.startColor.color;
            flame.m_Material = ps->renderer.material ? ps->GetMaterialInstance() : nullptr;
            flame.m_MaterialColor = flame.m_Material ? flame.m_Material->GetColor(TINT) : Color::White();
        }
        if (!ps->isPlaying()) ps->Play();
    }
}

void AIFighterFlightSystem::EngineSoundInitialize() {
    EngineSoundInfo& s = engineSoundInfo;
    s.m_CurrentPitch = s.neutralPitch;
    if (Usable(s.engineAudioSource)) s.engineAudioSource->pitch = s.neutralPitch;
}

void AIFighterFlightSystem::TailFlamesUpdate(float dt) {
    const float k = tailFlameSpeedDamping;
    // Switching free flight on leaves the last throttle command stored, so the flag has to be
    // tested as well as the throttle.
    if (!m_FreeFlight && m_Fighter_Controls.throttleControl > 0.0f) {
        // Speed rises ten times as fast as alpha: with damping 1, dt 0.02 and a maximum of 35, the
        // first step gives 7, the next 12.6, while alpha gains only 2% of its gap. On the way out
        // alpha is the faster one, at five times the speed's rate.
        m_TailFlameCurrentSpeed = Lerp(m_TailFlameCurrentSpeed, tailFlameMaxSpeed, dt * k * 10.0f);
        m_TailMaterialCurrentAlphaValue = Lerp(m_TailMaterialCurrentAlphaValue, 1.0f, dt * k);
    } else {
        m_TailFlameCurrentSpeed = Lerp(m_TailFlameCurrentSpeed, 0.0f, dt * k);
        m_TailMaterialCurrentAlphaValue = Lerp(m_TailMaterialCurrentAlphaValue, 0.0f, dt * k * 5.0f);
    }
    for (TailFlame& flame : tailFlames) {
        if (!flame.tailFlame_PS_MainModle || !Usable(flame.tailFlameParticleSystem)) continue;
        flame.tailFlame_PS_MainModle->startSpeed = MinMaxCurve(m_TailFlameCurrentSpeed);
        flame.tailFlame_PS_MainModle->startColor = MinMaxGradient(flame.m_StartColor);
        if (flame.m_Material) {
            Color c = flame.m_MaterialColor;
            // Replaces the template's alpha instead of scaling it, so full throttle tends to 1
            // whatever the template had.
            c.a = m_TailMaterialCurrentAlphaValue;
            flame.m_Material->SetColor(TINT, c);
        }
    }
}

void AIFighterFlightSystem::EngineSoundUpdate(float dt) {
    EngineSoundInfo& s = engineSoundInfo;
    const float k = s.pitchFadeDamping;
    const float throttle = m_Fighter_Controls.throttleControl;
    float target = s.neutralPitch;
    float factor = dt * k;
    if (!m_FreeFlight && throttle > 0.0f) {
        target = s.maxPitch;
    } else if (!m_FreeFlight && throttle < 0.0f) {
        target = s.minPitch;
        // Falling to the minimum goes twice as fast as the other fades. With damping 1 and dt
        // 0.02, a pitch of 1.2 moves to 1.192 toward 1.0, but to 1.206 toward 1.5.
        factor = dt * k * 2.0f;
    }
    s.m_CurrentPitch = Lerp(s.m_CurrentPitch, target, factor);
    if (Usable(s.engineAudioSource)) s.engineAudioSource->pitch = s.m_CurrentPitch;
}
