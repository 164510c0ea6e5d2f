/*
 * Turns hit reports into a timed mark on the screen. A report reaches ReportHit through
 * ReportHitToOwner, which stores the world point, the kind of mark and an end time, then shows the
 * marker at once. LateUpdate projects the stored point again until the end time passes, then hides
 * the marker. m_ShowUntil is both the deadline and the flag: zero means that nothing is showing.
 * Build has to run first for anything to be visible, though hits are counted without it.
 */
#include "game/weapons/hud/HitConfirmation.h"

#include "engine/core/Fields.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/render/Camera.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/ui/UIElements.h"
#include "game/content/sprites/SpriteAtlas.h"
#include "game/displays/OutlinedText.h"

namespace {
constexpr int UI_LAYER = 5;
}

void HitConfirmation::Fields(engine::FieldVisitor& v) {
    engine::Field(v, "marker", marker);
    engine::Field(v, "markerImage", markerImage);
    engine::Field(v, "killText", killText);
    engine::Field(v, "hitShowTime", hitShowTime);
    engine::Field(v, "killShowTime", killShowTime);
    engine::Field(v, "hitColor", hitColor);
    engine::Field(v, "killColor", killColor);
    engine::Field(v, "hitSize", hitSize);
    engine::Field(v, "killSize", killSize);
}

void HitConfirmation::ReportHit(const engine::Vector3& point, bool destroyed) {
    // Counted before the early return below, so a hit hidden by a kill mark still adds up. A kill
    // counts both as a hit and as a kill.
    ++m_Hits;
    if (destroyed) ++m_Kills;
    // A kill outranks the hits that follow it while its mark is up.
    if (!destroyed && ShowsKill()) return;
    m_Point = point;
    m_Kill = destroyed;
    // Each accepted report restarts the time. With the default times, a kill at 10.0 s shows until
    // 10.9 s; a plain hit at 10.3 s is only counted, while a second kill then would move the mark
    // and extend it to 11.2 s.
    m_ShowUntil = engine::Time::RealTime() + (destroyed ? killShowTime : hitShowTime);
    if (engine::Alive(markerImage)) markerImage->SetColor(destroyed ? killColor : hitColor);
    if (engine::Alive(marker)) {
        const float size = destroyed ? killSize : hitSize;
        marker->SetSizeDelta(engine::Vector2(size, size));
        marker->GetObject()->SetActive(true);
    }
    // The text is switched both ways, since a plain hit reuses the marker that an earlier kill may
    // have left with its text on.
    if (engine::Alive(killText) && killText->GetObject()->ActiveSelf() != destroyed)
        killText->GetObject()->SetActive(destroyed);
    // Placed right away, so the marker does not appear at the previous hit's position before the
    // next LateUpdate.
    Place();
}

// Converts m_Point from world to screen to the parent's local coordinates. Without a marker,
// parent or main camera the position is left alone.
void HitConfirmation::Place() {
    if (!engine::Alive(marker)) return;
    engine::SceneObject* parentObject = marker->GetObject()->Parent();
    auto* parent = parentObject ? parentObject->GetComponent<engine::RectTransform>() : nullptr;
    engine::Camera* camera = engine::Camera::Main();
    if (!parent || !camera) return;
    const engine::Vector3 screen = camera->WorldToScreenPoint(m_Point);
    engine::Vector2 local(0.0f);
    // Behind the camera: the mark stays in the middle, where the player looks.
    if (screen.z > 0.0f &&
        engine::RectTransformUtility::ScreenPointToLocalPointInRectangle(parent, {screen.x, screen.y}, nullptr, local))
        marker->SetAnchoredPosition(local);
    else
        marker->SetAnchoredPosition(engine::Vector2(0.0f));
}

void HitConfirmation::LateUpdate() {
    if (!IsShowing()) return;
    if (engine::Time::RealTime() >= m_ShowUntil) {
        // Clearing both values makes IsShowing and ShowsKill false, so the next plain hit is
        // accepted again.
        m_ShowUntil = 0.0;
        m_Kill = false;
        if (engine::Alive(marker)) marker->GetObject()->SetActive(false);
        return;
    }
    Place(); // the struck point keeps its place as the camera turns
}

// Returns null for a dead aircraft before creating anything in the scene.
HitConfirmation* HitConfirmation::Build(engine::Scene& scene, engine::SceneObject* aircraft) {
    if (!engine::Alive(aircraft)) return nullptr;
    engine::SceneObject* canvasObject = scene.CreateObject("HitMarkerCanvas");
    canvasObject->SetLayer(UI_LAYER);
    canvasObject->AddComponent<engine::RectTransform>();
    canvasObject->AddComponent<engine::Canvas>()->sortingOrder = 12;
    auto* scaler = canvasObject->AddComponent<engine::CanvasScaler>();
    scaler->uiScaleMode = engine::CanvasScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {1280, 720};
    scaler->matchWidthOrHeight = 0.5f;
    engine::RectTransform* area =
        engine::CreateUIElement(scene, "HitMarkerArea", canvasObject, UI_LAYER, {0, 0}, {0, 0}, {0, 0}, {1, 1});
    engine::RectTransform* mark = engine::CreateUIElement(scene, "HitMarker", area->GetObject(), UI_LAYER, {36, 36});
    auto* image = mark->GetObject()->AddComponent<engine::Image>();
    image->SetSprite(content::SpriteAtlas::Get().GetSprite(content::sprites::HIT_MARKER));
    image->raycastTarget = false;
    // Anchored to the marker's bottom edge, so the text moves down as the marker grows: at the
    // default killSize of 56 that edge is 28 below the centre, against 18 at size 36.
    engine::RectTransform* label =
        engine::CreateUIElement(scene, "Destroyed", mark->GetObject(), UI_LAYER, {240, 30}, {0, -22}, {0.5f, 0.0f},
                                {0.5f, 0.0f});
    auto* text = label->GetObject()->AddComponent<OutlinedText>();
    text->SetOutline(engine::Color(0, 0, 0, 0.9f), 2.0f);
    text->SetStyle(engine::FontStyle::Bold);
    text->SetText("DESTROYED");
    text->SetFontSize(24);
    text->SetColor(engine::Color(1.0f, 0.25f, 0.2f, 1.0f));
    text->SetAlignment(engine::TextAnchor::MiddleCenter);
    text->SetHorizontalOverflow(engine::HorizontalWrapMode::Overflow);
    text->raycastTarget = false;
    label->GetObject()->SetActive(false);
    mark->GetObject()->SetActive(false);

    auto* confirm = aircraft->GetComponent<HitConfirmation>();
    // An existing component keeps its counts, times, colours and sizes; only the three element
    // pointers below are replaced.
    if (!confirm) confirm = aircraft->AddComponent<HitConfirmation>();
    confirm->marker = mark;
    confirm->markerImage = image;
    confirm->killText = text;
    return confirm;
}

// A dead or null owner, or one without a HitConfirmation, is skipped silently, so projectiles can
// report without checking who fired them.
void ReportHitToOwner(engine::SceneObject* owner, const engine::Vector3& point, bool destroyed) {
    if (!engine::Alive(owner)) return;
    if (auto* confirm = owner->GetComponent<HitConfirmation>()) confirm->ReportHit(point, destroyed);
}
