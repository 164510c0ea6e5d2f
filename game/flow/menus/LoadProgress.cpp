/*
 * Drives a background scene load from a coroutine that resumes once per frame, turning the raw
 * progress into a bar position and a label. The caller's callbacks mark the end of the wait and a
 * failure, so each screen can react in its own way.
 */
#include "game/flow/menus/LoadProgress.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

namespace menus {

namespace {
constexpr float ACTIVATION_PROGRESS = 0.9f;
}

// For example 0.45 / 0.9 shows as 0.5, and 0.95 / 0.9 is clamped to 1. NaN and infinity show as an
// empty bar.
float ShownProgress(float rawProgress) {
    if (!std::isfinite(rawProgress)) return 0.0f;
    return std::clamp(rawProgress / ACTIVATION_PROGRESS, 0.0f, 1.0f);
}

std::string PercentLabel(float shownProgress) {
    // A hair of slack so that 0.45 / 0.9 (a shade under 0.5 in floats) reads 50%.
    int pct = static_cast<int>(std::floor(std::clamp(shownProgress, 0.0f, 1.0f) * 100.0f + 1e-3f));
    return std::to_string(pct) + "%";
}

void ShowProgress(engine::Slider* slider, engine::Text* label, float shownProgress) {
    if (slider != nullptr && engine::Alive(slider)) slider->SetValue(shownProgress);
    if (label != nullptr && engine::Alive(label)) label->SetText(PercentLabel(shownProgress));
}

// The screen and the name are taken by value because the coroutine outlives the call that started
// it; references would dangle after the first wait.
engine::Routine LoadWithProgress(ProgressScreen screen, std::string scene, float delay) {
    co_await engine::WaitForSeconds(delay);
    if (screen.onWaitOver) screen.onWaitOver();
    engine::Engine* e = engine::Engine::Current();
    std::shared_ptr<engine::SceneLoad> load = e != nullptr ? e->Scenes().LoadSceneAsync(scene) : nullptr;
    if (!load) {
        // The scene manager has said why.
        if (screen.onFailed) screen.onFailed(scene);
        co_return;
    }
    // Must come before the loop, or the new scene could replace this one before the bar is full.
    load->allowSceneActivation = false;
    while (!load->IsDone()) {
        float shown = ShownProgress(load->Progress());
        ShowProgress(screen.slider, screen.progressText, shown);
        // Held until the bar has been drawn full once.
        if (shown >= 1.0f) load->allowSceneActivation = true;
        co_await engine::NextFrame{};
    }
    // A load can also fail after it has started; this reports it through the same callback as a
    // load that never began.
    if (load->Failed() && screen.onFailed) screen.onFailed(scene);
}

} // namespace menus
