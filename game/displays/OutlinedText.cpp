/*
 * Lets the base text class build the glyph mesh, then rebuilds it as eight shifted copies in the
 * outline colour followed by the original glyphs. Later triangles cover earlier ones, so the
 * glyphs must be appended last.
 */
#include "game/displays/OutlinedText.h"

#include <cmath>
#include <vector>

#include "engine/core/Fields.h"
#include "engine/ui/UIMeshBuffer.h"

void OutlinedText::SetOutline(const engine::Color& color, float width) {
    outlineColor = color;
    outlineWidth = width;
    SetVerticesDirty();
}

void OutlinedText::Fields(engine::FieldVisitor& v) {
    engine::Text::Fields(v);
    engine::Field(v, "outlineColor", outlineColor);
    engine::Field(v, "outlineWidth", outlineWidth);
}

void OutlinedText::OnPopulateMesh(engine::UIMeshBuffer& vh) {
    engine::Text::OnPopulateMesh(vh);
    const float w = outlineWidth;
    if (!(w > 0.0f) || !std::isfinite(w) || vh.vertices.empty()) return;

    // Eight copies around the glyphs, then the glyphs on top.
    const std::vector<engine::UIVertex> glyphs = vh.vertices;
    const std::vector<uint32_t> indices = vh.indices;
    vh.Clear();
    engine::Color c = outlineColor;
    c.a *= GetColor().a;
    // 0.7071 is about one over the square root of two: a width of 1.5 gives 1.06 per axis, so
    // diagonal copies lie as far out as straight ones.
    const float d = w * 0.7071f;
    const engine::Vector2 offsets[] = {{w, 0}, {-w, 0}, {0, w}, {0, -w}, {d, d}, {d, -d}, {-d, d}, {-d, -d}};
    auto append = [&](const engine::Vector2& offset, const engine::Color* color) {
        // The saved indices count from the first glyph vertex, so each copy shifts them by the
        // vertices already stored.
        const uint32_t base = static_cast<uint32_t>(vh.vertices.size());
        for (engine::UIVertex v : glyphs) {
            v.position.x += offset.x;
            v.position.y += offset.y;
            if (color) v.color = *color;
            vh.AddVert(v);
        }
        for (uint32_t i : indices) vh.indices.push_back(base + i);
    };
    for (const engine::Vector2& o : offsets) append(o, &c);
    append({0.0f, 0.0f}, nullptr);
}
