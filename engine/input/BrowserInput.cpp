/*
 * Converts what browser events carry into the engine's keys, pixel positions, tilt vectors,
 * gamepad buttons and buffer sizes. The functions depend only on their arguments and constant
 * tables, so they can be called in any order. Tilt comes in by two routes, motion and orientation
 * events; both build a vector in g on the device's axes and finish in ToScreenAxes, so screen
 * rotation is handled in one place.
 */
#include "engine/input/BrowserInput.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <utility>

namespace engine::browser {

namespace {

constexpr double STANDARD_GRAVITY = 9.80665;
// Enough pixels for a sharp picture on a phone, few enough for its GPU.
constexpr double MAX_PIXEL_RATIO = 2.0;
constexpr double MAX_PIXELS = 1920.0 * 1200.0;

constexpr std::pair<std::string_view, Key> NAMED[] = {
    {"Space", Key::Space},
    {"Enter", Key::Enter},
    {"Escape", Key::Escape},
    {"Tab", Key::Tab},
    {"Backspace", Key::Backspace},
    {"Delete", Key::Delete},
    {"Insert", Key::Insert},
    {"Home", Key::Home},
    {"End", Key::End},
    {"PageUp", Key::PageUp},
    {"PageDown", Key::PageDown},
    {"ArrowUp", Key::UpArrow},
    {"ArrowDown", Key::DownArrow},
    {"ArrowLeft", Key::LeftArrow},
    {"ArrowRight", Key::RightArrow},
    {"ShiftLeft", Key::LeftShift},
    {"ShiftRight", Key::RightShift},
    {"ControlLeft", Key::LeftControl},
    {"ControlRight", Key::RightControl},
    {"AltLeft", Key::LeftAlt},
    {"AltRight", Key::RightAlt},
    {"Minus", Key::Minus},
    {"Equal", Key::Equals},
    {"BracketLeft", Key::LeftBracket},
    {"BracketRight", Key::RightBracket},
    {"Backslash", Key::Backslash},
    {"Semicolon", Key::Semicolon},
    {"Quote", Key::Quote},
    {"Comma", Key::Comma},
    {"Period", Key::Period},
    {"Slash", Key::Slash},
    {"Backquote", Key::BackQuote},
    {"NumpadAdd", Key::KeypadPlus},
    {"NumpadSubtract", Key::KeypadMinus},
    {"NumpadMultiply", Key::KeypadMultiply},
    {"NumpadDivide", Key::KeypadDivide},
    {"NumpadEnter", Key::KeypadEnter},
    {"NumpadDecimal", Key::KeypadPeriod},
};

// Needs the enumerators after first to run in unbroken order, as KeyFromCode relies on for
// letters, both digit rows and F1 to F12.
Key Offset(Key first, int n) { return static_cast<Key>(static_cast<int>(first) + n); }

// "F7" -> 7, "Digit3" -> 3 with prefix "Digit"; -1 when not prefix + number.
int NumberAfter(std::string_view code, std::string_view prefix) {
    if (code.size() <= prefix.size() || code.substr(0, prefix.size()) != prefix) return -1;
    int n = 0;
    for (char c : code.substr(prefix.size())) {
        // Testing n before it grows keeps the result at 999 or less, so a long digit string cannot
        // overflow. A letter also ends the scan: "NumpadAdd" gives -1 here and is found in NAMED
        // instead.
        if (c < '0' || c > '9' || n > 99) return -1;
        n = n * 10 + (c - '0');
    }
    return n;
}

// Rotates a vector on the device's natural axes onto the screen's axes.
// With the screen turned a quarter anticlockwise (angle 90) the screen's
// right is the device's -y and its up the device's +x.
Vector3 ToScreenAxes(const Vector3& v, int angle) {
    // Brings negative angles into range as well, since % keeps the sign: -90 becomes 270. Angles
    // other than quarter turns leave the vector alone.
    switch (((angle % 360) + 360) % 360) {
    case 90: return {-v.y, v.x, v.z};
    case 180: return {-v.x, -v.y, v.z};
    case 270: return {v.y, -v.x, v.z};
    default: return v;
    }
}

} // namespace

Key KeyFromCode(std::string_view code) {
    if (code.size() == 4 && code.substr(0, 3) == "Key" && code[3] >= 'A' && code[3] <= 'Z')
        return Offset(Key::A, code[3] - 'A');
    if (int d = NumberAfter(code, "Digit"); d >= 0 && d <= 9) return Offset(Key::Alpha0, d);
    if (int d = NumberAfter(code, "Numpad"); d >= 0 && d <= 9) return Offset(Key::Keypad0, d);
    if (int f = NumberAfter(code, "F"); f >= 1 && f <= 12) return Offset(Key::F1, f - 1);
    for (const auto& [name, key] : NAMED)
        if (name == code) return key;
    return Key::None;
}

Vector2 PointerToPixels(double cssX, double cssY, double cssWidth, double cssHeight, int pixelWidth, int pixelHeight) {
    // Written as negations so that NaN sizes are rejected too.
    if (!(cssWidth > 0.0) || !(cssHeight > 0.0)) return {0.0f, 0.0f};
    double x = cssX * pixelWidth / cssWidth;
    // Flips y: 100 CSS pixels down a canvas 400 high with 800 drawable pixels gives 800 - 200 =
    // 600.
    double y = pixelHeight - cssY * pixelHeight / cssHeight;
    return {static_cast<float>(x), static_cast<float>(y)};
}

Vector3 AccelerationFromMotion(const Vector3& includingGravity, int screenAngleDegrees, bool flipped) {
    // A device resting upright reports about +9.8 on y, so dividing by the negative constant gives
    // -1. With flipped signs it reports -9.8, and the positive constant gives the same -1.
    Vector3 g = includingGravity / static_cast<float>(flipped ? STANDARD_GRAVITY : -STANDARD_GRAVITY);
    return ToScreenAxes(g, screenAngleDegrees);
}

Vector3 AccelerationFromOrientation(double betaDegrees, double gammaDegrees, int screenAngleDegrees) {
    // The earth's up seen from the device, for rotations applied as beta
    // about x, then gamma about y: what a motion event would report, in g.
    const double b = betaDegrees * M_PI / 180.0, c = gammaDegrees * M_PI / 180.0;
    Vector3 up(static_cast<float>(-std::cos(b) * std::sin(c)), static_cast<float>(std::sin(b)),
               static_cast<float>(std::cos(b) * std::cos(c)));
    // Negated to point along gravity: beta 90, gamma 0 has up at (0, 1, 0) and yields (0, -1, 0),
    // upright; both angles 0 yield (0, 0, -1), flat.
    return ToScreenAxes(-up, screenAngleDegrees);
}

std::optional<GamepadButton> StandardGamepadButton(int index) {
    static constexpr std::array<int, 16> MAP = {
        static_cast<int>(GamepadButton::A),         static_cast<int>(GamepadButton::B),
        static_cast<int>(GamepadButton::X),         static_cast<int>(GamepadButton::Y),
        static_cast<int>(GamepadButton::LeftShoulder), static_cast<int>(GamepadButton::RightShoulder),
        -1,                                         -1, // the triggers are axes
        static_cast<int>(GamepadButton::Back),      static_cast<int>(GamepadButton::Start),
        static_cast<int>(GamepadButton::LeftStick), static_cast<int>(GamepadButton::RightStick),
        static_cast<int>(GamepadButton::DPadUp),    static_cast<int>(GamepadButton::DPadDown),
        static_cast<int>(GamepadButton::DPadLeft),  static_cast<int>(GamepadButton::DPadRight)};
    if (index < 0 || index >= static_cast<int>(MAP.size()) || MAP[static_cast<size_t>(index)] < 0) return std::nullopt;
    return static_cast<GamepadButton>(MAP[static_cast<size_t>(index)]);
}

CanvasSize DrawingBufferSize(double cssWidth, double cssHeight, double devicePixelRatio) {
    if (!(cssWidth >= 1.0) || !(cssHeight >= 1.0) || !std::isfinite(cssWidth) || !std::isfinite(cssHeight)) return {};
    double ratio = std::isfinite(devicePixelRatio) && devicePixelRatio > 0.0 ? devicePixelRatio : 1.0;
    ratio = std::min(ratio, MAX_PIXEL_RATIO);
    double w = cssWidth * ratio, h = cssHeight * ratio;
    if (w * h > MAX_PIXELS) {
        // The square root spreads the cut over both sides and keeps the aspect ratio. 1000 x 2000
        // CSS pixels at ratio 2 make 8,000,000 pixels; shrink is about 0.537, giving 1073 x 2147.
        double shrink = std::sqrt(MAX_PIXELS / (w * h));
        w *= shrink;
        h *= shrink;
    }
    // Shrinking can take the short side of a very thin canvas below half a pixel, hence the floor
    // of 1.
    return {std::max(1, static_cast<int>(std::lround(w))), std::max(1, static_cast<int>(std::lround(h)))};
}

} // namespace engine::browser
