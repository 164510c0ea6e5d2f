#pragma once
// A grid of thick lines for the tactical maps: the whole grid is one zig-zag
// polyline (every row line, then every column line) drawn as quads with
// mitred or bevelled joins and square caps, so corners stay sharp at any
// line width.

#include <cstdint>
#include <vector>

#include "engine/ui/UIMeshGraphic.h"

class UIGrid : public engine::UIMeshGraphic {
    ENGINE_COMPONENT(UIGrid)

    // Joins sharper than this are mitred (radians, 15 degrees).
    static constexpr float MIN_MITER_JOIN = 0.2617994f;
    // Joins sharper than this get a bevel that moves one corner (radians, 30 degrees).
    static constexpr float MIN_BEVEL_NICE_JOIN = 0.5235988f;
    // Largest mesh a UI graphic may hand to the canvas.
    static constexpr int32_t MAX_VERTICES = 64000;

    struct Segment {
        engine::UIVertex UIVertex0{};
        engine::UIVertex UIVertex1{};
        engine::UIVertex UIVertex2{};
        engine::UIVertex UIVertex3{};
    };
    enum class Line_SegmentType : int32_t { Start = 0, Middle = 1, End = 2 };
    enum class LineCap_SegmentType : int32_t { Start = 0, End = 1 };

    int32_t columns = 10;
    int32_t rows = 10;
    float thickness = 2.0f;

    UIGrid();
    void Fields(engine::FieldVisitor& v) override;

    // The polyline of the last rebuild in normalised coordinates (0..1).
    const std::vector<engine::Vector2>& PointsToDraw() const { return m_PointsToDraw; }
    // The quads of the last rebuild, in drawing order (caps included).
    const std::vector<Segment>& Segments() const { return m_Segments; }

protected:
    void Start() override;
    void OnPopulateMesh(engine::UIMeshBuffer& vh) override;

private:
    void FillUVTables();
    void FillPoints();
    void Join(size_t a, engine::UIMeshBuffer& vh);
    void AddQuad(engine::UIMeshBuffer& vh, const engine::UIVertex quad[4]);
    Segment CreateLineSegment(const engine::Vector2& start, const engine::Vector2& end, Line_SegmentType type);
    Segment CreateLineCap(const engine::Vector2& start, const engine::Vector2& end, LineCap_SegmentType type);

    engine::UIVertex m_Segment_4UIVertices[4]{};
    engine::UIVertex m_Joins_4UIVertices[4]{};
    engine::Vector2 m_UV_Top_Left{0.0f, 0.0f};
    engine::Vector2 m_UV_Bottom_Left{0.0f, 1.0f};
    engine::Vector2 m_UV_Top_Center_Left{0.5f, 0.0f};
    engine::Vector2 m_UV_Top_Center_Right{0.5f, 0.0f};
    engine::Vector2 m_UV_Bottom_Center_Left{0.5f, 1.0f};
    engine::Vector2 m_UV_Bottom_Center_Right{0.5f, 1.0f};
    engine::Vector2 m_UV_Top_Right{1.0f, 0.0f};
    engine::Vector2 m_UV_Bottom_Right{1.0f, 1.0f};
    engine::Vector2 m_StartUVs[4]{};
    engine::Vector2 m_MiddleUVs[4]{};
    engine::Vector2 m_EndUVs[4]{};
    std::vector<engine::Vector2> m_PointsToDraw;
    int32_t m_PointsToDraw_ArraySize_Previous = 0;
    std::vector<Segment> m_Segments;
    Segment m_Segment;
    engine::Color m_VertexColor;
};
