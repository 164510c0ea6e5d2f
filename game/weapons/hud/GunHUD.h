#pragma once
// Builds the machine gun's HUD in code and hands it to a gun's settings: the
// fire-gun panel (a cross-hair that sits where the rounds go, with the
// blinking overheat warning under it), and the gun state display (the "GUN"
// label, the bullet count, the heat gauge with its limit mark and a row of
// bullet symbols) with its MachineGunStateUISettings. Pictures come from the
// HUD sprite atlas.

namespace engine {
class Canvas;
class CanvasGroup;
class RectTransform;
class Scene;
} // namespace engine

class FighterMachineGunSystem;
class MachineGunStateUISettings;

struct GunHUD {
    engine::Canvas* canvas = nullptr;
    engine::CanvasGroup* group = nullptr; // the whole gun HUD, for the camera's front view
    engine::RectTransform* fireGunPanel = nullptr;
    MachineGunStateUISettings* state = nullptr;
};

// Bullet symbols under the heat gauge.
inline constexpr int GUN_HUD_BULLET_SYMBOLS = 10;

GunHUD BuildGunHUD(engine::Scene& scene, FighterMachineGunSystem& gun);
