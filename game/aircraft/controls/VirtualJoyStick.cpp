/*
 * Turns pointer events into an input vector and passes it to scene events. Press and drag share
 * stick_core::Touch, while release zeroes the vector directly. The handlers also set a pressed
 * flag, which the physics step hands to stick_core::Step along with the knob and fade settings.
 */
#include "game/aircraft/controls/VirtualJoyStick.h"

#include "engine/core/Log.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"

using engine::Vector2;

void VirtualJoyStick::Fields(engine::FieldVisitor& v) {
    Field(v, "backgroundImage", backgroundImage);
    Field(v, "joystickImage", joystickImage);
    Field(v, "joystickReturnRate", joystickReturnRate);
    Field(v, "normalAlpha", normalAlpha);
    Field(v, "pressedAlpha", pressedAlpha);
    Field(v, "joyStickFadeAlpha", joyStickFadeAlpha);
    Field(v, "fadeAlphaSpeed", fadeAlphaSpeed);
    Field(v, "OnStartMoveEvent", OnStartMoveEvent);
    Field(v, "OnMoveEvent", OnMoveEvent);
    Field(v, "OnEndMoveEvent", OnEndMoveEvent);
}

void VirtualJoyStick::Awake() {
    // A missing base is only logged; the component keeps running.
    if (!backgroundImage) engine::Log::Error("VirtualJoyStick on {0} has no backgroundImage", Name());
    m_CanvasGroup = GetComponent<engine::CanvasGroup>();
}

void VirtualJoyStick::OnPointerDown(engine::PointerEventData& e) {
    m_IsPressed = true;
    // Must come before the event, so that listeners receive this touch's value.
    stick_core::Touch(backgroundImage, joystickImage, e, m_CurrentInputVector);
    OnStartMoveEvent.Invoke(m_CurrentInputVector);
}

void VirtualJoyStick::OnInitializePotentialDrag(engine::PointerEventData& e) {
    // The stick follows the finger from the first pixel.
    e.useDragThreshold = false;
}

void VirtualJoyStick::OnDrag(engine::PointerEventData& e) {
    m_IsPressed = true;
    stick_core::Touch(backgroundImage, joystickImage, e, m_CurrentInputVector);
    OnMoveEvent.Invoke(m_CurrentInputVector);
}

void VirtualJoyStick::OnPointerUp(engine::PointerEventData&) {
    m_IsPressed = false;
    // Cleared before the event, so listeners that poll GetInputVector() also read (0, 0).
    m_CurrentInputVector = Vector2{0, 0};
    OnEndMoveEvent.Invoke(m_CurrentInputVector);
}

void VirtualJoyStick::FixedUpdate() {
    // The group cached in Awake is checked again each step, and null is passed once it is no
    // longer alive.
    stick_core::Step(joystickImage, m_CanvasGroup && engine::Alive(m_CanvasGroup) ? m_CanvasGroup : nullptr, m_IsPressed,
                     joystickReturnRate, normalAlpha, pressedAlpha, joyStickFadeAlpha, fadeAlphaSpeed);
}
