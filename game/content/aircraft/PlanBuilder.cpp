/*
 * Generates an aircraft's geometry as a list of named nodes, each with a mesh kit that is filled
 * in model space, where the nose points to +z and the right side to +x. Build runs the steps in a
 * fixed order: Fuselage fills the m_Body profile, and Canopy and Intakes then read it to sit on
 * the hull. Engines places its nozzles where the hull or nacelles end. Build finally measures the
 * model-space vertices and moves each kit into its own node's space.
 */
#include "game/content/aircraft/PlanBuilder.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Noise.h"
#include "engine/math/Rotation.h"
#include "game/content/aircraft/PartNames.h"

namespace content::detail {

using engine::Quaternion;

namespace {
constexpr int FUSE_RING = 12;
constexpr int NACELLE_RING = 10;
} // namespace

// Interpolates linearly between the two stations around f, so they must be in ascending order of
// f. Between stations at 0.62 and 0.82, f = 0.72 gives t = 0.5 and the mean of both. Beyond either
// end the end station is returned unchanged, with its own f rather than the one asked for.
Station Profile::Eval(float f) const {
    if (stations.empty()) return {f, 0.5f, 0.5f, 0.0f, 2.0f};
    if (f <= stations.front().f) return stations.front();
    for (size_t i = 1; i < stations.size(); ++i) {
        const Station& a = stations[i - 1];
        const Station& b = stations[i];
        if (f <= b.f) {
            float t = (f - a.f) / std::max(b.f - a.f, 1e-5f);
            return {f, a.hw + (b.hw - a.hw) * t, a.hh + (b.hh - a.hh) * t, a.cy + (b.cy - a.cy) * t,
                    a.sq + (b.sq - a.sq) * t};
        }
    }
    return stations.back();
}

// Keeps a reference to the design, not a copy, so the design must outlive the builder.
PlanBuilder::PlanBuilder(const JetDesign& d)
    : m_D(d), m_L(d.length), m_W(d.width), m_H(d.height), m_Twin(d.engines >= 2) {
    // Nacelles count as separate when their inner edge lies beyond 45% of the width. With spacing
    // 4, nozzle radius 0.5 and width 1.5, the edge is at 2 - 0.55 = 1.45, past 0.675, so the flag
    // is set.
    m_Tunnel = m_Twin && (d.engineSpacing * 0.5f - d.nozzleRadius * 1.1f > d.width * 0.45f);
    m_NacelleR = d.nozzleRadius * 1.12f;
    m_NacelleY = m_Tunnel ? -0.25f * m_H : -0.12f * m_H;
}

float PlanBuilder::TopY(float f) const {
    Station s = m_Body.Eval(f);
    return s.cy + s.hh;
}

float PlanBuilder::BottomY(float f) const {
    Station s = m_Body.Eval(f);
    return s.cy - s.hh;
}

// Position and rotation are in model space even when there is a parent; Build relies on this when
// it inverts the pose. The push_back may move the vector's storage, so a reference from Kit() must
// not be used after another node is added.
int PlanBuilder::AddNode(const std::string& name, int parent, const Vector3& position, const Quaternion& rotation) {
    Node n;
    n.node.name = name;
    n.node.parent = parent;
    n.node.position = position;
    n.node.rotation = rotation;
    m_Nodes.push_back(std::move(n));
    return int(m_Nodes.size()) - 1;
}

// The static frame and the moving part share one model-space pose, so the part has no offset or
// turn relative to its frame at rest. Returns the moving part's index, which is the one to put
// geometry in.
int PlanBuilder::AddHinged(const std::string& name, int parent, const HingeFrame& hinge) {
    int h = AddNode(name + "_Hinge", parent, hinge.position, hinge.rotation);
    return AddNode(name, h, hinge.position, hinge.rotation);
}

// Captures the livery and the radome limit by value, so the painter does not depend on the
// builder's lifetime. For a length of 20 the limit is Z(0.085) = 10 - 1.7 = 8.3, and anything
// further forward returns early without camouflage or belly colour.
Painter PlanBuilder::LiveryPaint() const {
    Livery lv = m_D.livery;
    float radomeZ = Z(0.085f);
    return [lv, radomeZ](const Vector3& c, const Vector3& n) {
        if (c.z > radomeZ) return lv.radome;
        Color col = lv.base;
        if (lv.camo > 0.0f) {
            float k = lv.camoScale;
            // Height is mixed into the noise coordinates so that steep side faces vary too. A
            // higher camo value both lowers the threshold and strengthens the blend: 0.5 gives
            // 0.54 and 0.55, 1.0 gives 0.50 and a full blend. The finer second layer adds weaker
            // patches where the first leaves the base colour.
            float v = engine::PerlinNoise(c.x * k + 11.3f + c.y * 0.7f, c.z * k + 5.1f);
            float v2 = engine::PerlinNoise(c.x * k * 1.9f + 3.7f, c.z * k * 1.9f + c.y * 0.9f + 9.2f);
            if (v > 0.58f - 0.08f * lv.camo)
                col = Mix(col, lv.second, std::min(1.0f, lv.camo * 1.1f));
            else if (v2 > 0.64f)
                col = Mix(col, lv.second, 0.45f * lv.camo);
        }
        // Applied after the camouflage, so it covers most of the pattern on downward faces.
        if (n.y < -0.4f) col = Mix(col, lv.belly, 0.85f);
        return col;
    };
}

Painter PlanBuilder::GlassPaint() const {
    return [](const Vector3&, const Vector3& n) {
        Color dark = Hex(0x1B2836), light = Hex(0x4A6580);
        // Faces turned up get lighter: n.y = 1 gives a blend of 0.7, while n.y of 0.125 or less
        // stays fully dark.
        return Mix(dark, light, std::clamp(n.y * 0.8f - 0.1f, 0.0f, 1.0f));
    };
}

Painter PlanBuilder::MetalPaint() const {
    return [](const Vector3&, const Vector3& n) { return Mix(Hex(0x3E4044), Hex(0x6A6D72), std::fabs(n.y) * 0.6f); };
}

Painter PlanBuilder::DarkPaint() const { return SolidPaint(Hex(0x1A1B1D)); }

std::shared_ptr<ModelPlan> PlanBuilder::Build() {
    m_Nodes.clear();
    // The body must be the first node, and its index is needed by the steps below, which add their
    // fixed geometry to its kit.
    m_BodyNode = AddNode(parts::BODY, -1, Vector3(0.0f));
    // Has to precede the other shape steps, because TopY, BottomY and Eval return only default
    // sizes while the profile is empty.
    Fuselage();
    Canopy();
    Intakes();
    Engines();
    for (float side : {-1.0f, 1.0f}) {
        Wings(side);
        Strake(side);
        if (m_D.tailplanes) Tailplanes(side);
        if (m_D.canards) Canards(side);
    }
    Fins();
    if (m_D.bay) Bay();
    Weapons();
    Points();

    auto plan = std::make_shared<ModelPlan>();
    plan->type = m_D.name;
    plan->fins = m_D.fins;
    plan->engines = m_D.engines;
    plan->canards = m_D.canards ? 2 : 0;
    plan->wing = m_D.wing;
    Vector3 mn(1e9f), mx(-1e9f);
    for (auto& n : m_Nodes) {
        // Bounds are taken while all kits are still in model space, so vertices of different nodes
        // can be compared directly. The plan's length, span and height are thus those of the
        // generated mesh, not the design's figures.
        for (const auto& p : n.kit.Positions()) {
            mn = glm::min(mn, p);
            mx = glm::max(mx, p);
        }
        if (!n.kit.Empty()) {
            // Meshes live in their object's space.
            Matrix4 m = glm::translate(Matrix4(1.0f), n.node.position) * glm::mat4_cast(n.node.rotation);
            // Works on a copy and applies the inverse of the node's pose. For an unrotated node at
            // (1, 2, 3), a vertex at (1, 2, 4) becomes (0, 0, 1). Nodes without geometry skip this
            // and get no mesh.
            MeshKit local = n.kit;
            local.Transform(glm::inverse(m));
            n.node.mesh = local.Build();
            n.node.mesh->SetAssetPath("Generated/Aircraft/" + m_D.name + "/" + n.node.name);
            plan->triangles += local.TriangleCount();
        }
        plan->nodes.push_back(n.node);
    }
    plan->length = mx.z - mn.z;
    plan->span = mx.x - mn.x;
    plan->height = mx.y - mn.y;
    return plan;
}

// Lays out the stations from nose to tail, then skins them. W and H are used as half-width and
// half-height here, so the widest station spans 2W. The tail stations differ for a single engine,
// for twin engines inside the hull, and for separate nacelles.
void PlanBuilder::Fuselage() {
    const JetDesign& d = m_D;
    float nf = d.noseLength, W = m_W, H = m_H, nr = d.nozzleRadius;
    float cf = std::max(d.canopyPos + d.canopyLength * 0.5f, nf + 0.04f);
    // Eases the section exponent from the nose's value towards the 2.6 of the next station:
    // noseFlat 2 gives 2.25, and the cap at 3 limits it to 2.75.
    float mid = std::min(d.noseFlat, 3.0f) * 0.5f + 1.25f;
    auto& st = m_Body.stations;
    st.clear();
    st.push_back({0.0f, 0.03f * W, 0.03f * H, -0.12f * H, d.noseFlat});
    st.push_back({nf * 0.18f, 0.30f * W, 0.26f * H, -0.12f * H, d.noseFlat});
    st.push_back({nf * 0.5f, 0.56f * W, 0.50f * H, -0.08f * H, d.noseFlat});
    st.push_back({nf, 0.76f * W, 0.72f * H, -0.04f * H, mid});
    st.push_back({cf, 0.86f * W, 0.86f * H, 0.0f, 2.6f});
    st.push_back({std::max(cf + 0.08f, 0.42f), W, H, 0.0f, d.rearSquare * 0.8f});
    st.push_back({0.62f, W * 0.97f, H * 0.94f, 0.0f, d.rearSquare});
    if (!m_Twin) {
        // Halfway between the full section and a ring slightly larger than the nozzle: W = 1.2 and
        // nr = 0.6 give (1.2 + 0.69) / 2 = 0.945.
        st.push_back({0.82f, (W + nr * 1.15f) * 0.5f, (H + nr * 1.15f) * 0.5f, 0.0f, d.rearSquare});
        st.push_back({0.96f, nr * 1.1f, nr * 1.1f, 0.0f, 2.2f});
    } else if (!m_Tunnel) {
        // Makes the tail reach past each engine's centre line by 55% of the nozzle radius.
        float hw = d.engineSpacing * 0.5f + nr * 0.55f;
        st.push_back({0.82f, std::max(hw, W * 0.9f), H * 0.82f, -0.03f * H, d.rearSquare});
        st.push_back({0.955f, hw, nr * 1.0f, m_NacelleY * 0.6f, d.rearSquare});
    } else {
        // Flat centre body between the nacelles ending in a tail boom.
        st.push_back({0.80f, W * 0.75f, H * 0.62f, 0.05f * H, d.rearSquare});
        st.push_back({0.97f, 0.32f, 0.22f * H, 0.05f * H, 2.5f});
        st.push_back({1.0f, 0.12f, 0.08f * H, 0.05f * H, 2.0f});
    }

    MeshKit& kit = Kit(m_BodyNode);
    kit.SetPainter(LiveryPaint());
    std::vector<std::vector<Vector3>> rings;
    std::vector<Vector3> centres;
    // Starts at 1 because station 0 is the tip, which the nose cone reaches as a point instead of
    // a ring.
    for (size_t i = 1; i < st.size(); ++i) {
        const Station& s = st[i];
        rings.push_back(SuperEllipseRing(Z(s.f), 0.0f, s.cy, s.hw, s.hh, s.sq, FUSE_RING));
        centres.push_back({0.0f, s.cy, Z(s.f)});
    }
    kit.Loft(rings, centres, false, false);
    // Nose cone to the tip.
    kit.Cone(rings.front(), {0.0f, st[0].cy, Z(0.0f)}, centres.front() + Vector3(0, 0, 0.05f));
    // The tail end is the exhaust's dark interior.
    kit.SetPainter(m_Twin ? LiveryPaint() : DarkPaint());
    kit.Cap(rings.back(), centres[centres.size() - 2]);

    if (m_Twin) {
        kit.SetPainter(LiveryPaint());
        for (float side : {-1.0f, 1.0f}) {
            float x = side * d.engineSpacing * 0.5f, r = m_NacelleR, y = m_NacelleY;
            std::vector<std::vector<Vector3>> nr2;
            std::vector<Vector3> nc;
            // A separate nacelle starts at 0.5, just ahead of the 0.52 where its intake duct ends,
            // so the two overlap.
            float f0 = m_Tunnel ? 0.5f : 0.42f;
            const float fs[] = {f0, f0 + 0.08f, 0.88f, 0.96f};
            const float rs[] = {0.75f, 1.0f, 1.0f, 0.95f};
            for (int i = 0; i < 4; ++i) {
                nr2.push_back(Ring({x, y, Z(fs[i])}, {r * rs[i], 0, 0}, {0, r * rs[i], 0}, NACELLE_RING,
                                   std::max(2.2f, d.rearSquare * 0.8f)));
                nc.push_back({x, y, Z(fs[i])});
            }
            kit.Loft(nr2, nc, true, false);
            kit.SetPainter(DarkPaint());
            kit.Cap(nr2.back(), nc[2]);
            // Restores the livery, or the second nacelle would be lofted in the dark paint of this
            // end cap.
            kit.SetPainter(LiveryPaint());
        }
    }
}

void PlanBuilder::Canopy() {
    const JetDesign& d = m_D;
    MeshKit& kit = Kit(m_BodyNode);
    kit.SetPainter(GlassPaint());
    float c0 = d.canopyPos, len = d.canopyLength;
    // Bubble profile: fraction along the canopy, width, height.
    struct P {
        float u, w, h;
    };
    std::vector<P> prof = {{0.0f, 0.15f, 0.05f}, {0.2f, 0.78f, 0.78f}, {0.45f, 1.0f, 1.0f},
                           {0.78f, 0.85f, 0.82f}, {1.0f, 0.3f, 0.15f}};
    // The two-seat profile holds full width and height from 0.35 to 0.7 of the canopy, where the
    // single-seat one peaks at 0.45.
    if (d.twoSeat) prof = {{0.0f, 0.15f, 0.05f}, {0.15f, 0.8f, 0.8f}, {0.35f, 1.0f, 1.0f},
                           {0.7f, 1.0f, 1.0f}, {0.88f, 0.8f, 0.7f}, {1.0f, 0.3f, 0.12f}};
    std::vector<std::vector<Vector3>> rings;
    std::vector<Vector3> centres;
    for (const P& p : prof) {
        float f = c0 + len * p.u;
        Station s = m_Body.Eval(f);
        // The base lies 55% of the way from the hull's centre to its top, and the 0.45 in hh makes
        // up the rest, so canopyHeight is what stands above the hull. With cy 0, hull hh 1,
        // canopyHeight 0.5 and p.h 1, the base is 0.55, hh is 0.95 and the top is 1.5.
        float base = s.cy + s.hh * 0.55f;
        float hw = std::max(0.02f, s.hw * 0.55f * p.w);
        float hh = std::max(0.02f, s.hh * 0.45f + d.canopyHeight * p.h);
        rings.push_back(SuperEllipseRing(Z(f), 0.0f, base, hw, hh, 2.2f, 10));
        centres.push_back({0.0f, base, Z(f)});
    }
    kit.Loft(rings, centres, true, true);
    kit.SetPainter(LiveryPaint());
}

void PlanBuilder::Intakes() {
    const JetDesign& d = m_D;
    MeshKit& kit = Kit(m_BodyNode);
    float s = d.intakeSize, W = m_W, H = m_H;
    // A duct runs from mouth to back, with half-sizes for each end. The z of both centres stays 0
    // in the cases below, since the side loop takes it from f0 and f1.
    struct Duct {
        float f0, f1;
        Vector3 mouth, back; // centres (x sign is applied per side)
        float hw0, hh0, hw1, hh1, sq;
    };
    Duct duct{};
    bool pair = true;
    switch (d.intake) {
    case IntakeStyle::Side:
    case IntakeStyle::HalfCone: {
        float f0 = std::max(d.canopyPos + d.canopyLength * 0.75f, d.noseLength + 0.02f);
        float x0 = m_Tunnel ? d.engineSpacing * 0.5f : W * 0.78f + s * 0.5f;
        float x1 = m_Tunnel ? d.engineSpacing * 0.5f : W * 0.7f;
        bool cone = d.intake == IntakeStyle::HalfCone;
        duct = {f0, m_Tunnel ? 0.52f : 0.58f, {x0, -0.12f * H, 0}, {x1, m_Tunnel ? m_NacelleY : -0.1f * H, 0},
                s * (cone ? 0.6f : 0.55f), s, s * 0.5f, s * 0.85f, cone ? 2.2f : 5.0f};
        break;
    }
    case IntakeStyle::UnderWing: {
        float f0 = d.wingPos - 0.03f;
        float x = m_Twin ? std::max(d.engineSpacing * 0.5f, W * 0.45f) : W * 0.5f;
        // The mouth's half-height is 0.7 s but its centre is only 0.45 s below the hull's bottom
        // line, so its top edge rises 0.25 s above that line and leaves no gap beneath the hull.
        float y0 = BottomY(f0) - s * 0.45f;
        duct = {f0, m_Tunnel ? 0.52f : 0.62f, {x, y0, 0}, {x, m_Twin ? m_NacelleY : -0.4f * H, 0},
                s * 0.6f, s * 0.7f, s * 0.6f, s * 0.6f, 4.0f};
        break;
    }
    case IntakeStyle::Chin:
    case IntakeStyle::Dorsal: {
        pair = false;
        float f0 = std::max(d.canopyPos + d.canopyLength * 0.9f, d.noseLength + 0.03f);
        float y0 = BottomY(f0) - s * 0.35f;
        duct = {f0, 0.62f, {0, y0, 0}, {0, -0.45f * H, 0}, s * 0.95f, s * 0.62f, s * 0.8f, s * 0.5f, 3.2f};
        break;
    }
    }
    // Without a pair the loop runs once; the mouth's x is 0 there, so the duct stays on the centre
    // line.
    for (float side : pair ? std::vector<float>{-1.0f, 1.0f} : std::vector<float>{1.0f}) {
        Vector3 m0(duct.mouth.x * side, duct.mouth.y, Z(duct.f0));
        // Keeps the mouth's section unchanged for 4% of the length, then the duct blends to its
        // back section.
        Vector3 m1 = m0 + Vector3(0, 0, -0.04f * m_L);
        Vector3 b(duct.back.x * side, duct.back.y, Z(duct.f1));
        std::vector<std::vector<Vector3>> rings = {
            SuperEllipseRing(m0.z, m0.x, m0.y, duct.hw0, duct.hh0, duct.sq, 10),
            SuperEllipseRing(m1.z, m1.x, m1.y, duct.hw0, duct.hh0, duct.sq, 10),
            SuperEllipseRing(b.z, b.x, b.y, duct.hw1, duct.hh1, duct.sq, 10)};
        std::vector<Vector3> centres = {m0, m1, b};
        kit.SetPainter(LiveryPaint());
        kit.Loft(rings, centres, false, true);
        kit.SetPainter(DarkPaint());
        kit.Cap(rings.front(), m1);
        if (d.intake == IntakeStyle::HalfCone) {
            kit.SetPainter(MetalPaint());
            // The cone's base ring sits 0.02 ahead of the dark mouth cap, so the two surfaces do
            // not coincide.
            auto ring = SuperEllipseRing(m0.z + 0.02f, m0.x, m0.y, duct.hw0 * 0.45f, duct.hh0 * 0.45f, 2.0f, 8);
            kit.Cone(ring, m0 + Vector3(0, 0, s * 1.1f), m0 - Vector3(0, 0, 0.1f));
        }
    }
    kit.SetPainter(LiveryPaint());
}

void PlanBuilder::Engines() {
    // Matches the last ring of the nacelles, and that of the single-engine hull, so the nozzles
    // join on without a step.
    float zExit = Z(0.96f);
    if (m_Twin) {
        float x = m_D.engineSpacing * 0.5f;
        for (float side : {-1.0f, 1.0f}) {
            std::string prefix = side < 0 ? "Left" : "Right";
            Vector3 exit(side * x, m_NacelleY, zExit);
            if (m_D.nozzle == NozzleStyle::Vectoring2D)
                VectoringNozzle(prefix, exit);
            else
                RoundNozzle(prefix, exit);
        }
    } else {
        // The empty prefix yields names such as Nozzle and Exhaust0. A single engine gets a round
        // nozzle whatever the design's nozzle style.
        RoundNozzle("", {0.0f, 0.0f, zExit});
    }
}

// Adds the hot interior to the body, then a frame node with eight slots around the z axis, each
// holding one petal that can move by itself. The body reference is finished with before the first
// AddNode, which could invalidate it.
void PlanBuilder::RoundNozzle(const std::string& prefix, const Vector3& exit) {
    float r = m_D.nozzleRadius, len = r * 0.9f;
    // Dark turbine face and the hot ring inside the nozzle.
    MeshKit& body = Kit(m_BodyNode);
    body.SetPainter(SolidPaint(Hex(0x5A3A24)));
    auto inner = Ring(exit + Vector3(0, 0, -0.02f), {r * 0.92f, 0, 0}, {0, r * 0.92f, 0}, 10);
    body.Cone(inner, exit + Vector3(0, 0, 0.25f), exit + Vector3(0, 0, 0.6f));
    body.SetPainter(LiveryPaint());

    int nozzle = AddNode(prefix + "Nozzle", -1, exit);
    const int N = parts::EXHAUST_PETALS;
    // Half the side of an octagon around the nozzle circle, widened by 8% so that neighbouring
    // petals overlap. For r = 0.5 it is 0.5 * 0.414 * 1.08, about 0.224.
    float hw = r * std::tan(3.14159265f / N) * 1.08f;
    for (int k = 0; k < N; ++k) {
        Quaternion q = engine::AngleAxis(360.0f * k / N, {0, 0, 1});
        std::string slotName = prefix + "ExhaustSlot" + std::to_string(k);
        int slot = AddNode(slotName, nozzle, exit, q);
        std::string petalName = prefix.empty() ? parts::Exhaust(k) : (prefix == "Left" ? parts::LeftExhaust(k) : parts::RightExhaust(k));
        // The petal's origin is the middle of its front edge, on the nozzle rim, so turning its
        // local X swings it about that edge. It shares the slot's rotation, which leaves it
        // unturned relative to the slot; k = 2 of 8 is a 90 degree slot.
        Vector3 hinge = exit + q * Vector3(0, r, 0);
        int petal = AddNode(petalName, slot, hinge, q);
        MeshKit& kit = Kit(petal);
        kit.SetPainter(MetalPaint());
        // Each petal is modelled once in the unrotated slot frame, which keeps the corners simple,
        // and the Append below turns it into model space as Build expects.
        MeshKit local;
        local.SetPainter(MetalPaint());
        // In the slot frame: front edge at radius r, converging backwards.
        Vector3 a(-hw, r, 0), b(hw, r, 0), c(hw * 0.84f, r * 0.84f, -len), e(-hw * 0.84f, r * 0.84f, -len);
        Vector3 t(0, 0.035f, 0);
        // The middle of the plate: 0.92 r is the mean of the front radius r and the rear 0.84 r,
        // plus half the 0.035 thickness.
        Vector3 inside(0, r * 0.92f + 0.0175f, -len * 0.5f);
        local.Quad(a + t, b + t, c + t, e + t, inside);
        local.Quad(a, b, c, e, inside);
        local.Quad(a, b, b + t, a + t, inside);
        local.Quad(c, e, e + t, c + t, inside);
        local.Quad(a, e, e + t, a + t, inside);
        local.Quad(b, c, c + t, b + t, inside);
        kit.Append(local, glm::translate(Matrix4(1.0f), exit) * glm::mat4_cast(q));
    }
}

// Builds a rectangular nozzle: fixed side walls and interior go into the body, and the upper and
// lower flaps become hinged nodes. As in RoundNozzle, the body reference is not used once nodes
// are added.
void PlanBuilder::VectoringNozzle(const std::string& prefix, const Vector3& exit) {
    float r = m_D.nozzleRadius, hw = r * 1.05f, hh = r * 0.72f, len = r * 1.3f;
    MeshKit& body = Kit(m_BodyNode);
    // Side walls and the dark interior.
    body.SetPainter(MetalPaint());
    body.Box({exit.x - hw - 0.05f, exit.y - hh, exit.z - len}, {exit.x - hw, exit.y + hh, exit.z + 0.05f});
    body.Box({exit.x + hw, exit.y - hh, exit.z - len}, {exit.x + hw + 0.05f, exit.y + hh, exit.z + 0.05f});
    body.SetPainter(SolidPaint(Hex(0x5A3A24)));
    body.Box({exit.x - hw, exit.y - hh * 0.8f, exit.z - 0.1f}, {exit.x + hw, exit.y + hh * 0.8f, exit.z + 0.02f});
    body.SetPainter(LiveryPaint());
    for (int up = 1; up >= 0; --up) {
        float sy = up ? 1.0f : -1.0f;
        std::string name = prefix + (up ? "EngineUpExhaust" : "EngineDownExhaust");
        Vector3 a(exit.x - hw, exit.y + sy * hh, exit.z), b(exit.x + hw, exit.y + sy * hh, exit.z);
        // Both flaps take their hinge from left to right with the same up vector, so the order of
        // a and b must stay the same for the two.
        HingeFrame hinge = MakeHinge(a, b, {0, 1, 0}, 0);
        int flap = AddHinged(name, -1, hinge);
        MeshKit& kit = Kit(flap);
        kit.SetPainter(MetalPaint());
        // The rear edge closes in by 30% of the half-height: r = 0.5 gives hh 0.36, and the edge
        // ends 0.252 from the axis. The sign sy mirrors this, and the outward thickness, for the
        // lower flap.
        Vector3 c = b + Vector3(0, -sy * hh * 0.3f, -len), e = a + Vector3(0, -sy * hh * 0.3f, -len);
        Vector3 t(0, sy * 0.05f, 0);
        Vector3 inside = (a + b + c + e) * 0.25f + t * 0.5f;
        kit.Quad(a, b, c, e, inside);
        kit.Quad(a + t, b + t, c + t, e + t, inside);
        kit.Quad(a, b, b + t, a + t, inside);
        kit.Quad(c, e, e + t, c + t, inside);
        kit.Quad(a, e, e + t, a + t, inside);
        kit.Quad(b, c, c + t, b + t, inside);
    }
}

} // namespace content::detail
