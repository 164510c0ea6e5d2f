#pragma once
// Signed-distance shapes for drawing anti-aliased sprites in code. Shapes
// are measured in a sprite's own square space, p in -1..1 on both axes
// (y up); negative distances are inside.

#include <algorithm>
#include <cmath>

#include "engine/math/Types.h"

namespace content::sdf {

using engine::Color;
using engine::Vector2;

inline float Circle(Vector2 p, float r) { return glm::length(p) - r; }
inline float Ring(Vector2 p, float r, float halfWidth) { return std::fabs(glm::length(p) - r) - halfWidth; }
// Box of half-size b with corner radius r.
inline float Box(Vector2 p, Vector2 b, float r = 0.0f) {
    Vector2 q = glm::abs(p) - b + Vector2(r);
    return glm::length(glm::max(q, Vector2(0.0f))) + std::min(std::max(q.x, q.y), 0.0f) - r;
}
// A segment a-b with round caps of radius r.
inline float Segment(Vector2 p, Vector2 a, Vector2 b, float r) {
    Vector2 pa = p - a, ba = b - a;
    float h = std::clamp(glm::dot(pa, ba) / std::max(glm::dot(ba, ba), 1e-9f), 0.0f, 1.0f);
    return glm::length(pa - ba * h) - r;
}
// Triangle a, b, c (any winding).
float Triangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c);
// Arc of a ring: centre angle `mid` and half-opening `half` (radians, 0 = up,
// clockwise), radius r, half-width w.
float Arc(Vector2 p, float mid, float half, float r, float w);

inline float Union(float a, float b) { return std::min(a, b); }
inline float Subtract(float a, float b) { return std::max(a, -b); }
inline float Intersect(float a, float b) { return std::max(a, b); }

// Coverage of a shape at distance d for a pixel of size px.
inline float Cover(float d, float px) { return std::clamp(0.5f - d / px, 0.0f, 1.0f); }

// Paints colour c with coverage k over `dst` (straight alpha).
inline Color Over(const Color& dst, const Color& c, float k) {
    float a = c.a * k;
    float outA = a + dst.a * (1.0f - a);
    if (outA <= 1e-6f) return {0, 0, 0, 0};
    auto mix = [&](float s, float d) { return (s * a + d * dst.a * (1.0f - a)) / outA; };
    return {mix(c.r, dst.r), mix(c.g, dst.g), mix(c.b, dst.b), outA};
}

inline Vector2 Rotate(Vector2 p, float radians) {
    float c = std::cos(radians), s = std::sin(radians);
    return {c * p.x - s * p.y, s * p.x + c * p.y};
}

} // namespace content::sdf
