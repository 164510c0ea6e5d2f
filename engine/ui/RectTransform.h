#pragma once
// Places a UI element inside its parent's rectangle: anchors (a point or a
// stretch range in the parent, 0..1), a pivot (0..1 of the element), a size
// delta (size beyond the anchor range) and an anchored position (the
// pivot's offset from the anchor reference point). It drives the x and y of
// the object's Transform local position; the Transform's rotation and scale
// still apply, and moving the Transform directly moves the element.

#include <cstdint>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/UIRect.h"

namespace engine {

class Graphic;
class CanvasGroup;
class RectMask2D;

class RectTransform : public Component {
    ENGINE_COMPONENT(RectTransform)

    enum class Axis { Horizontal = 0, Vertical = 1 };

    Vector2 AnchorMin() const { return m_AnchorMin; }
    Vector2 AnchorMax() const { return m_AnchorMax; }
    Vector2 Pivot() const { return m_Pivot; }
    Vector2 SizeDelta() const { return m_SizeDelta; }
    Vector2 AnchoredPosition();
    void SetAnchorMin(const Vector2& v);
    void SetAnchorMax(const Vector2& v);
    void SetAnchors(const Vector2& min, const Vector2& max);
    void SetPivot(const Vector2& v);
    void SetSizeDelta(const Vector2& v);
    void SetAnchoredPosition(const Vector2& v);
    // The lower-left and upper-right corners relative to the anchors.
    Vector2 OffsetMin();
    Vector2 OffsetMax();
    void SetOffsetMin(const Vector2& v);
    void SetOffsetMax(const Vector2& v);
    // Makes the element `size` long along the axis, keeping the anchors.
    void SetSizeWithCurrentAnchors(Axis axis, float size);

    // The element's rectangle in its own local space (origin at the pivot).
    Rect GetRect();
    Vector2 Size() { return GetRect().Size(); }
    // Corners bottom-left, top-left, top-right, bottom-right.
    void GetLocalCorners(Vector3 out[4]);
    void GetWorldCorners(Vector3 out[4]);

    // The parent's rect as this element sees it (zero when the parent is no UI element).
    Rect ParentRect();

    // Brings the Transform in line with the layout: adopts a Transform that
    // was moved or re-parented from outside, follows a resized parent.
    // Queries call it; the canvas calls it each frame.
    void Refresh();
    // Refresh for a caller that already knows the parent's rect (the canvas walk).
    void RefreshWith(const Rect& parentRect);
    // The rect as of the last refresh.
    Rect CurrentRect() const;

    // The parts of this object the canvas walk looks at, looked up again only
    // when the object's components change.
    struct Parts {
        std::vector<Graphic*> graphics;
        CanvasGroup* group = nullptr;
        RectMask2D* mask = nullptr;
    };
    const Parts& CachedParts();

    void Fields(FieldVisitor& v) override;

protected:
    void Awake() override { Refresh(); }

private:
    Vector2 AnchorReference(const Rect& parent) const;
    Vector2 SizeFor(const Rect& parent) const { return parent.Size() * (m_AnchorMax - m_AnchorMin) + m_SizeDelta; }
    void Write(const Rect& parent);
    // Re-lays out the direct UI children after this element's size changed.
    void PropagateToChildren();
    void Changed(bool sizeMayChange);

    Vector2 m_AnchorMin{0.5f, 0.5f};
    Vector2 m_AnchorMax{0.5f, 0.5f};
    Vector2 m_Pivot{0.5f, 0.5f};
    Vector2 m_SizeDelta{100.0f, 100.0f};
    Vector2 m_AnchoredPosition{0.0f, 0.0f};

    bool m_Synced = false;           // the Transform has been written from the layout
    Vector2 m_WrittenLocal{0, 0};    // the local x, y last written (to spot outside moves)
    const Transform* m_CachedParent = nullptr;
    Rect m_ParentRect;               // the parent rect the layout was last written for
    bool m_Refreshing = false;
    Parts m_Parts;
    size_t m_PartsCount = SIZE_MAX;
    const Component* m_PartsLast = nullptr;
};

} // namespace engine
