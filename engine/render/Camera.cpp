/*
 * Turns a camera's transform and lens fields into matrices, and converts points between world,
 * viewport and screen space. PixelRect is the base: Aspect comes from it, the projection uses
 * Aspect, and the screen conversions shift and scale by the rectangle. World to screen passes
 * through viewport coordinates and the way back reverses the steps, with z kept as distance along
 * the forward axis. Nothing is cached, so a changed field counts from the next call.
 */
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/SceneObject.h"
#include "engine/render/SceneQuery.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"

namespace engine {

void Camera::Fields(FieldVisitor& v) {
    Field(v, "fieldOfView", fieldOfView);
    Field(v, "orthographic", orthographic);
    Field(v, "orthographicSize", orthographicSize);
    Field(v, "nearClipPlane", nearClipPlane);
    Field(v, "farClipPlane", farClipPlane);
    Field(v, "rect", rect);
    Field(v, "clearFlags", clearFlags);
    Field(v, "backgroundColor", backgroundColor);
    Field(v, "depth", depth);
    Field(v, "cullingMask", cullingMask);
    Field(v, "targetTexture", targetTexture);
}

namespace {
// Tagged objects without an active, enabled camera are passed over; a null or stopped scene gives
// null.
Camera* MainIn(Scene* s) {
    if (!s || !s->IsRunning()) return nullptr;
    for (SceneObject* o : s->FindObjectsWithTag("MainCamera"))
        if (Camera* c = o->GetComponent<Camera>())
            if (c->IsActiveAndEnabled()) return c;
    return nullptr;
}
} // namespace

// The persistent scene is searched only when the active one has no usable main camera.
Camera* Camera::Main() {
    Engine* e = Engine::Current();
    if (!e) return nullptr;
    if (Camera* c = MainIn(e->Scenes().ActiveScene())) return c;
    return MainIn(&e->Scenes().PersistentScene());
}

void Camera::AllCameras(std::vector<Camera*>& out) {
    render_detail::CollectComponents(out);
    render_detail::StableSortSmall(out, [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
}

int Camera::TargetWidth() const { return targetTexture ? targetTexture->Width() : Screen::Width(); }
int Camera::TargetHeight() const { return targetTexture ? targetTexture->Height() : Screen::Height(); }

// The edges are clamped, not the size: x 0.5 with width 0.75 on an 800 pixel wide target ends at
// 1.0, giving x 400 and width 400.
Vector4 Camera::PixelRect() const {
    float w = float(TargetWidth()), h = float(TargetHeight());
    float x0 = std::clamp(rect.x, 0.0f, 1.0f), y0 = std::clamp(rect.y, 0.0f, 1.0f);
    float x1 = std::clamp(rect.x + rect.z, 0.0f, 1.0f), y1 = std::clamp(rect.y + rect.w, 0.0f, 1.0f);
    return {std::round(x0 * w), std::round(y0 * h), std::round((x1 - x0) * w), std::round((y1 - y0) * h)};
}

float Camera::Aspect() const {
    Vector4 r = PixelRect();
    return r.w > 0 ? r.z / r.w : 1.0f;
}

// Inverts the transform by undoing the position first, then the rotation. The conjugate equals the
// inverse only for a unit quaternion, and the transform's scale is left out.
Matrix4 Camera::WorldToCameraMatrix() const {
    const Transform* t = GetTransform();
    Quaternion q = t->Rotation();
    return glm::mat4_cast(glm::conjugate(q)) * glm::translate(Matrix4(1.0f), -t->Position());
}

Matrix4 Camera::ProjectionMatrix() const {
    float aspect = Aspect();
    // Near stays above zero and far is pushed past it, because the projection divides by their
    // difference.
    float n = std::max(nearClipPlane, 1e-4f);
    float f = std::max(farClipPlane, n + 1e-3f);
    if (orthographic) {
        float h = orthographicSize, w = h * aspect;
        return glm::orthoLH_NO(-w, w, -h, h, n, f);
    }
    // At 0 or 180 degrees the tangent of the half angle would be zero or unbounded.
    float fov = glm::radians(std::clamp(fieldOfView, 0.01f, 179.0f));
    return glm::perspectiveLH_NO(fov, aspect, n, f);
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
    Vector4 view = WorldToCameraMatrix() * Vector4(world, 1.0f);
    Vector4 clip = ProjectionMatrix() * view;
    float w = std::fabs(clip.w) > 1e-12f ? clip.w : 1e-12f;
    // Returns view-space z instead of clip depth, because ViewportToWorldPoint needs that distance
    // to find the point again.
    return {(clip.x / w + 1.0f) * 0.5f, (clip.y / w + 1.0f) * 0.5f, view.z};
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& vp) const {
    Vector4 r = PixelRect();
    return {r.x + vp.x * r.z, r.y + vp.y * r.w, vp.z};
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& s) const {
    Vector4 r = PixelRect();
    return {r.z > 0 ? (s.x - r.x) / r.z : 0.0f, r.w > 0 ? (s.y - r.y) / r.w : 0.0f, s.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const { return ViewportToScreenPoint(WorldToViewportPoint(world)); }

Vector3 Camera::ViewportToWorldPoint(const Vector3& vp) const {
    float nx = vp.x * 2.0f - 1.0f, ny = vp.y * 2.0f - 1.0f, z = vp.z;
    Vector3 local;
    if (orthographic) {
        local = {nx * orthographicSize * Aspect(), ny * orthographicSize, z};
    } else {
        // At 60 degrees t is about 0.577, so at z 10 the top edge lies 5.77 units above the axis.
        float t = std::tan(glm::radians(fieldOfView) * 0.5f);
        local = {nx * z * t * Aspect(), ny * z * t, z};
    }
    const Transform* tr = GetTransform();
    return tr->Position() + tr->Rotation() * local;
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& s) const { return ViewportToWorldPoint(ScreenToViewportPoint(s)); }

Ray Camera::ViewportPointToRay(const Vector3& vp) const {
    Ray r;
    r.origin = ViewportToWorldPoint({vp.x, vp.y, nearClipPlane});
    if (orthographic) {
        r.direction = GetTransform()->Forward();
    } else {
        // With a near plane of zero the origin is the camera position itself and the difference
        // has no direction, hence the forward fallback.
        Vector3 d = r.origin - GetTransform()->Position();
        float l = glm::length(d);
        r.direction = l > 1e-12f ? d / l : GetTransform()->Forward();
    }
    return r;
}

Ray Camera::ScreenPointToRay(const Vector3& s) const { return ViewportPointToRay(ScreenToViewportPoint(s)); }

} // namespace engine
