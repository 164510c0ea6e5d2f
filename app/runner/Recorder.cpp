/*
 * Turns the state of the input system, read once per frame, into a growing list of JSON events,
 * and at the end into the text of an input script. Begin wipes the recorder and takes a baseline;
 * CaptureFrame then adds an event only where an edge is reported or a value differs from that
 * baseline, which it moves along. Focus changes join the same list, so the list order is the
 * replay order among events with equal times. End has to come before Save, because the script's
 * length in seconds is worked out from the frame count it stores.
 */
#include "app/runner/Recorder.h"

#include <cstdio>
#include <fstream>

#include "engine/input/Input.h"

namespace aeroduel {

using engine::Input;
using engine::Key;
using nlohmann::json;

namespace {

// The input script's names, in the order of the engine's enumerations.
const char* const AXIS_NAMES[] = {"LeftX", "LeftY", "RightX", "RightY", "LeftTrigger", "RightTrigger"};
// CaptureFrame indexes these names with fixed bounds, 14 here and 6 for the axes, so a changed
// table needs its loop changed with it, and the axes also the size of m_PadAxes.
const char* const BUTTON_NAMES[] = {"A",         "B",        "X",        "Y",         "LeftShoulder",
                                    "RightShoulder", "Back", "Start",    "LeftStick", "RightStick",
                                    "DPadUp",    "DPadDown", "DPadLeft", "DPadRight"};

json Pos(const engine::Vector2& p) { return json::array({p.x, p.y}); }

} // namespace

void InputRecorder::Begin(uint32_t seed, int fps, const std::string& scene, bool autoplay) {
    *this = InputRecorder{};
    m_Seed = seed;
    // TimeOf divides by this, so it must stay above zero: with fps 0 the fallback makes frame 90
    // land at 1.5 s.
    m_Fps = fps > 0 ? fps : 60;
    m_Scene = scene;
    m_Autoplay = autoplay;
    // What already holds at the start becomes the baseline, so that frame 0 does not report it as
    // a change.
    for (int b = 0; b < 3; ++b) m_MouseHeld[b] = Input::GetMouseButton(b);
    m_Accel = Input::Acceleration();
    m_PadConnected = Input::GamepadConnected();
    for (int a = 0; a < 6; ++a) m_PadAxes[a] = Input::GetGamepadAxis(static_cast<engine::GamepadAxis>(a));
}

void InputRecorder::CaptureFrame(long frame) {
    const double t = TimeOf(frame);
    // A pad plugged in first, so that its axes and buttons land on it.
    const bool connected = Input::GamepadConnected();
    if (connected != m_PadConnected) {
        m_PadConnected = connected;
        Add({{"t", t}, {"gamepadConnected", connected}});
        // Back to rest, so that a stick at 0.5 both when the pad is pulled and when it returns is
        // written again after the reconnect.
        if (!connected)
            for (float& a : m_PadAxes) a = 0.0f;
    }

    for (int i = 1; i < static_cast<int>(Key::Count); ++i) {
        const Key k = static_cast<Key>(i);
        const bool down = Input::GetKeyDown(k), up = Input::GetKeyUp(k), held = Input::GetKey(k);
        if (!down && !up) continue;
        const char* name = engine::KeyName(k);
        if (down && up) {
            // Pressed and released within one frame (and maybe pressed again).
            Add({{"t", t}, {"key", name}, {"tap", true}});
            if (held) Add({{"t", t}, {"key", name}, {"down", true}});
        } else {
            // Exactly one of the two edges is set here, so `down` alone tells a press from a
            // release.
            Add({{"t", t}, {"key", name}, {"down", down}});
        }
    }

    // The UI pointers in the order they changed: the mouse (pointer -1,
    // its left button) and the touches.
    for (const engine::PointerEvent& e : Input::PointerEvents()) {
        using Type = engine::PointerEvent::Type;
        if (e.pointerId < 0) {
            if (e.type == Type::Move) Add({{"t", t}, {"mouse", Pos(e.position)}});
            else if (e.type == Type::Down || e.type == Type::Up)
                Add({{"t", t}, {"mouse", Pos(e.position)}, {"button", 0}, {"down", e.type == Type::Down}});
            continue;
        }
        static const char* const PHASES[] = {"began", "moved", "ended", "canceled"};
        const char* phase = PHASES[e.type == Type::Down ? 0 : e.type == Type::Move ? 1 : e.type == Type::Up ? 2 : 3];
        json ev = {{"t", t}, {"touch", e.pointerId}, {"phase", phase}};
        // A canceled touch is written without a position.
        if (e.type != Type::Cancel) ev["pos"] = Pos(e.position);
        Add(std::move(ev));
    }
    m_MouseHeld[0] = Input::GetMouseButton(0);
    // The other mouse buttons do not drive the UI pointer: read their edges.
    for (int b = 1; b < 3; ++b) {
        const bool down = Input::GetMouseButtonDown(b), up = Input::GetMouseButtonUp(b), held = Input::GetMouseButton(b);
        const json pos = Pos(Input::MousePosition());
        // A click within one frame leaves `held` as it was, so the comparison below would miss it;
        // the edges catch it first.
        if (down && up) {
            Add({{"t", t}, {"mouse", pos}, {"button", b}, {"down", true}});
            Add({{"t", t}, {"mouse", pos}, {"button", b}, {"down", false}});
            if (held) Add({{"t", t}, {"mouse", pos}, {"button", b}, {"down", true}});
        } else if (held != m_MouseHeld[b]) {
            Add({{"t", t}, {"mouse", pos}, {"button", b}, {"down", held}});
        }
        m_MouseHeld[b] = held;
    }

    // The desktop's simulated tilt comes from keys already recorded.
    if (!Input::Simulation().enabled) {
        const engine::Vector3 a = Input::Acceleration();
        if (a != m_Accel) {
            m_Accel = a;
            Add({{"t", t}, {"accel", json::array({a.x, a.y, a.z})}});
        }
    }

    if (connected) {
        for (int i = 0; i < 6; ++i) {
            const float v = Input::GetGamepadAxis(static_cast<engine::GamepadAxis>(i));
            // Compared exactly, with no dead zone: a resting stick adds nothing, while a move from
            // 0.50 to 0.51 adds an event.
            if (v == m_PadAxes[i]) continue;
            m_PadAxes[i] = v;
            Add({{"t", t}, {"gamepad", AXIS_NAMES[i]}, {"value", v}});
        }
        for (int i = 0; i < 14; ++i) {
            const auto b = static_cast<engine::GamepadButton>(i);
            const bool down = Input::GetGamepadButtonDown(b), up = Input::GetGamepadButtonUp(b);
            const bool held = Input::GetGamepadButton(b);
            if (down && up) {
                Add({{"t", t}, {"gamepadButton", BUTTON_NAMES[i]}, {"down", true}});
                Add({{"t", t}, {"gamepadButton", BUTTON_NAMES[i]}, {"down", false}});
                if (held) Add({{"t", t}, {"gamepadButton", BUTTON_NAMES[i]}, {"down", true}});
            } else if (down || up) {
                Add({{"t", t}, {"gamepadButton", BUTTON_NAMES[i]}, {"down", down}});
            }
        }
    }
}

// The runner calls this before CaptureFrame of the same frame, so the focus event precedes that
// frame's input.
void InputRecorder::Focus(long frame, bool focused) { Add({{"t", TimeOf(frame)}, {"focus", focused}}); }

void InputRecorder::End(long frames) { m_Frames = frames; }

std::string InputRecorder::ToJson() const {
    // One event per line: a replay stays readable and diffs well.
    std::string out = "{\"seed\": " + std::to_string(m_Seed) + ", \"fps\": " + std::to_string(m_Fps) +
                      ", \"scene\": " + json(m_Scene).dump() + ", \"autoplay\": " + (m_Autoplay ? "true" : "false") +
                      ", \"seconds\": " + json(TimeOf(m_Frames)).dump() + ",\n \"events\": [";
    for (size_t i = 0; i < m_Events.size(); ++i) {
        out += i == 0 ? "\n  " : ",\n  ";
        out += m_Events[i].dump();
    }
    // Without events the array closes on the same line, as "[]}".
    out += m_Events.empty() ? "]}\n" : "\n ]}\n";
    return out;
}

// The runner also calls this on a fresh recorder to test the path before a run, so it has to work
// without Begin.
bool InputRecorder::Save(const std::string& path, std::string& error) const {
    const std::string temp = path + ".part";
    {
        // The inner block closes the stream before the rename, which some systems refuse for an
        // open file.
        std::ofstream f(temp, std::ios::binary | std::ios::trunc);
        if (!f) {
            error = path + ": cannot write the recording";
            return false;
        }
        f << ToJson();
        // Forces buffered text out while the stream can still be checked; an error in the
        // destructor's close would go unnoticed.
        f.flush();
        if (!f) {
            error = path + ": the recording could not be written in full";
            std::remove(temp.c_str());
            return false;
        }
    }
    if (std::rename(temp.c_str(), path.c_str()) != 0) {
        error = path + ": cannot write the recording";
        std::remove(temp.c_str());
        return false;
    }
    return true;
}

} // namespace aeroduel
