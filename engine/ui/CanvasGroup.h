#pragma once
// Settings shared by a UI subtree: its alpha multiplies every graphic
// below it, `interactable` false disables the selectables below it and
// `blocksRaycasts` false lets pointers pass through its graphics.

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

class CanvasGroup : public Component {
    ENGINE_COMPONENT(CanvasGroup)

    float alpha = 1.0f;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false; // start afresh instead of combining with the groups above

    void Fields(FieldVisitor& v) override {
        Field(v, "alpha", alpha);
        Field(v, "interactable", interactable);
        Field(v, "blocksRaycasts", blocksRaycasts);
        Field(v, "ignoreParentGroups", ignoreParentGroups);
    }
};

} // namespace engine
