#pragma once
// Builds the missile aim HUD in code: an overlay canvas with the aim panel,
// the two lock cursors, the multi-target panel with its state images, the
// missile state display (mount symbols and stock texts) and the marker
// template, and hands all of it to a FighterMissileSystem's settings. Call
// it after the system's mounts are set and before its first frame.
// Pictures come from the HUD sprite atlas.

namespace engine {
class Canvas;
class RectTransform;
class Scene;
} // namespace engine

class FighterMissileSystem;
class MissileStateUISettings;
class PoolItem;

struct MissileAimHUD {
    engine::Canvas* canvas = nullptr;
    engine::RectTransform* panel = nullptr;
    PoolItem* markerTemplate = nullptr;
    MissileStateUISettings* missileState = nullptr;
};

// `scene` receives the canvas, `templates` the marker and state image templates.
MissileAimHUD BuildMissileAimHUD(engine::Scene& scene, engine::Scene& templates, FighterMissileSystem& system);

// Registers the marker's blink channel ("AimMarker.blink": the root image's
// tint alpha) with the animation system. Idempotent.
void RegisterAimMarkerAnimation();
