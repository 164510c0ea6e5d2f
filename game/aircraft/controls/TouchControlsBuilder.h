#pragma once
// The on-screen controls of touch play, built for an aircraft's touch input:
// thrust slider, stick and weapon, view and map buttons, laid out for a
// phone held in landscape (the thumbs at the bottom corners). Hidden until
// the aircraft chooses touch play; mirrored by the input for left hands.

namespace engine {
class Scene;
class SceneObject;
} // namespace engine

namespace touch_controls {

// Builds the controls on a canvas of their own and sets them on the
// aircraft's FighterMobileInputSystem. False (nothing built) when the
// aircraft has no touch input or already has its controls.
bool ConfigureTouchControls(engine::Scene& scene, engine::SceneObject* aircraftRoot);

} // namespace touch_controls
