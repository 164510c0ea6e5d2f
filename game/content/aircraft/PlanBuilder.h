#pragma once
// Internal to the aircraft generator: turns a JetDesign into a ModelPlan.
// The fuselage, intakes and engines are in PlanBuilder.cpp, the lifting
// surfaces, weapons stations and points in PlanSurfaces.cpp.

#include <memory>
#include <string>
#include <vector>

#include "game/content/MeshKit.h"
#include "game/content/aircraft/AircraftModel.h"
#include "game/content/aircraft/JetDesign.h"
#include "game/content/aircraft/WingPanel.h"

namespace content::detail {

struct Station {
    float f, hw, hh, cy, sq;
};

// Cross-sections along the fuselage by fraction of the length from the nose.
struct Profile {
    std::vector<Station> stations;
    Station Eval(float f) const;
};

class PlanBuilder {
public:
    explicit PlanBuilder(const JetDesign& design);
    std::shared_ptr<ModelPlan> Build();

private:
    struct Node {
        ModelNode node;
        MeshKit kit; // model space
    };

    // Model-space z of a fraction of the length from the nose.
    float Z(float f) const { return m_L * 0.5f - f * m_L; }
    float TopY(float f) const;
    float BottomY(float f) const;
    int AddNode(const std::string& name, int parent, const Vector3& position,
                const engine::Quaternion& rotation = engine::Quaternion(1, 0, 0, 0));
    int AddHinged(const std::string& name, int parent, const HingeFrame& hinge);
    MeshKit& Kit(int node) { return m_Nodes[size_t(node)].kit; }

    Painter LiveryPaint() const;
    Painter GlassPaint() const;
    Painter MetalPaint() const;
    Painter DarkPaint() const;

    void Fuselage();
    void Canopy();
    void Intakes();
    void Engines();
    void RoundNozzle(const std::string& prefix, const Vector3& exit);
    void VectoringNozzle(const std::string& prefix, const Vector3& exit);
    void Wings(float side);
    void Strake(float side);
    void Tailplanes(float side);
    void Fins();
    void Canards(float side);
    void Weapons();
    void Bay();
    void Points();
    void Insignia(MeshKit& kit, const Vector3& centre, const Vector3& normal, const Vector3& forward, float radius);
    void Pylon(const Vector3& wingUnderside, float length);

    const JetDesign& m_D;
    float m_L, m_W, m_H;
    bool m_Twin;
    bool m_Tunnel; // twin nacelles set apart from the fuselage
    float m_NacelleR = 0, m_NacelleY = 0;
    Profile m_Body;
    int m_BodyNode = 0;
    std::vector<Node> m_Nodes;
    // Wing geometry shared between the wing, weapons and points.
    WingPanel m_Wing[2]; // 0 left, 1 right
    int m_WingParent[2] = {-1, -1};
    float m_WingRootX = 0, m_WingY = 0, m_WingLE = 0;
    std::vector<float> m_MountS; // span fractions of the under-wing pylons
};

} // namespace content::detail
