#pragma once
// Base of everything a canvas draws: a colour, a raycast-target flag and a
// cached mesh in the element's local space. Subclasses describe their
// geometry in OnPopulateMesh; the mesh is rebuilt only when the graphic was
// marked dirty or its rectangle changed, so a still UI costs no rebuilds.

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/UIMeshBuffer.h"
#include "engine/ui/UIRect.h"

namespace engine {

class RectTransform;
class Texture;
class Canvas;

class Graphic : public Component {
public:
    const Color& GetColor() const { return m_Color; }
    void SetColor(const Color& c);
    // Whether pointers can hit this graphic.
    bool raycastTarget = true;

    // A runtime multiplier (button tints, fades) applied when drawing; it
    // does not rebuild the mesh.
    const Color& Tint() const { return m_Tint; }
    void SetTint(const Color& c) { m_Tint = c; }

    RectTransform* GetRectTransform();
    // The canvas this graphic belongs to (nearest Canvas up the hierarchy).
    Canvas* GetCanvas() const;

    // Asks for a rebuild of the mesh before the next draw.
    void SetVerticesDirty() { m_VerticesDirty = true; }
    void SetAllDirty() { m_VerticesDirty = true; }
    bool VerticesDirty() const { return m_VerticesDirty; }

    // The mesh in local space, rebuilt first if needed.
    const UIMeshBuffer& GetMesh();
    // Number of rebuilds so far (lets tests see that still graphics are cached).
    uint64_t RebuildCount() const { return m_RebuildCount; }

    // The texture the mesh samples (null = plain white).
    virtual std::shared_ptr<Texture> MainTexture() const { return nullptr; }

    // A local point (in the element's space) that a pointer may hit; the rect test has passed.
    virtual bool IsRaycastLocationValid(const Vector2& localPoint) { return true; }

    void Fields(FieldVisitor& v) override;

protected:
    void Awake() override;
    void OnEnable() override { m_VerticesDirty = true; }
    // Fills `vh` (already cleared) in local UI coordinates. The base draws
    // the element's rect in the graphic's colour.
    virtual void OnPopulateMesh(UIMeshBuffer& vh);

private:
    Color m_Color = Color::White();
    Color m_Tint = Color::White();
    RectTransform* m_RectTransform = nullptr;
    UIMeshBuffer m_Mesh;
    Rect m_MeshRect{NAN, NAN, NAN, NAN};
    bool m_VerticesDirty = true;
    uint64_t m_RebuildCount = 0;
};

} // namespace engine
