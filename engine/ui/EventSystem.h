#pragma once
// The scene's pointer-event settings. Its Update hands this frame's pointer
// events to the UI module early in the frame, so handlers see presses in
// the same frame's Update; without one, the module handles them in the
// render phase.

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

class EventSystem : public Component {
    ENGINE_COMPONENT(EventSystem)

    int32_t pixelDragThreshold = 10;

    void Fields(FieldVisitor& v) override { Field(v, "pixelDragThreshold", pixelDragThreshold); }

protected:
    void Update() override;
};

} // namespace engine
