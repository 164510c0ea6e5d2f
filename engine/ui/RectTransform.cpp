/*
 * Turns anchors, pivot, size delta and anchored position into the Transform's local x and y, and
 * reads outside moves of the Transform back into the anchored position. Setters refresh first, so
 * a pending outside move is adopted under the old layout, then change a field and write the
 * result. The parent, parent rect and local position kept from the last refresh tell an outside
 * move from a resized parent. Size changes travel down to the UI children.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask2D.h"

namespace engine {

Vector2 RectTransform::AnchorReference(const Rect& parent) const {
    // The pivot picks a point within the anchor range. With anchors 0 to 1 and pivot 0.5, a parent
    // spanning -100 to 100 gives -100 + 200 * 0.5 = 0.
    Vector2 anchor = m_AnchorMin + (m_AnchorMax - m_AnchorMin) * m_Pivot;
    return parent.Min() + parent.Size() * anchor;
}

Rect RectTransform::ParentRect() {
    Transform* t = GetTransform();
    Transform* parent = t ? t->Parent() : nullptr;
    if (!parent) return {};
    RectTransform* prt = parent->GetObject()->GetComponent<RectTransform>();
    // GetRect refreshes the parent first, so layout resolves from the top down. With a zero rect
    // the size is just the size delta.
    return prt ? prt->GetRect() : Rect{};
}

void RectTransform::Write(const Rect& parent) {
    Transform* t = GetTransform();
    m_ParentRect = parent;
    m_CachedParent = t->Parent();
    Vector2 local = AnchorReference(parent) + m_AnchoredPosition;
    const Vector3& lp = t->LocalPosition();
    if (lp.x != local.x || lp.y != local.y) t->SetLocalPosition(Vector3(local, lp.z));
    m_WrittenLocal = local;
    m_Synced = true;
}

void RectTransform::Refresh() {
    if (!GetTransform() || m_Refreshing) return;
    RefreshWith(ParentRect());
}

Rect RectTransform::CurrentRect() const {
    Vector2 size = SizeFor(m_ParentRect);
    // The pivot is the origin: width 100 with pivot 0.25 spans x from -25 to 75.
    return {-m_Pivot.x * size.x, -m_Pivot.y * size.y, size.x, size.y};
}

const RectTransform::Parts& RectTransform::CachedParts() {
    SceneObject* o = GetObject();
    const auto& comps = o->Components();
    const Component* last = comps.empty() ? nullptr : comps.back().get();
    if (comps.size() != m_PartsCount || last != m_PartsLast) {
        m_PartsCount = comps.size();
        m_PartsLast = last;
        m_Parts.graphics.clear();
        m_Parts.group = nullptr;
        m_Parts.mask = nullptr;
        for (const auto& c : comps) {
            // All graphics are collected, but only the first CanvasGroup and the first RectMask2D
            // are kept.
            if (auto* g = dynamic_cast<Graphic*>(c.get())) m_Parts.graphics.push_back(g);
            else if (auto* cg = dynamic_cast<CanvasGroup*>(c.get()); cg && !m_Parts.group) m_Parts.group = cg;
            else if (auto* m = dynamic_cast<RectMask2D*>(c.get()); m && !m_Parts.mask) m_Parts.mask = m;
        }
    }
    return m_Parts;
}

void RectTransform::RefreshWith(const Rect& parent) {
    Transform* t = GetTransform();
    if (!t || m_Refreshing) return;
    m_Refreshing = true;
    // NaN compares unequal to everything, so the first layout always reaches the children.
    Vector2 oldSize = m_Synced ? SizeFor(m_ParentRect) : Vector2(NAN, NAN);
    Vector2 lp(t->LocalPosition());
    // The order decides who wins: unsynced layout values overwrite the Transform, then an outside
    // move beats a changed parent rect.
    if (!m_Synced) {
        Write(parent);
    } else if (t->Parent() != m_CachedParent || lp != m_WrittenLocal) {
        // Moved or re-parented from outside: the Transform is right, the
        // anchored position follows it.
        m_AnchoredPosition = lp - AnchorReference(parent);
        m_WrittenLocal = lp;
        m_CachedParent = t->Parent();
        m_ParentRect = parent;
    } else if (!(parent == m_ParentRect)) {
        Write(parent);
    }
    // Cleared before the children refresh, because each of them asks this element for its rect.
    m_Refreshing = false;
    if (SizeFor(m_ParentRect) != oldSize) PropagateToChildren();
}

void RectTransform::PropagateToChildren() {
    Transform* t = GetTransform();
    if (!t) return;
    // The walk goes deeper only where a child's own size changes; a synced child whose anchors
    // coincide keeps its size and ends it.
    for (Transform* child : t->Children())
        if (RectTransform* rt = child->GetObject()->GetComponent<RectTransform>()) rt->Refresh();
}

void RectTransform::Changed(bool sizeMayChange) {
    if (!GetTransform()) return;
    // Writes directly, since Refresh would see the same parent and position and skip the new
    // values.
    Write(ParentRect());
    if (sizeMayChange) PropagateToChildren();
}

Vector2 RectTransform::AnchoredPosition() {
    Refresh();
    return m_AnchoredPosition;
}

void RectTransform::SetAnchorMin(const Vector2& v) {
    Refresh();
    m_AnchorMin = v;
    Changed(true);
}
void RectTransform::SetAnchorMax(const Vector2& v) {
    Refresh();
    m_AnchorMax = v;
    Changed(true);
}
void RectTransform::SetAnchors(const Vector2& min, const Vector2& max) {
    Refresh();
    m_AnchorMin = min;
    m_AnchorMax = max;
    Changed(true);
}
void RectTransform::SetPivot(const Vector2& v) {
    Refresh();
    m_Pivot = v;
    Changed(true);
}
void RectTransform::SetSizeDelta(const Vector2& v) {
    Refresh();
    if (v == m_SizeDelta) return;
    m_SizeDelta = v;
    Changed(true);
}
void RectTransform::SetAnchoredPosition(const Vector2& v) {
    Refresh();
    m_AnchoredPosition = v;
    Changed(false);
}

Vector2 RectTransform::OffsetMin() { return AnchoredPosition() - m_SizeDelta * m_Pivot; }
Vector2 RectTransform::OffsetMax() { return AnchoredPosition() + m_SizeDelta * (Vector2(1, 1) - m_Pivot); }
void RectTransform::SetOffsetMin(const Vector2& v) {
    Vector2 offset = v - OffsetMin();
    m_SizeDelta -= offset;
    // Keeps the upper-right corner in place. With size delta 100, pivot 0.5 and position 0, moving
    // the minimum from -50 to -30 gives size delta 80 and position 10, so the maximum stays 10 +
    // 40 = 50.
    m_AnchoredPosition += offset * (Vector2(1, 1) - m_Pivot);
    Changed(true);
}
void RectTransform::SetOffsetMax(const Vector2& v) {
    Vector2 offset = v - OffsetMax();
    m_SizeDelta += offset;
    m_AnchoredPosition += offset * m_Pivot;
    Changed(true);
}

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    Refresh();
    int i = static_cast<int>(axis);
    Vector2 parentSize = m_ParentRect.Size();
    Vector2 sd = m_SizeDelta;
    // Takes off the part the anchors already supply: size 200 in a parent 300 wide with anchors 0
    // to 1 needs a delta of -100.
    sd[i] = size - parentSize[i] * (m_AnchorMax[i] - m_AnchorMin[i]);
    SetSizeDelta(sd);
}

Rect RectTransform::GetRect() {
    Refresh();
    Vector2 size = SizeFor(m_ParentRect);
    return {-m_Pivot.x * size.x, -m_Pivot.y * size.y, size.x, size.y};
}

void RectTransform::GetLocalCorners(Vector3 out[4]) {
    Rect r = GetRect();
    out[0] = {r.XMin(), r.YMin(), 0};
    out[1] = {r.XMin(), r.YMax(), 0};
    out[2] = {r.XMax(), r.YMax(), 0};
    out[3] = {r.XMax(), r.YMin(), 0};
}

void RectTransform::GetWorldCorners(Vector3 out[4]) {
    GetLocalCorners(out);
    const Matrix4& m = GetTransform()->LocalToWorldMatrix();
    for (int i = 0; i < 4; ++i) out[i] = Vector3(m * Vector4(out[i], 1.0f));
}

void RectTransform::Fields(FieldVisitor& v) {
    // Takes in a pending outside move, so the anchored position that gets saved is current.
    if (m_Synced && GetObject()) Refresh();
    Field(v, "anchorMin", m_AnchorMin);
    Field(v, "anchorMax", m_AnchorMax);
    Field(v, "pivot", m_Pivot);
    Field(v, "sizeDelta", m_SizeDelta);
    Field(v, "anchoredPosition", m_AnchoredPosition);
    // Loaded values win over the Transform at the next refresh.
    m_Synced = false;
}

} // namespace engine
