#pragma once
// Conversions between screen pixels and UI rectangles. `camera` is the
// canvas's camera (null for overlay canvases, whose world space is the
// screen in pixels). Work in the rect's own plane without inverting its
// matrix, so mirrored and zero-z-scale elements convert correctly.

#include "engine/math/Types.h"

namespace engine {

class Camera;
class RectTransform;

class RectTransformUtility {
public:
    // The point of the rect's local plane under a screen point; false when
    // the plane is seen edge-on or lies behind the camera.
    static bool ScreenPointToLocalPointInRectangle(RectTransform* rect, const Vector2& screenPoint, const Camera* camera,
                                                   Vector2& localPoint);
    // The world point of the rect's plane under a screen point.
    static bool ScreenPointToWorldPointInRectangle(RectTransform* rect, const Vector2& screenPoint, const Camera* camera,
                                                   Vector3& worldPoint);
    static bool RectangleContainsScreenPoint(RectTransform* rect, const Vector2& screenPoint, const Camera* camera);
    // Screen pixels of a world point (through the camera, or x, y as they are without one).
    static Vector2 WorldToScreenPoint(const Camera* camera, const Vector3& worldPoint);
};

} // namespace engine
