#pragma once
// A list of 2D triangles with textures and clip rectangles, built by the UI
// each frame and submitted to the renderer (overlay, camera UI, world UI).

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/math/Types.h"

namespace engine {

class Texture;

struct UIVertex {
    Vector3 position;
    Color color;
    Vector2 uv;
};

struct DrawCommand2D {
    std::shared_ptr<Texture> texture; // null = white
    uint32_t firstIndex = 0, indexCount = 0;
    bool hasClip = false;
    glm::vec4 clipRect{}; // x, y, w, h in the list's space
};

class DrawList2D {
public:
    std::vector<UIVertex> vertices;
    std::vector<uint32_t> indices;
    std::vector<DrawCommand2D> commands;

    // Empties the list and keeps its capacity.
    void Clear();
    // Appends triangles (indices relative to `v`); merges into the last
    // command when its texture and clip match.
    void AddTriangles(const UIVertex* v, size_t nv, const uint32_t* idx, size_t ni, const std::shared_ptr<Texture>& tex);
    void AddQuad(const Vector2& min, const Vector2& max, const Color& c, const Vector2& uvMin, const Vector2& uvMax,
                 const std::shared_ptr<Texture>& tex);

    // Appends a whole list drawn in the same space, merging its first
    // command into the last one when texture and clip match: the renderer
    // draws consecutive canvases as one batch.
    void AppendList(const DrawList2D& other);

    // Clip applied to the commands added from now on (until PopClip).
    void PushClip(const glm::vec4& rect);
    void PopClip();
    bool HasClip() const { return !m_ClipStack.empty(); }

private:
    std::vector<glm::vec4> m_ClipStack; // intersected rectangles
};

} // namespace engine
