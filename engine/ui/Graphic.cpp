/*
 * Caches an element's mesh and rebuilds it in GetMesh only when it is marked dirty or its
 * rectangle has changed. The base class fills the rectangle with one coloured quad, and subclasses
 * override OnPopulateMesh.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void Graphic::SetColor(const Color& c) {
    if (c == m_Color) return;
    m_Color = c;
    m_VerticesDirty = true;
}

RectTransform* Graphic::GetRectTransform() {
    // Looks the transform up again if the cached one has died or belongs to another object.
    if (!Alive(m_RectTransform) || m_RectTransform->GetObject() != GetObject()) {
        m_RectTransform = GetObject() ? GetObject()->GetComponent<RectTransform>() : nullptr;
        if (!m_RectTransform && GetObject()) m_RectTransform = GetObject()->AddComponent<RectTransform>();
    }
    return m_RectTransform;
}

Canvas* Graphic::GetCanvas() const { return GetObject() ? GetObject()->GetComponentInParent<Canvas>() : nullptr; }

void Graphic::Awake() { GetRectTransform(); }

const UIMeshBuffer& Graphic::GetMesh() {
    RectTransform* rt = GetRectTransform();
    Rect r = rt ? rt->GetRect() : Rect{};
    if (m_VerticesDirty || !(r == m_MeshRect)) {
        m_MeshRect = r;
        // Cleared before populating, so a change flagged during the rebuild survives until the
        // next call.
        m_VerticesDirty = false;
        m_Mesh.Clear();
        OnPopulateMesh(m_Mesh);
        ++m_RebuildCount;
    }
    return m_Mesh;
}

void Graphic::OnPopulateMesh(UIMeshBuffer& vh) {
    Rect r = GetRectTransform()->GetRect();
    vh.AddRect(r.Min(), r.Max(), m_Color, {0, 0}, {1, 1});
}

void Graphic::Fields(FieldVisitor& v) {
    Field(v, "color", m_Color);
    Field(v, "raycastTarget", raycastTarget);
    // A visitor may write the colour directly, bypassing SetColor.
    m_VerticesDirty = true;
}

} // namespace engine
