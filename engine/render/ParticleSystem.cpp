/*
 * Runs one emitter's playback, emission and hand-over to the renderer. Update scales the frame
 * time and calls Simulate, which ages and moves the living particles first and then emits new
 * ones, and SubmitBatch turns the survivors into world-space instances. Emission walks down in
 * steps: EmitStep cuts the frame into pieces of the cycle, EmitSegment finds the birth times in
 * each piece, and Spawn draws one particle's values and places it. Playback flags, the cycle
 * clock, the two accumulators and the previous emitter position carry over between frames. The
 * particle store and the instance buffer must keep the same capacity, so EnsureCapacity comes
 * before work that adds or fills.
 */
#include "engine/render/ParticleSystem.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/math/Rotation.h"
#include "engine/render/Material.h"
#include "engine/render/Renderer.h"

namespace engine {

namespace {
constexpr float GRAVITY = 9.81f;
// Floor for the cycle length: a duration of zero would leave the loop in EmitStep without any time
// to consume.
constexpr float MIN_DURATION = 0.05f;
// Bounds the cycles walked in one step. At the minimum duration that is 64 * 0.05 = 3.2 seconds;
// time beyond the bound is dropped.
constexpr int MAX_SEGMENTS_PER_STEP = 64;
constexpr float TWO_PI = 6.28318530718f;

// Reduces a scale per axis to one factor for billboard sizes. The absolute values keep mirrored
// objects from getting negative sizes: (2, -2, 5) gives 3.
float AverageAbs(const Vector3& v) { return (std::fabs(v.x) + std::fabs(v.y) + std::fabs(v.z)) / 3.0f; }
} // namespace

// Seeds the system's own stream from the global one. Restart replaces this seed only when
// useAutoRandomSeed is off.
ParticleSystem::ParticleSystem() : m_Rng(static_cast<uint32_t>(Random::Range(0, 0x7FFFFFFF))) {}

// Only settings are visited; particles, clocks and playback flags are run-time state and stay out.
void ParticleSystem::Fields(FieldVisitor& v) {
    Field(v, "main", main);
    Field(v, "emission", emission);
    Field(v, "shape", shape);
    Field(v, "colorOverLifetime", colorOverLifetime);
    Field(v, "sizeOverLifetime", sizeOverLifetime);
    Field(v, "limitVelocityOverLifetime", limitVelocityOverLifetime);
    Field(v, "renderer", renderer);
    Field(v, "useAutoRandomSeed", useAutoRandomSeed);
    Field(v, "randomSeed", randomSeed);
}

// ---- tree helpers ----

namespace {
// Depth first, with a child's own systems before those of its children. The components of `t`
// itself are not visited, so callers handle the starting system themselves.
template <class F>
void VisitDescendants(Transform* t, F& f) {
    for (Transform* child : t->Children()) {
        SceneObject* o = child->GetObject();
        for (size_t i = 0; i < o->Components().size(); ++i)
            if (auto* ps = dynamic_cast<ParticleSystem*>(o->Components()[i].get())) f(ps);
        VisitDescendants(child, f);
    }
}
} // namespace

// Without a scene object there is no transform to walk, so only this system gets the call.
template <class F>
void ParticleSystem::ForTree(bool withChildren, F&& f) {
    f(this);
    if (withChildren && GetObject()) VisitDescendants(GetTransform(), f);
}

template <class F>
bool ParticleSystem::AnyInTree(bool withChildren, F&& f) const {
    if (f(this)) return true;
    if (!withChildren || !GetObject()) return false;
    bool any = false;
    // Once one system has matched, `f` is no longer called, though the walk still runs to its end.
    auto visit = [&](ParticleSystem* ps) { any = any || f(ps); };
    VisitDescendants(GetTransform(), visit);
    return any;
}

// ---- playback ----

void ParticleSystem::Restart() {
    // Reseeding comes before the delay is drawn, so a fixed seed reproduces the start delay as
    // well as the particles.
    if (!useAutoRandomSeed) m_Rng.InitState(static_cast<uint32_t>(randomSeed));
    m_Playing = true;
    m_Emitting = true;
    m_Paused = false;
    m_Time = 0.0;
    m_DelayLeft = std::max(0.0f, main.startDelay.Evaluate(m_Rng));
    m_RateAccumulator = 0.0f;
    m_DistanceAccumulator = 0.0f;
    // Forgets where the emitter was, so the first step neither spreads particles along a jump nor
    // counts it as distance travelled. Particles still alive are kept; a caller wanting an empty
    // start clears first.
    m_HasPreviousPosition = false;
}

// A paused system that was running just resumes where it was. One that is already emitting is left
// alone, while one whose cycle has ended but whose last particles are still alive starts again.
void ParticleSystem::Play(bool withChildren) {
    ForTree(withChildren, [](ParticleSystem* ps) {
        if (ps->m_Paused) {
            ps->m_Paused = false;
            if (ps->m_Playing) return;
        }
        if (ps->m_Playing && ps->m_Emitting) return;
        ps->Restart();
    });
}

// Living particles keep moving and ageing after a plain stop, because Simulate advances them
// whatever m_Playing says. Dropping the pause flag matters for the same reason: a paused system
// would hold them frozen.
void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior behavior) {
    ForTree(withChildren, [behavior](ParticleSystem* ps) {
        ps->m_Playing = false;
        ps->m_Emitting = false;
        ps->m_Paused = false;
        if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) ps->m_Sim.Clear();
    });
}

