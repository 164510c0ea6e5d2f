#pragma once
// Flight model of an AI fighter: a kinematic steering law run in the fixed
// physics steps. The behaviour states command a throttle and a world point;
// the aircraft rolls until the point lies in its pitch plane, then pitches
// toward it, and flies along its nose. In free flight it holds cruising speed
// and levels out. It also drives the engine flames and the engine sound.

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/math/Types.h"

namespace engine {
class AudioSource;
class Material;
class ParticleSystem;
struct ParticleMainModule;
} // namespace engine

class AIFighterFlightSystem : public engine::Component {
    ENGINE_COMPONENT(AIFighterFlightSystem)

    // The latest flight command.
    struct Fighter_Controls {
        float throttleControl = 0.0f;      // sign only: >0 max speed, <0 min speed, 0 cruising
        float rollRotationControl = 0.0f;  // share of rollMaxSpeed
        float pitchRotationControl = 0.0f; // share of pitchMaxSpeed
        float finalRotationControl = 0.0f; // share of yawMaxSpeed for the direct turn
        engine::Vector3 flightTargetPos{0.0f}; // world point to fly at
    };

    // One engine flame: a particle emitter whose start speed and tint follow the throttle.
    struct TailFlame {
        engine::ParticleSystem* tailFlameParticleSystem = nullptr;
        engine::ParticleMainModule* tailFlame_PS_MainModle = nullptr; // taken at initialisation

        engine::Color TailFlameStartColor() const { return m_StartColor; }
        engine::Color TailFlameMaterialColor() const { return m_MaterialColor; }
        std::shared_ptr<engine::Material> TailFlameRenderMaterial() const { return m_Material; }

        void Fields(engine::FieldVisitor& v);

    private:
        friend class AIFighterFlightSystem;
        engine::Color m_StartColor{1.0f, 1.0f, 1.0f, 1.0f};
        engine::Color m_MaterialColor{1.0f, 1.0f, 1.0f, 1.0f};
        std::shared_ptr<engine::Material> m_Material;
    };

    struct EngineSoundInfo {
        float minPitch = 1.0f;
        float neutralPitch = 1.2f;
        float maxPitch = 1.5f;
        float pitchFadeDamping = 1.0f; // 1/s
        engine::AudioSource* engineAudioSource = nullptr;

        float CurrentPitch() const { return m_CurrentPitch; }
        void Fields(engine::FieldVisitor& v);

    private:
        friend class AIFighterFlightSystem;
        float m_CurrentPitch = 1.2f;
    };

    static constexpr float MPS_To_KMPH = 3.6f;
    static constexpr float KMPH_To_MPS = 0.2777778f;

    // --- Settings (speeds km/h, turn rates deg/s, rates 1/s) ---
    float flightMinSpeed = 150.0f;
    float flightCruisingSpeed = 600.0f;
    float flightMaxSpeed = 2000.0f;
    float pitchMaxSpeed = 150.0f;
    float yawMaxSpeed = 150.0f;
    float rollMaxSpeed = 300.0f;
    float accelerationRate = 0.5f;
    float decelerationRate = 1.0f;
    std::vector<TailFlame> tailFlames;
    float tailFlameMaxSpeed = 35.0f;
    float tailFlameSpeedDamping = 1.0f;
    EngineSoundInfo engineSoundInfo;

    // --- Operations ---
    // The behaviour states' per-frame command; ends free flight.
    void FlightSystemInterface(float speedControlInput, float rollRotationControlInput, float pitchRotationControlInput,
                               float finalRotationControlInput, const engine::Vector3& flightTargetPos);
    // Switches free flight on or off.
    void FlightSystemInterface(bool activeFreeFlight);
    void SetFreeFlight(bool activeFreeFlight) { FlightSystemInterface(activeFreeFlight); }
    bool FreeFlight() const { return m_FreeFlight; }

    // Read-only views for the behaviour states, tests and the trace.
    const Fighter_Controls& Controls() const { return m_Fighter_Controls; }
    float CurrentFlightSpeed() const { return m_CurrentFlightSpeed; } // km/h
    engine::Quaternion TargetRotation() const { return m_TargetRotation; }
    float TailFlameCurrentSpeed() const { return m_TailFlameCurrentSpeed; }
    float TailMaterialCurrentAlpha() const { return m_TailMaterialCurrentAlphaValue; }

    // Back to the start state: cruising speed, no command, flames off, neutral engine pitch.
    void ResetSettings();

    void Fields(engine::FieldVisitor& v) override;
    void TraceFields(engine::FieldVisitor& v) override;

protected:
    void Start() override;
    void OnEnable() override;
    void FixedUpdate() override;
    void Update() override;

private:
    void FlightInitialize();
    void TailFlamesInitialize();
    void EngineSoundInitialize();
    void MotionStep(float dt);
    void FreeFlightStep(float dt);
    void CommandedFlightStep(float dt);
    void TailFlamesUpdate(float dt);
    void EngineSoundUpdate(float dt);

    float m_CurrentFlightSpeed = 600.0f;
    bool m_FreeFlight = false;
    Fighter_Controls m_Fighter_Controls;
    engine::Quaternion m_TargetRotation{1.0f, 0.0f, 0.0f, 0.0f};
    float m_TailFlameCurrentSpeed = 0.0f;
    float m_TailMaterialCurrentAlphaValue = 0.0f;
    bool m_HasBeenInit = false;
};
