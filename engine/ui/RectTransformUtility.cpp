/*
 * Converts between screen pixels and a rect's plane. PlanePoint does the shared work: without a
 * camera it uses the screen point as a world position, otherwise it meets the plane with a camera
 * ray. The public queries return false when it finds no point, and leave the caller's output
 * untouched.
 */
#include "engine/ui/RectTransformUtility.h"

#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIGeometry.h"

namespace engine {

namespace {
bool PlanePoint(RectTransform* rect, const Vector2& screen, const Camera* camera, Vector2& local) {
    if (!Alive(rect) || !rect->GetTransform()) return false;
    // Must come before the matrix is read, as a refresh may move the Transform.
    rect->Refresh();
    const Matrix4& m = rect->GetTransform()->LocalToWorldMatrix();
    if (!camera) return ui::PointToLocal(m, screen, local);
    Ray ray = camera->ScreenPointToRay(Vector3(screen, 0.0f));
    return ui::RayToPlaneLocal(m, ray.origin, ray.direction, local);
}
} // namespace

bool RectTransformUtility::ScreenPointToLocalPointInRectangle(RectTransform* rect, const Vector2& screenPoint,
                                                              const Camera* camera, Vector2& localPoint) {
    Vector2 local;
    if (!PlanePoint(rect, screenPoint, camera, local)) return false;
    localPoint = local;
    return true;
}

bool RectTransformUtility::ScreenPointToWorldPointInRectangle(RectTransform* rect, const Vector2& screenPoint,
                                                              const Camera* camera, Vector3& worldPoint) {
    Vector2 local;
    if (!PlanePoint(rect, screenPoint, camera, local)) return false;
    // The point lies in the rect's plane, hence z 0; w 1 makes the matrix's translation count.
    worldPoint = Vector3(rect->GetTransform()->LocalToWorldMatrix() * Vector4(local, 0.0f, 1.0f));
    return true;
}

bool RectTransformUtility::RectangleContainsScreenPoint(RectTransform* rect, const Vector2& screenPoint,
                                                        const Camera* camera) {
    Vector2 local;
    // Point and rect share the pivot as origin, so they compare directly.
    return PlanePoint(rect, screenPoint, camera, local) && rect->GetRect().Contains(local);
}

Vector2 RectTransformUtility::WorldToScreenPoint(const Camera* camera, const Vector3& worldPoint) {
    if (!camera) return Vector2(worldPoint);
    return Vector2(camera->WorldToScreenPoint(worldPoint));
}

} // namespace engine
