/*
 * Freezes and unfreezes a test scene from the keyboard. Build makes a canvas with a hidden panel
 * and puts the component on the canvas; Update then polls the keys and calls Pause or Resume.
 * These two work as a pair through m_Paused and the saved time scale. Resuming by key relies on
 * Update still running while the time scale is zero.
 */
#include "game/aircraft/TestScenePause.h"

#include "engine/audio/AudioModule.h"
#include "engine/core/Engine.h"
#include "engine/core/Fields.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIElements.h"
#include "game/aircraft/input/InputKeys.h"
#include "game/content/sprites/SpriteAtlas.h"
#include "game/displays/OutlinedText.h"

namespace {
constexpr int UI_LAYER = 5;

// The box height follows the font size by a factor of 1.4, so size 64 gives 89.6 units and size 26
// gives 36.4. The width is fixed at 600, and longer text runs over it instead of wrapping.
OutlinedText* Caption(engine::Scene& scene, engine::SceneObject* parent, const char* name, const char* text, int size,
                      engine::Vector2 pos) {
    engine::RectTransform* rt = engine::CreateUIElement(scene, name, parent, UI_LAYER, {600, size * 1.4f}, pos);
    auto* t = rt->GetObject()->AddComponent<OutlinedText>();
    t->SetOutline(engine::Color(0, 0, 0, 0.9f), size >= 40 ? 3.0f : 2.0f);
    t->SetStyle(engine::FontStyle::Bold);
    t->SetText(text);
    t->SetFontSize(size);
    t->SetAlignment(engine::TextAnchor::MiddleCenter);
    t->SetHorizontalOverflow(engine::HorizontalWrapMode::Overflow);
    t->raycastTarget = false;
    return t;
}
} // namespace

void TestScenePause::Fields(engine::FieldVisitor& v) {
    engine::Field(v, "pausePanel", pausePanel);
    aircraft_input::KeyField(v, "pauseKey", pauseKey);
    aircraft_input::KeyField(v, "quitKey", quitKey);
}

// The early return protects the saved time scale. A second Pause would otherwise save the 0 set by
// the first, and Resume would then leave the game frozen.
void TestScenePause::Pause() {
    if (m_Paused) return;
    m_Paused = true;
    m_TimeScaleBefore = engine::Time::TimeScale();
    engine::Time::SetTimeScale(0.0f);
    engine::Audio::SetPauseAll(true);
    if (engine::Alive(pausePanel)) pausePanel->SetActive(true);
}

// Puts back the scale found by Pause, so a game running at 0.5 returns to 0.5 and not to 1. When
// not paused it does nothing, which lets OnDestroy call it at any time.
void TestScenePause::Resume() {
    if (!m_Paused) return;
    m_Paused = false;
    engine::Time::SetTimeScale(m_TimeScaleBefore);
    engine::Audio::SetPauseAll(false);
    if (engine::Alive(pausePanel)) pausePanel->SetActive(false);
}

void TestScenePause::Update() {
    if (engine::Input::GetKeyDown(pauseKey)) {
        if (m_Paused) Resume();
        else Pause();
        // The pause key wins the frame: Enter pressed together with Escape is not looked at.
        return;
    }
    if (m_Paused && engine::Input::GetKeyDown(quitKey)) {
        if (engine::Engine* e = engine::Engine::Current()) e->Quit();
    }
}

void TestScenePause::OnDestroy() { Resume(); } // leaving the scene paused must not freeze the next one

TestScenePause* TestScenePause::Build(engine::Scene& scene) {
    engine::SceneObject* canvasObject = scene.CreateObject("PauseCanvas");
    canvasObject->SetLayer(UI_LAYER);
    canvasObject->AddComponent<engine::RectTransform>();
    canvasObject->AddComponent<engine::Canvas>()->sortingOrder = 50;
    auto* scaler = canvasObject->AddComponent<engine::CanvasScaler>();
    scaler->uiScaleMode = engine::CanvasScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {1280, 720};
    scaler->matchWidthOrHeight = 0.5f;
    engine::RectTransform* panel =
        engine::CreateUIElement(scene, "PausePanel", canvasObject, UI_LAYER, {0, 0}, {0, 0}, {0, 0}, {1, 1});
    auto* dim = panel->GetObject()->AddComponent<engine::Image>();
    dim->SetSprite(content::SpriteAtlas::Get().GetSprite(content::sprites::WHITE));
    dim->SetColor(engine::Color(0.02f, 0.04f, 0.08f, 0.55f));
    Caption(scene, panel->GetObject(), "Title", "PAUSED", 64, {0, 40});
    Caption(scene, panel->GetObject(), "Keys", "Esc  resume     Enter  quit", 26, {0, -40});
    // Only the panel is switched off. The component sits on its parent canvas, which stays active,
    // so Update can still react to the key that shows the panel.
    panel->GetObject()->SetActive(false);
    auto* pause = canvasObject->AddComponent<TestScenePause>();
    pause->pausePanel = panel->GetObject();
    return pause;
}
