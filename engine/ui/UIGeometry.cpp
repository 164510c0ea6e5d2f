/*
 * Maps flat rectangles through matrices and finds the local point under a position or ray. The two
 * inverse mappings solve a 2x2 system in the matrix's x and y axes and report failure when that
 * system is degenerate.
 */
#include "engine/ui/UIGeometry.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

namespace engine::ui {

Matrix4 LocalMatrix(const Transform& t) {
    Matrix4 m = glm::mat4_cast(t.LocalRotation());
    const Vector3& s = t.LocalScale();
    // Scaling the rotation's columns equals rotation * scale, so scale applies first.
    m[0] *= s.x;
    m[1] *= s.y;
    m[2] *= s.z;
    m[3] = Vector4(t.LocalPosition(), 1.0f);
    return m;
}

Rect TransformedBounds(const Matrix4& m, const Rect& r) {
    // Needs all four corners: a 2x2 square turned by 45 degrees spans about 2.83.
    Vector2 corners[4] = {r.Min(), {r.XMin(), r.YMax()}, r.Max(), {r.XMax(), r.YMin()}};
    Vector2 mn(INFINITY, INFINITY), mx(-INFINITY, -INFINITY);
    for (const Vector2& c : corners) {
        Vector2 p(m * Vector4(c, 0.0f, 1.0f));
        mn = glm::min(mn, p);
        mx = glm::max(mx, p);
    }
    return Rect::MinMax(mn, mx);
}

Rect Intersect(const Rect& a, const Rect& b) {
    Vector2 mn = glm::max(a.Min(), b.Min());
    Vector2 mx = glm::min(a.Max(), b.Max());
    mx = glm::max(mx, mn); // empty, not negative
    return Rect::MinMax(mn, mx);
}

bool PointToLocal(const Matrix4& m, const Vector2& p, Vector2& local) {
    Vector2 ex(m[0]), ey(m[1]), o(m[3]);
    float det = ex.x * ey.y - ey.x * ex.y;
    // The negated comparison rejects a NaN determinant too.
    if (!(std::fabs(det) > 1e-12f)) return false;
    Vector2 d = p - o;
    // Cramer's rule: axes (2, 0) and (0, 4) with d = (6, 4) give det 8 and local (3, 1).
    local = Vector2((d.x * ey.y - ey.x * d.y) / det, (ex.x * d.y - d.x * ex.y) / det);
    return std::isfinite(local.x) && std::isfinite(local.y);
}

bool RayToPlaneLocal(const Matrix4& m, const Vector3& origin, const Vector3& direction, Vector2& local) {
    Vector3 ex(m[0]), ey(m[1]), o(m[3]);
    Vector3 n = glm::cross(ex, ey);
    float denom = glm::dot(direction, n);
    if (!(std::fabs(denom) > 1e-12f)) return false;
    // Measured in lengths of direction, which need not be normalized; a negative value lies behind
    // the origin.
    float t = glm::dot(o - origin, n) / denom;
    if (t < 0.0f) return false;
    Vector3 d = origin + direction * t - o;
    // Least squares in the plane's own axes (they need not be orthogonal).
    float a11 = glm::dot(ex, ex), a12 = glm::dot(ex, ey), a22 = glm::dot(ey, ey);
    float b1 = glm::dot(d, ex), b2 = glm::dot(d, ey);
    float det = a11 * a22 - a12 * a12;
    if (!(std::fabs(det) > 1e-20f)) return false;
    local = Vector2((b1 * a22 - a12 * b2) / det, (a11 * b2 - a12 * b1) / det);
    return std::isfinite(local.x) && std::isfinite(local.y);
}

} // namespace engine::ui
