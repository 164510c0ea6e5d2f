#pragma once
// Base of interactive UI controls: an interactable flag (also switched off
// by a CanvasGroup above with interactable false), hover and press state,
// and a colour tint of a target graphic for the normal, highlighted,
// pressed and disabled states.

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class Graphic;

enum class SelectableTransition : int32_t { None = 0, ColorTint = 1 };
template <>
inline const EnumInfo* EnumNames<SelectableTransition>() {
    static EnumInfo i{{{"None", 0}, {"ColorTint", 1}}};
    return &i;
}

struct ColorBlock {
    Color normalColor{1, 1, 1, 1};
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1.0f;
    float fadeDuration = 0.1f; // seconds of real time; 0 = at once

    void Fields(FieldVisitor& v);
};

class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
    ENGINE_COMPONENT(Selectable)

    Graphic* targetGraphic = nullptr; // none = the graphic on the same object
    SelectableTransition transition = SelectableTransition::ColorTint;
    ColorBlock colors;

    bool Interactable() const { return m_Interactable; }
    void SetInteractable(bool v);
    // Own flag, and every CanvasGroup above allows interaction.
    bool IsInteractable() const;
    bool IsPressed() const { return m_Pressed; }
    bool IsHighlighted() const { return m_Hovered; }

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnPointerEnter(PointerEventData& e) override;
    void OnPointerExit(PointerEventData& e) override;

    void Fields(FieldVisitor& v) override;

protected:
    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    // The tint the current state asks for.
    Color StateColor() const;
    void ApplyState(bool instant);

private:
    bool m_Interactable = true;
    bool m_Pressed = false;
    bool m_Hovered = false;
    Color m_From{1, 1, 1, 1}, m_To{1, 1, 1, 1};
    float m_FadeTime = 0.0f;
    bool m_Fading = false;
};

} // namespace engine
