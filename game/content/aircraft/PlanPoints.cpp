// Weapon stations, the missile bay and the named points of a model.

#include <algorithm>
#include <cmath>

#include "engine/math/Rotation.h"
#include "game/content/aircraft/PartNames.h"
#include "game/content/aircraft/PlanBuilder.h"

namespace content::detail {

using engine::Quaternion;

namespace {
// Depth of the ventral bay below the belly: a hanging missile fits inside.
constexpr float BAY_DEPTH = 0.26f;
constexpr float PYLON_DROP = 0.22f;
} // namespace

void PlanBuilder::Weapons() {
    const JetDesign& d = m_D;
    bool swing = d.wing == WingShape::Swing;
    // General mounts: pairs under the wings, inboard first, left then right.
    int index = 0;
    for (size_t i = 0; i < m_MountS.size(); ++i) {
        for (int si = 0; si < 2; ++si) {
            Vector3 top;
            if (swing) {
                // Swing wings carry on the glove and under the fuselage.
                float side = si == 0 ? -1.0f : 1.0f;
                float x = i == 0 ? m_W + 0.45f : m_W * 0.45f;
                float f = d.wingPos + 0.04f + 0.1f * float(i);
                top = {side * x, (i == 0 ? m_WingY - 0.06f : BottomY(f)), Z(f)};
            } else {
                const WingPanel& p = m_Wing[si];
                float s = m_MountS[i];
                top = p.Bottom(s, 0.42f);
            }
            Pylon(top, 1.4f);
            AddNode(parts::GeneralMissileMount(index++), -1, top - Vector3(0, PYLON_DROP, 0));
        }
    }
    if (d.bay) return; // special mounts are made with the bay
    // Special mounts without a bay: wingtip rails, then fuselage stations,
    // then inboard pylons.
    int sp = d.specialMounts;
    for (int k = 0; k < sp; ++k) {
        int pair = k / 2, si = k % 2;
        float side = si == 0 ? -1.0f : 1.0f;
        Vector3 top;
        if (pair == 0 && !swing) {
            const WingPanel& p = m_Wing[si];
            top = p.Bottom(0.985f, 0.4f);
            Pylon(top + Vector3(0, 0.12f, 0), 1.0f);
            top.y -= 0.1f;
        } else if (pair <= 1) {
            float f = 0.5f;
            top = {side * m_W * 0.55f, BottomY(f) + 0.05f, Z(f)};
            Pylon(top + Vector3(0, 0.1f, 0), 1.2f);
            top.y -= 0.12f;
        } else {
            const WingPanel& p = m_Wing[si];
            top = p.Bottom(0.18f, 0.42f);
            Pylon(top, 1.4f);
            top.y -= PYLON_DROP;
        }
        AddNode(parts::SpecialMissileMount(k), -1, top);
    }
}

void PlanBuilder::Bay() {
    const JetDesign& d = m_D;
    float f0 = 0.36f, f1 = 0.64f;
    float yBelly = std::max(BottomY(f0), BottomY(f1)) + 0.08f;
    float hw = m_W * 0.72f;
    float yDoor = yBelly - BAY_DEPTH;
    MeshKit& body = Kit(m_BodyNode);
    // Bay walls (livery) and roof (dark).
    body.SetPainter(LiveryPaint());
    body.Box({-hw - 0.04f, yDoor, Z(f1)}, {-hw, yBelly, Z(f0)});
    body.Box({hw, yDoor, Z(f1)}, {hw + 0.04f, yBelly, Z(f0)});
    body.Box({-hw - 0.04f, yDoor, Z(f0)}, {hw + 0.04f, yBelly, Z(f0) + 0.04f});
    body.Box({-hw - 0.04f, yDoor, Z(f1) - 0.04f}, {hw + 0.04f, yBelly, Z(f1)});
    body.SetPainter(DarkPaint());
    body.Box({-hw, yBelly - 0.02f, Z(f1)}, {hw, yBelly, Z(f0)});
    for (float side : {-1.0f, 1.0f}) {
        // Doors hinge at the bay's outer edges along the fuselage.
        Vector3 hinge(side * hw, yDoor, (Z(f0) + Z(f1)) * 0.5f);
        const char* name = side < 0 ? parts::LEFT_BAY_DOOR : parts::RIGHT_BAY_DOOR;
        int h = AddNode(std::string(name) + "_Hinge", -1, hinge);
        int door = AddNode(name, h, hinge);
        MeshKit& kit = Kit(door);
        kit.SetPainter(LiveryPaint());
        float xIn = side * 0.01f, xOut = side * hw;
        kit.Box({std::min(xIn, xOut), yDoor - 0.03f, Z(f1)}, {std::max(xIn, xOut), yDoor, Z(f0)});
    }
    // Racks in rows across the bay, staggered along it.
    int n = d.specialMounts;
    int pairs = (n + 1) / 2;
    for (int k = 0; k < n; ++k) {
        int pair = k / 2;
        float side = k % 2 == 0 ? -1.0f : 1.0f;
        float x = side * std::min(hw - 0.15f, 0.22f + (hw - 0.35f) * float(pair) / std::max(1, pairs - 1));
        float f = 0.5f + (pair % 2 == 0 ? -0.03f : 0.03f);
        AddNode(parts::SpecialMissileMount(k), -1, {x, yBelly - 0.02f, Z(f)});
    }
}

void PlanBuilder::Points() {
    const JetDesign& d = m_D;
    float eyeF = d.canopyPos + d.canopyLength * (d.twoSeat ? 0.3f : 0.42f);
    Station s = m_Body.Eval(eyeF);
    Vector3 seat(0.0f, s.cy + s.hh * 0.55f + d.canopyHeight * 0.62f, Z(eyeF));
    AddNode(parts::BODY_POINT, -1, {0.0f, m_H * 0.3f, 0.0f});
    AddNode(parts::COCKPIT_SEAT_POINT, -1, seat);
    AddNode(parts::COCKPIT_HUD_POINT, -1, seat + Vector3(0.0f, -0.04f, 0.45f));
    const WingPanel& rw = m_Wing[1];
    AddNode(parts::WING_POINT, -1, rw.Top(0.55f, 0.1f) + Vector3(0.0f, 0.9f, 0.6f));
    AddNode(parts::FRONT_POINT, -1, {0.0f, m_H * 0.8f, m_L * 0.5f + 7.0f},
            engine::LookRotation({0, -0.08f, -1}, {0, 1, 0}));

    Vector3 gun;
    if (d.name == "F22")
        gun = {m_W * 0.95f, 0.3f * m_H, Z(0.36f)};
    else if (d.name == "F35")
        gun = {-m_W * 0.95f, 0.35f * m_H, Z(0.34f)};
    else if (d.intake == IntakeStyle::UnderWing && !d.canards)
        gun = {0.0f, TopY(0.05f) + 0.02f, Z(0.05f)}; // nose gun
    else
        gun = {m_W * 0.8f, 0.05f * m_H, Z(d.noseLength + 0.03f)};
    AddNode(parts::GUN_FIRE_POINT, -1, gun);

    // Flame roots at the nozzle exits, looking out of the nozzle.
    Quaternion back = engine::LookRotation({0, 0, -1}, {0, 1, 0});
    float exitZ = Z(0.96f) - d.nozzleRadius * (d.nozzle == NozzleStyle::Vectoring2D ? 1.2f : 0.85f);
    // Each root sits on a static frame so it can be turned about one axis.
    auto flameRoot = [&](const char* name, const Vector3& at) {
        HingeFrame f;
        f.position = at;
        f.rotation = back;
        AddHinged(name, -1, f);
    };
    if (m_Twin) {
        float x = d.engineSpacing * 0.5f;
        flameRoot(parts::LEFT_TAIL_FLAME_ROOT, {-x, m_NacelleY, exitZ});
        flameRoot(parts::RIGHT_TAIL_FLAME_ROOT, {x, m_NacelleY, exitZ});
    } else {
        flameRoot(parts::TAIL_FLAME_ROOT, {0.0f, 0.0f, exitZ});
    }

    // Damage effects: engine, right wing root, spine behind the cockpit.
    float ex = m_Twin ? -d.engineSpacing * 0.5f : 0.0f;
    AddNode(parts::DamageEffectPoint(0), -1, {ex, (m_Twin ? m_NacelleY : 0.0f) + m_H * 0.5f, Z(0.86f)});
    AddNode(parts::DamageEffectPoint(1), -1, rw.Top(0.25f, 0.5f) + Vector3(0, 0.1f, 0));
    float spine = d.canopyPos + d.canopyLength + 0.08f;
    AddNode(parts::DamageEffectPoint(2), -1, {0.0f, TopY(spine) + 0.05f, Z(spine)});
    AddNode(parts::AUDIO_SOURCES, -1, {0.0f, 0.0f, 0.0f});
}

} // namespace content::detail
