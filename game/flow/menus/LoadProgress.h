#pragma once
// The progress routine the loading screens share: wait, load the next scene
// in the background, show its progress on a bar and a percentage label,
// and let the new scene replace this one only once the bar has shown 100%,
// so the player always sees the bar full before the picture changes.

#include <functional>
#include <string>

#include "engine/core/Routine.h"

namespace engine {
class Slider;
class Text;
} // namespace engine

namespace menus {

// The share shown for a raw load progress: the platform reports 0.9 when
// only activation remains, so 0.9 and above show as full.
float ShownProgress(float rawProgress);
// "50%": the whole-number percentage, rounded down.
std::string PercentLabel(float shownProgress);
// Shows a share on a bar and its label (either may be missing).
void ShowProgress(engine::Slider* slider, engine::Text* label, float shownProgress);

struct ProgressScreen {
    engine::Slider* slider = nullptr;
    engine::Text* progressText = nullptr;
    // Runs once the wait is over, just before the load starts.
    std::function<void()> onWaitOver;
    // Runs when the scene cannot be loaded (unknown name, failed build).
    std::function<void(const std::string& scene)> onFailed;
};

// The routine: wait `delay` seconds of game time, then load `scene`.
engine::Routine LoadWithProgress(ProgressScreen screen, std::string scene, float delay);

} // namespace menus
