/*
 * Turns a tree of UI elements into a draw list. UpdateCanvas sizes the root through LayoutRoot,
 * then Walk visits the tree, gathering Items and Clips in root-local space, and while building,
 * Emit appends each enabled graphic's mesh. LayoutRoot also sets the surface offset and scale that
 * RootToSurface uses for vertices and ScreenToRoot undoes for pointers in the screen modes, so
 * both rely on the last layout. Submit comes after a build, since it only hands over the list
 * already there.
 */
#include "engine/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIGeometry.h"

namespace engine {

namespace {
std::vector<Canvas*>& Registry() {
    static std::vector<Canvas*> all;
    return all;
}
} // namespace

const std::vector<Canvas*>& Canvas::All() { return Registry(); }

Canvas::~Canvas() { Unregister(); }

// Erasing an absent pointer does nothing, so disable, destroy and the destructor can all call this
// in turn.
void Canvas::Unregister() { std::erase(Registry(), this); }

void Canvas::OnEnable() {
    // The search keeps one entry per canvas. Nested canvases register too, so All() is not limited
    // to roots.
    if (std::find(Registry().begin(), Registry().end(), this) == Registry().end()) Registry().push_back(this);
    // Elements report true world positions from the start, not only after the first frame.
    if (IsRootCanvas()) LayoutRoot();
}
void Canvas::OnDisable() { Unregister(); }
void Canvas::OnDestroy() { Unregister(); }

void Canvas::Fields(FieldVisitor& v) {
    Field(v, "renderMode", renderMode);
    Field(v, "worldCamera", worldCamera);
    Field(v, "planeDistance", planeDistance);
    Field(v, "sortingOrder", sortingOrder);
}

bool Canvas::IsRootCanvas() const {
    const SceneObject* parent = GetObject() ? GetObject()->Parent() : nullptr;
    // The search begins at the parent so that this canvas does not find itself.
    return !parent || parent->GetComponentInParent<Canvas>() == nullptr;
}

Canvas* Canvas::RootCanvas() {
    Canvas* root = this;
    // Goes on to the top instead of stopping at the first hit, so the outermost canvas wins.
    for (SceneObject* o = GetObject() ? GetObject()->Parent() : nullptr; o; o = o->Parent())
        if (Canvas* c = o->GetComponent<Canvas>()) root = c;
    return root;
}

RenderMode Canvas::EffectiveMode() const {
    if (renderMode == RenderMode::ScreenSpaceCamera && !Alive(worldCamera)) return RenderMode::ScreenSpaceOverlay;
    return renderMode;
}

Camera* Canvas::EventCamera() const {
    switch (EffectiveMode()) {
    case RenderMode::ScreenSpaceOverlay: return nullptr;
    case RenderMode::ScreenSpaceCamera: return worldCamera;
    case RenderMode::WorldSpace: return Alive(worldCamera) ? worldCamera : Camera::Main();
    }
    return nullptr;
}

// Computes the scale factor and the surface mapping, then places the root transform. World mode
// keeps the transform as the scene set it and uses an identity mapping, so its draw list stays in
// root-local units.
void Canvas::LayoutRoot() {
    RectTransform* rt = GetObject()->GetComponent<RectTransform>();
    if (!rt) rt = GetObject()->AddComponent<RectTransform>();
    Transform* t = GetTransform();
    RenderMode mode = EffectiveMode();
    if (mode == RenderMode::WorldSpace) {
        m_ScaleFactor = 1.0f;
        m_SurfaceOffset = {0, 0};
        m_SurfaceScale = 1.0f;
        rt->Refresh();
        return;
    }

    Vector2 pixels(static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height()));
    if (mode == RenderMode::ScreenSpaceCamera) {
        // EffectiveMode reports camera mode only while worldCamera is alive, so it can be
        // dereferenced here and below.
        m_PixelRect = worldCamera->PixelRect();
        pixels = Vector2(m_PixelRect.z, m_PixelRect.w);
    }
    // At least one pixel each way, because the height is a divisor further down.
    pixels = glm::max(pixels, Vector2(1, 1));
    const CanvasScaler* scaler = GetComponent<CanvasScaler>();
    float sf = scaler && scaler->Enabled() ? scaler->ComputeScale(pixels) : 1.0f;
    // The negated comparison also catches NaN. The scale must stay positive and finite, since the
    // root size and ScreenToRoot divide by it.
    if (!(sf > 0.0f) || !std::isfinite(sf)) sf = 1.0f;
    m_ScaleFactor = sf;
    m_SurfaceOffset = pixels * 0.5f;
    m_SurfaceScale = sf;

