/*
 * Builds a flat ring as 360 separate quads around the element's pivot, each running from the
 * previous pair of outer and inner points to the next. Start refills the corner UVs and marks the
 * mesh for rebuilding, and the rebuild reads width, pivot, colour and thickness afresh.
 */
#include "game/displays/UICircle.h"

#include <cmath>

#include "engine/ui/RectTransform.h"
#include "game/displays/UIMeshVertex.h"

using engine::Vector2;

UICircle::UICircle() { FillUVTable(); }

void UICircle::Fields(engine::FieldVisitor& v) {
    UIMeshGraphic::Fields(v);
    Field(v, "thickness", thickness);
}

void UICircle::Start() {
    FillUVTable();
    SetVerticesDirty();
}

void UICircle::FillUVTable() {
    m_UVs[0] = {0.0f, 1.0f};
    m_UVs[1] = {1.0f, 1.0f};
    m_UVs[2] = {1.0f, 0.0f};
    m_UVs[3] = {0.0f, 0.0f};
}

void UICircle::OnPopulateMesh(engine::UIMeshBuffer& vh) {
    vh.Clear();
    engine::RectTransform* rt = GetRectTransform();
    if (!rt) return;
    const float w = rt->GetRect().width, px = rt->Pivot().x;
    const engine::Color color = ui_mesh::To8Bit(GetColor());
    // Only the width and the x pivot count: the ring stays round in any rect.
    const float outer = -px * w, inner = thickness - px * w;
    // With width 100, x pivot 0.5 and thickness 2, outer is -50 and inner -48: the negative radii
    // make the ring start on the left, and the thickness goes inwards.
    Vector2 prevOuter{outer, 0.0f}, prevInner{inner, 0.0f};
    for (int k = 1; k <= 360; ++k) {
        const float a = static_cast<float>(k) * 0.0174532924f;
        const float c = std::cos(a), s = std::sin(a);
        m_VertPositions[0] = prevOuter;
        m_VertPositions[1] = {outer * c, outer * s};
        m_VertPositions[2] = {inner * c, inner * s};
        m_VertPositions[3] = prevInner;
        // First index of this quad. Neighbouring quads repeat their shared points, so a ring has
        // 1440 vertices.
        const uint32_t b = static_cast<uint32_t>(vh.VertexCount());
        for (int n = 0; n < 4; ++n) {
            m_UIVertices[n] = ui_mesh::Vertex(m_VertPositions[n], color, m_UVs[n]);
            vh.AddVert(m_UIVertices[n]);
        }
        vh.AddTriangle(b, b + 2, b + 1);
        vh.AddTriangle(b, b + 3, b + 2);
        prevOuter = m_VertPositions[1];
        prevInner = m_VertPositions[2];
    }
}
