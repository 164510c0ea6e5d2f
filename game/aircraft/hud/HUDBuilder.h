#pragma once
// Builds the player's head-up display in a scene: a screen-space HUD canvas
// with the speed and altitude read-outs, the flight-path marker, and the
// cockpit HUD (pitch ladder and heading tape), and hands it to the HUD system.

namespace engine {
class Canvas;
class CanvasGroup;
class Scene;
class SceneObject;
} // namespace engine
class FighterHUDSystem;

namespace hud {

struct HUDWidgets {
    engine::Canvas* canvas = nullptr;
    engine::CanvasGroup* speedPanel = nullptr; // the speed and altitude read-outs
};

// Sets the HUD's references; mainCamera is the scene's main camera when it has one.
HUDWidgets BuildHUD(engine::Scene& scene, FighterHUDSystem& hud);

// The same for the HUD on an aircraft root, with the gun's HUD when it has a
// gun; hands the read-out and gun panels to its camera (hidden in the front
// view) and the gun's state display to its touch input. False without a HUD.
bool ConfigureHUD(engine::Scene& scene, engine::SceneObject* aircraftRoot);

} // namespace hud
