#pragma once
// A value between minValue and maxValue (whole numbers optionally) shown
// by a fill rect and a handle rect whose anchors follow the value, changed
// by pressing or dragging along the slider's direction. Changes raise
// onValueChanged (scene-configurable, with the value) and ValueChanged.

#include "engine/core/Event.h"
#include "engine/core/SceneEvent.h"
#include "engine/ui/Selectable.h"

namespace engine {

class RectTransform;
class Camera;

enum class SliderDirection : int32_t { LeftToRight = 0, RightToLeft = 1, BottomToTop = 2, TopToBottom = 3 };
template <>
inline const EnumInfo* EnumNames<SliderDirection>() {
    static EnumInfo i{{{"LeftToRight", 0}, {"RightToLeft", 1}, {"BottomToTop", 2}, {"TopToBottom", 3}}};
    return &i;
}

class Slider : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
    ENGINE_COMPONENT(Slider)

    RectTransform* fillRect = nullptr;
    RectTransform* handleRect = nullptr;

    SceneEventOf<float> onValueChanged;
    CallbackList<float> ValueChanged;

    float Value() const { return m_Value; }
    void SetValue(float v);             // clamped (and rounded); raises the events when it changes
    void SetValueWithoutNotify(float v);
    float NormalizedValue() const;
    void SetNormalizedValue(float n);
    float MinValue() const { return m_MinValue; }
    float MaxValue() const { return m_MaxValue; }
    void SetMinValue(float v);
    void SetMaxValue(float v);
    bool WholeNumbers() const { return m_WholeNumbers; }
    void SetWholeNumbers(bool v);
    SliderDirection Direction() const { return m_Direction; }
    void SetDirection(SliderDirection d);

    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnInitializePotentialDrag(PointerEventData& e) override { e.useDragThreshold = false; }

    // Lays out the fill and handle for the current value.
    void UpdateVisuals();

    void Fields(FieldVisitor& v) override;

protected:
    void Awake() override;
    void OnEnable() override;

private:
    float Clamp(float v) const;
    void Set(float v, bool notify);
    int Axis() const { return m_Direction == SliderDirection::LeftToRight || m_Direction == SliderDirection::RightToLeft ? 0 : 1; }
    bool Reversed() const { return m_Direction == SliderDirection::RightToLeft || m_Direction == SliderDirection::TopToBottom; }
    RectTransform* ClickRect();
    void UpdateDrag(const Vector2& screen, const Camera* camera);

    float m_MinValue = 0.0f;
    float m_MaxValue = 1.0f;
    bool m_WholeNumbers = false;
    float m_Value = 0.0f;
    SliderDirection m_Direction = SliderDirection::LeftToRight;
    Vector2 m_Offset{0, 0}; // press point relative to the handle's centre, in the click rect
};

} // namespace engine
