#pragma once
// An on-screen stick fixed in place: a base with a knob. Pressing or
// dragging inside (or beyond) the base gives a value of length at most 1,
// horizontal and vertical each in -1..1; it reads (0, 0) from release until
// the next press, while the knob glides back to the centre.

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/SceneEvent.h"
#include "engine/ui/PointerEvents.h"
#include "game/aircraft/controls/StickCore.h"

class VirtualJoyStick : public engine::Component,
                        public engine::IPointerDownHandler,
                        public engine::IPointerUpHandler,
                        public engine::IInitializePotentialDragHandler,
                        public engine::IDragHandler {
    ENGINE_COMPONENT(VirtualJoyStick)

public:
    using VirtualJoyStickEvent = engine::SceneEventOf<engine::Vector2>;

    engine::Image* backgroundImage = nullptr; // the base
    engine::Image* joystickImage = nullptr;   // the knob, a child of the base anchored at its centre
    float joystickReturnRate = 20.0f;         // UI units per physics step
    float normalAlpha = 1.0f;
    float pressedAlpha = 1.0f;
    bool joyStickFadeAlpha = false;
    float fadeAlphaSpeed = 0.1f; // per physics step

    VirtualJoyStickEvent OnStartMoveEvent; // on press, with the new value
    VirtualJoyStickEvent OnMoveEvent;      // on each drag
    VirtualJoyStickEvent OnEndMoveEvent;   // on release, with (0, 0)

    engine::Vector2 GetInputVector() const { return m_CurrentInputVector; }
    float Horizontal() const { return m_CurrentInputVector.x; }
    float Vertical() const { return m_CurrentInputVector.y; }
    bool IsPressed() const { return m_IsPressed; }

    void OnPointerDown(engine::PointerEventData& e) override;
    void OnInitializePotentialDrag(engine::PointerEventData& e) override;
    void OnDrag(engine::PointerEventData& e) override;
    void OnPointerUp(engine::PointerEventData& e) override;

    void Fields(engine::FieldVisitor& v) override;

protected:
    void Awake() override;
    void FixedUpdate() override;

private:
    engine::CanvasGroup* m_CanvasGroup = nullptr;
    bool m_IsPressed = false;
    engine::Vector2 m_CurrentInputVector{0, 0};
};