void ParticleSystem::Pause(bool withChildren) {
    ForTree(withChildren, [](ParticleSystem* ps) { ps->m_Paused = true; });
}

void ParticleSystem::Clear(bool withChildren) {
    ForTree(withChildren, [](ParticleSystem* ps) { ps->m_Sim.Clear(); });
}

bool ParticleSystem::IsAlive(bool withChildren) const {
    return AnyInTree(withChildren, [](const ParticleSystem* ps) { return ps->m_Playing || ps->m_Sim.Count() > 0; });
}

void ParticleSystem::OnEnable() {
    if (main.playOnAwake) {
        m_Sim.Clear();
        Restart();
    }
}

std::shared_ptr<Material> ParticleSystem::GetMaterialInstance() {
    if (!renderer.material) return nullptr;
    // The raw pointer only identifies the copy; renderer.material owns it. Assigning another
    // material makes the pointers differ, so the next call copies that one.
    if (renderer.material.get() != m_OwnMaterial) {
        auto copy = std::make_shared<Material>(*renderer.material);
        m_OwnMaterial = copy.get();
        renderer.material = std::move(copy);
    }
    return renderer.material;
}

// ---- simulation ----

void ParticleSystem::EnsureCapacity() {
    int32_t want = main.maxParticles;
    if (want < 0 || want > MAX_PARTICLES_LIMIT) {
        // Reported once per system, since this runs every frame. The message is written before the
        // clamp so that it shows the value that was asked for.
        if (!m_ReportedCapacity)
            Log::Error("ParticleSystem on '{0}': maxParticles {1} is outside 0..{2}; clamped", Name(), want,
                       MAX_PARTICLES_LIMIT);
        m_ReportedCapacity = true;
        want = std::clamp(want, 0, MAX_PARTICLES_LIMIT);
    }
    const size_t capacity = static_cast<size_t>(want);
    if (capacity == m_Sim.Capacity()) return;
    m_Sim.SetCapacity(capacity);
    // Kept at the store's capacity so that a fill, which writes up to Count() entries, always
    // fits.
    m_Instances.resize(capacity);
    m_Instances.shrink_to_fit();
}

