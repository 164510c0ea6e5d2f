/*
 * Forwards each pointer notification to the scene event of the same kind. The pointer data is
 * dropped on the way, so listeners learn that something happened but not where.
 */
#pragma once
// Scene-configurable events for the pointer notifications of an element
// (e.g. "end of a drag on the thrust slider sets it back to zero").

#include "engine/core/SceneEvent.h"
#include "engine/ui/Selectable.h"

namespace engine {

// A further notification needs four matching parts: the handler interface, a SceneEvent, an
// override that invokes it and an entry in Fields.
class EventTrigger : public Component,
                     public IPointerEnterHandler,
                     public IPointerExitHandler,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler {
    ENGINE_COMPONENT(EventTrigger)

    SceneEvent pointerEnter, pointerExit, pointerDown, pointerUp, pointerClick, beginDrag, drag, endDrag;

    // Unlike Button::Press, these handlers make no check of their own for an active or
    // interactable element; being called is enough to raise the event.
    void OnPointerEnter(PointerEventData&) override { pointerEnter.Invoke(); }
    void OnPointerExit(PointerEventData&) override { pointerExit.Invoke(); }
    void OnPointerDown(PointerEventData&) override { pointerDown.Invoke(); }
    void OnPointerUp(PointerEventData&) override { pointerUp.Invoke(); }
    void OnPointerClick(PointerEventData&) override { pointerClick.Invoke(); }
    void OnBeginDrag(PointerEventData&) override { beginDrag.Invoke(); }
    void OnDrag(PointerEventData&) override { drag.Invoke(); }
    void OnEndDrag(PointerEventData&) override { endDrag.Invoke(); }

    // An event left out here would still fire but would be unknown to the field visitor.
    void Fields(FieldVisitor& v) override {
        Field(v, "pointerEnter", pointerEnter);
        Field(v, "pointerExit", pointerExit);
        Field(v, "pointerDown", pointerDown);
        Field(v, "pointerUp", pointerUp);
        Field(v, "pointerClick", pointerClick);
        Field(v, "beginDrag", beginDrag);
        Field(v, "drag", drag);
        Field(v, "endDrag", endDrag);
    }
};

} // namespace engine
