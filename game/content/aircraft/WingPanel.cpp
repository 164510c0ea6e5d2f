/*
 * Gives tapered panels their airfoil section, turns parts of them into closed mesh cells and
 * builds the frames that surfaces hinge on. Thick shapes the section, and AddCell samples it
 * through Top and Bottom. DepthFraction converts a surface's depth into the chord fraction where
 * it is cut. Callers must use that same fraction for the cells on both sides of a cut and for the
 * points given to MakeHinge, or edges and axis drift apart.
 */
#include "game/content/aircraft/WingPanel.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Rotation.h"

namespace content {

// The result is the full distance between Top and Bottom, which split it 0.6 to 0.4. The shape
// factor is 0.35 at the nose, 1 at 30% and 0.06 at the tail. A chord of 2 at thickness 0.045 gives
// 0.09 at its thickest.
float WingPanel::Thick(float s, float c) const {
    // A blunt leading edge, the thickest point at 30% and a thin trailing edge.
    float shape = c < 0.3f ? 0.35f + 0.65f * (c / 0.3f) : 0.06f + 0.94f * (1.0f - c) / 0.7f;
    return std::max(0.025f, thickness * Chord(s)) * std::clamp(shape, 0.0f, 1.0f);
}

float WingPanel::DepthFraction(float s, float depth, bool leading) const {
    // The chord floor prevents division by zero at a pointed tip. A depth of 0.5 on a chord of 2
    // cuts at 0.25, or 0.75 from the trailing edge; on a chord of 0.5 it is held to 0.6.
    float c = std::max(Chord(s), 0.05f);
    float f = std::clamp(depth / c, 0.05f, 0.6f);
    return leading ? f : 1.0f - f;
}

void WingPanel::AddCell(MeshKit& kit, float s0, float s1, float ca0, float cb0, float ca1, float cb1) const {
    if (s1 <= s0) return;
    // Chord stations: split at the thickest point when the cell spans it.
    float us[4];
    int nu = 0;
    us[nu++] = 0.0f;
    // The split is worked out at s0 and reused as a proportion at s1: a chord range 0..0.8 splits
    // at 0.375, which on 0..0.6 falls at 0.225. Splits within 5% of an edge are dropped to avoid
    // slivers.
    float midA = (0.3f - ca0) / std::max(cb0 - ca0, 1e-4f);
    if (midA > 0.05f && midA < 0.95f) us[nu++] = midA;
    us[nu++] = 1.0f;
    auto cAt = [&](int end, float u) { return end == 0 ? ca0 + (cb0 - ca0) * u : ca1 + (cb1 - ca1) * u; };
    auto ref = [&](float s, float c) { return At(s, c) + normal * (Thick(s, c) * 0.1f); };

    for (int k = 0; k + 1 < nu; ++k) {
        float u0 = us[k], u1 = us[k + 1];
        Vector3 t00 = Top(s0, cAt(0, u0)), t01 = Top(s0, cAt(0, u1));
        Vector3 t10 = Top(s1, cAt(1, u0)), t11 = Top(s1, cAt(1, u1));
        Vector3 b00 = Bottom(s0, cAt(0, u0)), b01 = Bottom(s0, cAt(0, u1));
        Vector3 b10 = Bottom(s1, cAt(1, u0)), b11 = Bottom(s1, cAt(1, u1));
        float sm = (s0 + s1) * 0.5f;
        float cm = (cAt(0, (u0 + u1) * 0.5f) + cAt(1, (u0 + u1) * 0.5f)) * 0.5f;
        Vector3 r = ref(sm, cm);
        // Opposite faces list their corners in the same order, so the interior point `r` is what
        // tells them apart.
        kit.Quad(t00, t01, t11, t10, r);
        kit.Quad(b00, b01, b11, b10, r);
        // Root and tip end caps of this chord strip.
        Vector3 r0 = ref(s0 + (s1 - s0) * 0.05f, (cAt(0, u0) + cAt(0, u1)) * 0.5f);
        Vector3 r1 = ref(s1 - (s1 - s0) * 0.05f, (cAt(1, u0) + cAt(1, u1)) * 0.5f);
        kit.Quad(t00, t01, b01, b00, r0);
        kit.Quad(t10, t11, b11, b10, r1);
    }
    // Leading and trailing walls of the cell.
    float cmA = (ca0 + ca1) * 0.5f, cmB = (cb0 + cb1) * 0.5f, sm = (s0 + s1) * 0.5f;
    // The reference points lie 5% inside the cell, since a point on the wall itself could not show
    // which side is inner.
    Vector3 rf = ref(sm, cmA + (cmB - cmA) * 0.05f);
    Vector3 rb = ref(sm, cmB - (cmB - cmA) * 0.05f);
    kit.Quad(Top(s0, ca0), Top(s1, ca1), Bottom(s1, ca1), Bottom(s0, ca0), rf);
    kit.Quad(Top(s0, cb0), Top(s1, cb1), Bottom(s1, cb1), Bottom(s0, cb0), rb);
}

HingeFrame MakeHinge(const Vector3& a, const Vector3& b, const Vector3& panelNormal, int alongAxis) {
    HingeFrame f;
    f.position = (a + b) * 0.5f;
    Vector3 line = b - a;
    float len = glm::length(line);
    line = len > 1e-6f ? line / len : Vector3(1, 0, 0);
    // Flipping the line makes the order of `a` and `b` irrelevant and gives left and right
    // surfaces matching axes. Removing the normal's part along the line makes the second axis
    // perpendicular. Signs are fixed before the cross product, so the frame stays right-handed.
    if (alongAxis == 0) {
        if (line.x < 0) line = -line;
        Vector3 y = panelNormal - line * glm::dot(panelNormal, line);
        if (glm::length(y) < 1e-5f) y = Vector3(0, 1, 0);
        y = glm::normalize(y);
        if (y.y < 0) y = -y;
        Vector3 z = glm::cross(line, y);
        f.rotation = engine::LookRotation(z, y);
    } else {
        if (line.y < 0) line = -line;
        Vector3 x = panelNormal - line * glm::dot(panelNormal, line);
        if (glm::length(x) < 1e-5f) x = Vector3(1, 0, 0);
        x = glm::normalize(x);
        if (x.x < 0) x = -x;
        Vector3 z = glm::cross(x, line);
        f.rotation = engine::LookRotation(z, line);
    }
    return f;
}

} // namespace content
