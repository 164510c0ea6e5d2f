#pragma once
// A texture (a render texture too, e.g. a camera's picture for a map)
// drawn in the element's rect with a uv rectangle.

#include <memory>

#include "engine/ui/Graphic.h"

namespace engine {

class RawImage : public Graphic {
    ENGINE_COMPONENT(RawImage)

    const std::shared_ptr<Texture>& GetTexture() const { return m_Texture; }
    void SetTexture(std::shared_ptr<Texture> t);
    const Rect& UvRect() const { return m_UvRect; }
    void SetUvRect(const Rect& r);

    std::shared_ptr<Texture> MainTexture() const override { return m_Texture; }
    void Fields(FieldVisitor& v) override;

protected:
    void OnPopulateMesh(UIMeshBuffer& vh) override;

private:
    std::shared_ptr<Texture> m_Texture;
    Rect m_UvRect{0, 0, 1, 1};
};

} // namespace engine
