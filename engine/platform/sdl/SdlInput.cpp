/*
 * Turns SDL events into calls on Input, converting values to its conventions: pixels from the
 * bottom-left corner, sticks positive upwards, acceleration in g. Controllers are opened and
 * closed as their events arrive, while sensors are opened once by OpenSensors. Both kinds of
 * handle sit in file-wide lists until CloseDevices, which has to run before SDL's subsystems shut
 * down.
 */
#include "engine/platform/sdl/SdlInput.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <vector>

#include "engine/core/Log.h"
#include "engine/input/Input.h"

namespace engine::sdl_detail {

namespace {
// Input is given no controller number, so all open pads act as one gamepad.
std::vector<SDL_GameController*> g_Controllers;
std::vector<SDL_Sensor*> g_Sensors;

// Mouse events use window units, which are coarser than pixels on a high-density display. With a
// 1280x720 window and a 2560x1440 drawable, (100, 50) becomes (200, 1340). The max calls prevent a
// division by zero.
Vector2 ToPixels(float x, float y, const InputContext& c) {
    float sx = float(c.drawableWidth) / float(std::max(1, c.windowWidth));
    float sy = float(c.drawableHeight) / float(std::max(1, c.windowHeight));
    return {x * sx, float(c.drawableHeight) - y * sy}; // origin bottom-left, y up
}

bool MapButton(Uint8 b, GamepadButton& out) {
    switch (b) {
    case SDL_CONTROLLER_BUTTON_A: out = GamepadButton::A; return true;
    case SDL_CONTROLLER_BUTTON_B: out = GamepadButton::B; return true;
    case SDL_CONTROLLER_BUTTON_X: out = GamepadButton::X; return true;
    case SDL_CONTROLLER_BUTTON_Y: out = GamepadButton::Y; return true;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: out = GamepadButton::LeftShoulder; return true;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: out = GamepadButton::RightShoulder; return true;
    case SDL_CONTROLLER_BUTTON_BACK: out = GamepadButton::Back; return true;
    case SDL_CONTROLLER_BUTTON_START: out = GamepadButton::Start; return true;
    case SDL_CONTROLLER_BUTTON_LEFTSTICK: out = GamepadButton::LeftStick; return true;
    case SDL_CONTROLLER_BUTTON_RIGHTSTICK: out = GamepadButton::RightStick; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: out = GamepadButton::DPadUp; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: out = GamepadButton::DPadDown; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: out = GamepadButton::DPadLeft; return true;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: out = GamepadButton::DPadRight; return true;
    default: return false;
    }
}

void FeedAxis(Uint8 axis, Sint16 raw) {
    // Sint16 reaches -32768, which would come out slightly below -1 without the clamp.
    float v = std::clamp(float(raw) / 32767.0f, -1.0f, 1.0f);
    switch (axis) {
    case SDL_CONTROLLER_AXIS_LEFTX: Input::SetGamepadAxis(GamepadAxis::LeftX, v); break;
    // SDL's stick values grow downwards, hence the sign change on both Y axes.
    case SDL_CONTROLLER_AXIS_LEFTY: Input::SetGamepadAxis(GamepadAxis::LeftY, -v); break; // y up
    case SDL_CONTROLLER_AXIS_RIGHTX: Input::SetGamepadAxis(GamepadAxis::RightX, v); break;
    case SDL_CONTROLLER_AXIS_RIGHTY: Input::SetGamepadAxis(GamepadAxis::RightY, -v); break;
    case SDL_CONTROLLER_AXIS_TRIGGERLEFT: Input::SetGamepadAxis(GamepadAxis::LeftTrigger, std::max(0.0f, v)); break;
    case SDL_CONTROLLER_AXIS_TRIGGERRIGHT: Input::SetGamepadAxis(GamepadAxis::RightTrigger, std::max(0.0f, v)); break;
    default: break;
    }
}
} // namespace

void OpenSensors() {
    for (int i = 0; i < SDL_NumSensors(); ++i) {
        if (SDL_SensorGetDeviceType(i) != SDL_SENSOR_ACCEL) continue;
        if (SDL_Sensor* s = SDL_SensorOpen(i)) {
            g_Sensors.push_back(s);
            Log::Info("Input: accelerometer '{0}' opened", SDL_SensorGetDeviceName(i) ? SDL_SensorGetDeviceName(i) : "?");
        }
    }
}

void CloseDevices() {
    for (SDL_GameController* c : g_Controllers) SDL_GameControllerClose(c);
    for (SDL_Sensor* s : g_Sensors) SDL_SensorClose(s);
    // Emptying the lists makes a second call harmless, as no handle is closed twice.
    g_Controllers.clear();
    g_Sensors.clear();
}

// True means the event was of an input type, even if it was then ignored, as with key repeats or
// unmapped buttons.
bool FeedInputEvent(const SDL_Event& e, const InputContext& ctx) {
    switch (e.type) {
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        if (e.key.repeat) return true;
        Key k = FromSdlScancode(int(e.key.keysym.scancode));
        if (k != Key::None) Input::SetKey(k, e.type == SDL_KEYDOWN);
        return true;
    }
    case SDL_MOUSEMOTION:
        // SDL also synthesises mouse events from touches; letting them through would count a
        // finger twice.
        if (e.motion.which == SDL_TOUCH_MOUSEID) return true; // touches arrive as finger events
        Input::SetMousePosition(ToPixels(float(e.motion.x), float(e.motion.y), ctx));
        return true;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        if (e.button.which == SDL_TOUCH_MOUSEID) return true;
        // The position goes first, so the click lands where it happened even if no motion event
        // came before it.
        Input::SetMousePosition(ToPixels(float(e.button.x), float(e.button.y), ctx));
        MouseButton b = e.button.button == SDL_BUTTON_RIGHT    ? MouseButton::Right
                        : e.button.button == SDL_BUTTON_MIDDLE ? MouseButton::Middle
                                                               : MouseButton::Left;
        // SDL numbers left, middle and right 1 to 3. Side buttons start at 4 and were mapped to
        // Left above, so this test keeps them from clicking.
        if (e.button.button <= SDL_BUTTON_RIGHT) Input::SetMouseButton(b, e.type == SDL_MOUSEBUTTONDOWN);
        return true;
    }
    case SDL_MOUSEWHEEL:
        Input::AddMouseScroll({float(e.wheel.x), float(e.wheel.y)});
        return true;
    case SDL_FINGERDOWN:
    case SDL_FINGERMOTION:
    case SDL_FINGERUP: {
        // Finger coordinates are already fractions of the window, so they scale straight to
        // pixels: y = 0.25 at a height of 720 gives 540.
        Vector2 p(e.tfinger.x * ctx.drawableWidth, (1.0f - e.tfinger.y) * ctx.drawableHeight);
        // SDL's finger id is 64 bits wide; keeping the low 31 gives a non-negative int that stays
        // the same from touch down to touch up.
        int id = int(e.tfinger.fingerId & 0x7fffffff);
        if (e.type == SDL_FINGERDOWN) Input::TouchBegin(id, p);
        else if (e.type == SDL_FINGERMOTION) Input::TouchMove(id, p);
        else Input::TouchEnd(id, p);
        return true;
    }
    case SDL_CONTROLLERDEVICEADDED:
        // Here `which` is a device index, but in the removal event below it is an instance id,
        // hence the different lookup.
        if (SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which)) {
            g_Controllers.push_back(c);
            Input::SetGamepadConnected(true);
            Log::Info("Input: game controller '{0}' connected", SDL_GameControllerName(c) ? SDL_GameControllerName(c) : "?");
        }
        return true;
    case SDL_CONTROLLERDEVICEREMOVED: {
        SDL_GameController* gone = SDL_GameControllerFromInstanceID(e.cdevice.which);
        auto it = std::find(g_Controllers.begin(), g_Controllers.end(), gone);
        // A controller that was never opened here is not in the list, so nothing is closed for it.
        if (it != g_Controllers.end()) {
            SDL_GameControllerClose(*it);
            g_Controllers.erase(it);
        }
        // The gamepad counts as connected until the last pad is gone.
        if (g_Controllers.empty()) Input::SetGamepadConnected(false);
        return true;
    }
    case SDL_CONTROLLERAXISMOTION:
        FeedAxis(e.caxis.axis, e.caxis.value);
        return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP: {
        GamepadButton b;
        if (MapButton(e.cbutton.button, b)) Input::SetGamepadButton(b, e.type == SDL_CONTROLLERBUTTONDOWN);
        return true;
    }
    case SDL_SENSORUPDATE: {
        SDL_Sensor* s = SDL_SensorFromInstanceID(e.sensor.which);
        if (s && SDL_SensorGetType(s) == SDL_SENSOR_ACCEL) {
            // SDL reports m/s^2 with gravity as +y at rest (upright); the
            // game's accelerometer is in g with gravity pulling towards -y.
            const float* d = e.sensor.data;
            // At rest and upright, (0, 9.80665, 0) becomes (0, -1, 0).
            Input::SetAcceleration(Vector3(-d[0], -d[1], -d[2]) / SDL_STANDARD_GRAVITY);
        }
        return true;
    }
    default: return false;
    }
}

} // namespace engine::sdl_detail
