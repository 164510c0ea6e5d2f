#pragma once
// 2D maths of the UI. Elements are flat: hit tests and drawing use only the
// x and y columns of their matrices, so a zero z scale (which makes a 4x4
// matrix singular) never breaks them; nothing here inverts a 4x4 matrix.

#include "engine/core/Transform.h"
#include "engine/math/Types.h"
#include "engine/ui/UIRect.h"

namespace engine::ui {

// Translation * rotation * scale of a Transform's local pose.
Matrix4 LocalMatrix(const Transform& t);

// Bounding box of a local rect mapped through `m` (x, y only).
Rect TransformedBounds(const Matrix4& m, const Rect& r);
Rect Intersect(const Rect& a, const Rect& b);

// The local point (x, y in the plane of `m`) that maps onto the point `p`
// when looking along z (overlay and canvas-local hit tests). False when the
// element is seen edge-on (zero area in x, y).
bool PointToLocal(const Matrix4& m, const Vector2& p, Vector2& local);

// The local point of the plane of `m` (its x and y axes through its origin)
// hit by a ray; false when the ray is parallel to the plane, points away
// from it, or the plane is degenerate.
bool RayToPlaneLocal(const Matrix4& m, const Vector3& origin, const Vector3& direction, Vector2& local);

} // namespace engine::ui
