#pragma once
// What a web browser reports, in the terms Input speaks: key codes by
// name, CSS-pixel pointer positions, tilt from motion or orientation
// events, and the standard gamepad layout. Plain arithmetic, so it is
// compiled and tested on every build; only the web back end feeds it
// real events.

#include <optional>
#include <string_view>

#include "engine/input/Input.h"
#include "engine/math/Types.h"

namespace engine::browser {

// A KeyboardEvent.code ("KeyW", "Space", "ControlLeft", "ArrowUp",
// "Numpad5"...) as a key; Key::None for codes the game has no key for.
Key KeyFromCode(std::string_view code);

// A position in CSS pixels from the canvas' top-left corner, as drawable
// pixels from the bottom-left (Input's convention). A canvas with no size
// yet maps everything to the origin.
Vector2 PointerToPixels(double cssX, double cssY, double cssWidth, double cssHeight, int pixelWidth, int pixelHeight);

// Browsers report tilt on the device's natural (usually portrait) axes;
// the game wants the axes of the screen as the player sees it. The angle
// is the screen orientation angle (0, 90, 180, 270; -90 is 270).
//
// A motion event's accelerationIncludingGravity (m/s^2, +y up when held
// upright) as Input's acceleration (g, gravity towards -y when upright).
// `flipped` is for browsers that report the opposite signs (Safari on iOS).
Vector3 AccelerationFromMotion(const Vector3& includingGravity, int screenAngleDegrees, bool flipped = false);
// An orientation event's beta and gamma (degrees) as the same acceleration
// a resting device would report, for browsers that send no motion events.
Vector3 AccelerationFromOrientation(double betaDegrees, double gammaDegrees, int screenAngleDegrees);

// A button of the Gamepad API's "standard" mapping; nothing for the
// triggers (6, 7: read as axes) and for buttons the game does not use.
std::optional<GamepadButton> StandardGamepadButton(int index);

// The longest side, in pixels, the canvas' drawing buffer may have for a
// given CSS size and device pixel ratio: sharp on phones without asking a
// phone's GPU for three times the pixels of a desktop.
struct CanvasSize {
    int width = 1, height = 1;
};
CanvasSize DrawingBufferSize(double cssWidth, double cssHeight, double devicePixelRatio);

} // namespace engine::browser
