// Lifting surfaces, weapon stations and the named points of a model.

#include <algorithm>
#include <cmath>

#include "engine/math/Rotation.h"
#include "game/content/aircraft/PartNames.h"
#include "game/content/aircraft/PlanBuilder.h"

namespace content::detail {

using engine::Quaternion;

namespace {
constexpr float DEG = 0.01745329f;

// A control surface cut from a panel: its span range and which edge.
struct Cut {
    // Both names are stored because one cut describes either side. Wings picks by `side`, while
    // Fins chooses its own name, since a centred fin uses neither of these.
    const char* left;
    const char* right;
    float s0, s1;
    bool leading;
};

// The cross product changes sign with the side the span points to: with the chord along -z, a span
// to +x gives (0, -1, 0) and one to -x gives (0, 1, 0). The flip makes mirrored panels agree, on
// +y for wings and on +x for fins. The span must not be parallel to the chord, or there is no
// direction to normalize.
Vector3 PanelNormal(const Vector3& span, const Vector3& chordDir, bool wantUp) {
    Vector3 n = glm::normalize(glm::cross(chordDir, span));
    if (wantUp ? n.y < 0 : n.x < 0) n = -n;
    return n;
}

// Adds the panel's cells to `fixedKit` and to the surfaces' kits, splitting
// the span at every surface edge so shared edges coincide.
void CutPanel(const WingPanel& p, const std::vector<Cut>& cuts, float leDepth, float teDepth, MeshKit& fixedKit,
              std::vector<MeshKit*>& surfaceKits) {
    // `surfaceKits` must hold one kit per cut, in the same order. Every cut end becomes a break
    // for the whole chord, so a slat end also splits the flap behind it. Slat 0.12..0.96, flap
    // 0.06..0.55 and aileron 0.58..0.94 give seven intervals between 0, 0.06, 0.12, 0.55, 0.58,
    // 0.94, 0.96 and 1.
    std::vector<float> br = {0.0f, 1.0f};
    for (const Cut& c : cuts) {
        br.push_back(c.s0);
        br.push_back(c.s1);
    }
    std::sort(br.begin(), br.end());
    // Breaks closer than 1e-4 are merged, which avoids sliver cells where two cuts share an end.
    // `unique` compares neighbours only, so the sort has to come first.
    br.erase(std::unique(br.begin(), br.end(), [](float a, float b) { return std::fabs(a - b) < 1e-4f; }), br.end());
    for (size_t i = 0; i + 1 < br.size(); ++i) {
        // No cut starts or ends inside an interval, so testing the midpoint settles the whole of
        // it and avoids comparing equal floats at the ends. Between 0.55 and 0.58 in the example
        // above only the slat matches, and the fixed cell runs back to the trailing edge.
        float s0 = br[i], s1 = br[i + 1], sm = (s0 + s1) * 0.5f;
        int le = -1, te = -1;
        for (size_t k = 0; k < cuts.size(); ++k)
            if (sm > cuts[k].s0 && sm < cuts[k].s1) (cuts[k].leading ? le : te) = int(k);
        // The fixed cell and its surfaces use the same fractions here, which is what makes their
        // edges meet. With no surface on an edge the fixed part reaches it, at 0 or 1.
        float ca0 = le >= 0 ? p.DepthFraction(s0, leDepth, true) : 0.0f;
        float ca1 = le >= 0 ? p.DepthFraction(s1, leDepth, true) : 0.0f;
        float cb0 = te >= 0 ? p.DepthFraction(s0, teDepth, false) : 1.0f;
        float cb1 = te >= 0 ? p.DepthFraction(s1, teDepth, false) : 1.0f;
        fixedKit.SetPainter(fixedKit.GetPainter());
        p.AddCell(fixedKit, s0, s1, ca0, cb0, ca1, cb1);
        if (le >= 0) p.AddCell(*surfaceKits[size_t(le)], s0, s1, 0.0f, ca0, 0.0f, ca1);
        if (te >= 0) p.AddCell(*surfaceKits[size_t(te)], s0, s1, cb0, 1.0f, cb1, 1.0f);
    }
}
} // namespace

// Strake, Weapons and Points read the panel and the m_Wing* values stored here, so the wing of a
// side has to be built before them.
void PlanBuilder::Wings(float side) {
    const JetDesign& d = m_D;
    int si = side < 0 ? 0 : 1;
    bool swing = d.wing == WingShape::Swing;
    float W = m_W;
    m_WingY = d.wingY * m_H * 0.72f;
    m_WingLE = Z(d.wingPos);
    float pivotX = W + 0.9f;
    // A swing wing starts 0.25 inboard of its pivot, at W + 0.65. The glove made by Strake reaches
    // W + 1.1, so the two overlap by 0.45 around the pivot.
    float xr = swing ? pivotX - 0.25f : W * 0.72f;
    m_WingRootX = xr;
    float sweep = swing ? d.swingSweep : d.sweep;

    // Keep the root chord clear of the tail end and the tailplanes.
    float rootChord = d.rootChord;
    // Z falls towards the tail, so the differences are the chord available ahead of each limit.
    // The tailplane limit repeats the root leading edge used in Tailplanes and adds a gap of 0.15;
    // change both together. The 45% floor comes last and overrides the limits: a design chord of 4
    // limited to 1.5 ends up as 1.8.
    rootChord = std::min(rootChord, m_WingLE - Z(0.95f));
    if (d.tailplanes) rootChord = std::min(rootChord, m_WingLE - (Z(0.975f) + d.tailRootChord) - 0.15f);
    rootChord = std::max(rootChord, d.rootChord * 0.45f);
    float zLE = swing ? m_WingLE - 0.3f : m_WingLE;

    // `b` is measured horizontally, so dihedral raises the tip without narrowing the aircraft.
    // With b = 4 and a sweep of 45 degrees the tip leading edge lies 4 behind the root's.
    float b = std::max(d.span * 0.5f - xr, 1.0f);
    WingPanel& p = m_Wing[si];
    p.rootLE = {side * xr, m_WingY, zLE};
    p.tipLE = {side * (xr + b), m_WingY + b * std::tan(d.dihedral * DEG), zLE - b * std::tan(sweep * DEG)};
    p.rootChord = rootChord;
    // The root may have been shortened above; the cap stops the panel from widening towards the
    // tip.
    p.tipChord = std::min(d.tipChord, rootChord);
    p.chordDir = {0, 0, -1};
    p.normal = PanelNormal(p.tipLE - p.rootLE, p.chordDir, true);
    p.thickness = d.wing == WingShape::Delta ? 0.038f : 0.045f;

    int parent = -1;
    // A swing wing gets its own node at the pivot, which takes the skin and parents the control
    // surfaces, so that they move together. A fixed wing's skin goes into the body.
    if (swing) {
        Vector3 pivot(side * pivotX, m_WingY, zLE - rootChord * 0.3f);
        parent = AddNode(side < 0 ? parts::LEFT_WING : parts::RIGHT_WING, -1, pivot);
    }
    m_WingParent[si] = parent;
    MeshKit& fixed = Kit(parent < 0 ? m_BodyNode : parent);
    fixed.SetPainter(LiveryPaint());

    std::vector<Cut> cuts;
    bool delta = d.wing == WingShape::Delta;
    if (d.slats) cuts.push_back({parts::LEFT_SLAT, parts::RIGHT_SLAT, delta ? 0.35f : 0.12f, 0.96f, true});
    // Flap and aileron leave 0.55..0.58 as fixed skin between them. When one of the two is absent,
    // the other takes most of the trailing edge.
    if (d.flaps) cuts.push_back({parts::LEFT_FLAP, parts::RIGHT_FLAP, 0.06f, d.ailerons ? 0.55f : 0.9f, false});
    if (d.ailerons)
        cuts.push_back({parts::LEFT_AILERON, parts::RIGHT_AILERON, d.flaps ? 0.58f : 0.08f, d.flaps ? 0.94f : 0.9f, false});
    // Depths are lengths, so a surface keeps an even depth while the chord tapers, within the
    // limits of DepthFraction. Chords of 4 and 2 give a mean of 3 and, off a delta, a trailing
    // depth of 0.72: the cut lies at 0.82 of the chord at the root and 0.64 at the tip.
    float mean = (p.rootChord + p.tipChord) * 0.5f;
    float leDepth = 0.11f * mean, teDepth = (delta ? 0.17f : 0.24f) * mean;

    // The vector gets its full size before pointers to its elements are taken; growing it
    // afterwards could leave them dangling.
    std::vector<MeshKit> surf(cuts.size());
    std::vector<MeshKit*> surfPtr;
    for (auto& k : surf) {
        k.SetPainter(LiveryPaint());
        surfPtr.push_back(&k);
    }
    CutPanel(p, cuts, leDepth, teDepth, fixed, surfPtr);
    for (size_t i = 0; i < cuts.size(); ++i) {
        const Cut& c = cuts[i];
        // The hinge ends must use the same depths as CutPanel, or the surface would turn about a
        // line away from its cut edge. The 0.1 offset centres the line in the slab, which reaches
        // 0.6 of the thickness up and 0.4 down.
        float e0 = c.leading ? p.DepthFraction(c.s0, leDepth, true) : p.DepthFraction(c.s0, teDepth, false);
        float e1 = c.leading ? p.DepthFraction(c.s1, leDepth, true) : p.DepthFraction(c.s1, teDepth, false);
        Vector3 a = p.At(c.s0, e0) + p.normal * (p.Thick(c.s0, e0) * 0.1f);
        Vector3 bb = p.At(c.s1, e1) + p.normal * (p.Thick(c.s1, e1) * 0.1f);
        HingeFrame h = MakeHinge(a, bb, p.normal, 0);
        int node = AddHinged(side < 0 ? c.left : c.right, parent, h);
        Kit(node).Append(surf[i], Matrix4(1.0f));
    }
    // Roundel on the upper surface.
    float is = delta ? 0.55f : 0.7f;
    // With the centre at 0.3 of the chord, a radius of 0.22 chord keeps a disc within about
    // 0.08..0.52. The 0.012 lift keeps it from coinciding with the skin.
    float r = std::min(0.6f, p.Chord(is) * 0.22f);
    Insignia(fixed, p.Top(is, 0.3f) + p.normal * 0.012f, p.normal, {0, 0, 1}, r);

    // Under-wing pylon stations.
    if (si == 0) {
        // Stations are span fractions shared by both wings, so only the left call fills them. An
        // odd mount count loses its remainder. Each station is the middle of an equal slot in
        // 0.3..0.82: two per wing give 0.43 and 0.69.
        m_MountS.clear();
        int per = std::max(0, d.generalMounts / 2);
        for (int i = 0; i < per; ++i) m_MountS.push_back(0.3f + 0.52f * (float(i) + 0.5f) / float(per));
    }
}

void PlanBuilder::Strake(float side) {
    const JetDesign& d = m_D;
    if (d.lex <= 0.0f) return;
    int si = side < 0 ? 0 : 1;
    const WingPanel& w = m_Wing[si];
    MeshKit& kit = Kit(m_BodyNode);
    kit.SetPainter(LiveryPaint());
    WingPanel p;
    float x0 = m_W * 0.66f;
    bool swing = d.wing == WingShape::Swing;
    if (swing) {
        // The fixed glove reaching out to the wing pivot.
        float pivotX = m_W + 0.9f;
        // The root begins `lex` ahead of m_WingLE and ends 1.3 wing chords behind it. For a wing
        // chord of 3 that is 3.9, past the wing root's trailing edge at 3.3.
        p.rootLE = {side * x0, m_WingY, m_WingLE + d.lex};
        p.rootChord = d.lex + w.rootChord * 1.3f;
        p.tipLE = {side * (pivotX + 0.2f), m_WingY, m_WingLE + 0.2f};
        p.tipChord = w.rootChord * 1.15f + 0.5f;
    } else {
        // The tip follows the wing's own dihedral and sweep for 0.7 and sits 0.05 ahead of its
        // leading edge, so the strake runs into the wing without a step. The strake's trailing
        // edge meets the root at 35% of the wing chord.
        float out = 0.7f;
        p.rootLE = {side * x0, m_WingY, m_WingLE + d.lex};
        p.rootChord = d.lex + w.rootChord * 0.35f;
        p.tipLE = {side * (m_WingRootX + out), m_WingY + out * std::tan(d.dihedral * DEG),
                   m_WingLE - out * std::tan(d.sweep * DEG) + 0.05f};
        p.tipChord = 0.6f;
    }
    p.chordDir = {0, 0, -1};
    p.normal = PanelNormal(p.tipLE - p.rootLE, p.chordDir, true);
    p.thickness = 0.02f;
    p.AddCell(kit, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f, 1.0f);
}

void PlanBuilder::Tailplanes(float side) {
    const JetDesign& d = m_D;
    // On twins the root starts near the outer side of the nozzle; otherwise the wider of body and
    // nozzle decides.
    float xt = m_Twin ? d.engineSpacing * 0.5f + d.nozzleRadius * 0.95f : std::max(m_W * 0.55f, d.nozzleRadius * 1.1f);
    float yt = m_Twin ? m_NacelleY : -0.05f * m_H;
    float b = std::max(d.tailSpan * 0.5f - xt, 0.8f);
    WingPanel p;
    p.rootLE = {side * xt, yt, Z(0.975f) + d.tailRootChord};
    p.tipLE = {side * (xt + b), yt + b * std::tan(d.tailDihedral * DEG), p.rootLE.z - b * std::tan(d.tailSweep * DEG)};
    p.rootChord = d.tailRootChord;
    p.tipChord = d.tailTipChord;
    p.chordDir = {0, 0, -1};
    p.normal = PanelNormal(p.tipLE - p.rootLE, p.chordDir, true);
    p.thickness = 0.04f;
    Vector3 pivot = p.At(0.0f, 0.4f);
    // The whole tailplane turns about a purely lateral axis through 40% of the root chord,
    // whatever its sweep or dihedral. The second point only gives the direction; the frame's
    // half-unit shift lies along that axis and so leaves the rotation line unchanged.
    HingeFrame h = MakeHinge(pivot, pivot + Vector3(1, 0, 0), {0, 1, 0}, 0);
    int node = AddHinged(side < 0 ? parts::LEFT_ELEVATOR : parts::RIGHT_ELEVATOR, -1, h);
    MeshKit& kit = Kit(node);
    kit.SetPainter(LiveryPaint());
    p.AddCell(kit, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f, 1.0f);
}

void PlanBuilder::Canards(float side) {
    const JetDesign& d = m_D;
    float xr = m_W * 0.78f;
    float b = std::max(d.canardSpan * 0.5f - xr, 0.6f);
    WingPanel p;
    float y = 0.2f * m_H;
    p.rootLE = {side * xr, y, Z(d.canardPos)};
    p.tipLE = {side * (xr + b), y + b * std::tan(4.0f * DEG), p.rootLE.z - b * std::tan(d.canardSweep * DEG)};
    p.rootChord = d.canardChord;
    p.tipChord = d.canardChord * 0.35f;
    p.chordDir = {0, 0, -1};
    p.normal = PanelNormal(p.tipLE - p.rootLE, p.chordDir, true);
    p.thickness = 0.04f;
    Vector3 pivot = p.At(0.0f, 0.45f);
    // As with the tailplanes, the axis is lateral and points to +x on both sides, but it passes
    // through 45% of the root chord.
    HingeFrame h = MakeHinge(pivot, pivot + Vector3(1, 0, 0), {0, 1, 0}, 0);
    int node = AddHinged(side < 0 ? parts::LEFT_CANARD : parts::RIGHT_CANARD, -1, h);
    MeshKit& kit = Kit(node);
    kit.SetPainter(LiveryPaint());
    p.AddCell(kit, 0.0f, 1.0f, 0.0f, 1.0f, 0.0f, 1.0f);
}

void PlanBuilder::Fins() {
    const JetDesign& d = m_D;
    // Two or more fins give one mirrored pair; any lower count gives a single centred fin, whose
    // side of 0 also removes the cant.
    std::vector<float> sides = d.fins >= 2 ? std::vector<float>{-1.0f, 1.0f} : std::vector<float>{0.0f};
    for (float side : sides) {
        float cant = side == 0.0f ? 0.0f : d.finCant * DEG;
        float x = side * d.finSpacing * 0.5f;
        // Without a tunnel the fins have to stand on the body, so their offset stops at 90% of its
        // half-width there.
        if (side != 0.0f && !m_Tunnel) x = side * std::min(d.finSpacing * 0.5f, m_Body.Eval(d.finPos).hw * 0.9f);
        float yRoot = TopY(d.finPos) - 0.05f;
        if (side != 0.0f) {
            Station s = m_Body.Eval(d.finPos);
            // The body section is treated as an ellipse to find its height under the fin. At 0.6
            // of the half-width the root is 0.8 * 0.95 = 0.76 of the half-height above the centre;
            // the 0.95 sinks it into the skin. Clamping `rel` puts a fin beyond the body at centre
            // height. The nacelle may then raise the root.
            float rel = std::clamp(std::fabs(x) / std::max(s.hw, 0.1f), 0.0f, 1.0f);
            yRoot = s.cy + s.hh * std::sqrt(std::max(0.0f, 1.0f - rel * rel)) * 0.95f;
            if (m_Tunnel || m_Twin) yRoot = std::max(yRoot, m_NacelleY + m_NacelleR * 0.85f);
        }
        Vector3 up(side * std::sin(cant), std::cos(cant), 0.0f);
        WingPanel p;
        p.rootLE = {x, yRoot, Z(d.finPos)};
        // Fin height is measured along the canted direction, so more cant lowers the tip.
        p.tipLE = p.rootLE + up * d.finHeight + Vector3(0, 0, -d.finHeight * std::tan(d.finSweep * DEG));
        p.rootChord = d.finRootChord;
        p.tipChord = d.finTipChord;
        p.chordDir = {0, 0, -1};
        p.normal = PanelNormal(p.tipLE - p.rootLE, p.chordDir, false);
        p.thickness = 0.05f;
        MeshKit& fixed = Kit(m_BodyNode);
        fixed.SetPainter(LiveryPaint());
        std::vector<Cut> cuts = {{parts::LEFT_RUDDER, parts::RIGHT_RUDDER, 0.08f, 0.85f, false}};
        MeshKit rudder;
        rudder.SetPainter(LiveryPaint());
        std::vector<MeshKit*> kits = {&rudder};
        // The rudder depth is 30% of the mean chord. The same value feeds the cut and the hinge,
        // which keeps the axis on the cut edge.
        float depth = 0.3f * (p.rootChord + p.tipChord) * 0.5f;
        CutPanel(p, cuts, 0.0f, depth, fixed, kits);
        float e0 = p.DepthFraction(0.08f, depth, false), e1 = p.DepthFraction(0.85f, depth, false);
        HingeFrame h = MakeHinge(p.At(0.08f, e0), p.At(0.85f, e1), p.normal, 1);
        const char* name = side == 0.0f ? parts::RUDDER : (side < 0 ? parts::LEFT_RUDDER : parts::RIGHT_RUDDER);
        int node = AddHinged(name, -1, h);
        Kit(node).Append(rudder, Matrix4(1.0f));
    }
}

void PlanBuilder::Insignia(MeshKit& kit, const Vector3& c, const Vector3& n, const Vector3& fwd, float r) {
    // `v` is `fwd` with its part along the normal removed, so the star's first point looks
    // forward. `fwd` must not be parallel to `n`.
    Vector3 u = glm::normalize(glm::cross(n, fwd));
    Vector3 v = glm::normalize(glm::cross(u, n));
    Vector3 inside = c - n * 0.5f;
    // The kit belongs to the caller, so its painter is put back at the end. Layers are drawn from
    // large to small, each lifted a little further, because coplanar layers would flicker.
    Painter keep = kit.GetPainter();
    auto disc = [&](float radius, const Color& col, float lift) {
        kit.SetPainter(SolidPaint(col));
        auto ring = Ring(c + n * lift, u * radius, v * radius, 16);
        kit.Cap(ring, inside);
    };
    auto star = [&](float radius, const Color& col, float lift) {
        kit.SetPainter(SolidPaint(col));
        Vector3 centre = c + n * lift;
        // Outer points are 72 degrees apart with a notch halfway, at 36 degrees and 0.4 of the
        // radius. Two triangles to the centre fill each step.
        for (int i = 0; i < 5; ++i) {
            float a0 = (float(i) / 5.0f) * 6.2831853f, a1 = a0 + 6.2831853f / 10.0f, a2 = a0 + 6.2831853f / 5.0f;
            Vector3 p0 = centre + (u * std::sin(a0) + v * std::cos(a0)) * radius;
            Vector3 p1 = centre + (u * std::sin(a1) + v * std::cos(a1)) * radius * 0.4f;
            Vector3 p2 = centre + (u * std::sin(a2) + v * std::cos(a2)) * radius;
            kit.Tri(p0, p1, centre, inside);
            kit.Tri(p1, p2, centre, inside);
        }
    };
    const Color white = Hex(0xE8E8E8), blue = Hex(0x20355E), red = Hex(0xB0222A), yellow = Hex(0xE0B820);
    switch (m_D.livery.insignia) {
    case 0: disc(r, Shade(blue, 1.1f), 0.0f); star(r * 0.95f, white, 0.004f); break;
    case 1: star(r * 1.1f, white, 0.0f); star(r * 0.9f, red, 0.004f); break;
    case 2: disc(r, red, 0.0f); disc(r * 0.66f, white, 0.003f); disc(r * 0.33f, blue, 0.006f); break;
    case 3: disc(r, Shade(blue, 1.2f), 0.0f); disc(r * 0.66f, white, 0.003f); disc(r * 0.33f, red, 0.006f); break;
    case 4: disc(r, Shade(blue, 1.3f), 0.0f); disc(r * 0.45f, yellow, 0.003f); break;
    default: disc(r, white, 0.0f); break;
    }
    kit.SetPainter(keep);
}

void PlanBuilder::Pylon(const Vector3& top, float length) {
    MeshKit& kit = Kit(m_BodyNode);
    kit.SetPainter(LiveryPaint());
    // The box rises 0.05 into the surface above and hangs 0.22 below `top`. That depth matches
    // PYLON_DROP in PlanPoints.cpp, which places missiles at its foot; change both together.
    kit.Box({top.x - 0.05f, top.y - 0.22f, top.z - length * 0.5f}, {top.x + 0.05f, top.y + 0.05f, top.z + length * 0.5f});
}

} // namespace content::detail
