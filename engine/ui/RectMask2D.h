#pragma once
// Clips the graphics below this element to its rectangle (its bounding box
// on the canvas when rotated), for drawing and for pointer hits alike.

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

class RectMask2D : public Component {
    ENGINE_COMPONENT(RectMask2D)
};

} // namespace engine
