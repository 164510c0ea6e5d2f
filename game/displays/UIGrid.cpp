/*
 * Draws a grid as one unbroken line of a given thickness. FillPoints lays a path over the unit
 * square; OnPopulateMesh scales it to the rect and turns each pair of points into a four-corner
 * segment, with a cap at either end; Join fits neighbours together before they go into the buffer.
 * The colour has to be set before segments are made, because each corner stores it. The UV tables
 * and Join both rely on one fixed corner order.
 */
#include "game/displays/UIGrid.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/ui/RectTransform.h"
#include "game/displays/UIMeshVertex.h"

using engine::Log;
using engine::UIVertex;
using engine::Vector2;

namespace {
constexpr float DEG_TO_RAD = 0.0174532924f;

Vector2 Pos(const UIVertex& v) { return {v.position.x, v.position.y}; }
void SetPos(UIVertex& v, const Vector2& p) { v.position = {p.x, p.y, 0.0f}; }
float Length(const Vector2& v) { return std::sqrt(v.x * v.x + v.y * v.y); }
} // namespace

UIGrid::UIGrid() { FillUVTables(); }

void UIGrid::Fields(engine::FieldVisitor& v) {
    UIMeshGraphic::Fields(v);
    Field(v, "columns", columns);
    Field(v, "rows", rows);
    Field(v, "thickness", thickness);
}

void UIGrid::Start() {
    FillUVTables();
    SetVerticesDirty();
}

// Entry n of a table belongs to corner n of a segment. Each table begins with the UVs its
// predecessor ends on, so the texture runs on from cap to line to cap.
void UIGrid::FillUVTables() {
    m_StartUVs[0] = m_UV_Top_Left;
    m_StartUVs[1] = m_UV_Bottom_Left;
    m_StartUVs[2] = m_UV_Bottom_Center_Left;
    m_StartUVs[3] = m_UV_Top_Center_Left;
    m_MiddleUVs[0] = m_UV_Top_Center_Left;
    m_MiddleUVs[1] = m_UV_Bottom_Center_Left;
    m_MiddleUVs[2] = m_UV_Bottom_Center_Right;
    m_MiddleUVs[3] = m_UV_Top_Center_Right;
    m_EndUVs[0] = m_UV_Top_Center_Right;
    m_EndUVs[1] = m_UV_Bottom_Center_Right;
    m_EndUVs[2] = m_UV_Bottom_Right;
    m_EndUVs[3] = m_UV_Top_Right;
}

void UIGrid::FillPoints() {
    // Must equal the number of put calls below, which write unchecked: three per row and per
    // column, one for (0, 1), one at the end, and one more when rows is even. Two rows and two
    // columns give 15.
    const int32_t n = 3 * (rows + columns) + 2 + (rows % 2 == 0 ? 1 : 0);
    if (static_cast<int32_t>(m_PointsToDraw.size()) != n) {
        m_PointsToDraw.assign(static_cast<size_t>(n), Vector2{0.0f, 0.0f});
        m_PointsToDraw_ArraySize_Previous = n;
    }
    size_t k = 0;
    auto put = [&](float x, float y) { m_PointsToDraw[k++] = {x, y}; };
    // Runs through the rows in a zigzag: right at y = 0, up, left, up, and so on. Each row starts
    // on the point where the previous one ended, so zero-length segments occur and Join has to
    // cope with them.
    for (int32_t i = 0; i < rows; ++i) {
        float xFrom = i % 2 == 0 ? 0.0f : 1.0f, xTo = 1.0f - xFrom;
        float y = static_cast<float>(i) / rows;
        put(xFrom, y);
        put(xTo, y);
        put(xTo, static_cast<float>(i + 1) / rows);
    }
    // An even row count ends at (0, 1) with the top line still undrawn, so the path goes over to
    // (1, 1) first; an odd count ends at (1, 1) and the next point draws that line.
    if (rows % 2 == 0) put(1.0f, 1.0f);
    put(0.0f, 1.0f);
    for (int32_t j = 0; j < columns; ++j) {
        float yFrom = j % 2 == 0 ? 0.0f : 1.0f, yTo = 1.0f - yFrom;
        float x = static_cast<float>(j) / columns;
        put(x, yFrom);
        put(x, yTo);
        put(static_cast<float>(j + 1) / columns, yTo);
    }
    // Draws the right-hand edge from where the last column ended: (1, 0) for an even count, (1, 1)
    // for an odd one.
    put(1.0f, columns % 2 == 0 ? 1.0f : 0.0f);
}

