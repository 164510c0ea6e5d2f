/*
 * Works out which part of the unit square a fill covers and emits it as mesh vertices. Straight
 * fills are one quad. Radial fills pick a centre, a start angle and a sweep, and Sector builds a
 * triangle fan from them, using ExitPoint to find where the sector's two edges meet the square's
 * outline. Positions and texture coordinates come from the same unit-square point through Mapper.
 */
#include "engine/ui/ImageFill.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace engine::ui {

namespace {

constexpr float EPS = 1e-6f;

// Maps (0, 0) to the rect's minimum and uv0, and (1, 1) to its maximum and uv1, so a partial fill
// cuts the texture off and does not squeeze it.
struct Mapper {
    Rect r;
    Vector2 uv0, uv1;
    Color color;
    UIVertex operator()(const Vector2& n) const {
        return {Vector3(r.Min() + n * r.Size(), 0.0f), color, uv0 + n * (uv1 - uv0)};
    }
};

// Where a ray from c along d leaves the unit square.
Vector2 ExitPoint(const Vector2& c, const Vector2& d) {
    float t = INFINITY;
    for (int i = 0; i < 2; ++i) {
        // An axis the ray hardly moves along sets no limit, and skipping it avoids dividing by
        // almost 0. From (0.5, 0.5) along (1, 0) only x counts: t is 0.5 and the exit is (1, 0.5).
        if (d[i] > EPS) t = std::min(t, (1.0f - c[i]) / d[i]);
        else if (d[i] < -EPS) t = std::min(t, -c[i] / d[i]);
    }
    if (!std::isfinite(t)) t = 0.0f;
    return glm::clamp(c + d * t, Vector2(0, 0), Vector2(1, 1));
}

Vector2 Dir(float degrees) {
    float a = glm::radians(degrees);
    return {std::cos(a), std::sin(a)};
}

void Sector(UIMeshBuffer& vh, const Mapper& map, const Vector2& c, float startDeg, float sweepDeg, float dir) {
    if (sweepDeg <= EPS) return;
    // Corners strictly inside the swept angle, in sweep order.
    std::array<std::pair<float, Vector2>, 4> corners{};
    size_t n = 0;
    const Vector2 square[4] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    for (const Vector2& q : square) {
        Vector2 v = q - c;
        // In a 90-degree fill the centre is itself a corner and has no direction.
        if (glm::length(v) < EPS) continue;
        float theta = glm::degrees(std::atan2(v.y, v.x));
        // Degrees travelled from the start edge: clockwise from 90, a corner at 45 gives (45 - 90)
        // * -1 = 45.
        float s = std::fmod((theta - startDeg) * dir, 360.0f);
        if (s < 0) s += 360.0f;
        // Corners lying on the sector's edges are left out, since ExitPoint supplies those
        // vertices.
        if (s > 1e-3f && s < sweepDeg - 1e-3f) corners[n++] = {s, q};
    }
    for (size_t i = 1; i < n; ++i) // at most four: insertion sort
        for (size_t j = i; j > 0 && corners[j].first < corners[j - 1].first; --j) std::swap(corners[j], corners[j - 1]);

    uint32_t base = static_cast<uint32_t>(vh.VertexCount());
    vh.AddVert(map(c));
    vh.AddVert(map(ExitPoint(c, Dir(startDeg))));
    for (size_t i = 0; i < n; ++i) vh.AddVert(map(corners[i].second));
    vh.AddVert(map(ExitPoint(c, Dir(startDeg + dir * sweepDeg))));
    uint32_t count = static_cast<uint32_t>(vh.VertexCount()) - base;
    // The fan needs its rim vertices in sweep order, hence the sort above.
    for (uint32_t i = 1; i + 1 < count; ++i) vh.AddTriangle(base, base + i, base + i + 1);
}

} // namespace

void FillGeometry(UIMeshBuffer& vh, const Rect& r, const Vector2& uv0, const Vector2& uv1, const Color& color,
                  FillMethod method, int32_t origin, float amount, bool clockwise) {
    float f = std::isfinite(amount) ? std::clamp(amount, 0.0f, 1.0f) : 0.0f;
    if (f <= 0.0f) return;
    Mapper map{r, uv0, uv1, color};
    auto quad = [&](Vector2 mn, Vector2 mx) {
        UIVertex q[4] = {map(mn), map({mn.x, mx.y}), map(mx), map({mx.x, mn.y})};
        vh.AddQuad(q);
    };
    const float dir = clockwise ? -1.0f : 1.0f; // angles grow counter-clockwise (y up)
    switch (method) {
    case FillMethod::Horizontal:
        if (origin == 1) quad({1.0f - f, 0}, {1, 1});
        else quad({0, 0}, {f, 1});
        return;
    case FillMethod::Vertical:
        if (origin == 1) quad({0, 1.0f - f}, {1, 1});
        else quad({0, 0}, {1, f});
        return;
    case FillMethod::Radial90: {
        // Each corner sees a quarter of directions, starting at `low` degrees.
        static const Vector2 centres[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
        static const float lows[4] = {0.0f, -90.0f, 180.0f, 90.0f};
        int o = std::clamp(origin, 0, 3);
        // A clockwise fill starts at the far end of the range: from the bottom-left corner it runs
        // from 90 down to 0.
        float start = clockwise ? lows[o] + 90.0f : lows[o];
        Sector(vh, map, centres[o], start, 90.0f * f, dir);
        return;
    }
    case FillMethod::Radial180: {
        static const Vector2 centres[4] = {{0.5f, 0}, {0, 0.5f}, {0.5f, 1}, {1, 0.5f}};
        static const float lows[4] = {0.0f, -90.0f, 180.0f, 90.0f};
        int o = std::clamp(origin, 0, 3);
        float start = clockwise ? lows[o] + 180.0f : lows[o];
        Sector(vh, map, centres[o], start, 180.0f * f, dir);
        return;
    }
    case FillMethod::Radial360: {
        static const float starts[4] = {-90.0f, 180.0f, 90.0f, 0.0f}; // bottom, left, top, right
        int o = std::clamp(origin, 0, 3);
        // A quarter fill clockwise from the top sweeps 90 to 0: centre, (0.5, 1), corner (1, 1),
        // (1, 0.5), which makes two triangles.
        Sector(vh, map, {0.5f, 0.5f}, starts[o], 360.0f * f, dir);
        return;
    }
    }
}

} // namespace engine::ui
