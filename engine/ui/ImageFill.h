#pragma once
// Geometry of a filled image: the part of the rect that a horizontal,
// vertical or radial fill of `amount` (0..1) covers, built in the unit
// square and mapped onto the rect (so radial fills follow the rect's shape).

#include "engine/ui/Image.h"
#include "engine/ui/UIMeshBuffer.h"

namespace engine::ui {

void FillGeometry(UIMeshBuffer& vh, const Rect& r, const Vector2& uv0, const Vector2& uv1, const Color& color,
                  FillMethod method, int32_t origin, float amount, bool clockwise);

} // namespace engine::ui