void UIGrid::OnPopulateMesh(engine::UIMeshBuffer& vh) {
    vh.Clear();
    m_Segments.clear();
    // A grid needs at least one cell each way; fewer (or negative counts)
    // would leave the polyline shorter than the points it is filled with.
    if (rows < 1 || columns < 1) {
        Log::Error("UIGrid needs at least one row and one column, got rows [{0}] and columns [{1}] - Cannot Draw",
                   rows, columns);
        return;
    }
    // Every point costs at least one four-vertex quad: counts that cannot
    // fit are refused before anything is allocated.
    const int64_t needed = 3 * (static_cast<int64_t>(rows) + columns) + 2 + (rows % 2 == 0 ? 1 : 0);
    if (needed > MAX_VERTICES) {
        Log::Error("UIGrid with rows [{0}] and columns [{1}] needs more than 64000 vertices - Cannot Draw", rows,
                   columns);
        return;
    }
    engine::RectTransform* rt = GetRectTransform();
    if (!rt) return;
    const engine::Rect rect = rt->GetRect();
    const Vector2 pivot = rt->Pivot();
    const float w = rect.width, h = rect.height;
    m_VertexColor = ui_mesh::To8Bit(GetColor());

    FillPoints();
    const size_t n = m_PointsToDraw.size();
    auto local = [&](const Vector2& p) { return Vector2{w * p.x - w * pivot.x, h * p.y - h * pivot.y}; };
    m_Segments.reserve(n + 1);
    for (size_t k = 1; k < n; ++k) {
        Vector2 start = local(m_PointsToDraw[k - 1]), end = local(m_PointsToDraw[k]);
        if (k == 1) m_Segments.push_back(CreateLineCap(start, end, LineCap_SegmentType::Start));
        m_Segments.push_back(CreateLineSegment(start, end, Line_SegmentType::Middle));
        if (k == n - 1) m_Segments.push_back(CreateLineCap(start, end, LineCap_SegmentType::End));
    }

    for (size_t i = 0; i < m_Segments.size(); ++i) {
        // Join may move corners of this segment and the next, so it has to run before this one is
        // copied out.
        if (i + 1 < m_Segments.size()) Join(i, vh);
        const Segment& s = m_Segments[i];
        m_Segment_4UIVertices[0] = s.UIVertex0;
        m_Segment_4UIVertices[1] = s.UIVertex1;
        m_Segment_4UIVertices[2] = s.UIVertex2;
        m_Segment_4UIVertices[3] = s.UIVertex3;
        AddQuad(vh, m_Segment_4UIVertices);
    }

    if (vh.VertexCount() > static_cast<size_t>(MAX_VERTICES)) {
        Log::Error("Max Verticies size is 64000, current mesh vertcies count is [{0}] - Cannot Draw", vh.VertexCount());
        vh.Clear();
    }
}

void UIGrid::AddQuad(engine::UIMeshBuffer& vh, const UIVertex quad[4]) {
    // Triangles (b, b+1, b+2) and (b+2, b+3, b).
    vh.AddQuad(quad);
}

