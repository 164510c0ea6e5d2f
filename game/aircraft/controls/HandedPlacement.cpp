/*
 * Mirrors an element's anchors, pivot and position left to right, or restores them, as a stored
 * preference asks. Start applies it and LateUpdate polls it, so a changed setting takes effect
 * without an event. m_Applied ends the work early while the value is unchanged.
 */
#include "game/aircraft/controls/HandedPlacement.h"

#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/data/Preferences.h"
#include "engine/ui/RectTransform.h"

using engine::Vector2;

void HandedPlacement::Fields(engine::FieldVisitor& v) { Field(v, "handeNess", handeNess); }

void HandedPlacement::Start() { Apply(); }

void HandedPlacement::LateUpdate() { Apply(); }

void HandedPlacement::Apply() {
    auto* rt = GetObject()->GetComponent<engine::RectTransform>();
    if (!rt) return;
    float h = engine::Preferences::GetFloat(handeNess, 0.0f);
    if (!std::isfinite(h) || h == m_Applied) return;
    m_Applied = h;
    bool mirrored;
    if (h == 0.0f) mirrored = false;
    else if (h == 1.0f) mirrored = true;
    else return; // a slider between its stops: the element stays where it is
    // Captured before the first change, so both layouts derive from the original and repeated
    // switching cannot drift.
    if (!m_Captured) {
        m_Captured = true;
        m_AnchorMin = rt->AnchorMin();
        m_AnchorMax = rt->AnchorMax();
        m_Pivot = rt->Pivot();
        m_Position = rt->AnchoredPosition();
    }
    if (mirrored == m_Mirrored) return;
    m_Mirrored = mirrored;
    if (!mirrored) {
        rt->SetAnchors(m_AnchorMin, m_AnchorMax);
        rt->SetPivot(m_Pivot);
        rt->SetAnchoredPosition(m_Position);
        return;
    }
    // Min and max trade places: anchors 0.1 to 0.3 become 0.7 to 0.9.
    rt->SetAnchors({1.0f - m_AnchorMax.x, m_AnchorMin.y}, {1.0f - m_AnchorMin.x, m_AnchorMax.y});
    rt->SetPivot({1.0f - m_Pivot.x, m_Pivot.y});
    rt->SetAnchoredPosition({-m_Position.x, m_Position.y});
}