    // The root rect covers the surface; its pivot sits at the centre.
    if (rt->AnchorMin() != Vector2(0, 0) || rt->AnchorMax() != Vector2(0, 0)) rt->SetAnchors({0, 0}, {0, 0});
    if (rt->Pivot() != Vector2(0.5f, 0.5f)) rt->SetPivot({0.5f, 0.5f});
    // 1920x1080 pixels at scale 2 give a 960x540 root; its corner (-480, -270) maps back to
    // surface (0, 0) with the offset (960, 540).
    rt->SetSizeDelta(pixels / sf);

    Vector3 pos;
    Quaternion rot = IdentityRotation();
    float worldScale = sf;
    if (mode == RenderMode::ScreenSpaceOverlay) {
        pos = Vector3(m_SurfaceOffset, 0.0f);
    } else {
        // Placed in front of the camera so that world positions of the
        // elements project onto the pixels they are drawn at.
        Transform* ct = worldCamera->GetTransform();
        float d = planeDistance > 0.0f ? planeDistance : 100.0f;
        // World height seen by the camera divided by the viewport height. An orthographic size of
        // 5 over 1000 pixels gives 0.01 units per pixel; in perspective the visible height grows
        // with the distance d.
        float unitsPerPixel = worldCamera->orthographic
                                  ? 2.0f * worldCamera->orthographicSize / pixels.y
                                  : 2.0f * d * std::tan(glm::radians(worldCamera->fieldOfView) * 0.5f) / pixels.y;
        rot = ct->Rotation();
        pos = ct->Position() + ct->Forward() * d;
        worldScale = sf * unitsPerPixel;
    }
    if (t->Position() != pos) t->SetPosition(pos);
    if (t->Rotation() != rot) t->SetRotation(rot);
    Vector3 scale(worldScale, worldScale, worldScale);
    if (t->LocalScale() != scale) t->SetLocalScale(scale);
    rt->Refresh();
}

// Items and clips are renewed on every call, but the draw list only when building; otherwise the
// previous list stays.
void Canvas::UpdateCanvas(bool buildDrawList) {
    m_Items.clear();
    m_Clips.clear();
    if (!GetObject()) return;
    LayoutRoot();
    if (buildDrawList) {
        m_DrawList.Clear();
        m_CurrentClip = -1;
    }
    Walk(GetTransform(), Rect{}, Matrix4(1.0f), 1.0f, true, -1, buildDrawList);
    // Emit leaves its last clip pushed, so it is popped here to balance the list.
    if (buildDrawList && m_CurrentClip >= 0) m_DrawList.PopClip();
}

// Depth-first, parent before children. Alpha, blocks and clip are passed by value, so a change
// made for one element reaches its subtree but not its siblings.
void Canvas::Walk(Transform* t, const Rect& parentRect, const Matrix4& toRoot, float alpha, bool blocks, int clip,
                  bool draw) {
    SceneObject* o = t->GetObject();
    // Leaves out the whole subtree, not just this object.
    if (!o->ActiveInHierarchy()) return;
    RectTransform* rt = o->GetComponent<RectTransform>();
    Matrix4 m = toRoot;
    // The root's own transform stays out of the matrix, which keeps items root-local, and
    // LayoutRoot has already refreshed its rect.
    if (t != GetTransform()) {
        if (rt) rt->RefreshWith(parentRect);
        m = toRoot * ui::LocalMatrix(*t);
    }
    // Objects without a rect transform are walked the slow way (rare in a UI).
    const CanvasGroup* group = rt ? rt->CachedParts().group : o->GetComponent<CanvasGroup>();
    const RectMask2D* mask = rt ? rt->CachedParts().mask : nullptr;
    if (group && group->Enabled()) {
        // A group of 0.5 inside another of 0.5 gives 0.25; with ignoreParentGroups it gives 0.5.
        alpha = group->ignoreParentGroups ? group->alpha : alpha * group->alpha;
        blocks = group->ignoreParentGroups ? group->blocksRaycasts : blocks && group->blocksRaycasts;
    }
    if (rt) {
        for (Graphic* graphic : rt->CachedParts().graphics) {
            if (!graphic->Enabled()) continue;
            // Takes the clip before this object's own mask is applied, so a mask cuts its
            // descendants but not the graphics on its own object.
            Item item{graphic, m, alpha, blocks, clip};
            m_Items.push_back(item);
            if (draw) Emit(item);
        }
    }
    Rect myRect = rt ? rt->CurrentRect() : Rect{};
    if (mask && mask->Enabled()) {
        Rect box = ui::TransformedBounds(m, myRect);
        // Each stored box already includes the masks above it, so one index describes the full
        // nesting. Indices stay valid when the vector grows, unlike pointers.
        if (clip >= 0) box = ui::Intersect(box, m_Clips[static_cast<size_t>(clip)]);
        m_Clips.push_back(box);
        clip = static_cast<int>(m_Clips.size()) - 1;
    }
    for (Transform* child : t->Children()) Walk(child, myRect, m, alpha, blocks, clip, draw);
}