// Samples the transform once, so everything emitted in a step sees the same pose. Hierarchy and
// Local scale the simulation and the billboard size; Shape scales only the emission positions and
// leaves size and speed alone. With no transform the identity frame is returned.
ParticleSystem::Frame ParticleSystem::CurrentFrame() const {
    Frame f;
    const Transform* tr = GetTransform();
    if (!tr) return f;
    f.position = tr->Position();
    f.rotation = tr->Rotation();
    switch (main.scalingMode) {
    case ParticleSystemScalingMode::Hierarchy:
        f.scale = tr->LossyScale();
        f.sizeScale = AverageAbs(f.scale);
        break;
    case ParticleSystemScalingMode::Local:
        f.scale = tr->LocalScale();
        f.sizeScale = AverageAbs(f.scale);
        break;
    case ParticleSystemScalingMode::Shape:
        f.shapeScale = tr->LossyScale();
        break;
    }
    return f;
}

Matrix4 ParticleSystem::SimulationToWorld(const Frame& f) const {
    // World-space particles had the emitter's pose applied at birth, so applying it again would
    // make them follow the emitter.
    if (main.simulationSpace == ParticleSystemSimulationSpace::World) return Matrix4(1.0f);
    Matrix4 m = glm::translate(Matrix4(1.0f), f.position) * glm::mat4_cast(f.rotation);
    return glm::scale(m, f.scale);
}

// Draws a position and a unit direction in the emitter's own space. The steps are ordered: scale,
// random direction, rotation, then offset, so the offset is not turned by the shape's rotation.
// The number of random draws depends on the settings, so changing them changes a seeded sequence.
void ParticleSystem::SampleShape(Vector3& position, Vector3& direction) {
    position = Vector3(0.0f);
    direction = axis::Forward;
    if (!shape.enabled) return;
    const float r = std::max(0.0f, shape.radius);
    // Inner radius as a share of the outer one: thickness 1 gives 0 and fills the shape, thickness
    // 0 gives 1 and emits from the surface only.
    const float inner = 1.0f - std::clamp(shape.radiusThickness, 0.0f, 1.0f);
    switch (shape.shapeType) {
    case ParticleSystemShapeType::Sphere:
    case ParticleSystemShapeType::Hemisphere: {
        Vector3 d = m_Rng.OnUnitSphere();
        if (shape.shapeType == ParticleSystemShapeType::Hemisphere) d.z = std::fabs(d.z);
        const float i3 = inner * inner * inner;
        // The cube root spreads points evenly over the volume instead of crowding the centre. With
        // a full sphere, a draw of 0.125 lands at half the radius.
        const float f = std::cbrt(i3 + (1.0f - i3) * m_Rng.Value());
        position = d * (r * f);
        direction = d;
        break;
    }
    case ParticleSystemShapeType::Cone:
    case ParticleSystemShapeType::Circle: {
        const float a = m_Rng.Value() * TWO_PI;
        const float i2 = inner * inner;
        // The square root does the same for an area: with a full disc, a draw of 0.25 lands at
        // half the radius.
        const float f = std::sqrt(i2 + (1.0f - i2) * m_Rng.Value());
        const float cx = std::cos(a), cy = std::sin(a);
        position = Vector3(cx * f * r, cy * f * r, 0.0f);
        if (shape.shapeType == ParticleSystemShapeType::Circle) {
            direction = Vector3(cx, cy, 0.0f);
        } else {
            // The tilt grows with the distance from the axis. At 30 degrees, a particle on the rim
            // leaves at 30, one halfway out at 15 and one in the centre straight ahead.
            const float ang = glm::radians(std::clamp(shape.angle, 0.0f, 90.0f)) * f;
            const float s = std::sin(ang);
            direction = Vector3(cx * s, cy * s, std::cos(ang));
        }
        break;
    }
    case ParticleSystemShapeType::Box:
        // The braces fix the order of the three draws; as constructor arguments in parentheses
        // they could be evaluated in any order and a seed would not repeat everywhere.
        position = Vector3{m_Rng.Value() - 0.5f, m_Rng.Value() - 0.5f, m_Rng.Value() - 0.5f}; // drawn x, y, z
        break;
    case ParticleSystemShapeType::Edge:
        position = Vector3((m_Rng.Value() * 2.0f - 1.0f) * r, 0.0f, 0.0f);
        direction = axis::Up;
        break;
    }
    position *= shape.scale;
    if (shape.randomDirectionAmount > 0.0f) {
        const float k = std::clamp(shape.randomDirectionAmount, 0.0f, 1.0f);
        const Vector3 d = direction + (m_Rng.OnUnitSphere() - direction) * k;
        const float len = glm::length(d);
        // Opposite directions blended half and half cancel out; the unblended direction is kept
        // rather than dividing by almost zero.
        if (len > 1e-6f) direction = d / len;
    }
    if (shape.rotation != Vector3(0.0f)) {
        const Quaternion q = Euler(shape.rotation);
        position = q * position;
        direction = q * direction;
    }
    position += shape.position;
}

