#pragma once
// A CPU particle emitter on a scene object. Settings are plain module
// records (main, emission, shape, colorOverLifetime, sizeOverLifetime,
// limitVelocityOverLifetime, renderer) that may be changed at any time; the
// system simulates in Update with the frame's scaled time, allocates
// nothing per frame, draws its random numbers from its own stream, and
// hands its particles to the renderer as one billboard batch.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"
#include "engine/math/Random.h"
#include "engine/render/ParticleBatch.h"
#include "engine/render/ParticleModules.h"
#include "engine/render/ParticleSimulation.h"

namespace engine {

class ParticleSystem : public Component {
    ENGINE_COMPONENT(ParticleSystem)
public:
    // Largest maxParticles honoured; larger values are clamped with an error.
    static constexpr int32_t MAX_PARTICLES_LIMIT = 1000000;

    ParticleSystem();

    ParticleMainModule main;
    ParticleEmissionModule emission;
    ParticleShapeModule shape;
    ParticleColorOverLifetimeModule colorOverLifetime;
    ParticleSizeOverLifetimeModule sizeOverLifetime;
    ParticleLimitVelocityModule limitVelocityOverLifetime;
    ParticleRendererModule renderer;
    // With useAutoRandomSeed off, every Play restarts the stream from randomSeed.
    bool useAutoRandomSeed = true;
    int32_t randomSeed = 0;

    void Fields(FieldVisitor& v) override;

    // Playback. withChildren applies the call to the systems on descendants too.
    void Play() { Play(true); }
    void Play(bool withChildren);
    void Stop() { Stop(true); }
    void Stop(bool withChildren, ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
    void Pause() { Pause(true); }
    void Pause(bool withChildren);
    void Clear() { Clear(true); }
    void Clear(bool withChildren);
    // Emits `count` particles at once, playing or not.
    void Emit(int32_t count);
    // Playing or any particle left (on this system or, withChildren, below).
    bool IsAlive(bool withChildren = true) const;

    // Playing: started and not stopped, paused, or finished (a non-looping
    // system finishes when its cycle has ended and its last particle died).
    bool isPlaying() const { return m_Playing && !m_Paused; }
    bool isEmitting() const { return m_Playing && m_Emitting && !m_Paused; }
    bool isPaused() const { return m_Paused; }
    bool isStopped() const { return !m_Playing && !m_Paused && m_Sim.Count() == 0; }
    int32_t particleCount() const { return static_cast<int32_t>(m_Sim.Count()); }
    // Seconds into the current cycle.
    float time() const { return static_cast<float>(m_Time); }

    // The renderer's own material: copied from the shared one on first use,
    // so that tinting one emitter does not tint every copy of its template.
    std::shared_ptr<Material> GetMaterialInstance();

    // Advances the simulation by `deltaSeconds` (Update calls it with the
    // frame time); exposed for tools and benchmarks.
    void Simulate(float deltaSeconds);
    // The current particles in world space (as they are submitted); returns
    // how many were written, at most `max`.
    size_t GetParticles(ParticleInstance* out, size_t max);
    const ParticleSimulation& Simulation() const { return m_Sim; }

protected:
    void OnEnable() override;
    void Update() override;

private:
    struct Frame {
        Vector3 position{0};
        Quaternion rotation{1, 0, 0, 0};
        Vector3 scale{1, 1, 1};       // scale of the simulation frame
        Vector3 shapeScale{1, 1, 1};  // extra scale of emission positions
        float sizeScale = 1.0f;
    };
    template <class F> void ForTree(bool withChildren, F&& f);
    template <class F> bool AnyInTree(bool withChildren, F&& f) const;
    void Restart();
    void EnsureCapacity();
    Frame CurrentFrame() const;
    Matrix4 SimulationToWorld(const Frame& f) const;
    void EmitStep(float dt, const Frame& frame);
    void EmitSegment(double segStart, double segEnd, double frameOffset, float dt, const Frame& frame);
    void Spawn(float age, float frameFraction, const Frame& frame);
    void SampleShape(Vector3& position, Vector3& direction);
    void SubmitBatch();
    size_t FillInstances();

    ParticleSimulation m_Sim;
    ParticleSimulation::LifetimeTables m_Tables;
    std::vector<ParticleInstance> m_Instances; // submitted each frame
    Rng m_Rng;
    bool m_Playing = false;
    bool m_Emitting = false;
    bool m_Paused = false;
    double m_Time = 0.0;        // within the cycle
    float m_DelayLeft = 0.0f;
    float m_RateAccumulator = 0.0f;
    float m_DistanceAccumulator = 0.0f;
    Vector3 m_PreviousPosition{0};
    bool m_HasPreviousPosition = false;
    Material* m_OwnMaterial = nullptr; // the instance made by GetMaterialInstance
    bool m_ReportedCapacity = false;
};

} // namespace engine
