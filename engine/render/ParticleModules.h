#pragma once
// The settings records of a ParticleSystem, one per module, as plain data
// with the usual defaults. The game keeps references to them ("handles")
// and changes them at run time; the system reads them every frame.

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/math/Curve.h"
#include "engine/math/Random.h"
#include "engine/math/Types.h"

namespace engine {

class Material;

enum class ParticleSystemCurveMode { Constant = 0, TwoConstants = 1 };
template <> inline const EnumInfo* EnumNames<ParticleSystemCurveMode>() {
    static EnumInfo i{{{"Constant", 0}, {"TwoConstants", 1}}};
    return &i;
}

// A value that is a constant or drawn between two constants for each use.
struct MinMaxCurve {
    ParticleSystemCurveMode mode = ParticleSystemCurveMode::Constant;
    float constant = 0.0f;
    float constantMin = 0.0f;
    float constantMax = 0.0f;

    MinMaxCurve() = default;
    MinMaxCurve(float value) : constant(value), constantMin(value), constantMax(value) {} // NOLINT: implicit on purpose
    MinMaxCurve(float min, float max)
        : mode(ParticleSystemCurveMode::TwoConstants), constant(max), constantMin(min), constantMax(max) {}

    float Evaluate(Rng& rng) const {
        return mode == ParticleSystemCurveMode::Constant ? constant : rng.Range(constantMin, constantMax);
    }
    // The largest value it can give (for capacity estimates).
    float Max() const { return mode == ParticleSystemCurveMode::Constant ? constant : std::max(constantMin, constantMax); }
    void Fields(FieldVisitor& v);
};

enum class ParticleSystemGradientMode { Color = 0, TwoColors = 1 };
template <> inline const EnumInfo* EnumNames<ParticleSystemGradientMode>() {
    static EnumInfo i{{{"Color", 0}, {"TwoColors", 1}}};
    return &i;
}

// A colour that is constant or drawn between two colours for each particle.
struct MinMaxGradient {
    ParticleSystemGradientMode mode = ParticleSystemGradientMode::Color;
    Color color = Color::White();
    Color colorMin = Color::White();
    Color colorMax = Color::White();

    MinMaxGradient() = default;
    MinMaxGradient(const Color& c) : color(c), colorMin(c), colorMax(c) {} // NOLINT: implicit on purpose
    MinMaxGradient(const Color& min, const Color& max)
        : mode(ParticleSystemGradientMode::TwoColors), color(max), colorMin(min), colorMax(max) {}

    Color Evaluate(Rng& rng) const;
    void Fields(FieldVisitor& v);
};

struct GradientColorKey {
    Color color = Color::White(); // alpha ignored
    float time = 0.0f;
    void Fields(FieldVisitor& v);
    bool operator==(const GradientColorKey&) const = default;
};
struct GradientAlphaKey {
    float alpha = 1.0f;
    float time = 0.0f;
    void Fields(FieldVisitor& v);
    bool operator==(const GradientAlphaKey&) const = default;
};

// Colour over normalised time from colour keys and alpha keys, blended
// linearly; outside the keys the end keys hold. No keys: opaque white.
struct ParticleGradient {
    std::vector<GradientColorKey> colorKeys;
    std::vector<GradientAlphaKey> alphaKeys;

