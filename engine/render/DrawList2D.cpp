/*
 * Collects 2D triangles into one vertex array, one index array and a list of commands, each
 * covering a run of indices with one texture and one clip. AddQuad feeds AddTriangles, which
 * extends the last command when it can, and AppendList does the same for the commands of another
 * list. The clip stack only affects triangles while they are added: its top is copied into the
 * command.
 */
#include "engine/render/DrawList2D.h"

#include <algorithm>

namespace engine {

void DrawList2D::Clear() {
    vertices.clear();
    indices.clear();
    commands.clear();
    // Dropping the stack also keeps a PushClip left without its PopClip from clipping the next
    // contents.
    m_ClipStack.clear();
}

// Stores the overlap with the enclosing clip, so only the top is ever needed. {50, 50, 100, 100}
// inside {0, 0, 100, 100} becomes {50, 50, 50, 50}; rectangles that don't meet get zero size, not
// a negative one.
void DrawList2D::PushClip(const glm::vec4& rect) {
    glm::vec4 r = rect;
    if (!m_ClipStack.empty()) {
        const glm::vec4& o = m_ClipStack.back();
        float x0 = std::max(r.x, o.x), y0 = std::max(r.y, o.y);
        float x1 = std::min(r.x + r.z, o.x + o.z), y1 = std::min(r.y + r.w, o.y + o.w);
        r = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    }
    m_ClipStack.push_back(r);
}

void DrawList2D::PopClip() {
    if (!m_ClipStack.empty()) m_ClipStack.pop_back();
}

// `v` must not point into this list's own vertices, since the insert may move them.
void DrawList2D::AddTriangles(const UIVertex* v, size_t nv, const uint32_t* idx, size_t ni,
                              const std::shared_ptr<Texture>& tex) {
    if (!v || !idx || nv == 0 || ni < 3) return;
    uint32_t base = uint32_t(vertices.size());
    vertices.insert(vertices.end(), v, v + nv);
    uint32_t first = uint32_t(indices.size());
    // Leftover indices that form no full triangle are dropped, so 7 become 6, and an index past
    // the end is clamped to the last vertex.
    size_t whole = ni - ni % 3;
    for (size_t i = 0; i < whole; ++i) indices.push_back(base + std::min<uint32_t>(idx[i], uint32_t(nv - 1)));
    bool clip = !m_ClipStack.empty();
    glm::vec4 rect = clip ? m_ClipStack.back() : glm::vec4(0);
    if (!commands.empty()) {
        DrawCommand2D& last = commands.back();
        if (last.texture == tex && last.hasClip == clip && (!clip || last.clipRect == rect) &&
            last.firstIndex + last.indexCount == first) {
            last.indexCount += uint32_t(whole);
            return;
        }
    }
    DrawCommand2D cmd;
    cmd.texture = tex;
    cmd.firstIndex = first;
    cmd.indexCount = uint32_t(whole);
    cmd.hasClip = clip;
    cmd.clipRect = rect;
    commands.push_back(std::move(cmd));
}

void DrawList2D::AddQuad(const Vector2& min, const Vector2& max, const Color& c, const Vector2& uvMin,
                         const Vector2& uvMax, const std::shared_ptr<Texture>& tex) {
    UIVertex v[4] = {{{min.x, min.y, 0}, c, {uvMin.x, uvMin.y}},
                     {{min.x, max.y, 0}, c, {uvMin.x, uvMax.y}},
                     {{max.x, max.y, 0}, c, {uvMax.x, uvMax.y}},
                     {{max.x, min.y, 0}, c, {uvMax.x, uvMin.y}}};
    static const uint32_t idx[6] = {0, 1, 2, 0, 2, 3};
    AddTriangles(v, 4, idx, 6, tex);
}

// `other` must be a different list. Its commands keep their own clips; this list's clip stack is
// not applied to them.
void DrawList2D::AppendList(const DrawList2D& other) {
    uint32_t base = uint32_t(vertices.size()), first = uint32_t(indices.size());
    vertices.insert(vertices.end(), other.vertices.begin(), other.vertices.end());
    for (uint32_t i : other.indices) indices.push_back(base + i);
    for (const DrawCommand2D& c : other.commands) {
        // Skips commands that are empty or reach past the other list's indices. The sum is taken
        // in size_t so that it can't wrap at 32 bits.
        if (c.indexCount == 0 || size_t(c.firstIndex) + c.indexCount > other.indices.size()) continue;
        uint32_t start = first + c.firstIndex;
        if (!commands.empty()) {
            DrawCommand2D& last = commands.back();
            // Merging also needs adjoining runs: after 6 indices, a command starting at 0 in the
            // other list starts at 6 here and can extend one that covers 0 to 5.
            if (last.texture == c.texture && last.hasClip == c.hasClip && (!c.hasClip || last.clipRect == c.clipRect) &&
                last.firstIndex + last.indexCount == start) {
                last.indexCount += c.indexCount;
                continue;
            }
        }
        commands.push_back(c);
        commands.back().firstIndex = start;
    }
}

} // namespace engine
