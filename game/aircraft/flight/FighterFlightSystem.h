#pragma once
// Flight model of the player's aircraft: turns the hub's per-frame command
// into motion in the fixed physics steps, and drives the engine flames, the
// high-speed effect and the engine sound. The motion law is described in
// FighterFlightSystem.cpp.

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Fields.h"
#include "engine/math/Types.h"
#include "game/aircraft/flight/FlightCurves.h"

namespace engine {
class AudioSource;
class Material;
class ParticleSystem;
class Rigidbody;
struct ParticleMainModule;
struct ParticleEmissionModule;
} // namespace engine

class FighterFlightSystem : public engine::Component {
    ENGINE_COMPONENT(FighterFlightSystem)

    using AnimCurve = FlightAnimCurve;
    using AnimCurveForVector3 = FlightAnimCurveForVector3;

    // Speeds in km/h.
    struct Speed_Settings {
        float speedMax = 2850.0f;
        float speedCruising = 600.0f;
        float speedMin = 150.0f;
        void Fields(engine::FieldVisitor& v);
    };

    struct Accelerate_Settings {
        float acceleR = 2.4f;          // how briskly speed rises towards the throttle's target
        float deceleR = 9.5f;          // how briskly it falls (brake, or less throttle)
        float thrustMinWait = 3.0f;    // seconds at full throttle before the afterburner lights
        float powerAfterBurnerR = 1.5f; // afterburner power ratio
        void Fields(engine::FieldVisitor& v);
    };

    struct RotateSettings {
        engine::Vector3 addRotR{8.5f, 8.0f, 6.5f}; // deg/s added to the curve rates (pitch, yaw, roll)
        float pitchUpToDownR = 0.8f;                // nose-down rate as a share of nose-up
        void Fields(engine::FieldVisitor& v);
    };

    // Turn rates as functions of speed: speed -> curve time -> 3-vectors.
    struct RotGraph_Setting {
        AnimCurve speedArgumentCurve;
        AnimCurveForVector3 speedRotCurve;
        AnimCurveForVector3 rotGravRCurve;
        RotGraph_Setting(); // the tuning tables
        void Fields(engine::FieldVisitor& v);
    };

    // The latest flight command: throttle 0..1, brake 0..1, turn demand
    // (pitch up, yaw right, roll left) each -2..2.
    struct Fighter_Controls {
        float throttle = 0.0f;
        float brake = 0.0f;
        engine::Vector3 rot{0.0f};
    };

    struct TailFlame {
        engine::ParticleSystem* tailFlameParticleSystem = nullptr;
        engine::ParticleMainModule* tailFlame_PS_MainModle = nullptr; // taken at start

        engine::Color TailFlameStartColor() const;
        void SetTailFlameStartColor(const engine::Color& c);
        engine::Color TailFlameMaterialColor() const;
        void SetTailFlameMaterialColor(const engine::Color& c);
        std::shared_ptr<engine::Material> TailFlameRenderMaterial() const;

        void Fields(engine::FieldVisitor& v);
    };

    struct HighSpeedEffectInfo {
        engine::ParticleSystem* highSpeedEffect = nullptr;
        engine::ParticleMainModule* mainModule = nullptr;         // taken at start
        engine::ParticleEmissionModule* emissionModule = nullptr; // taken at start
        float minRate = 0.0f;
        float maxRate = 15.0f;
        float minColorAlpha = 0.0f;
        float maxColorAlpha = 0.2f;
        float fadeSpeedDamping = 1.0f;

        float CurrentRate() const;
        void SetCurrentRate(float rate);
        float CurrentAlpha() const;
        void SetCurrentAlpha(float alpha);
        void Fields(engine::FieldVisitor& v);
    };

    struct EngineSoundInfo {
        float minPitch = 1.0f;
        float neutralPitch = 1.2f;
        float maxPitch = 1.5f;
        float pitchFadeDamping = 0.6f;
        engine::AudioSource* engineAudioSource = nullptr;

        float CurrentPitch() const;
        void SetCurrentPitch(float pitch);
        void Fields(engine::FieldVisitor& v);
    };

    struct CollisionSoundInfo {
        engine::AudioSource* collisionAudioSource = nullptr;
        void Fields(engine::FieldVisitor& v);
    };

