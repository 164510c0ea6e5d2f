/*
 * Lets a press raise the scene event first and the code subscribers second, provided the button is
 * active and interactable.
 */
#include "engine/ui/Button.h"

namespace engine {

void Button::Press() {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    onClick.Invoke();
    SafeEvent::Invoke(Clicked);
}

void Button::OnPointerClick(PointerEventData& e) { Press(); }

void Button::Fields(FieldVisitor& v) {
    Selectable::Fields(v);
    Field(v, "onClick", onClick);
}

} // namespace engine
