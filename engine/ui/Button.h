#pragma once
// A push button: a click (press and release on it) while interactable
// raises onClick (scene-configurable) and Clicked (code subscribers).

#include "engine/core/Event.h"
#include "engine/core/SceneEvent.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
    ENGINE_COMPONENT(Button)

    SceneEvent onClick;
    CallbackList<> Clicked;

    // Acts as a click would (menus driven by keys or gamepads).
    void Press();
    void OnPointerClick(PointerEventData& e) override;

    void Fields(FieldVisitor& v) override;
};

} // namespace engine
