#pragma once
// A keyframed float curve (value over time) evaluated with cubic Hermite
// segments, used for tuning tables such as speed-to-value responses.

#include <initializer_list>
#include <utility>
#include <vector>

namespace engine {

// One key: the curve passes through `value` at `time`; the tangents are the
// slopes (value per unit time) arriving at and leaving the key. An infinite
// tangent makes the segment a step that holds the earlier key's value.
struct Keyframe {
    float time = 0.0f;
    float value = 0.0f;
    float inTangent = 0.0f;
    float outTangent = 0.0f;
};

// Evaluation is a binary search plus one cubic, with no allocation.
// Outside the keys the curve holds the first or last value; an empty curve
// is 0 everywhere and a single key is constant.
//
// Automatic tangents (keys given as (time, value) pairs or added with
// AddKey): an inner key takes the slope between its two neighbours, but 0
// where it is a local peak or dip or next to a flat stretch, and at most
// three times the slope of either adjacent segment. That keeps monotonic
// data monotonic and never overshoots a key. An end key takes the slope of
// the segment to its neighbour, so two keys give a straight line and
// collinear keys stay exactly linear.
class Curve {
public:
    Curve() = default;
    // Keys in any order; duplicate times keep the first, non-finite entries
    // are dropped. Tangents are automatic.
    Curve(std::initializer_list<std::pair<float, float>> points);
    explicit Curve(const std::vector<std::pair<float, float>>& points);
    // Keys with their own tangents (sorted here; same filtering).
    explicit Curve(std::vector<Keyframe> keys);

    // Inserts a key in time order and returns its index, or -1 (no change)
    // when a key already exists at that time or the input is not finite.
    // In an automatic curve the neighbours' tangents are recomputed too; in
    // a curve built from full keyframes only the new key gets automatic
    // tangents.
    int AddKey(float time, float value);

    const std::vector<Keyframe>& Keys() const { return m_keys; }
    int KeyCount() const { return static_cast<int>(m_keys.size()); }

    float Evaluate(float time) const;

private:
    void SetPoints(std::vector<std::pair<float, float>> points);
    void AutoTangent(int index);

    std::vector<Keyframe> m_keys;
    bool m_autoTangents = true;
};

} // namespace engine