    struct Constant {
        static constexpr float MPS_To_KMPH = 3.6f;
        static constexpr float KMPH_To_MPS = 1.0f / 3.6f;
        static constexpr float DEG_To_RAD = 3.14159265358979f / 180.0f;
        static constexpr float GRAVITY = 9.81f; // m/s²
    };

    // --- Settings (declaration order as in the aircraft data) ---
    Speed_Settings speed_Settings;
    Accelerate_Settings accelerate_Settings;
    RotateSettings rotate_Settings;
    RotGraph_Setting rotate_Graph_Setting;

private:
    float m_ThrottleSpeed = 2.0f; // throttle lever travel per second
    float m_Thrust_Time = 0.0f;   // seconds the throttle has been held at full
    engine::Vector3 m_Rot_Speed{0.0f}; // turn rates about local x (pitch), y (yaw), z (roll), deg/s
    engine::Vector3 m_Velocity{0.0f};  // m/s, world space
    engine::Transform* m_Transform = nullptr;
    Fighter_Controls m_Fighter_Controls;

public:
    engine::CallbackList<float, float> Throttle_Brake_Event;
    engine::CallbackList<> Collision_Event;

    std::vector<TailFlame> tailFlameArray;
    float tailFlameMaxSpeed = 35.0f;
    float tailFlameSpeedDamping = 1.0f;

private:
    float m_TailFlameCurrentSpeed = 0.0f;
    float m_TailMaterialCurrentAlphaValue = 0.0f;

public:
    HighSpeedEffectInfo highSpeedEffectInfo;

private:
    bool m_OpenTailFlames = false;

public:
    EngineSoundInfo engineSoundInfo;
    CollisionSoundInfo collisionSoundInfo;

    // --- Operations ---
    // The hub's per-frame command (keyboard values in -1..1).
    void FlightSystemInterface(float speedControlInput, float yawInput, float pitchInput, float rollInput);

    engine::Vector3 Get_Velocity_KMPH() const { return m_Velocity * Constant::MPS_To_KMPH; }
    float Get_Speed_KMPH() const;
    // Engine thrust as a share of dry full power: 0 idle, 1 full, powerAfterBurnerR with afterburner.
    float Get_Thrust() const { return m_Thrust; }
    bool Get_AB() const { return m_AfterBurner; }

    // Read-only views for tools, tests and the trace.
    const Fighter_Controls& Controls() const { return m_Fighter_Controls; }
    engine::Vector3 RotSpeed() const { return m_Rot_Speed; }
    float ThrottleLevel() const { return m_Throttle; }
    float TailFlameCurrentSpeed() const { return m_TailFlameCurrentSpeed; }
    float TailMaterialCurrentAlpha() const { return m_TailMaterialCurrentAlphaValue; }
    bool TailFlamesOpen() const { return m_OpenTailFlames; }
    // Places the aircraft at a speed (km/h) along its nose, e.g. a start in the air.
    void SetSpeedKMPH(float kmph);

    void Fields(engine::FieldVisitor& v) override;
    void TraceFields(engine::FieldVisitor& v) override;

protected:
    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void Update() override;
    void OnCollisionEnter(const engine::Collision& collision) override;

private:
    void FlightMotionInitialize();
    void FlightMotionUpdate();
    void TailFlamesInitialize();
    void HighSpeedEffectInitialize();
    void EngineSoundInitialize();
    void TailFlamesUpdate();
    void HighSpeedEffectUpdate();
    void EngineSoundUpdate();
    void ReportThrottleBrake();
    void PlayCollisionSound();

    static float Tend(float value, float target, float speed);
    static engine::Quaternion Quat(const engine::Vector3& axis, float angle_rad);

    // Speed the throttle command aims for, km/h.
    float TargetSpeed() const;
    // Turn rates the command asks for, deg/s about local x, y, z.
    engine::Vector3 CommandedRates() const;
    // Turn of the nose towards the ground at low speed, deg/s about local x, y.
    engine::Vector3 GravityRates() const;

    // Engine level 0..1: 0 idle, 1 full afterburner.
    float EngineLevel() const;

    engine::Rigidbody* m_Body = nullptr;
    std::vector<float> m_FlameBaseRates; // each flame's own emission rate
    float m_Speed = 0.0f;    // km/h along the nose
    float m_Throttle = 0.0f; // throttle lever 0..1
    float m_Thrust = 0.0f;
    bool m_AfterBurner = false;
    float m_LastReportedThrottle = -1.0f;
    float m_LastReportedBrake = -1.0f;
};
