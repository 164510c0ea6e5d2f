#pragma once
// Small helpers shared by the line-work graphics of the tactical displays
// (grid, frame, ring, view cone): their vertices carry the graphic's colour
// at 8 bits per channel, a position in the UI plane (z = 0) and one uv.

#include <algorithm>
#include <cmath>

#include "engine/math/Types.h"
#include "engine/render/DrawList2D.h"

namespace ui_mesh {

// The colour as an 8-bit RGBA vertex colour would hold it.
inline engine::Color To8Bit(const engine::Color& c) {
    auto q = [](float v) {
        if (!(v > 0.0f)) return 0.0f; // also NaN
        return std::round(std::min(v, 1.0f) * 255.0f) / 255.0f;
    };
    return {q(c.r), q(c.g), q(c.b), q(c.a)};
}

inline engine::UIVertex Vertex(const engine::Vector2& p, const engine::Color& c, const engine::Vector2& uv) {
    return {{p.x, p.y, 0.0f}, c, uv};
}

// Unit vector along v; the zero vector (or one too short to normalise) stays zero.
inline engine::Vector2 SafeNormalize(const engine::Vector2& v) {
    float len = std::sqrt(v.x * v.x + v.y * v.y);
    if (!(len > 1e-5f)) return {0.0f, 0.0f};
    return v / len;
}

// Unsigned angle between two vectors in degrees (0 when either is zero).
inline float AngleDegrees(const engine::Vector2& a, const engine::Vector2& b) {
    float denom = std::sqrt((a.x * a.x + a.y * a.y) * (b.x * b.x + b.y * b.y));
    if (!(denom > 1e-15f)) return 0.0f;
    float d = std::clamp((a.x * b.x + a.y * b.y) / denom, -1.0f, 1.0f);
    return std::acos(d) * 57.29578f;
}

} // namespace ui_mesh
