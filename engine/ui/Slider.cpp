/*
 * Maps a value in a range to anchors on the fill and handle, and pointer positions back to a
 * value. Value changes go through Set, which clamps, updates the visuals and then raises the
 * events; pointer input reaches it by way of UpdateDrag and SetNormalizedValue. Both directions
 * use the same 0 to 1 fraction, flipped for the reversed directions.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {

float Slider::Clamp(float v) const {
    // NaN and infinity fall back to the minimum value.
    if (!std::isfinite(v)) v = m_MinValue;
    // The limits may be given in reverse order, while std::clamp needs the lower one first.
    float lo = std::min(m_MinValue, m_MaxValue), hi = std::max(m_MinValue, m_MaxValue);
    v = std::clamp(v, lo, hi);
    if (m_WholeNumbers) v = std::round(v);
    return v;
}

void Slider::Set(float v, bool notify) {
    float c = Clamp(v);
    if (c == m_Value) {
        // The visuals are laid out even for an unchanged value, since the range may have changed
        // around it.
        UpdateVisuals();
        return;
    }
    m_Value = c;
    // Done before the events, so listeners find the layout matching the new value.
    UpdateVisuals();
    if (!notify) return;
    onValueChanged.Invoke(m_Value);
    SafeEvent::Invoke(ValueChanged, m_Value);
}

void Slider::SetValue(float v) { Set(v, true); }
void Slider::SetValueWithoutNotify(float v) { Set(v, false); }

float Slider::NormalizedValue() const {
    // An empty range would divide by zero. A reversed one works: value 5 from 10 to 0 gives -5 /
    // -10 = 0.5.
    if (m_MaxValue == m_MinValue) return 0.0f;
    return std::clamp((m_Value - m_MinValue) / (m_MaxValue - m_MinValue), 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float n) {
    n = std::isfinite(n) ? std::clamp(n, 0.0f, 1.0f) : 0.0f;
    SetValue(m_MinValue + (m_MaxValue - m_MinValue) * n);
}

void Slider::SetMinValue(float v) {
    m_MinValue = v;
    // Clamps the value again under the new limit; the events are raised only if that changes it.
    Set(m_Value, true);
    UpdateVisuals();
}
void Slider::SetMaxValue(float v) {
    m_MaxValue = v;
    Set(m_Value, true);
    UpdateVisuals();
}
void Slider::SetWholeNumbers(bool v) {
    m_WholeNumbers = v;
    Set(m_Value, true);
}
void Slider::SetDirection(SliderDirection d) {
    m_Direction = d;
    UpdateVisuals();
}

void Slider::UpdateVisuals() {
    float n = NormalizedValue();
    int axis = Axis();
    if (Alive(fillRect)) {
        Vector2 mn(0, 0), mx(1, 1);
        // At 0.25 a reversed fill spans anchors 0.75 to 1, a normal one 0 to 0.25.
        if (Reversed()) mn[axis] = 1.0f - n;
        else mx[axis] = n;
        fillRect->SetAnchors(mn, mx);
    }
    if (Alive(handleRect)) {
        Vector2 mn(0, 0), mx(1, 1);
        float p = Reversed() ? 1.0f - n : n;
        // With both anchors at one point, the handle's length along the axis is its size delta;
        // across the axis it stretches with its parent.
        mn[axis] = mx[axis] = p;
        handleRect->SetAnchors(mn, mx);
    }
}

RectTransform* Slider::ClickRect() {
    // The area the handle (or the fill) moves in; else the slider itself.
    RectTransform* moving = Alive(handleRect) ? handleRect : Alive(fillRect) ? fillRect : nullptr;
    if (moving) {
        // The anchors are fractions of this parent's rect, so the pointer is measured against it
        // too.
        Transform* parent = moving->GetTransform()->Parent();
        if (parent)
            if (RectTransform* rt = parent->GetObject()->GetComponent<RectTransform>()) return rt;
    }
    return GetComponent<RectTransform>();
}

void Slider::UpdateDrag(const Vector2& screen, const Camera* camera) {
    RectTransform* area = ClickRect();
    if (!area) return;
    Vector2 local;
    if (!RectTransformUtility::ScreenPointToLocalPointInRectangle(area, screen, camera, local)) return;
    Rect r = area->GetRect();
    int axis = Axis();
    if (r.Size()[axis] == 0.0f) return;
    // In an area 200 wide starting at -100, a point at 50 with no offset gives 150 / 200 = 0.75,
    // or 0.25 when reversed.
    float n = ((local - m_Offset)[axis] - r.Position()[axis]) / r.Size()[axis];
    SetNormalizedValue(Reversed() ? 1.0f - n : n);
}

void Slider::OnPointerDown(PointerEventData& e) {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    Selectable::OnPointerDown(e);
    // Drops the grab offset of the previous press.
    m_Offset = {0, 0};
    // Pressing the handle keeps the grab point; pressing elsewhere jumps there.
    if (Alive(handleRect) &&
        RectTransformUtility::RectangleContainsScreenPoint(handleRect, e.position, e.pressEventCamera)) {
        RectTransform* area = ClickRect();
        Vector2 pressLocal;
        if (area && RectTransformUtility::ScreenPointToLocalPointInRectangle(area, e.position, e.pressEventCamera,
                                                                             pressLocal)) {
            Transform* ht = handleRect->GetTransform();
            // The centre of an unrotated handle in its parent's space. Pressing 3 units right of
            // it stores an offset of 3, which UpdateDrag subtracts again.
            Vector2 centre = Vector2(ht->LocalPosition()) + handleRect->GetRect().Center() * Vector2(ht->LocalScale());
            m_Offset = pressLocal - centre;
        }
        return;
    }
    UpdateDrag(e.position, e.pressEventCamera);
}

void Slider::OnDrag(PointerEventData& e) {
    // Checked on each drag event, as the slider may be switched off while held.
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    UpdateDrag(e.position, e.pressEventCamera);
}

void Slider::Awake() {
    Selectable::Awake();
    m_Value = Clamp(m_Value);
    UpdateVisuals();
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    UpdateVisuals();
}

void Slider::Fields(FieldVisitor& v) {
    Selectable::Fields(v);
    Field(v, "fillRect", fillRect);
    Field(v, "handleRect", handleRect);
    Field(v, "direction", m_Direction);
    Field(v, "minValue", m_MinValue);
    Field(v, "maxValue", m_MaxValue);
    Field(v, "wholeNumbers", m_WholeNumbers);
    // Visited directly, without clamping or events; Awake brings a loaded value into range.
    Field(v, "value", m_Value);
    Field(v, "onValueChanged", onValueChanged);
}

} // namespace engine
