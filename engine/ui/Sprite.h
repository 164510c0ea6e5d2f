#pragma once
// A picture for UI images: a texture, the pixel rectangle of it to show, a
// border for nine-slice stretching (left, bottom, right, top in pixels) and
// a pivot (0..1 of the rect).

#include <memory>

#include "engine/core/Asset.h"
#include "engine/math/Types.h"
#include "engine/ui/UIRect.h"

namespace engine {

class Texture;

class Sprite : public Asset {
public:
    // `rect` in pixels of the texture (origin bottom-left). A rect that
    // leaves the texture is clipped to it (with an error).
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture, const Rect& rect,
                                          const Vector2& pivot = {0.5f, 0.5f}, const Vector4& border = {0, 0, 0, 0});
    // The whole texture.
    static std::shared_ptr<Sprite> Create(std::shared_ptr<Texture> texture);

    const std::shared_ptr<Texture>& GetTexture() const { return m_Texture; }
    const Rect& GetRect() const { return m_Rect; }
    const Vector2& Pivot() const { return m_Pivot; }
    const Vector4& Border() const { return m_Border; }
    bool HasBorder() const { return m_Border != Vector4(0, 0, 0, 0); }
    // The sprite's rect in texture uv (0..1): min and max.
    Vector2 UvMin() const { return m_UvMin; }
    Vector2 UvMax() const { return m_UvMax; }
    // Inner uv rectangle of the nine-slice (inside the border).
    Vector2 InnerUvMin() const;
    Vector2 InnerUvMax() const;

private:
    std::shared_ptr<Texture> m_Texture;
    Rect m_Rect;
    Vector2 m_Pivot{0.5f, 0.5f};
    Vector4 m_Border{0, 0, 0, 0};
    Vector2 m_UvMin{0, 0}, m_UvMax{1, 1};
};

} // namespace engine
