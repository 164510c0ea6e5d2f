/*
 * Remembers which pointer pressed the element and moves the element to that pointer in each Update
 * while dragging is set. The press stores the pointer's id, position and camera; drag events and
 * the UI module then refresh the position, and MoveTo converts it to the parent's space. The
 * handlers call EventTrigger first, so its own events still go out.
 */
#include "game/aircraft/controls/UIElementDragger.h"

#include "engine/core/Engine.h"
#include "engine/core/Transform.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/UIModule.h"

using engine::Vector2;
using engine::Vector3;

void UIElementDragger::Fields(engine::FieldVisitor& v) {
    EventTrigger::Fields(v);
    Field(v, "dragging", dragging);
}

void UIElementDragger::OnPointerDown(engine::PointerEventData& e) {
    EventTrigger::OnPointerDown(e);
    dragging = true;
    m_PointerId = e.pointerId;
    m_PointerPosition = e.position;
    m_Camera = e.pressEventCamera;
}

void UIElementDragger::OnPointerUp(engine::PointerEventData& e) {
    EventTrigger::OnPointerUp(e);
    dragging = false;
}

void UIElementDragger::OnDrag(engine::PointerEventData& e) {
    EventTrigger::OnDrag(e);
    // Another finger's drag must not pull the element away from the one that pressed it.
    if (e.pointerId == m_PointerId) m_PointerPosition = e.position;
}

void UIElementDragger::Update() {
    if (!dragging) return;
    if (engine::Engine* eng = engine::Engine::Current()) {
        if (auto* ui = eng->GetModule<engine::UIModule>()) {
            // The module's current position wins; if it has no such pointer, the last stored
            // position is used.
            if (const engine::PointerEventData* d = ui->Pointer(m_PointerId)) m_PointerPosition = d->position;
        }
    }
    MoveTo(m_PointerPosition);
}

void UIElementDragger::MoveTo(const Vector2& screen) {
    engine::Transform* t = GetTransform();
    engine::Transform* parent = t->Parent();
    engine::RectTransform* parentRect = parent ? parent->GetObject()->GetComponent<engine::RectTransform>() : nullptr;
    if (!parentRect) {
        // A root element on an overlay canvas: its world space is the screen.
        t->SetPosition(Vector3(screen, 0.0f));
        return;
    }
    // Work in the parent's plane rather than through its inverse matrix, so
    // mirrored and flattened (zero z scale) parents still place correctly.
    Vector2 local;
    // If the point cannot be placed on the parent's plane, the element stays where it is.
    if (!engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(parentRect, screen, m_Camera, local)) return;
    if (auto* rt = GetComponent<engine::RectTransform>()) {
        // Adding the local difference puts the pivot on the point without working out the anchors.
        rt->SetAnchoredPosition(rt->AnchoredPosition() + (local - Vector2(t->LocalPosition())));
    } else {
        // Keeps the element's own depth.
        t->SetLocalPosition(Vector3(local, t->LocalPosition().z));
    }
}
