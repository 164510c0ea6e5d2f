#pragma once
// Lets the player drag a UI element around: while the pointer that pressed
// it is down, the element follows that pointer each frame. It keeps the
// scene-configurable pointer events of an event trigger.

#include "engine/math/Types.h"
#include "engine/ui/EventTrigger.h"

class UIElementDragger : public engine::EventTrigger {
    ENGINE_COMPONENT(UIElementDragger)

public:
    bool dragging = false;

    void OnPointerDown(engine::PointerEventData& e) override;
    void OnPointerUp(engine::PointerEventData& e) override;
    void OnDrag(engine::PointerEventData& e) override;

    void Fields(engine::FieldVisitor& v) override;

protected:
    void Update() override;

private:
    // Puts the element's pivot under a screen point.
    void MoveTo(const engine::Vector2& screen);

    int m_PointerId = -1;
    engine::Vector2 m_PointerPosition{0, 0};
    engine::Camera* m_Camera = nullptr;
};
