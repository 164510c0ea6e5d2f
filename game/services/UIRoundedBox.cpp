/*
 * Builds a triangle fan for a rounded rectangle: a centre vertex, then a ring of arc points swept
 * around the four corner centres, all in the graphic's colour.
 */
#include "game/services/UIRoundedBox.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/RectTransform.h"

void UIRoundedBox::Fields(engine::FieldVisitor& v) {
    Graphic::Fields(v);
    engine::Field(v, "cornerRadius", cornerRadius);
}

void UIRoundedBox::OnPopulateMesh(engine::UIMeshBuffer& vh) {
    constexpr int STEPS = 6; // segments per corner
    constexpr float HALF_PI = 1.57079633f;
    engine::Rect r = GetRectTransform()->GetRect();
    float w = std::fabs(r.width), h = std::fabs(r.height);
    // Half the shorter side is the limit at which neighbouring arcs meet without crossing: a 100
    // by 40 rect with cornerRadius 30 gets 20.
    float radius = std::clamp(cornerRadius, 0.0f, 0.5f * std::min(w, h));
    engine::Vector2 lo = r.Min(), hi = r.Max();
    const engine::Color& c = GetColor();
    const engine::Vector2 uv{0.5f, 0.5f};
    engine::Vector2 centre = r.Center();
    vh.AddVert({centre.x, centre.y, 0}, c, uv);
    // Corner centres counter-clockwise from the top right, each swept by a quarter turn.
    const engine::Vector2 corners[4] = {
        {hi.x - radius, hi.y - radius}, {lo.x + radius, hi.y - radius},
        {lo.x + radius, lo.y + radius}, {hi.x - radius, lo.y + radius}};
    for (int k = 0; k < 4; ++k)
        for (int i = 0; i <= STEPS; ++i) {
            float a = HALF_PI * (static_cast<float>(k) + static_cast<float>(i) / STEPS);
            vh.AddVert({corners[k].x + std::cos(a) * radius, corners[k].y + std::sin(a) * radius, 0}, c, uv);
        }
    const uint32_t n = 4 * (STEPS + 1);
    // The modulo closes the ring: with n = 28, i = 27 gives the triangle 0, 28, 1.
    for (uint32_t i = 0; i < n; ++i) vh.AddTriangle(0, 1 + i, 1 + (i + 1) % n);
}
