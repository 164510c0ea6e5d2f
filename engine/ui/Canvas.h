#pragma once
// The root of a UI: lays out its root rectangle for the screen (or camera,
// or places nothing in world mode), walks its elements in hierarchy order
// (children after parents, so they draw on top) and builds the frame's
// draw list for the renderer. Also answers the pointer hit tests of its
// graphics. Canvases below another canvas are part of that canvas.

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/DrawList2D.h"
#include "engine/ui/UIRect.h"

namespace engine {

class Camera;
class Graphic;
class Renderer;
class Transform;

enum class RenderMode : int32_t { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };
template <>
inline const EnumInfo* EnumNames<RenderMode>() {
    static EnumInfo i{{{"ScreenSpaceOverlay", 0}, {"ScreenSpaceCamera", 1}, {"WorldSpace", 2}}};
    return &i;
}

class Canvas : public Component {
    ENGINE_COMPONENT(Canvas)

    RenderMode renderMode = RenderMode::ScreenSpaceOverlay;
    // ScreenSpaceCamera: the camera that draws the canvas (none = drawn as
    // an overlay). WorldSpace: the camera for pointer events (none = main camera).
    Camera* worldCamera = nullptr;
    float planeDistance = 100.0f;
    int32_t sortingOrder = 0;

    ~Canvas() override;

    bool IsRootCanvas() const;
    Canvas* RootCanvas();
    // The scale factor of the last layout (canvas units to pixels).
    float ScaleFactor() const { return m_ScaleFactor; }
    // The camera pointer events on this canvas are seen through (null for overlays).
    Camera* EventCamera() const;
    // The effective mode: a camera canvas without camera is an overlay.
    RenderMode EffectiveMode() const;

    // One drawn graphic of the last walk, with its element-to-root matrix.
    struct Item {
        Graphic* graphic = nullptr;
        Matrix4 toRoot{1.0f};
        float alpha = 1.0f;
        bool blocksRaycasts = true;
        int clip = -1; // index into Clips(), -1 = none
    };

    // Lays out the root and walks the elements; with `buildDrawList` also
    // rebuilds dirty meshes and fills the draw list.
    void UpdateCanvas(bool buildDrawList);
    const std::vector<Item>& Items() const { return m_Items; }
    const std::vector<Rect>& Clips() const { return m_Clips; } // root-local
    const DrawList2D& GetDrawList() const { return m_DrawList; }
    // Hands the draw list to the renderer in the canvas's mode.
    void Submit(Renderer& renderer);

    // Screen point to the root's local plane; false when it misses (no
    // camera for a world canvas, ray parallel to or behind the canvas).
    bool ScreenToRoot(const Vector2& screen, Vector2& rootLocal) const;
    // Where a root-local point lands in the draw list's space.
    Vector2 RootToSurface(const Vector2& p) const { return m_SurfaceOffset + p * m_SurfaceScale; }

    // Enabled canvases in the order they were enabled.
    static const std::vector<Canvas*>& All();

    void Fields(FieldVisitor& v) override;

protected:
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    void LayoutRoot();
    void Walk(Transform* t, const Rect& parentRect, const Matrix4& toRoot, float alpha, bool blocks, int clip, bool draw);
    void Emit(const Item& item);
    void Unregister();

    float m_ScaleFactor = 1.0f;
    Vector2 m_SurfaceOffset{0, 0};
    float m_SurfaceScale = 1.0f;
    Vector4 m_PixelRect{0, 0, 0, 0}; // camera mode: the camera's viewport
    std::vector<Item> m_Items;
    std::vector<Rect> m_Clips;
    DrawList2D m_DrawList;
    std::vector<UIVertex> m_Scratch;
    int m_CurrentClip = -1;
};

} // namespace engine
