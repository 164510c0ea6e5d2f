#pragma once
// An on-screen press button: its picture shrinks (and may fade) while it is
// held, and it reports press, release and click through scene-configurable
// events and, for code such as the touch input, through callback lists.

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Fields.h"
#include "engine/core/SceneEvent.h"
#include "engine/ui/PointerEvents.h"

namespace engine {
class Image;
class CanvasGroup;
}

class VirtualButton : public engine::Component,
                      public engine::IPointerDownHandler,
                      public engine::IPointerUpHandler,
                      public engine::IPointerClickHandler {
    ENGINE_COMPONENT(VirtualButton)

public:
    engine::Image* BGImage = nullptr;
    float BGScaleWhenPress = 0.7f;
    bool useAnimation = false;
    float animationSpeed = 30.0f; // UI units per physics step
    float normalAlpha = 1.0f;
    float pressedAlpha = 1.0f;
    bool buttonFadeAlpha = false;
    float fadeAlphaSpeed = 0.1f; // per physics step

    engine::SceneEvent OnPointerDownEvent;
    engine::SceneEvent OnPointerUpEvent;
    engine::SceneEvent OnPointerClickEvent;

    // Code subscribers, raised right after the matching scene event.
    engine::CallbackList<> PointerDownCallbacks;
    engine::CallbackList<> PointerUpCallbacks;
    engine::CallbackList<> PointerClickCallbacks;

    bool IsPressed() const { return m_IsPressed; }

    void OnPointerDown(engine::PointerEventData& e) override;
    void OnPointerUp(engine::PointerEventData& e) override;
    void OnPointerClick(engine::PointerEventData& e) override;

    void Fields(engine::FieldVisitor& v) override;

protected:
    void Awake() override;
    void FixedUpdate() override;

private:
    engine::Vector2 m_OriginalSize{0, 0};
    engine::Vector2 m_PressSize{0, 0};
    bool m_IsPressed = false;
    engine::CanvasGroup* m_CanvasGroup = nullptr;
};
