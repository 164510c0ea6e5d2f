/*
 * Builds a five-pointed star as a triangle fan, its ten outline points alternating between an
 * outer and a smaller inner radius around a centre vertex.
 */
#include "game/services/UIStar.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/RectTransform.h"

void UIStar::Fields(engine::FieldVisitor& v) {
    Graphic::Fields(v);
    engine::Field(v, "innerRatio", innerRatio);
}

void UIStar::OnPopulateMesh(engine::UIMeshBuffer& vh) {
    engine::Rect r = GetRectTransform()->GetRect();
    engine::Vector2 centre = r.Center();
    float outer = 0.5f * std::min(r.width, r.height);
    float inner = outer * std::clamp(innerRatio, 0.05f, 1.0f);
    const engine::Color& c = GetColor();
    const engine::Vector2 uv{0.5f, 0.5f};
    // Lowered a little so the star sits visually centred in its box.
    centre.y -= outer * 0.06f;
    vh.AddVert({centre.x, centre.y, 0}, c, uv);
    for (int i = 0; i < 10; ++i) {
        // A quarter turn puts the first outer point at the top, and each step adds 36 degrees. A
        // 100 by 80 rect with innerRatio 0.45 alternates radii of 40 and 18.
        float a = 3.14159265f * 0.5f + static_cast<float>(i) * 3.14159265f / 5.0f;
        float rad = (i % 2 == 0) ? outer : inner;
        vh.AddVert({centre.x + std::cos(a) * rad, centre.y + std::sin(a) * rad, 0}, c, uv);
    }
    for (uint32_t i = 0; i < 10; ++i) vh.AddTriangle(0, 1 + i, 1 + (i + 1) % 10);
}
