#pragma once
// Keyed curves of the flight model's tuning tables: a float curve, and a
// 3-vector curve whose k-th key sits at time k * 0.1. Both are plain records
// that scenes and templates may override key by key.

#include <vector>

#include "engine/core/Fields.h"
#include "engine/math/Curve.h"
#include "engine/math/Types.h"

// One float curve built from keyframes (time and value only: the curve makes
// its own smooth tangents through the keys).
struct FlightAnimCurve {
    engine::Curve curve;

    FlightAnimCurve() = default;
    explicit FlightAnimCurve(const std::vector<engine::Keyframe>& keyframes);

    // Value at `time`; the first or last key's value outside the keys.
    float Evaluate(float time) const { return curve.Evaluate(time); }

    void Fields(engine::FieldVisitor& v) { engine::Field(v, "curve", curve); }
};

// Three float curves read together as one 3-vector.
struct FlightAnimCurveForVector3 {
    static constexpr float KEY_SPACING = 0.1f; // key k sits at k / 10

    engine::Curve x_Curve;
    engine::Curve y_Curve;
    engine::Curve z_Curve;

    FlightAnimCurveForVector3() = default;
    // The k-th vector (from 0) becomes a key at time k * KEY_SPACING on each curve.
    explicit FlightAnimCurveForVector3(const std::vector<engine::Vector3>& vector3);

    engine::Vector3 GetVector3(float value) const {
        return {x_Curve.Evaluate(value), y_Curve.Evaluate(value), z_Curve.Evaluate(value)};
    }

    void Fields(engine::FieldVisitor& v) {
        engine::Field(v, "x_Curve", x_Curve);
        engine::Field(v, "y_Curve", y_Curve);
        engine::Field(v, "z_Curve", z_Curve);
    }
};
