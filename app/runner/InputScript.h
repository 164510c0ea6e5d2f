#pragma once
// Timed input for headless runs, tests and bug reports. A script is a JSON
// file {"events": [ ... ]}; each event has a time "t" in seconds since the
// start of the run and one action:
//   {"t": 0.5, "key": "W", "down": true}          key press / release
//   {"t": 0.5, "key": "Space", "tap": true}       press and release in one frame
//   {"t": 1.0, "mouse": [x, y]}                   pointer move (pixels, origin bottom-left)
//   {"t": 1.0, "mouse": [x, y], "button": 0, "down": true}
//   {"t": 1.0, "touch": 3, "phase": "began", "pos": [x, y]}   began|moved|ended|canceled
//   {"t": 2.0, "accel": [x, y, z]}                accelerometer in g
//   {"t": 2.0, "gamepad": "LeftX", "value": 0.5}  axis; {"gamepadButton": "A", "down": true}
//   {"t": 0.0, "gamepadConnected": true}
//   {"t": 3.0, "focus": false}                     window focus lost (true: regained)
// Mouse buttons are 0..2, touch ids 0..2147483647, gamepad axis values -1..1;
// every number must be finite (as a float). Events run at the start of the
// first frame whose time has reached t, in file order.
//
// A recorded session (--record) also names what the run needs to come out
// the same, all optional: {"seed": 7, "fps": 60, "scene": "MissileTest",
// "autoplay": true, "seconds": 42.5, "events": [...]}. Replaying takes the
// seed, the frame rate, the bot pilot and (unless --scene names another)
// the scene from there.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/math/Types.h"

namespace aeroduel {

struct InputEvent {
    enum class Kind { Key, KeyTap, MouseMove, MouseButton, Touch, Accel, GamepadAxis, GamepadButton, GamepadConnected, Focus };
    double time = 0.0;
    Kind kind = Kind::Key;
    int code = 0;          // key, button, finger id, axis
    int phase = 0;         // touch: 0 began, 1 moved, 2 ended, 3 canceled
    bool down = false;
    float value = 0.0f;
    engine::Vector3 vec{0, 0, 0};
    bool hasPosition = false;
};

// What a recorded session says about the run it came from.
struct InputScriptHeader {
    std::optional<uint32_t> seed;
    std::optional<int> fps;
    std::optional<bool> autoplay;
    std::string scene;
    std::optional<double> seconds;
};

class InputScript {
public:
    // Loads a script; on failure returns false and sets `error` (file, event index, reason).
    bool LoadFile(const std::string& path, std::string& error);
    bool LoadString(const std::string& json, const std::string& context, std::string& error);

    // Feeds every event with time <= `now` not yet fed.
    void Feed(double now);
    bool Finished() const { return m_Next >= m_Events.size(); }
    const std::vector<InputEvent>& Events() const { return m_Events; }
    const InputScriptHeader& Header() const { return m_Header; }
    // Called for focus events (the window lost or regained focus).
    void SetFocusHandler(std::function<void(bool focused)> handler) { m_OnFocus = std::move(handler); }

private:
    std::vector<InputEvent> m_Events;
    InputScriptHeader m_Header;
    std::function<void(bool)> m_OnFocus;
    size_t m_Next = 0;
};

} // namespace aeroduel
