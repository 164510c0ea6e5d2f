/*
 * Turns a JSON script into a list of input events sorted by time, then plays them into the
 * engine's Input as the run's clock moves on. LoadFile reads the text and leaves the parsing to
 * LoadString, which checks the header and each event and stops at the first error with a message
 * saying where it is. Feed walks the list with m_Next, which only a new load sets back, so a
 * script is loaded first and then fed with times that do not go backwards. Focus events go to the
 * handler instead of Input.
 */
#include "app/runner/InputScript.h"

#include <algorithm>
#include <cfloat>
#include <climits>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/input/Input.h"

namespace aeroduel {

using engine::Input;
using engine::Key;
using nlohmann::json;

namespace {
// A number that stays finite as a float (1e39 would become infinity).
bool FiniteFloat(const json& j, float& out) {
    if (!j.is_number()) return false;
    const double d = j.get<double>();
    // Tested while still a double, because converting a value beyond the float range is undefined.
    // `out` is written only on success.
    if (!std::isfinite(d) || std::fabs(d) > FLT_MAX) return false;
    out = static_cast<float>(d);
    return true;
}

// An integer in [lo, hi], read without wrapping (4294967296 is not 0).
bool IntegerIn(const json& j, long long lo, long long hi, int& out) {
    // A number written with a fraction, such as 2.0, is not an integer to the JSON library and is
    // refused.
    if (!j.is_number_integer()) return false;
    // The parser stores non-negative integers as unsigned, so they are compared as unsigned first;
    // a huge value then cannot turn negative and slip under `hi`. This needs hi >= 0, which holds
    // for both callers (2 and INT_MAX).
    if (j.is_number_unsigned()) {
        const auto u = j.get<unsigned long long>();
        if (u > static_cast<unsigned long long>(hi)) return false;
        out = static_cast<int>(u);
        return lo <= static_cast<long long>(u);
    }
    // What is left is a signed value, in parsed text a negative one.
    const auto v = j.get<long long>();
    if (v < lo || v > hi) return false;
    out = static_cast<int>(v);
    return true;
}

bool ReadVec(const json& j, int n, engine::Vector3& out) {
    // The length must match exactly: three numbers for a mouse position fail just as one does.
    if (!j.is_array() || static_cast<int>(j.size()) != n) return false;
    // Room for three, so n must not exceed 3. For n = 2 the third component stays 0.
    float v[3] = {0, 0, 0};
    for (int i = 0; i < n; ++i)
        if (!FiniteFloat(j[i], v[i])) return false;
    // Reached only when every component was good, so a failed read leaves `out` as it was.
    out = {v[0], v[1], v[2]};
    return true;
}

// Feed casts the returned index straight to engine::GamepadAxis, so the order of the names must
// follow that enum. Matching is case-sensitive, and -1 means unknown.
int AxisFromName(const std::string& n) {
    static const char* names[] = {"LeftX", "LeftY", "RightX", "RightY", "LeftTrigger", "RightTrigger"};
    for (int i = 0; i < 6; ++i)
        if (n == names[i]) return i;
    return -1;
}

// As with the axes, the index becomes an engine::GamepadButton in Feed, so a name may not be moved
// without changing the enum.
int ButtonFromName(const std::string& n) {
    static const char* names[] = {"A",         "B",          "X",      "Y",        "LeftShoulder",
                                  "RightShoulder", "Back",   "Start",  "LeftStick", "RightStick",
                                  "DPadUp",    "DPadDown",   "DPadLeft", "DPadRight"};
    for (int i = 0; i < 14; ++i)
        if (n == names[i]) return i;
    return -1;
}
} // namespace

bool InputScript::LoadFile(const std::string& path, std::string& error) {
    std::error_code ec;
    // Some platforms let a directory be opened as a file stream, so this is asked first. The
    // error_code form does not throw: for a missing path it yields false, and the open below
    // reports the problem.
    if (std::filesystem::is_directory(path, ec)) {
        error = path + ": cannot open input script: it is a directory";
        return false;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        error = path + ": cannot open input script";
        return false;
    }
    std::stringstream ss;
    ss << in.rdbuf();
    // The path serves as the context, so each message begins with the file it is about.
    return LoadString(ss.str(), path, error);
}

bool InputScript::LoadString(const std::string& text, const std::string& context, std::string& error) {
    // The old events go and the position returns to the start before anything is parsed, so a
    // second load never continues the first script.
    m_Events.clear();
    m_Next = 0;
    // The false turns parse exceptions off; bad text comes back as a discarded value, tested next.
    json root = json::parse(text, nullptr, false);
    if (root.is_discarded()) {
        error = context + ": not valid JSON";
        return false;
    }
    if (!root.is_object() || !root.contains("events") || !root["events"].is_array()) {
        error = context + ": expected an object with an \"events\" array";
        return false;
    }
    m_Header = InputScriptHeader{};
    if (root.contains("seed")) {
        const json& v = root["seed"];
        // An unsigned value too large for long long turns negative in the conversion and is caught
        // by the test against 0.
        if (!v.is_number_integer() || v.get<long long>() < 0 || v.get<long long>() > 4294967295LL) {
            error = context + ".seed: expected an integer from 0 to 4294967295";
            return false;
        }
        m_Header.seed = static_cast<uint32_t>(v.get<long long>());
    }
    if (root.contains("fps")) {
        const json& v = root["fps"];
        if (!v.is_number_integer() || v.get<long long>() < 1 || v.get<long long>() > 100000) {
            error = context + ".fps: expected an integer from 1 to 100000";
            return false;
        }
        m_Header.fps = static_cast<int>(v.get<long long>());
    }
    if (root.contains("autoplay")) {
        if (!root["autoplay"].is_boolean()) {
            error = context + ".autoplay: expected true or false";
            return false;
        }
        m_Header.autoplay = root["autoplay"].get<bool>();
    }
    if (root.contains("scene")) {
        if (!root["scene"].is_string()) {
            error = context + ".scene: expected a scene name";
            return false;
        }
        m_Header.scene = root["scene"].get<std::string>();
    }
    if (root.contains("seconds")) {
        if (!root["seconds"].is_number() || root["seconds"].get<double>() < 0) {
            error = context + ".seconds: expected a number of seconds >= 0";
            return false;
        }
        m_Header.seconds = root["seconds"].get<double>();
    }
    const json& events = root["events"];
    for (size_t i = 0; i < events.size(); ++i) {
        const json& e = events[i];
        std::string where = context + ": events[" + std::to_string(i) + "]";
        // The order of these tests matters: looking up a key that a const JSON object lacks is
        // undefined, so contains() has to come before each e["t"].
        if (!e.is_object() || !e.contains("t") || !e["t"].is_number() || e["t"].get<double>() < 0 ||
            !std::isfinite(e["t"].get<double>())) {
            error = where + ": expected an object with a time \"t\" >= 0";
            return false;
        }
        InputEvent ev;
        ev.time = e["t"].get<double>();
        // A missing or non-boolean entry counts as false, so "tap": false is treated like no tap
        // at all and the event then needs "down".
        auto boolOf = [&](const char* k) { return e.contains(k) && e[k].is_boolean() && e[k].get<bool>(); };
        // The first name found in this chain decides the kind. An event with both "key" and
        // "mouse" is a key event, and its mouse part is not read.
        if (e.contains("key")) {
            if (!e["key"].is_string()) { error = where + ".key: expected a key name"; return false; }
            Key k = engine::KeyFromName(e["key"].get<std::string>());
            if (k == Key::None) { error = where + ".key: unknown key \"" + e["key"].get<std::string>() + "\""; return false; }
            ev.code = static_cast<int>(k);
            // A true "tap" wins over "down" when both are given.
            if (boolOf("tap")) ev.kind = InputEvent::Kind::KeyTap;
            else if (e.contains("down") && e["down"].is_boolean()) { ev.kind = InputEvent::Kind::Key; ev.down = e["down"].get<bool>(); }
            else { error = where + ": a key event needs \"down\": true|false or \"tap\": true"; return false; }
        } else if (e.contains("mouse")) {
            if (!ReadVec(e["mouse"], 2, ev.vec)) { error = where + ".mouse: expected [x, y] (finite numbers)"; return false; }
            ev.hasPosition = true;
            // The button is optional: with it the event is a press or release at this position,
            // without it a plain move.
            if (e.contains("button")) {
                if (!IntegerIn(e["button"], 0, 2, ev.code) || !e.contains("down") || !e["down"].is_boolean()) {
                    error = where + ": a mouse button event needs \"button\": 0..2 and \"down\"";
                    return false;
                }
                ev.kind = InputEvent::Kind::MouseButton;
                ev.down = e["down"].get<bool>();
            } else {
                ev.kind = InputEvent::Kind::MouseMove;
            }
        } else if (e.contains("touch")) {
            static const char* phases[] = {"began", "moved", "ended", "canceled"};
            if (!IntegerIn(e["touch"], 0, INT_MAX, ev.code) || !e.contains("phase") || !e["phase"].is_string()) {
                error = where + ": a touch event needs \"touch\": id 0..2147483647 and \"phase\"";
                return false;
            }
            ev.kind = InputEvent::Kind::Touch;
            std::string ph = e["phase"].get<std::string>();
            // Stays -1 when no name matches. The index found is the phase number that Feed
            // switches on, so the order of `phases` is fixed.
            ev.phase = -1;
            for (int p = 0; p < 4; ++p)
                if (ph == phases[p]) ev.phase = p;
            if (ev.phase < 0) { error = where + ".phase: unknown touch phase \"" + ph + "\""; return false; }
            // A canceled touch needs no position, since Feed passes only its id on; a "pos" given
            // with it is not even checked.
            if (ev.phase != 3 && !(e.contains("pos") && ReadVec(e["pos"], 2, ev.vec))) {
                error = where + ".pos: expected [x, y] (finite numbers)";
                return false;
            }
        } else if (e.contains("accel")) {
            if (!ReadVec(e["accel"], 3, ev.vec)) { error = where + ".accel: expected [x, y, z] (finite numbers)"; return false; }
            ev.kind = InputEvent::Kind::Accel;
        } else if (e.contains("gamepad")) {
            // A name of the wrong type and an unknown name both become -1, so one test and one
            // message cover them.
            int axis = e["gamepad"].is_string() ? AxisFromName(e["gamepad"].get<std::string>()) : -1;
            if (axis < 0 || !e.contains("value") || !FiniteFloat(e["value"], ev.value) || ev.value < -1.0f ||
                ev.value > 1.0f) {
                error = where + ": a gamepad event needs a known axis name and a \"value\" from -1 to 1";
                return false;
            }
            ev.kind = InputEvent::Kind::GamepadAxis;
            ev.code = axis;
        } else if (e.contains("gamepadButton")) {
            int b = e["gamepadButton"].is_string() ? ButtonFromName(e["gamepadButton"].get<std::string>()) : -1;
            if (b < 0 || !e.contains("down") || !e["down"].is_boolean()) {
                error = where + ": a gamepad button event needs a known button name and \"down\"";
                return false;
            }
            ev.kind = InputEvent::Kind::GamepadButton;
            ev.code = b;
            ev.down = e["down"].get<bool>();
        } else if (e.contains("gamepadConnected") && e["gamepadConnected"].is_boolean()) {
            ev.kind = InputEvent::Kind::GamepadConnected;
            ev.down = e["gamepadConnected"].get<bool>();
        } else if (e.contains("focus") && e["focus"].is_boolean()) {
            ev.kind = InputEvent::Kind::Focus;
            ev.down = e["focus"].get<bool>();
        } else {
            // Also reached when "gamepadConnected" or "focus" is present but not a boolean,
            // because those two branches test the type as part of their condition.
            error = where + ": unknown event (expected key, mouse, touch, accel, gamepad, gamepadButton, gamepadConnected or focus)";
            return false;
        }
        // Events are added as they pass their checks, so after a later one fails the list still
        // holds the earlier ones, unsorted. Use it only when the load returned true.
        m_Events.push_back(ev);
    }
    // Keep file order among equal times.
    std::stable_sort(m_Events.begin(), m_Events.end(),
                     [](const InputEvent& a, const InputEvent& b) { return a.time < b.time; });
    return true;
}

// Hands over everything due by `now` in one call, so a long frame gets several events at once, in
// order of time.
void InputScript::Feed(double now) {
    // The small margin absorbs rounding in a summed clock: ten steps of 0.1 add up to
    // 0.9999999999999999, and without it an event at 1.0 would arrive a frame late.
    while (m_Next < m_Events.size() && m_Events[m_Next].time <= now + 1e-9) {
        // The position moves on before the event is handled, so no event is played twice.
        const InputEvent& e = m_Events[m_Next++];
        engine::Vector2 pos(e.vec.x, e.vec.y);
        switch (e.kind) {
            case InputEvent::Kind::Key: Input::SetKey(static_cast<Key>(e.code), e.down); break;
            case InputEvent::Kind::KeyTap:
                // Down now and up in the same frame: the game sees a press
                // and a release in one frame.
                Input::SetKey(static_cast<Key>(e.code), true);
                Input::SetKey(static_cast<Key>(e.code), false);
                break;
            case InputEvent::Kind::MouseMove: Input::SetMousePosition(pos); break;
            case InputEvent::Kind::MouseButton:
                // The pointer moves first, so the button changes at the event's own position and
                // not at the previous one.
                Input::SetMousePosition(pos);
                Input::SetMouseButton(e.code, e.down);
                break;
            case InputEvent::Kind::Touch:
                // LoadString lets only phases 0 to 3 through, so the last branch means canceled.
                if (e.phase == 0) Input::TouchBegin(e.code, pos);
                else if (e.phase == 1) Input::TouchMove(e.code, pos);
                else if (e.phase == 2) Input::TouchEnd(e.code, pos);
                else Input::TouchCancel(e.code);
                break;
            case InputEvent::Kind::Accel: Input::SetAcceleration(e.vec); break;
            case InputEvent::Kind::GamepadAxis:
                Input::SetGamepadAxis(static_cast<engine::GamepadAxis>(e.code), e.value);
                break;
            case InputEvent::Kind::GamepadButton:
                Input::SetGamepadButton(static_cast<engine::GamepadButton>(e.code), e.down);
                break;
            case InputEvent::Kind::GamepadConnected: Input::SetGamepadConnected(e.down); break;
            case InputEvent::Kind::Focus:
                // Without a handler the event is used up and has no effect, so the handler must be
                // set before the first focus event is due.
                if (m_OnFocus) m_OnFocus(e.down);
                break;
        }
    }
}

} // namespace aeroduel