void Canvas::Emit(const Item& item) {
    const UIMeshBuffer& mesh = item.graphic->GetMesh();
    // Returns before the clip is touched, so empty meshes cause no clip changes.
    if (mesh.vertices.empty() || mesh.indices.empty()) return;
    // Consecutive items with the same clip share one push. The old clip is popped before a new one
    // is pushed, so at most one is active.
    if (item.clip != m_CurrentClip) {
        if (m_CurrentClip >= 0) m_DrawList.PopClip();
        if (item.clip >= 0) {
            const Rect& c = m_Clips[static_cast<size_t>(item.clip)];
            Vector2 mn = RootToSurface(c.Min()), mx = RootToSurface(c.Max());
            m_DrawList.PushClip(glm::vec4(mn.x, mn.y, mx.x - mn.x, mx.y - mn.y));
        }
        m_CurrentClip = item.clip;
    }
    const Color tint = item.graphic->Tint();
    const bool keepZ = EffectiveMode() == RenderMode::WorldSpace;
    m_Scratch.resize(mesh.vertices.size());
    for (size_t i = 0; i < mesh.vertices.size(); ++i) {
        const UIVertex& v = mesh.vertices[i];
        Vector4 p = item.toRoot * Vector4(v.position, 1.0f);
        Vector2 s = RootToSurface(Vector2(p));
        // Depth is kept only in world mode; the screen modes flatten the vertices.
        m_Scratch[i].position = Vector3(s, keepZ ? p.z : 0.0f);
        m_Scratch[i].color = Color(v.color.r * tint.r, v.color.g * tint.g, v.color.b * tint.b,
                                   v.color.a * tint.a * item.alpha);
        m_Scratch[i].uv = v.uv;
    }
    m_DrawList.AddTriangles(m_Scratch.data(), m_Scratch.size(), mesh.indices.data(), mesh.indices.size(),
                            item.graphic->MainTexture());
}

void Canvas::Submit(Renderer& renderer) {
    if (m_DrawList.indices.empty()) return;
    switch (EffectiveMode()) {
    case RenderMode::ScreenSpaceOverlay: renderer.SubmitOverlay(&m_DrawList, sortingOrder); break;
    // The vertices are already in viewport pixels, hence the identity matrix.
    case RenderMode::ScreenSpaceCamera: renderer.SubmitCameraUI(&m_DrawList, worldCamera, Matrix4(1.0f), sortingOrder); break;
    case RenderMode::WorldSpace:
        renderer.SubmitWorldUI(&m_DrawList, GetTransform()->LocalToWorldMatrix(), GetObject()->Layer());
        break;
    }
}

// Inverse of RootToSurface for the screen modes. With a viewport at (100, 0) of 800x600 and scale
// 2, screen (500, 300) becomes (500 - 100 - 400) / 2 = 0 and (300 - 300) / 2 = 0, the root's
// centre.
bool Canvas::ScreenToRoot(const Vector2& screen, Vector2& rootLocal) const {
    switch (EffectiveMode()) {
    case RenderMode::ScreenSpaceOverlay: rootLocal = (screen - m_SurfaceOffset) / m_SurfaceScale; return true;
    case RenderMode::ScreenSpaceCamera:
        rootLocal = (screen - Vector2(m_PixelRect.x, m_PixelRect.y) - m_SurfaceOffset) / m_SurfaceScale;
        return true;
    case RenderMode::WorldSpace: {
        Camera* cam = EventCamera();
        if (!cam) return false;
        Ray ray = cam->ScreenPointToRay(Vector3(screen, 0.0f));
        return ui::RayToPlaneLocal(GetTransform()->LocalToWorldMatrix(), ray.origin, ray.direction, rootLocal);
    }
    }
    return false;
}

} // namespace engine
