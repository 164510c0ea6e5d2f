#pragma once
// The input state the game polls: keys, mouse, touches, accelerometer and a
// gamepad. The platform backend (and the headless runner's input scripts)
// feed it through the Set*/Touch* calls; InputModule clears the per-frame
// edges at the end of every frame. Screen positions are pixels with the
// origin at the bottom-left and y up, as the renderer's overlay.

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/math/Types.h"

namespace engine {

enum class Key : uint16_t {
    None = 0,
    A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
    Space, Enter, Escape, Tab, Backspace, Delete, Insert, Home, End, PageUp, PageDown,
    UpArrow, DownArrow, LeftArrow, RightArrow,
    LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Minus, Equals, LeftBracket, RightBracket, Backslash, Semicolon, Quote, Comma, Period, Slash, BackQuote,
    Keypad0, Keypad1, Keypad2, Keypad3, Keypad4, Keypad5, Keypad6, Keypad7, Keypad8, Keypad9,
    KeypadPlus, KeypadMinus, KeypadMultiply, KeypadDivide, KeypadEnter, KeypadPeriod,
    Count
};

// "W", "Space", "LeftControl", "UpArrow", "F1", "0" ... (case-insensitive,
// a few aliases such as "Ctrl", "Return", "Esc", "Up"). Unknown names give
// Key::None.
Key KeyFromName(std::string_view name);
const char* KeyName(Key key);
// Maps an SDL scancode number (USB HID usage) to a key; Key::None if unmapped.
Key FromSdlScancode(int scancode);

enum class TouchPhase : int32_t { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

struct Touch {
    int fingerId = 0;
    Vector2 position{0, 0};
    Vector2 deltaPosition{0, 0}; // movement during this frame
    Vector2 pressPosition{0, 0}; // where the finger came down
    TouchPhase phase = TouchPhase::Began;
};

enum class MouseButton : int32_t { Left = 0, Right = 1, Middle = 2 };

enum class GamepadAxis : int32_t { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };
enum class GamepadButton : int32_t {
    A, B, X, Y, LeftShoulder, RightShoulder, Back, Start, LeftStick, RightStick,
    DPadUp, DPadDown, DPadLeft, DPadRight, Count
};

// One change of a UI pointer during this frame, in the order it happened. The
// UI's event routing replays these so that a press and release inside one
// frame still give a down and an up. The mouse's left button is pointer -1;
// touches use their finger id.
struct PointerEvent {
    enum class Type : int32_t { Down, Move, Up, Cancel };
    Type type = Type::Move;
    int pointerId = -1;
    Vector2 position{0, 0};
};

// Desktop stand-in for a phone's tilt: holding the keys tilts a simulated
// device, which then reports gravity like a real accelerometer would.
struct AccelerometerSimulation {
    bool enabled = false;
    Key tiltLeft = Key::LeftArrow;
    Key tiltRight = Key::RightArrow;
    Key tiltForward = Key::UpArrow;  // top edge away from the player
    Key tiltBack = Key::DownArrow;
    float maxTiltDegrees = 45.0f;
    float tiltSpeedDegrees = 120.0f; // per second, towards the held direction or back to rest
    float restPitchDegrees = 30.0f;  // how far the device leans back when held "level"
};

class Input {
public:
    // --- Queries (the game) ---
    static bool GetKey(Key key);     // held
    static bool GetKeyDown(Key key); // went down this frame
    static bool GetKeyUp(Key key);   // went up this frame
    static bool AnyKey();
    static bool AnyKeyDown();

    static Vector2 MousePosition();
    static Vector2 MouseDelta();       // movement this frame
    static Vector2 MouseScrollDelta(); // wheel this frame
    static bool GetMouseButton(MouseButton b);
    static bool GetMouseButtonDown(MouseButton b);
    static bool GetMouseButtonUp(MouseButton b);
    static bool GetMouseButton(int b) { return GetMouseButton(static_cast<MouseButton>(b)); }
    static bool GetMouseButtonDown(int b) { return GetMouseButtonDown(static_cast<MouseButton>(b)); }
    static bool GetMouseButtonUp(int b) { return GetMouseButtonUp(static_cast<MouseButton>(b)); }

    static int TouchCount();
    static const Touch& GetTouch(int index); // a blank touch (and an error) when out of range
    static const std::vector<Touch>& Touches();
    static const Touch* FindTouch(int fingerId);

    // In units of g, on the device axes (x right, y up the screen, z out of it).
    static Vector3 Acceleration();
    static AccelerometerSimulation& Simulation() { return ms_Simulation; }

    static bool GamepadConnected();
    static float GetGamepadAxis(GamepadAxis axis);       // sticks -1..1 (y up), triggers 0..1
    static Vector2 GamepadLeftStick();
    static Vector2 GamepadRightStick();
    static bool GetGamepadButton(GamepadButton b);
    static bool GetGamepadButtonDown(GamepadButton b);
    static bool GetGamepadButtonUp(GamepadButton b);

    static const std::vector<PointerEvent>& PointerEvents();
    // Incremented by every EndFrame: tells consumers the event list started afresh.
    static uint64_t FrameSerial();

    // --- Feeding (platform backend, input scripts, tests) ---
    static void SetKey(Key key, bool down);
    static void SetMousePosition(const Vector2& position);
    static void SetMouseButton(MouseButton b, bool down);
    static void SetMouseButton(int b, bool down) { SetMouseButton(static_cast<MouseButton>(b), down); }
    static void AddMouseScroll(const Vector2& delta);
    static void TouchBegin(int fingerId, const Vector2& position);
    static void TouchMove(int fingerId, const Vector2& position);
    static void TouchEnd(int fingerId, const Vector2& position);
    static void TouchCancel(int fingerId);
    static void SetAcceleration(const Vector3& g);
    static void SetGamepadConnected(bool connected);
    static void SetGamepadAxis(GamepadAxis axis, float value);
    static void SetGamepadButton(GamepadButton b, bool down);

    // Advances the accelerometer simulation (InputModule calls it each frame).
    static void Update(float unscaledDeltaTime);
    // Clears this frame's edges, ends finished touches, empties the pointer events.
    static void EndFrame();
    // Forgets everything (tests, scene restarts).
    static void Reset();

private:
    static AccelerometerSimulation ms_Simulation;
};

// Wires Input into the frame: accelerometer simulation at the start, edge
// clearing at the end.
class InputModule : public EngineModule {
public:
    void BeginFrame() override;
    void EndFrame() override;
};

} // namespace engine