void UIGrid::Join(size_t index, engine::UIMeshBuffer& vh) {
    Segment a = m_Segments[index];
    Segment b = m_Segments[index + 1];
    // dA points back along a and dB forward along b, so the angle is the one enclosed at the
    // corner: 180 degrees for a straight run, 90 for a right-angle turn, 0 for a reversal.
    const Vector2 dA = Pos(a.UIVertex1) - Pos(a.UIVertex2);
    const Vector2 dB = Pos(b.UIVertex2) - Pos(b.UIVertex1);
    const float angle = ui_mesh::AngleDegrees(dA, dB) * DEG_TO_RAD;
    const Vector2 nA = ui_mesh::SafeNormalize(dA), nB = ui_mesh::SafeNormalize(dB);
    const float crossZ = nA.x * nB.y - nA.y * nB.x;
    const float sign = crossZ >= 0.0f ? 1.0f : -1.0f;
    // Infinite for a zero angle (reversals, zero-length segments): then
    // neither test below passes and the mitre points are never used.
    const float miterDistance = thickness / (2.0f * std::tan(angle / 2.0f));
    // Example: thickness 2, a runs along +x to (10, 0) and b goes up from there. The distance is 1
    // and sign is -1, so the inner corner (10, 1) becomes (9, 1) and the outer corner (10, -1)
    // becomes (11, -1).
    const Vector2 miterPointA = Pos(a.UIVertex2) - nA * miterDistance * sign;
    const Vector2 miterPointB = Pos(a.UIVertex3) + nA * miterDistance * sign;
    const float halfA = Length(dA) / 2.0f, halfB = Length(dB) / 2.0f;

    // Half of each segment must be longer than the mitre, so that the joins at a segment's two
    // ends cannot cross. The segments then share both corner points and need no extra quad.
    if (miterDistance < halfA && angle > MIN_MITER_JOIN && miterDistance < halfB) {
        SetPos(a.UIVertex2, miterPointA);
        SetPos(a.UIVertex3, miterPointB);
        SetPos(b.UIVertex0, miterPointB);
        SetPos(b.UIVertex1, miterPointA);
        m_Segments[index] = a;
        m_Segments[index + 1] = b;
        return;
    }
    // Merges the inner corners only; the outer gap is filled by the quad below, which then has two
    // equal corners and is in effect a triangle.
    if (halfA > miterDistance && angle > MIN_BEVEL_NICE_JOIN && halfB > miterDistance) {
        if (sign < 0.0f) {
            SetPos(a.UIVertex2, miterPointA);
            SetPos(b.UIVertex1, miterPointA);
        } else {
            SetPos(a.UIVertex3, miterPointB);
            SetPos(b.UIVertex0, miterPointB);
        }
        m_Segments[index] = a;
        m_Segments[index + 1] = b;
    }
    m_Joins_4UIVertices[0] = a.UIVertex2;
    m_Joins_4UIVertices[1] = a.UIVertex3;
    m_Joins_4UIVertices[2] = b.UIVertex0;
    m_Joins_4UIVertices[3] = b.UIVertex1;
    AddQuad(vh, m_Joins_4UIVertices);
}

UIGrid::Segment UIGrid::CreateLineSegment(const Vector2& start, const Vector2& end, Line_SegmentType type) {
    // The segment's left-hand normal, half a line width long.
    const Vector2 offset = ui_mesh::SafeNormalize({start.y - end.y, end.x - start.x}) * (thickness / 2.0f);
    const Vector2* uvs = type == Line_SegmentType::Start ? m_StartUVs
                         : type == Line_SegmentType::End ? m_EndUVs
                                                         : m_MiddleUVs;
    // Corner order, looking along the line with y up: right of the start, left of the start, left
    // of the end, right of the end.
    m_Segment.UIVertex0 = ui_mesh::Vertex(start - offset, m_VertexColor, uvs[0]);
    m_Segment.UIVertex1 = ui_mesh::Vertex(start + offset, m_VertexColor, uvs[1]);
    m_Segment.UIVertex2 = ui_mesh::Vertex(end + offset, m_VertexColor, uvs[2]);
    m_Segment.UIVertex3 = ui_mesh::Vertex(end - offset, m_VertexColor, uvs[3]);
    return m_Segment;
}

UIGrid::Segment UIGrid::CreateLineCap(const Vector2& start, const Vector2& end, LineCap_SegmentType type) {
    // Caps extend the line by half its width so its ends are square.
    const Vector2 d = ui_mesh::SafeNormalize(end - start) * (thickness / 2.0f);
    if (type == LineCap_SegmentType::Start) return CreateLineSegment(start - d, start, Line_SegmentType::Start);
    return CreateLineSegment(end, end + d, Line_SegmentType::End);
}
