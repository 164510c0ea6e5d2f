/*
 * Builds sprites: a pixel rect of a texture with its uv range, pivot and border. Create clips the
 * rect to the texture and derives the uvs once; the inner uv getters then move those inwards by
 * the border. A null texture is logged and still yields a sprite.
 */
#include "engine/ui/Sprite.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "engine/render/Texture.h"

namespace engine {

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture, const Rect& rect, const Vector2& pivot,
                                       const Vector4& border) {
    auto s = std::make_shared<Sprite>();
    s->m_Pivot = pivot;
    // Negative borders become 0.
    s->m_Border = glm::max(border, Vector4(0, 0, 0, 0));
    Rect r = rect;
    if (texture) {
        float w = static_cast<float>(texture->Width()), h = static_cast<float>(texture->Height());
        Vector2 mn = glm::clamp(rect.Min(), Vector2(0, 0), Vector2(w, h));
        // Using mn as lower bound keeps the size from going negative. A rect from 50 to 150 on a
        // texture 128 wide becomes 50 to 128.
        Vector2 mx = glm::clamp(rect.Max(), mn, Vector2(w, h));
        r = Rect::MinMax(mn, mx);
        if (!(r == rect))
            Log::Error("Sprite.Create: rect ({0}, {1}, {2}, {3}) leaves the {4}x{5} texture; clipped", rect.x, rect.y,
                       rect.width, rect.height, texture->Width(), texture->Height());
        if (w > 0 && h > 0) {
            s->m_UvMin = r.Min() / Vector2(w, h);
            s->m_UvMax = r.Max() / Vector2(w, h);
        }
    } else {
        Log::Error("Sprite.Create: the texture is null");
    }
    s->m_Rect = r;
    s->m_Texture = std::move(texture);
    return s;
}

std::shared_ptr<Sprite> Sprite::Create(std::shared_ptr<Texture> texture) {
    // Measured before the pointer is moved away below.
    Rect r = texture ? Rect(0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())) : Rect{};
    return Create(std::move(texture), r);
}

Vector2 Sprite::InnerUvMin() const {
    if (m_Rect.width <= 0 || m_Rect.height <= 0) return m_UvMin;
    // A sprite covering a texture 128 wide with a left border of 16 gets an inner minimum u of 16
    // / 128 = 0.125.
    Vector2 uvPerPixel = (m_UvMax - m_UvMin) / m_Rect.Size();
    return m_UvMin + Vector2(m_Border.x, m_Border.y) * uvPerPixel;
}
Vector2 Sprite::InnerUvMax() const {
    if (m_Rect.width <= 0 || m_Rect.height <= 0) return m_UvMax;
    Vector2 uvPerPixel = (m_UvMax - m_UvMin) / m_Rect.Size();
    return m_UvMax - Vector2(m_Border.z, m_Border.w) * uvPerPixel;
}

} // namespace engine
