/*
 * Turns pointer events into a pressed flag and notifications, while FixedUpdate moves the
 * picture's size and the group's opacity towards the state the flag names. Awake takes the
 * picture's current size as the released size, so the picture must be assigned and sized before
 * then.
 */
#include "game/aircraft/controls/VirtualButton.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/aircraft/controls/StickCore.h"

using engine::Vector2;

void VirtualButton::Fields(engine::FieldVisitor& v) {
    Field(v, "BGImage", BGImage);
    Field(v, "BGScaleWhenPress", BGScaleWhenPress);
    Field(v, "useAnimation", useAnimation);
    Field(v, "animationSpeed", animationSpeed);
    Field(v, "normalAlpha", normalAlpha);
    Field(v, "pressedAlpha", pressedAlpha);
    Field(v, "buttonFadeAlpha", buttonFadeAlpha);
    Field(v, "fadeAlphaSpeed", fadeAlphaSpeed);
    Field(v, "OnPointerDownEvent", OnPointerDownEvent);
    Field(v, "OnPointerUpEvent", OnPointerUpEvent);
    Field(v, "OnPointerClickEvent", OnPointerClickEvent);
}

void VirtualButton::Awake() {
    if (BGImage && engine::Alive(BGImage)) {
        if (engine::RectTransform* rt = BGImage->GetRectTransform()) m_OriginalSize = rt->SizeDelta();
    }
    // Worked out once, so a later change to BGScaleWhenPress does not reach the pressed size.
    m_PressSize = m_OriginalSize * BGScaleWhenPress;
    // Without a group on the object the button simply does not fade.
    m_CanvasGroup = GetComponent<engine::CanvasGroup>();
    if (m_CanvasGroup) m_CanvasGroup->alpha = normalAlpha;
}

void VirtualButton::OnPointerDown(engine::PointerEventData&) {
    // Set before the listeners run, so they already find the new state; scene events go out ahead
    // of the callbacks.
    m_IsPressed = true;
    OnPointerDownEvent.Invoke();
    engine::SafeEvent::Invoke(PointerDownCallbacks);
}

void VirtualButton::OnPointerUp(engine::PointerEventData&) {
    m_IsPressed = false;
    OnPointerUpEvent.Invoke();
    engine::SafeEvent::Invoke(PointerUpCallbacks);
}

void VirtualButton::OnPointerClick(engine::PointerEventData&) {
    OnPointerClickEvent.Invoke();
    engine::SafeEvent::Invoke(PointerClickCallbacks);
}

void VirtualButton::FixedUpdate() {
    if (BGImage && engine::Alive(BGImage)) {
        if (engine::RectTransform* rt = BGImage->GetRectTransform()) {
            Vector2 target = m_IsPressed ? m_PressSize : m_OriginalSize;
            // The speed is a distance per physics step: from (60, 80) to (30, 40) is 50, so a
            // speed of 10 takes five steps.
            Vector2 size = useAnimation ? stick_core::MoveTowards(rt->SizeDelta(), target, animationSpeed) : target;
            // A button at rest does not touch its layout.
            if (size != rt->SizeDelta()) rt->SetSizeDelta(size);
        }
    }
    if (m_CanvasGroup && engine::Alive(m_CanvasGroup))
        stick_core::StepAlpha(m_CanvasGroup, m_IsPressed ? pressedAlpha : normalAlpha, buttonFadeAlpha, fadeAlphaSpeed);
}
