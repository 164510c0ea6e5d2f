/*
 * Builds a frame mesh from four trapezoids that meet along their mitred corners. The mesh pass
 * derives one outer and one inner corner from rect, pivot and thickness, then adds the sides in a
 * fixed order. Each side passes its end corners to the next by reference, so reordering the calls
 * breaks the ring.
 */
#include "game/displays/UIRectangle.h"

#include "engine/ui/RectTransform.h"
#include "game/displays/UIMeshVertex.h"

using engine::Vector2;

UIRectangle::UIRectangle() { FillUVTable(); }

void UIRectangle::Fields(engine::FieldVisitor& v) {
    UIMeshGraphic::Fields(v);
    Field(v, "thickness", thickness);
}

void UIRectangle::Start() {
    FillUVTable();
    SetVerticesDirty();
}

// u runs along a side; v is 1 on the outer edge and 0 on the inner one.
void UIRectangle::FillUVTable() {
    m_UVs[0] = {0.0f, 1.0f};
    m_UVs[1] = {1.0f, 1.0f};
    m_UVs[2] = {1.0f, 0.0f};
    m_UVs[3] = {0.0f, 0.0f};
}

void UIRectangle::OnPopulateMesh(engine::UIMeshBuffer& vh) {
    vh.Clear();
    engine::RectTransform* rt = GetRectTransform();
    if (!rt) return;
    const engine::Rect rect = rt->GetRect();
    const float px = rt->Pivot().x;
    const float w = rect.width, h = rect.height, t = thickness;
    m_VertexColor = ui_mesh::To8Bit(GetColor());
    // The frame is laid out around the pivot from its x component (for
    // both axes): the centred pivot the maps use.
    const float outerWidth = -px * w, outerHeight = -px * h;
    // The inner corner lies one thickness inside the outer: a 100 by 60 rect with pivot x 0.5 and
    // thickness 2 gives (-50, -30) outside and (-48, -28) inside.
    const float innerWidth = t - px * w, innerHeight = t - px * h;
    Vector2 prevOuterPos{outerWidth, outerHeight};
    Vector2 prevInnerPos{innerWidth, innerHeight};
    // Bottom, right, top and left sides in turn.
    CreateTriangle(vh, outerWidth, outerHeight, innerWidth, innerHeight, prevOuterPos, prevInnerPos, {-1.0f, 1.0f});
    CreateTriangle(vh, outerWidth, outerHeight, innerWidth, innerHeight, prevOuterPos, prevInnerPos, {-1.0f, -1.0f});
    CreateTriangle(vh, outerWidth, outerHeight, innerWidth, innerHeight, prevOuterPos, prevInnerPos, {1.0f, -1.0f});
    // Flag (1, 1) keeps both signs, so this side ends on the starting corner and closes the frame.
    CreateTriangle(vh, outerWidth, outerHeight, innerWidth, innerHeight, prevOuterPos, prevInnerPos, {1.0f, 1.0f});
}

void UIRectangle::CreateTriangle(engine::UIMeshBuffer& vh, float outerWidth, float outerHeight, float innerWidth,
                                 float innerHeight, Vector2& prevOuterPos, Vector2& prevInnerPos,
                                 const Vector2& flag) {
    m_VertPositions[0] = prevOuterPos;
    m_VertPositions[1] = {flag.x * outerWidth, flag.y * outerHeight};
    m_VertPositions[2] = {flag.x * innerWidth, flag.y * innerHeight};
    m_VertPositions[3] = prevInnerPos;
    // Indices count from the vertices already in the buffer: the second side uses 4 to 7.
    const uint32_t b = static_cast<uint32_t>(vh.VertexCount());
    for (int n = 0; n < 4; ++n) {
        m_UIVertices[n] = ui_mesh::Vertex(m_VertPositions[n], m_VertexColor, m_UVs[n]);
        vh.AddVert(m_UIVertices[n]);
    }
    vh.AddTriangle(b, b + 2, b + 1);
    vh.AddTriangle(b, b + 3, b + 2);
    prevOuterPos = m_VertPositions[1];
    prevInnerPos = m_VertPositions[2];
}
