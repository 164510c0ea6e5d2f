/*
 * Draws a texture as one rectangle over the element's rect; the setters mark the vertices dirty
 * only when the value really differs.
 */
#include "engine/ui/RawImage.h"

#include "engine/render/Texture.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void RawImage::SetTexture(std::shared_ptr<Texture> t) {
    if (t == m_Texture) return;
    m_Texture = std::move(t);
    SetVerticesDirty();
}

void RawImage::SetUvRect(const Rect& r) {
    if (r == m_UvRect) return;
    m_UvRect = r;
    SetVerticesDirty();
}

void RawImage::OnPopulateMesh(UIMeshBuffer& vh) {
    Rect r = GetRectTransform()->GetRect();
    vh.AddRect(r.Min(), r.Max(), GetColor(), m_UvRect.Min(), m_UvRect.Max());
}

void RawImage::Fields(FieldVisitor& v) {
    Graphic::Fields(v);
    Field(v, "texture", m_Texture);
    // The rect goes through the visitor as x, y, width, height and is copied back, so loading and
    // saving share this path.
    Vector4 uv(m_UvRect.x, m_UvRect.y, m_UvRect.width, m_UvRect.height);
    Field(v, "uvRect", uv);
    m_UvRect = Rect(uv.x, uv.y, uv.z, uv.w);
}

} // namespace engine