// `age` is the time already lived by the end of the frame; `frameFraction` is the moment of birth
// within it, 0 at the start and 1 at the end. A full store returns before anything is drawn.
void ParticleSystem::Spawn(float age, float frameFraction, const Frame& frame) {
    if (m_Sim.Count() >= m_Sim.Capacity()) return;
    const float lifetime = main.startLifetime.Evaluate(m_Rng);
    const float speed = main.startSpeed.Evaluate(m_Rng);
    ParticleSimulation::NewParticle p;
    p.lifetime = lifetime;
    p.size = main.startSize.Evaluate(m_Rng);
    p.rotation = glm::radians(main.startRotation.Evaluate(m_Rng));
    p.color = main.startColor.Evaluate(m_Rng);
    Vector3 pos, dir;
    SampleShape(pos, dir);
    // Tested after the draws, so a rejected particle uses up as many random numbers as a kept one.
    // The negated comparison also rejects a NaN lifetime.
    if (!(lifetime > 0.0f) || age >= lifetime) return; // born dead: nothing to show
    if (main.simulationSpace == ParticleSystemSimulationSpace::World) {
        // Spread over the path the emitter moved this frame, so fast emitters leave even trails.
        const Vector3 origin = m_HasPreviousPosition
                                   ? m_PreviousPosition + (frame.position - m_PreviousPosition) * frameFraction
                                   : frame.position;
        // The frame's scale is baked in here because world space has no later transform; in local
        // space SimulationToWorld applies it.
        p.position = origin + frame.rotation * (frame.scale * frame.shapeScale * pos);
        p.velocity = frame.rotation * dir * speed;
    } else {
        p.position = frame.shapeScale * pos;
        p.velocity = dir * speed;
    }
    // Catches up on the part of the frame already lived: at 5 units per second and an age of 0.01
    // the particle starts 0.05 along its path.
    p.position += p.velocity * age;
    p.age = age;
    m_Sim.Add(p);
}

