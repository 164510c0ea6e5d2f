/*
 * Signed distances from a point to a triangle and to a round-ended arc, negative inside the shape
 * and positive outside.
 */
#include "game/content/sprites/Sdf.h"

namespace content::sdf {

float Triangle(Vector2 p, Vector2 a, Vector2 b, Vector2 c) {
    Vector2 e0 = b - a, e1 = c - b, e2 = a - c;
    Vector2 v0 = p - a, v1 = p - b, v2 = p - c;
    auto seg = [](Vector2 v, Vector2 e) {
        // The floor on the divisor keeps a zero-length edge from dividing by zero.
        return v - e * std::clamp(glm::dot(v, e) / std::max(glm::dot(e, e), 1e-9f), 0.0f, 1.0f);
    };
    Vector2 pq0 = seg(v0, e0), pq1 = seg(v1, e1), pq2 = seg(v2, e2);
    // Takes the winding from the corners, so either order works.
    float s = e0.x * e2.y - e0.y * e2.x > 0 ? 1.0f : -1.0f;
    Vector2 d = glm::min(glm::min(Vector2(glm::dot(pq0, pq0), s * (v0.x * e0.y - v0.y * e0.x)),
                                  Vector2(glm::dot(pq1, pq1), s * (v1.x * e1.y - v1.y * e1.x))),
                         Vector2(glm::dot(pq2, pq2), s * (v2.x * e2.y - v2.y * e2.x)));
    return -std::sqrt(d.x) * (d.y < 0 ? -1.0f : 1.0f);
}

float Arc(Vector2 p, float mid, float half, float r, float w) {
    // Angle from up, clockwise.
    float a = std::atan2(p.x, p.y) - mid;
    // Wraps the difference into -pi to pi: with mid at 3 and the point at -3, -6 becomes about
    // 0.28.
    a = std::remainder(a, 6.2831853f);
    // w is half the band's thickness.
    float ring = std::fabs(glm::length(p) - r) - w;
    if (std::fabs(a) <= half) return ring;
    // Outside the opening: distance to the nearer end cap.
    float endA = mid + (a > 0 ? half : -half);
    Vector2 end(std::sin(endA) * r, std::cos(endA) * r);
    return std::max(ring, glm::length(p - end) - w);
}

} // namespace content::sdf
