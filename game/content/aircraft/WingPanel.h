#pragma once
// A tapered lifting surface (wing, fin, tailplane, canard, strake) as a thin
// airfoil slab, addressed by span fraction s (root 0 .. tip 1) and chord
// fraction c (leading edge 0 .. trailing edge 1). Control surfaces and the
// fixed part are cut from the same panel so their edges meet exactly.

#include "engine/math/Types.h"
#include "game/content/MeshKit.h"

namespace content {

struct WingPanel {
    Vector3 rootLE{0.0f};
    Vector3 tipLE{0.0f};
    float rootChord = 1.0f;
    float tipChord = 1.0f;
    Vector3 chordDir{0, 0, -1}; // leading edge towards trailing edge
    Vector3 normal{0, 1, 0};    // the panel's "upper" side
    float thickness = 0.045f;   // of the local chord

    float Chord(float s) const { return rootChord + (tipChord - rootChord) * s; }
    Vector3 LE(float s) const { return rootLE + (tipLE - rootLE) * s; }
    // Point on the mean surface.
    Vector3 At(float s, float c) const { return LE(s) + chordDir * (c * Chord(s)); }
    // Half-thickness profile at chord fraction c (metres).
    float Thick(float s, float c) const;
    Vector3 Top(float s, float c) const { return At(s, c) + normal * (Thick(s, c) * 0.6f); }
    Vector3 Bottom(float s, float c) const { return At(s, c) - normal * (Thick(s, c) * 0.4f); }
    // Chord fraction of a strip `depth` metres deep at the trailing edge (or
    // at the leading edge when `leading`).
    float DepthFraction(float s, float depth, bool leading) const;

    // Adds the slab between span fractions s0..s1, with the chord range
    // ca0..cb0 at s0 and ca1..cb1 at s1.
    void AddCell(MeshKit& kit, float s0, float s1, float ca0, float cb0, float ca1, float cb1) const;
};

// Frame of a hinge line from `a` to `b` on a panel: position at the middle,
// `alongAxis` 0 = the line is local X (pointing to +x), 1 = local Y
// (pointing up); the panel normal gives the second axis.
struct HingeFrame {
    Vector3 position{0.0f};
    engine::Quaternion rotation{1, 0, 0, 0};
};
HingeFrame MakeHinge(const Vector3& a, const Vector3& b, const Vector3& panelNormal, int alongAxis);

} // namespace content
