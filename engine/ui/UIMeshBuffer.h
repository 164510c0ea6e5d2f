#pragma once
// The vertices and triangles of one UI graphic, in the element's local UI
// space (origin at its pivot). Graphics fill it when they are dirty; the
// canvas keeps it and only transforms it into the frame's draw list.

#include <cstdint>
#include <vector>

#include "engine/render/DrawList2D.h"

namespace engine {

class UIMeshBuffer {
public:
    std::vector<UIVertex> vertices;
    std::vector<uint32_t> indices;

    // Empties the buffer and keeps its capacity.
    void Clear() {
        vertices.clear();
        indices.clear();
    }
    size_t VertexCount() const { return vertices.size(); }
    size_t TriangleCount() const { return indices.size() / 3; }

    void AddVert(const Vector3& position, const Color& color, const Vector2& uv) {
        vertices.push_back({position, color, uv});
    }
    void AddVert(const UIVertex& v) { vertices.push_back(v); }
    void AddTriangle(uint32_t a, uint32_t b, uint32_t c) {
        indices.push_back(a);
        indices.push_back(b);
        indices.push_back(c);
    }
    // Appends four vertices and the triangles (0, 1, 2) and (2, 3, 0) of them.
    void AddQuad(const UIVertex quad[4]) {
        uint32_t b = static_cast<uint32_t>(vertices.size());
        for (int i = 0; i < 4; ++i) vertices.push_back(quad[i]);
        AddTriangle(b, b + 1, b + 2);
        AddTriangle(b + 2, b + 3, b);
    }
    // An axis-aligned quad from min to max with a uv rectangle.
    void AddRect(const Vector2& min, const Vector2& max, const Color& c, const Vector2& uvMin, const Vector2& uvMax) {
        UIVertex q[4] = {{{min.x, min.y, 0}, c, {uvMin.x, uvMin.y}},
                         {{min.x, max.y, 0}, c, {uvMin.x, uvMax.y}},
                         {{max.x, max.y, 0}, c, {uvMax.x, uvMax.y}},
                         {{max.x, min.y, 0}, c, {uvMax.x, uvMin.y}}};
        AddQuad(q);
    }
};

} // namespace engine
