/*
 * Shows an empty bar, then hands the named scene to the shared progress routine. If the load
 * fails, the routine calls back into this component, which shows the error and, after a pause,
 * opens the loading scene again with the main menu as its target. The target travels through the
 * static name in the loading helper, so it must be set before the loading scene opens.
 */
#include "game/flow/menus/LoadScene.h"

#include "engine/core/Engine.h"
#include "engine/core/Fields.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/ui/Text.h"
#include "game/flow/menus/LoadProgress.h"
#include "game/flow/menus/LoadingHelper.h"

void LoadScene::Fields(engine::FieldVisitor& v) {
    using engine::Field;
    Field(v, "slider", slider);
    Field(v, "progressText", progressText);
    Field(v, "loadingHelper", loadingHelper);
    Field(v, "delay", delay);
}

void LoadScene::Start() {
    loadingHelper = GetComponent<LoadingHelper>();
    menus::ShowProgress(slider, progressText, 0.0f);
    // The wait runs in game time: a paused game left without resuming
    // would otherwise hold this screen for ever.
    if (engine::Time::TimeScale() == 0.0f) {
        engine::Log::Warning("LoadScene: the game was still paused; resuming time for the loading screen");
        engine::Time::SetTimeScale(1.0f);
    }
    std::string target = LoadingHelper::GetName();
    if (target.empty()) {
        engine::Log::Error("LoadScene: no scene to load was named; going back to the main menu");
        target = LoadingHelper::MAIN_MENU_SCENE;
    }
    menus::ProgressScreen screen;
    screen.slider = slider;
    screen.progressText = progressText;
    // The callback uses this component, so it must still exist when the load fails.
    screen.onFailed = [this](const std::string& scene) { Failed(scene); };
    StartRoutine(menus::LoadWithProgress(std::move(screen), target, delay));
}

namespace {
// Waits in real time, so a time scale of 0 cannot hold up the return to the menu.
engine::Routine BackToMenuAfter(float seconds) {
    co_await engine::WaitForRealSeconds(seconds);
    LoadingHelper::SetName(LoadingHelper::MAIN_MENU_SCENE);
    if (engine::Engine* e = engine::Engine::Current()) e->Scenes().LoadScene(LoadingHelper::LOADING_SCENE_INDEX);
}
} // namespace

void LoadScene::Failed(const std::string& scene) {
    engine::Log::Error("LoadScene: the scene \"{0}\" could not be loaded", scene);
    if (progressText != nullptr && engine::Alive(progressText))
        progressText->SetText("Could not load \"" + scene + "\"");
    // The menu itself failing has no better place to go.
    if (scene == LoadingHelper::MAIN_MENU_SCENE) return;
    StartRoutine(BackToMenuAfter(FAILURE_WAIT));
}
