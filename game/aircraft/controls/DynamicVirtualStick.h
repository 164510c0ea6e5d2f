#pragma once
// An on-screen stick that appears where the finger lands: pressing inside
// its touch area moves the base there (kept inside the area), then the
// stick works like the fixed one. Its start and end events are raised the
// other way round from VirtualJoyStick's: OnEndMoveEvent on press,
// OnStartMoveEvent on release.

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/SceneEvent.h"
#include "engine/ui/PointerEvents.h"
#include "game/aircraft/controls/StickCore.h"

class DynamicVirtualStick : public engine::Component,
                            public engine::IPointerDownHandler,
                            public engine::IPointerUpHandler,
                            public engine::IInitializePotentialDragHandler,
                            public engine::IDragHandler {
    ENGINE_COMPONENT(DynamicVirtualStick)

public:
    using DynamicJoyStickEvent = engine::SceneEventOf<engine::Vector2>;

    engine::Image* screenImage = nullptr;     // the touch area the stick is placed in
    engine::Image* backgroundImage = nullptr; // the base
    engine::Image* joystickImage = nullptr;   // the knob, a child of the base anchored at its centre
    float joystickReturnRate = 20.0f;         // UI units per physics step
    float normalAlpha = 0.5f;
    float pressedAlpha = 1.0f;
    bool joyStickFadeAlpha = false;
    float fadeAlphaSpeed = 0.1f; // per physics step

    DynamicJoyStickEvent OnStartMoveEvent; // on release, with (0, 0)
    DynamicJoyStickEvent OnMoveEvent;      // on each drag
    DynamicJoyStickEvent OnEndMoveEvent;   // on press, with the new value

    engine::Vector2 GetInputVector() const { return m_CurrentInputVector; }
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
    // Moves the base under the press, clamped to the touch area.
    void PlaceBase(const engine::PointerEventData& e);

    engine::CanvasGroup* m_CanvasGroup = nullptr;
    bool m_IsPressed = false;
    engine::Vector2 m_CurrentInputVector{0, 0};
};