// Emits for the stretch segStart to segEnd of the cycle. `frameOffset` is how much of the frame
// had passed at segStart, which lets births in cycle time be turned into ages at the end of the
// frame.
void ParticleSystem::EmitSegment(double segStart, double segEnd, double frameOffset, float dt, const Frame& frame) {
    const double span = segEnd - segStart;
    if (span <= 0.0) return;
    auto spawnAt = [&](double cycleTime) {
        // With dt 0.1, frameOffset 0.02, segStart 0 and a birth at 0.03, inFrame is 0.05, so the
        // fraction is 0.5 and the age 0.05.
        const double inFrame = frameOffset + (cycleTime - segStart);
        const float fraction = dt > 0.0f ? static_cast<float>(std::clamp(inFrame / dt, 0.0, 1.0)) : 1.0f;
        Spawn(std::max(0.0f, dt - static_cast<float>(inFrame)), fraction, frame);
    };
    const float rate = emission.rateOverTime.Evaluate(m_Rng);
    if (rate > 0.0f) {
        const double before = m_RateAccumulator;
        // The fraction of a particle left over is carried on, so low rates still emit. Rate 25
        // over 0.1 s with 0.7 carried gives 3.2: three births now, 0.2 kept, the first at 0.3 / 25
        // = 0.012 s into the segment.
        const double total = before + static_cast<double>(rate) * span;
        const long n = static_cast<long>(std::floor(total));
        m_RateAccumulator = static_cast<float>(total - static_cast<double>(n));
        const long cap = static_cast<long>(m_Sim.Capacity());
        for (long j = 1; j <= std::min(n, cap); ++j) spawnAt(segStart + (static_cast<double>(j) - before) / rate);
    }
    for (const ParticleBurst& b : emission.bursts) {
        const bool repeats = b.repeatInterval > 0.0f && b.cycleCount != 1;
        // Jumps to the first repeat not before the segment. With time 0, interval 0.5 and segStart
        // 1.2, ceil(2.4) is 3, which fires at 1.5.
        long c = repeats ? std::max(0L, static_cast<long>(std::ceil((segStart - b.time) / b.repeatInterval))) : 0;
        for (int guard = 0; guard < 1000; ++guard, ++c) {
            // A cycle count of zero or less sets no limit, so the burst repeats until the segment
            // ends.
            if (b.cycleCount > 0 && c >= b.cycleCount) break;
            if (!repeats && c > 0) break;
            const double at = b.time + static_cast<double>(c) * (repeats ? b.repeatInterval : 0.0f);
            // The segment includes its start but not its end, so a burst on the border between two
            // segments fires in the later one only.
            if (at >= segEnd) break;
            if (at < segStart) continue;
            if (b.probability < 1.0f && m_Rng.Value() > b.probability) continue;
            const long count = std::lround(b.count.Evaluate(m_Rng));
            for (long k = 0; k < count && m_Sim.Count() < m_Sim.Capacity(); ++k) spawnAt(at);
        }
    }
}

void ParticleSystem::EmitStep(float dt, const Frame& frame) {
    if (!m_Playing || !m_Emitting) return;
    // With emission off the cycle still runs, so a non-looping system still finishes.
    double frameOffset = 0.0;
    double remaining = dt;
    // A delay ending inside the frame leaves the rest for emission: dt 0.1 with 0.03 left starts
    // at offset 0.03 with 0.07 remaining.
    if (m_DelayLeft > 0.0f) {
        if (m_DelayLeft >= dt) {
            m_DelayLeft -= dt;
            return;
        }
        frameOffset = m_DelayLeft;
        remaining = dt - m_DelayLeft;
        m_DelayLeft = 0.0f;
    }
    const double duration = std::max(main.duration, MIN_DURATION);
    // One pass per cycle touched. With duration 1, clock 0.95 and dt 0.1, the first pass covers
    // 0.95 to 1 at offset 0 and the second 0 to 0.05 at offset 0.05.
    for (int guard = 0; remaining > 0.0 && guard < MAX_SEGMENTS_PER_STEP; ++guard) {
        const double segStart = m_Time;
        const double segEnd = std::min(m_Time + remaining, duration);
        if (emission.enabled) EmitSegment(segStart, segEnd, frameOffset, dt, frame);
        remaining -= segEnd - segStart;
        frameOffset += segEnd - segStart;
        m_Time = segEnd;
        if (m_Time >= duration) {
            if (!main.loop) {
                // Only emission ends here; Simulate clears m_Playing once the last particle is
                // gone.
                m_Emitting = false;
                break;
            }
            m_Time = 0.0;
        }
    }
    const float perMetre = emission.rateOverDistance.Evaluate(m_Rng);
    if (emission.enabled && perMetre > 0.0f && m_HasPreviousPosition) {
        const float distance = glm::length(frame.position - m_PreviousPosition);
        // Two per unit over 1.2 units with 0.3 carried gives 2.7: two particles, at the middle and
        // the end of the path, and 0.7 kept.
        m_DistanceAccumulator += perMetre * distance;
        const long n = std::min(static_cast<long>(std::floor(m_DistanceAccumulator)), static_cast<long>(m_Sim.Capacity()));
        m_DistanceAccumulator -= static_cast<float>(n);
        for (long j = 1; j <= n; ++j) {
            const float fraction = static_cast<float>(j) / static_cast<float>(n);
            Spawn(dt * (1.0f - fraction), fraction, frame);
        }
    }
}