    ParticleGradient() = default;
    ParticleGradient(std::vector<GradientColorKey> c, std::vector<GradientAlphaKey> a)
        : colorKeys(std::move(c)), alphaKeys(std::move(a)) {}
    Color Evaluate(float t) const;
    void Fields(FieldVisitor& v);
};

enum class ParticleSystemSimulationSpace { Local = 0, World = 1 };
template <> inline const EnumInfo* EnumNames<ParticleSystemSimulationSpace>() {
    static EnumInfo i{{{"Local", 0}, {"World", 1}}};
    return &i;
}

// Which transform scale applies: the whole hierarchy's, the object's own,
// or only to the emission shape.
enum class ParticleSystemScalingMode { Hierarchy = 0, Local = 1, Shape = 2 };
template <> inline const EnumInfo* EnumNames<ParticleSystemScalingMode>() {
    static EnumInfo i{{{"Hierarchy", 0}, {"Local", 1}, {"Shape", 2}}};
    return &i;
}

enum class ParticleSystemStopBehavior { StopEmittingAndClear = 0, StopEmitting = 1 };

struct ParticleMainModule {
    float duration = 5.0f; // seconds of one emission cycle
    bool loop = true;
    MinMaxCurve startDelay = 0.0f;
    MinMaxCurve startLifetime = 5.0f;
    MinMaxCurve startSpeed = 5.0f;
    MinMaxCurve startSize = 1.0f;
    MinMaxCurve startRotation = 0.0f; // degrees
    MinMaxGradient startColor = Color::White();
    float gravityModifier = 0.0f;     // times 9.81 m/s² downwards
    ParticleSystemSimulationSpace simulationSpace = ParticleSystemSimulationSpace::Local;
    float simulationSpeed = 1.0f;
    bool useUnscaledTime = false;
    ParticleSystemScalingMode scalingMode = ParticleSystemScalingMode::Local;
    bool playOnAwake = true;
    int32_t maxParticles = 1000;
    void Fields(FieldVisitor& v);
};

struct ParticleBurst {
    float time = 0.0f;           // seconds into the cycle
    MinMaxCurve count = 30.0f;
    int32_t cycleCount = 1;      // 0: repeat for the whole cycle
    float repeatInterval = 0.01f;
    float probability = 1.0f;
    void Fields(FieldVisitor& v);
};

struct ParticleEmissionModule {
    bool enabled = true;
    MinMaxCurve rateOverTime = 10.0f;    // particles per second
    MinMaxCurve rateOverDistance = 0.0f; // particles per metre the emitter moves
    std::vector<ParticleBurst> bursts;
    void Fields(FieldVisitor& v);
};

enum class ParticleSystemShapeType { Sphere = 0, Hemisphere = 1, Cone = 2, Box = 3, Circle = 4, Edge = 5 };
template <> inline const EnumInfo* EnumNames<ParticleSystemShapeType>() {
    static EnumInfo i{{{"Sphere", 0}, {"Hemisphere", 1}, {"Cone", 2}, {"Box", 3}, {"Circle", 4}, {"Edge", 5}}};
    return &i;
}

// Where particles start and which way they fly. Cones open along +z, edges
// lie along x and emit along +y, boxes emit along +z. radiusThickness 0
// emits from the surface (shell), 1 from the whole volume.
struct ParticleShapeModule {
    bool enabled = true;
    ParticleSystemShapeType shapeType = ParticleSystemShapeType::Cone;
    float angle = 25.0f; // cone half-angle, degrees
    float radius = 1.0f;
    float radiusThickness = 1.0f;
    Vector3 scale{1, 1, 1};     // box size; scales every shape
    Vector3 position{0, 0, 0};  // offset in the emitter's space
    Vector3 rotation{0, 0, 0};  // Euler degrees
    float randomDirectionAmount = 0.0f;
    void Fields(FieldVisitor& v);
};

struct ParticleColorOverLifetimeModule {
    bool enabled = false;
    ParticleGradient color;
    void Fields(FieldVisitor& v);
};

struct ParticleSizeOverLifetimeModule {
    bool enabled = false;
    Curve size{{0.0f, 1.0f}, {1.0f, 1.0f}}; // multiplier over normalised age
    void Fields(FieldVisitor& v);
};

// Slows particles: `drag` is an exponential rate (1/s); speeds above
// `limit` lose `dampen` of the excess every 1/30 s.
struct ParticleLimitVelocityModule {
    bool enabled = false;
    float limit = 1.0f;
    float dampen = 0.0f;
    float drag = 0.0f;
    void Fields(FieldVisitor& v);
};

enum class ParticleSystemSortMode { None = 0, Distance = 1, OldestInFront = 2, YoungestInFront = 3 };
template <> inline const EnumInfo* EnumNames<ParticleSystemSortMode>() {
    static EnumInfo i{{{"None", 0}, {"Distance", 1}, {"OldestInFront", 2}, {"YoungestInFront", 3}}};
    return &i;
}

struct ParticleRendererModule {
    bool enabled = true;
    std::shared_ptr<Material> material; // blend mode: additive or alpha; "_TintColor" tints
    // Draw order within the system. The renderer sorts alpha-blended
    // batches back to front on its own, so Distance adds nothing here.
    ParticleSystemSortMode sortMode = ParticleSystemSortMode::None;
    void Fields(FieldVisitor& v);
};

} // namespace engine
