/*
 * Builds the mesh for a sprite, or for plain colour when there is none. Setters store a value and
 * mark the mesh dirty; geometry is made later, when OnPopulateMesh runs. That takes the element's
 * rect, shrinks it to the sprite's proportions if asked, and passes it to the builder for the
 * image type. Simple adds one quad, Sliced up to nine, and Filled leaves the work to
 * ui::FillGeometry.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <cmath>

#include "engine/render/Texture.h"
#include "engine/ui/ImageFill.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"

namespace engine {

void Image::SetSprite(std::shared_ptr<Sprite> s) {
    if (s == m_Sprite) return;
    m_Sprite = std::move(s);
    SetVerticesDirty();
}
void Image::SetType(ImageType t) {
    m_Type = t;
    SetVerticesDirty();
}
void Image::SetFillMethod(FillMethod m) {
    m_FillMethod = m;
    SetVerticesDirty();
}
void Image::SetFillOrigin(int32_t origin) {
    m_FillOrigin = origin;
    SetVerticesDirty();
}
void Image::SetFillAmount(float amount) {
    // NaN would pass through the clamp and never equal the stored amount, forcing a rebuild on
    // each call, so a non-finite amount becomes 0, even positive infinity.
    float a = std::isfinite(amount) ? std::clamp(amount, 0.0f, 1.0f) : 0.0f;
    if (a == m_FillAmount) return;
    m_FillAmount = a;
    SetVerticesDirty();
}
void Image::SetFillClockwise(bool cw) {
    m_FillClockwise = cw;
    SetVerticesDirty();
}
void Image::SetPreserveAspect(bool v) {
    m_PreserveAspect = v;
    SetVerticesDirty();
}

void Image::SetNativeSize() {
    if (!m_Sprite) return;
    RectTransform* rt = GetRectTransform();
    // With both anchors on one point, the size delta is the element's whole size.
    rt->SetAnchors(rt->AnchorMin(), rt->AnchorMin());
    rt->SetSizeDelta(m_Sprite->GetRect().Size());
}

std::shared_ptr<Texture> Image::MainTexture() const { return m_Sprite ? m_Sprite->GetTexture() : nullptr; }

void Image::Fields(FieldVisitor& v) {
    Graphic::Fields(v);
    Field(v, "sprite", m_Sprite);
    // Not "type": a component entry in scene data keeps that key for its type name.
    Field(v, "imageType", m_Type);
    Field(v, "fillMethod", m_FillMethod);
    Field(v, "fillOrigin", m_FillOrigin);
    Field(v, "fillAmount", m_FillAmount);
    Field(v, "fillClockwise", m_FillClockwise);
    Field(v, "preserveAspect", m_PreserveAspect);
    // Loaded data reaches the field without going through SetFillAmount, so the range is enforced
    // here too.
    m_FillAmount = std::clamp(m_FillAmount, 0.0f, 1.0f);
}

void Image::OnPopulateMesh(UIMeshBuffer& vh) {
    Rect r = GetRectTransform()->GetRect();
    if (m_PreserveAspect && m_Sprite && m_Sprite->GetRect().height > 0 && r.height != 0) {
        float spriteAspect = m_Sprite->GetRect().width / m_Sprite->GetRect().height;
        float rectAspect = r.width / r.height;
        Vector2 pivot = GetRectTransform()->Pivot();
        // One axis shrinks and the pivot splits the freed space: a square sprite in a 200 by 100
        // rect becomes 100 wide, moved right by 50 when pivot.x is 0.5.
        if (spriteAspect > rectAspect) {
            float h = r.width / spriteAspect;
            r.y += (r.height - h) * pivot.y;
            r.height = h;
        } else {
            float w = r.height * spriteAspect;
            r.x += (r.width - w) * pivot.x;
            r.width = w;
        }
    }
    switch (m_Type) {
    case ImageType::Simple: Simple(vh, r); break;
    case ImageType::Sliced: Sliced(vh, r); break;
    case ImageType::Filled: Filled(vh, r); break;
    }
}

void Image::Simple(UIMeshBuffer& vh, const Rect& r) {
    Vector2 uv0 = m_Sprite ? m_Sprite->UvMin() : Vector2(0, 0);
    Vector2 uv1 = m_Sprite ? m_Sprite->UvMax() : Vector2(1, 1);
    vh.AddRect(r.Min(), r.Max(), GetColor(), uv0, uv1);
}

void Image::Sliced(UIMeshBuffer& vh, const Rect& r) {
    if (!m_Sprite || !m_Sprite->HasBorder()) {
        Simple(vh, r);
        return;
    }
    Vector4 b = m_Sprite->Border(); // left, bottom, right, top
    // Borders shrink together when the rect is smaller than they are.
    float sx = (b.x + b.z) > std::fabs(r.width) && b.x + b.z > 0 ? std::fabs(r.width) / (b.x + b.z) : 1.0f;
    // Borders of 30 and 30 in a height of 40 scale by 40/60, so each takes 20 and the middle row
    // has no height left.
    float sy = (b.y + b.w) > std::fabs(r.height) && b.y + b.w > 0 ? std::fabs(r.height) / (b.y + b.w) : 1.0f;
    float xs[4] = {r.XMin(), r.XMin() + b.x * sx, r.XMax() - b.z * sx, r.XMax()};
    float ys[4] = {r.YMin(), r.YMin() + b.y * sy, r.YMax() - b.w * sy, r.YMax()};
    Vector2 o0 = m_Sprite->UvMin(), i0 = m_Sprite->InnerUvMin(), i1 = m_Sprite->InnerUvMax(), o1 = m_Sprite->UvMax();
    // The texture cuts are not scaled, so a shrunken border still shows its whole strip, only
    // smaller.
    float us[4] = {o0.x, i0.x, i1.x, o1.x};
    float vs[4] = {o0.y, i0.y, i1.y, o1.y};
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 3; ++x) {
            // A side without a border, or a middle squeezed to nothing, has no area and needs no
            // quad.
            if (xs[x + 1] == xs[x] || ys[y + 1] == ys[y]) continue;
            vh.AddRect({xs[x], ys[y]}, {xs[x + 1], ys[y + 1]}, GetColor(), {us[x], vs[y]}, {us[x + 1], vs[y + 1]});
        }
}

void Image::Filled(UIMeshBuffer& vh, const Rect& r) {
    Vector2 uv0 = m_Sprite ? m_Sprite->UvMin() : Vector2(0, 0);
    Vector2 uv1 = m_Sprite ? m_Sprite->UvMax() : Vector2(1, 1);
    ui::FillGeometry(vh, r, uv0, uv1, GetColor(), m_FillMethod, m_FillOrigin, m_FillAmount, m_FillClockwise);
}

} // namespace engine
