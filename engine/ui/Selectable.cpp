/*
 * Keeps the press and hover state of a control and fades its target graphic's tint to match.
 * Pointer events and the interactable flag change the state and call ApplyState, which picks the
 * colour and starts a fade; Update then advances the fade. Update also calls ApplyState itself,
 * because a CanvasGroup above can change without telling the control.
 */
#include "engine/ui/Selectable.h"

#include <algorithm>

#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {

void ColorBlock::Fields(FieldVisitor& v) {
    Field(v, "normalColor", normalColor);
    Field(v, "highlightedColor", highlightedColor);
    Field(v, "pressedColor", pressedColor);
    Field(v, "disabledColor", disabledColor);
    Field(v, "colorMultiplier", colorMultiplier);
    Field(v, "fadeDuration", fadeDuration);
}

void Selectable::Fields(FieldVisitor& v) {
    Field(v, "interactable", m_Interactable);
    Field(v, "targetGraphic", targetGraphic);
    Field(v, "transition", transition);
    Field(v, "colors", colors);
}

void Selectable::SetInteractable(bool v) {
    if (v == m_Interactable) return;
    m_Interactable = v;
    // Ends a press in progress, so switching back on does not show the pressed colour.
    if (!v) m_Pressed = false;
    ApplyState(false);
}

bool Selectable::IsInteractable() const {
    if (!m_Interactable) return false;
    for (const SceneObject* o = GetObject(); o; o = o->Parent()) {
        const CanvasGroup* g = o->GetComponent<CanvasGroup>();
        if (!g || !g->Enabled()) continue;
        if (!g->interactable) return false;
        // Tested after the group's own flag: a group that ignores its parents can still block, but
        // nothing above it can.
        if (g->ignoreParentGroups) break;
    }
    return true;
}

void Selectable::Awake() {
    if (!targetGraphic) targetGraphic = GetComponent<Graphic>();
}

void Selectable::OnEnable() { ApplyState(true); }

void Selectable::OnDisable() {
    m_Pressed = false;
    m_Hovered = false;
    if (transition == SelectableTransition::ColorTint && Alive(targetGraphic)) targetGraphic->SetTint(Color::White());
}

Color Selectable::StateColor() const {
    const Color* c = &colors.normalColor;
    // Disabled wins over pressed, and pressed over hovered.
    if (!IsInteractable()) c = &colors.disabledColor;
    else if (m_Pressed) c = &colors.pressedColor;
    else if (m_Hovered) c = &colors.highlightedColor;
    return *c * colors.colorMultiplier;
}

void Selectable::ApplyState(bool instant) {
    if (transition != SelectableTransition::ColorTint || !Alive(targetGraphic)) return;
    Color target = StateColor();
    if (instant || colors.fadeDuration <= 0.0f) {
        m_Fading = false;
        m_To = target;
        targetGraphic->SetTint(target);
        return;
    }
    // Keeps a running fade from restarting every frame. If the tint was changed from outside after
    // the fade ended, a new fade brings it back.
    if (target == m_To && (m_Fading || targetGraphic->Tint() == target)) return;
    // Starting from the current tint avoids a jump when a fade is interrupted.
    m_From = targetGraphic->Tint();
    m_To = target;
    m_FadeTime = 0.0f;
    m_Fading = true;
}

void Selectable::Update() {
    ApplyState(false); // follows CanvasGroup changes too
    if (!m_Fading || !Alive(targetGraphic)) return;
    m_FadeTime += Time::UnscaledDeltaTime();
    // With a duration of 0.1, t is 0.5 after 0.05 seconds.
    float t = std::clamp(m_FadeTime / colors.fadeDuration, 0.0f, 1.0f);
    targetGraphic->SetTint(m_From * (1.0f - t) + m_To * t);
    if (t >= 1.0f) m_Fading = false;
}

void Selectable::OnPointerDown(PointerEventData& e) {
    if (!IsInteractable()) return;
    m_Pressed = true;
    ApplyState(false);
}
void Selectable::OnPointerUp(PointerEventData& e) {
    // Not tied to IsInteractable, so a release clears the press even if interaction was switched
    // off meanwhile.
    m_Pressed = false;
    ApplyState(false);
}
void Selectable::OnPointerEnter(PointerEventData& e) {
    m_Hovered = true;
    ApplyState(false);
}
void Selectable::OnPointerExit(PointerEventData& e) {
    m_Hovered = false;
    ApplyState(false);
}

} // namespace engine