void ParticleSystem::Simulate(float deltaSeconds) {
    // Done before the pause check, so a changed maxParticles also takes effect while paused.
    EnsureCapacity();
    if (m_Paused) return;
    const Frame frame = CurrentFrame();
    if (deltaSeconds > 0.0f) {
        Vector3 gravity(0.0f, -GRAVITY * main.gravityModifier, 0.0f);
        if (main.simulationSpace == ParticleSystemSimulationSpace::Local && main.gravityModifier != 0.0f) {
            // Undoes what SimulationToWorld will apply, so that gravity stays world-down at full
            // strength. At scale 2 the local pull is halved and doubled again on output; an axis
            // of scale zero gets none.
            gravity = glm::inverse(frame.rotation) * gravity;
            for (int a = 0; a < 3; ++a) gravity[a] = frame.scale[a] != 0.0f ? gravity[a] / frame.scale[a] : 0.0f;
        }
        // Existing particles advance before new ones are born, since Spawn already accounts for a
        // newcomer's part of the frame and the other order would age it twice.
        m_Sim.Advance(deltaSeconds, gravity, limitVelocityOverLifetime);
        EmitStep(deltaSeconds, frame);
    }
    // Stored after emission, which still needs the old position.
    m_PreviousPosition = frame.position;
    m_HasPreviousPosition = true;
    if (m_Playing && !m_Emitting && m_Sim.Count() == 0) m_Playing = false; // a finished cycle
}

// May run before the first Simulate, when the store still has no capacity, hence the call below.
// Particles are born at age zero at the emitter's current position; a negative count emits none.
void ParticleSystem::Emit(int32_t count) {
    EnsureCapacity();
    const Frame frame = CurrentFrame();
    for (int32_t i = 0; i < count && m_Sim.Count() < m_Sim.Capacity(); ++i) Spawn(0.0f, 1.0f, frame);
}

size_t ParticleSystem::FillInstances() {
    const Frame frame = CurrentFrame();
    return m_Sim.Fill(m_Instances.data(), SimulationToWorld(frame), frame.sizeScale, m_Tables.Colors(colorOverLifetime),
                      m_Tables.Sizes(sizeOverLifetime), renderer.sortMode);
}

size_t ParticleSystem::GetParticles(ParticleInstance* out, size_t max) {
    EnsureCapacity();
    // Fill needs room for every particle while `out` may be smaller, so it goes through the
    // instance buffer. A short `out` gets the first entries in sort order.
    const size_t n = FillInstances();
    const size_t written = std::min(n, max);
    std::copy(m_Instances.begin(), m_Instances.begin() + static_cast<std::ptrdiff_t>(written), out);
    return written;
}

void ParticleSystem::SubmitBatch() {
    Renderer* r = Renderer::Instance();
    // Headless, nothing is drawn: the instance buffer is not filled either.
    if (!r || !r->HasGpu() || !renderer.enabled || !renderer.material || m_Sim.Count() == 0) return;
    ParticleBatch batch;
    batch.count = FillInstances();
    // Points into m_Instances rather than owning a copy, and the next fill overwrites that buffer.
    batch.particles = m_Instances.data();
    batch.material = renderer.material;
    batch.layer = GetObject()->Layer();
    r->SubmitParticles(batch);
}

void ParticleSystem::Update() {
    const float dt = main.useUnscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime();
    // A negative speed counts as zero; at zero nothing ages, but the emitter's position is still
    // tracked.
    Simulate(dt * std::max(0.0f, main.simulationSpeed));
    SubmitBatch();
}

} // namespace engine
