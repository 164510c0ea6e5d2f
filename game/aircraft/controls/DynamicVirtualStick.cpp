/*
 * Moves a stick's base under the press, then turns pointer positions into a knob position and a
 * value. On a press PlaceBase runs before stick_core::Touch, because Touch measures the pointer
 * from the base's centre; drags call Touch alone and leave the base where it is. Release clears
 * the value at once, while the knob glides back in FixedUpdate, which takes its cue from
 * m_IsPressed.
 */
#include "game/aircraft/controls/DynamicVirtualStick.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

using engine::Vector2;
using engine::Vector3;

void DynamicVirtualStick::Fields(engine::FieldVisitor& v) {
    Field(v, "screenImage", screenImage);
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

// Missing images are logged and nothing more. Without screenImage the base stays put and the stick
// still works there; without backgroundImage, Touch fails and the value stays (0, 0).
void DynamicVirtualStick::Awake() {
    if (!screenImage) engine::Log::Error("DynamicVirtualStick on {0} has no screenImage", Name());
    if (!backgroundImage) engine::Log::Error("DynamicVirtualStick on {0} has no backgroundImage", Name());
    m_CanvasGroup = GetComponent<engine::CanvasGroup>();
}

namespace {
// One axis of the placement: the press point, unless the base would stick
// out of the area, in which case the base just touches the area's edge on
// the side of the press (the sign of 0 counting as +1).
float ClampAxis(float q, float baseHalf, float areaHalf) {
    float s = q < 0.0f ? -1.0f : 1.0f;
    // With an area half of 200 and a base half of 50, a press at 180 reaches 230 and is pulled
    // back to 150; a press at 100 reaches 150 and stays.
    if (std::fabs(q + s * baseHalf) > areaHalf) return s * (areaHalf - baseHalf);
    return q;
}
} // namespace

void DynamicVirtualStick::PlaceBase(const engine::PointerEventData& e) {
    if (!engine::Alive(screenImage) || !engine::Alive(backgroundImage)) return;
    engine::RectTransform* area = screenImage->GetRectTransform();
    engine::RectTransform* base = backgroundImage->GetRectTransform();
    if (!area || !base) return;
    Vector2 q;
    if (!engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(area, e.position, e.pressEventCamera, q))
        return;
    engine::Rect a = area->GetRect();
    engine::Rect b = base->GetRect();
    // ClampAxis expects an area symmetric about 0, so the point is taken relative to the area's
    // centre and the centre is added back afterwards.
    q -= a.Center();
    Vector2 centre = a.Center() + Vector2{ClampAxis(q.x, std::fabs(b.width) * 0.5f, std::fabs(a.width) * 0.5f),
                                          ClampAxis(q.y, std::fabs(b.height) * 0.5f, std::fabs(a.height) * 0.5f)};

    // The spot for the base's centre in the space of the base's parent.
    engine::Transform* bt = base->GetTransform();
    engine::Transform* parent = bt->Parent();
    Vector2 target = centre;
    // A base directly under the area can use the point as it is. Otherwise the point goes through
    // world and screen space into the parent's plane.
    if (parent != area->GetTransform()) {
        Vector3 world = area->GetTransform()->TransformPoint(Vector3(centre, 0.0f));
        engine::RectTransform* parentRect = parent ? parent->GetObject()->GetComponent<engine::RectTransform>() : nullptr;
        if (!parentRect) {
            bt->SetPosition(world);
            return;
        }
        Vector2 screen = engine::RectTransformUtility::WorldToScreenPoint(e.pressEventCamera, world);
        if (!engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(parentRect, screen, e.pressEventCamera,
                                                                              target))
            return;
    }
    // The base's pivot may be off its centre.
    const Vector3& scale = bt->LocalScale();
    // The rect's centre is measured from the pivot: a base 100 wide with its pivot on the left
    // edge and scale 0.5 needs that pivot 25 left of the target.
    Vector2 pivotSpot = target - Vector2{b.Center().x * scale.x, b.Center().y * scale.y};
    Vector2 now(bt->LocalPosition());
    // Shifting by the difference in local position keeps the anchors out of the sum.
    base->SetAnchoredPosition(base->AnchoredPosition() + (pivotSpot - now));
}

void DynamicVirtualStick::OnPointerDown(engine::PointerEventData& e) {
    m_IsPressed = true;
    PlaceBase(e);
    stick_core::Touch(backgroundImage, joystickImage, e, m_CurrentInputVector);
    OnEndMoveEvent.Invoke(m_CurrentInputVector);
}

// Without the threshold even a tiny first movement counts as a drag.
void DynamicVirtualStick::OnInitializePotentialDrag(engine::PointerEventData& e) { e.useDragThreshold = false; }

void DynamicVirtualStick::OnDrag(engine::PointerEventData& e) {
    m_IsPressed = true;
    stick_core::Touch(backgroundImage, joystickImage, e, m_CurrentInputVector);
    OnMoveEvent.Invoke(m_CurrentInputVector);
}

void DynamicVirtualStick::OnPointerUp(engine::PointerEventData&) {
    m_IsPressed = false;
    // Cleared before the event so that listeners receive (0, 0).
    m_CurrentInputVector = Vector2{0, 0};
    OnStartMoveEvent.Invoke(m_CurrentInputVector);
}

void DynamicVirtualStick::FixedUpdate() {
    // A destroyed group is passed as null, which skips the fade but not the knob's return.
    stick_core::Step(joystickImage, m_CanvasGroup && engine::Alive(m_CanvasGroup) ? m_CanvasGroup : nullptr, m_IsPressed,
                     joystickReturnRate, normalAlpha, pressedAlpha, joyStickFadeAlpha, fadeAlphaSpeed);
}
