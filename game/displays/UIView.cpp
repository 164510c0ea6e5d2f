/*
 * Draws a cone outline as two thick quads, one per arm, which share the edge between the two apex
 * points. The mesh pass refuses unusable angles, computes the corners, and hands each arm over
 * through a member array that must be filled before the quad is added.
 */
#include "game/displays/UIView.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "game/displays/UIMeshVertex.h"

using engine::Vector2;

UIView::UIView() { FillUVTable(); }

void UIView::Fields(engine::FieldVisitor& v) {
    UIMeshGraphic::Fields(v);
    Field(v, "viewAngle", viewAngle);
    Field(v, "thickness", thickness);
}

void UIView::Start() {
    FillUVTable();
    SetVerticesDirty();
}

void UIView::FillUVTable() {
    m_UVs[0] = {0.0f, 1.0f};
    m_UVs[1] = {1.0f, 1.0f};
    m_UVs[2] = {1.0f, 0.0f};
    m_UVs[3] = {0.0f, 0.0f};
}

void UIView::OnPopulateMesh(engine::UIMeshBuffer& vh) {
    vh.Clear();
    // At 0 the apex mitre divides by sin 0, at 180 the far points run off to
    // infinity: such cones are refused instead of drawn with infinite vertices.
    if (!(viewAngle > 0.0f && viewAngle < 180.0f)) {
        // A NaN angle ends here too, because the range check is negated as a whole.
        engine::Log::Error("UIView viewAngle must be between 0 and 180 degrees, got [{0}] - Cannot Draw", viewAngle);
        return;
    }
    engine::RectTransform* rt = GetRectTransform();
    if (!rt) return;
    const float P = rt->Pivot().x * rt->GetRect().width;
    const float half = viewAngle / 2.0f * 0.0174532924f;
    const float ht = thickness / 2.0f;
    const engine::Color color = ui_mesh::To8Bit(GetColor());

    const Vector2 L{-P * std::tan(half), P}, R{P * std::tan(half), P};
    // An arm's edges run ht away from its centre line and so cross the axis at ht / sin(half): 60
    // degrees and thickness 2 put C1 at y = 2 and C2 at y = -2.
    const Vector2 C1{0.0f, ht / std::sin(half)}, C2{0.0f, -ht / std::sin(half)};
    // Measured sideways the same offset is ht / cos(half), about 1.15 in that example, which
    // leaves the far ends cut level at y = P.
    const float k = ht / std::cos(half);
    const Vector2 L_out{L.x - k, P}, L_in{L.x + k, P}, R_out{R.x + k, P}, R_in{R.x - k, P};

    m_VertPositions[0] = R_out;
    m_VertPositions[1] = C2;
    m_VertPositions[2] = C1;
    m_VertPositions[3] = R_in;
    AddLine(vh, color);
    m_VertPositions[0] = C2;
    m_VertPositions[1] = L_out;
    m_VertPositions[2] = L_in;
    m_VertPositions[3] = C1;
    AddLine(vh, color);
}

void UIView::AddLine(engine::UIMeshBuffer& vh, const engine::Color& color) {
    for (int n = 0; n < 4; ++n) m_UIVertices[n] = ui_mesh::Vertex(m_VertPositions[n], color, m_UVs[n]);
    // Triangles (b, b+1, b+2) and (b+2, b+3, b).
    vh.AddQuad(m_UIVertices);
}
