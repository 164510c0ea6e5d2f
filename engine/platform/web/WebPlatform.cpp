// The browser: a WebGL2 context on the page's canvas, its keyboard, mouse,
// touch, tilt and gamepad events, its size and visibility. The browser
// calls the frame (see WebPage.h), so PumpEvents only hands over what the
// event callbacks gathered since the last frame.
#include <emscripten.h>
#include <emscripten/html5.h>
#include <GLES3/gl3.h>

#include <algorithm>
#include <bitset>
#include <cmath>
#include <cstring>
#include <vector>

#include "engine/core/Log.h"
#include "engine/input/BrowserInput.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/platform/web/WebPage.h"
#include "engine/render/Screen.h"

// clang-format off
// The screen's orientation angle (0, 90, 180, 270), for turning tilt onto
// the screen's axes.
EM_JS(int, aeroduel_screen_angle, (), {
    if (screen.orientation && typeof screen.orientation.angle === "number") return screen.orientation.angle;
    if (typeof window.orientation === "number") return window.orientation;
    return 0;
});

EM_JS(int, aeroduel_is_ios, (), {
    return /iPhone|iPad|iPod/.test(navigator.userAgent) || (/Macintosh/.test(navigator.userAgent) && navigator.maxTouchPoints > 1) ? 1 : 0;
});

// Browsers allow sound, tilt sensors and fullscreen only from inside a
// user's gesture. The first tap, click or key starts the sound (the audio
// contexts Emscripten's OpenAL made) and asks for the tilt sensors where
// the browser wants permission (iOS Safari).
EM_JS(void, aeroduel_install_gesture_hooks, (), {
    var done = false;
    var onGesture = function() {
        if (done) return;
        done = true;
        try {
            if (typeof AL !== "undefined" && AL.contexts) {
                for (var id in AL.contexts) {
                    var c = AL.contexts[id];
                    if (c && c.audioCtx && c.audioCtx.state !== "running") c.audioCtx.resume();
                }
            }
        } catch (e) {}
        var ask = function(type) {
            if (typeof type !== "undefined" && typeof type.requestPermission === "function") {
                type.requestPermission().then(function(answer) {
                    if (answer !== "granted") console.warn("AeroDuel: tilt steering needs the motion sensors; the browser answered " + answer);
                }).catch(function(e) { console.warn("AeroDuel: the motion sensors could not be asked for: " + e); });
            }
        };
        ask(window.DeviceMotionEvent);
        ask(window.DeviceOrientationEvent);
        ["touchend", "mouseup", "keydown"].forEach(function(t) { window.removeEventListener(t, onGesture, true); });
    };
    ["touchend", "mouseup", "keydown"].forEach(function(t) { window.addEventListener(t, onGesture, true); });
});

EM_JS(double, aeroduel_canvas_left, (), {
    var c = document.querySelector("#canvas");
    return c ? c.getBoundingClientRect().left : 0;
});
EM_JS(double, aeroduel_canvas_top, (), {
    var c = document.querySelector("#canvas");
    return c ? c.getBoundingClientRect().top : 0;
});

// A hidden page's sound stops with its frames (looping engines would
// otherwise play on in a background tab).
EM_JS(void, aeroduel_suspend_sound, (int suspend), {
    try {
        if (typeof AL === "undefined" || !AL.contexts) return;
        for (var id in AL.contexts) {
            var c = AL.contexts[id];
            if (!c || !c.audioCtx) continue;
            if (suspend) c.audioCtx.suspend();
            else c.audioCtx.resume();
        }
    } catch (e) {}
});

EM_JS(int, aeroduel_is_fullscreen, (), {
    return document.fullscreenElement || document.webkitFullscreenElement ? 1 : 0;
});

// Fullscreen of the whole page (the canvas and its overlays); phones also
// lock to landscape, which the touch layout is made for.
EM_JS(void, aeroduel_set_fullscreen, (int on), {
    var d = document, el = d.documentElement;
    try {
        if (on) {
            var req = el.requestFullscreen || el.webkitRequestFullscreen;
            if (!req) { console.warn("AeroDuel: this browser has no fullscreen mode"); return; }
            var p = req.call(el, { navigationUI: "hide" });
            var lock = function() {
                if (screen.orientation && screen.orientation.lock) screen.orientation.lock("landscape").catch(function() {});
            };
            if (p && p.then) p.then(lock).catch(function(e) { console.warn("AeroDuel: fullscreen refused: " + e); });
            else lock();
        } else if (d.fullscreenElement || d.webkitFullscreenElement) {
            (d.exitFullscreen || d.webkitExitFullscreen).call(d);
        }
    } catch (e) {
        console.warn("AeroDuel: fullscreen refused: " + e);
    }
});
// clang-format on

namespace engine {

namespace {

constexpr const char* CANVAS = "#canvas";
// A reading older than this is from a sensor that went quiet.
constexpr double MOTION_FRESH_MS = 500.0;

class WebPlatform final : public Platform {
public:
    ~WebPlatform() override {
        emscripten_html5_remove_all_event_listeners();
        if (m_Context > 0) emscripten_webgl_destroy_context(m_Context);
    }

    bool Start(const PlatformOptions& o) {
        EmscriptenWebGLContextAttributes a;
        emscripten_webgl_init_context_attributes(&a);
        a.alpha = EM_FALSE;
        a.depth = EM_TRUE;
        a.stencil = EM_TRUE;
        a.antialias = o.msaaSamples > 1 ? EM_TRUE : EM_FALSE;
        a.premultipliedAlpha = EM_FALSE;
        a.majorVersion = 2;
        a.minorVersion = 0;
        a.enableExtensionsByDefault = EM_TRUE;
        // A software renderer is slow but far better than no game.
        a.failIfMajorPerformanceCaveat = EM_FALSE;
        m_Context = emscripten_webgl_create_context(CANVAS, &a);
        if (m_Context <= 0) {
            Log::Error("Platform: this browser gave no WebGL2 context (error {0}); the game needs WebGL2",
                       static_cast<int>(m_Context));
            m_Context = 0;
            return false;
        }
        emscripten_webgl_make_context_current(m_Context);
        m_FlippedMotion = aeroduel_is_ios() != 0;
        UpdateSize();
        InstallCallbacks();
        aeroduel_install_gesture_hooks();
        Log::Info("Platform: {0} on {1}, {2}x{3}", reinterpret_cast<const char*>(glGetString(GL_VERSION)),
                  reinterpret_cast<const char*>(glGetString(GL_RENDERER)), m_Width, m_Height);
        return true;
    }

    PlatformKind Kind() const override { return PlatformKind::Web; }
    bool HasGraphics() const override { return m_Context > 0 && !m_ContextLost; }

    bool PumpEvents() override {
        // A hidden page gets no frames, so its hiding and showing both come
        // between two pumps: the pump after a hiding reports the focus lost
        // (whatever the page is now), the one after that regained.
        bool focus = m_Visible && !m_HiddenSincePump;
        m_HiddenSincePump = false;
        m_FocusChanged = focus != m_Focus;
        m_Focus = focus;
        m_Resized = false;
        UpdateSize();
        PollGamepads();
        return true; // a page is closed, never quit
    }

    void SwapBuffers() override {} // the browser presents when the frame returns

    int Width() const override { return m_Width; }
    int Height() const override { return m_Height; }
    bool HasFocus() const override { return m_Focus; }

    void SetFullscreen(bool fullscreen) override {
        if (fullscreen == IsFullscreen()) return;
        aeroduel_set_fullscreen(fullscreen ? 1 : 0);
    }
    bool IsFullscreen() const override { return aeroduel_is_fullscreen() != 0; }

    double Time() const override { return emscripten_get_now() / 1000.0; }

private:
    void InstallCallbacks() {
        emscripten_set_keydown_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnKey);
        emscripten_set_keyup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnKey);
        emscripten_set_mousedown_callback(CANVAS, this, EM_TRUE, OnMouse);
        emscripten_set_mouseup_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnMouse);
        emscripten_set_mousemove_callback(CANVAS, this, EM_TRUE, OnMouse);
        emscripten_set_wheel_callback(CANVAS, this, EM_TRUE, OnWheel);
        emscripten_set_touchstart_callback(CANVAS, this, EM_TRUE, OnTouch);
        emscripten_set_touchmove_callback(CANVAS, this, EM_TRUE, OnTouch);
        emscripten_set_touchend_callback(CANVAS, this, EM_TRUE, OnTouch);
        emscripten_set_touchcancel_callback(CANVAS, this, EM_TRUE, OnTouch);
        emscripten_set_devicemotion_callback(this, EM_TRUE, OnMotion);
        emscripten_set_deviceorientation_callback(this, EM_TRUE, OnOrientation);
        emscripten_set_visibilitychange_callback(this, EM_TRUE, OnVisibility);
        emscripten_set_blur_callback(EMSCRIPTEN_EVENT_TARGET_WINDOW, this, EM_TRUE, OnBlur);
        emscripten_set_webglcontextlost_callback(CANVAS, this, EM_TRUE, OnContextLost);
    }

    // The canvas fills its box in the page; its drawing buffer follows the
    // box (resize, rotation, fullscreen) at the device's pixel density.
    void UpdateSize() {
        double cssW = 0, cssH = 0;
        emscripten_get_element_css_size(CANVAS, &cssW, &cssH);
        browser::CanvasSize s = browser::DrawingBufferSize(cssW, cssH, emscripten_get_device_pixel_ratio());
        m_CssWidth = cssW;
        m_CssHeight = cssH;
        if (s.width == m_Width && s.height == m_Height) return;
        emscripten_set_canvas_element_size(CANVAS, s.width, s.height);
        m_Width = s.width;
        m_Height = s.height;
        m_Resized = true;
        Screen::SetSize(m_Width, m_Height);
    }

    Vector2 ToPixels(double cssX, double cssY) const {
        return browser::PointerToPixels(cssX, cssY, m_CssWidth, m_CssHeight, m_Width, m_Height);
    }

    // Keys held when the page loses the keyboard would never see their key-up.
    void ReleaseEverything() {
        for (size_t k = 0; k < m_KeysDown.size(); ++k)
            if (m_KeysDown[k]) Input::SetKey(static_cast<Key>(k), false);
        m_KeysDown.reset();
        for (MouseButton b : {MouseButton::Left, MouseButton::Right, MouseButton::Middle})
            if (Input::GetMouseButton(b)) Input::SetMouseButton(b, false);
        std::vector<int> fingers;
        for (const Touch& t : Input::Touches())
            if (t.phase != TouchPhase::Ended && t.phase != TouchPhase::Canceled) fingers.push_back(t.fingerId);
        for (int id : fingers) Input::TouchCancel(id);
    }

    static EM_BOOL OnKey(int type, const EmscriptenKeyboardEvent* e, void* user) {
        auto* self = static_cast<WebPlatform*>(user);
        Key k = browser::KeyFromCode(e->code);
        // The browser's own keys (reload, developer tools, shortcuts) stay its own.
        if (k == Key::None || e->metaKey || std::strcmp(e->code, "F5") == 0 || std::strcmp(e->code, "F12") == 0)
            return EM_FALSE;
        bool down = type == EMSCRIPTEN_EVENT_KEYDOWN;
        if (down && k == Key::F11 && !e->repeat) self->ToggleFullscreen(); // inside the gesture, as browsers require
        if (!e->repeat) {
            Input::SetKey(k, down);
            self->m_KeysDown[static_cast<size_t>(k)] = down;
        }
        return EM_TRUE; // no page scrolling on the arrows and space
    }

    static EM_BOOL OnMouse(int type, const EmscriptenMouseEvent* e, void* user) {
        auto* self = static_cast<WebPlatform*>(user);
        // Positions relative to the canvas, also for a release outside it.
        double x = e->targetX, y = e->targetY;
        if (type == EMSCRIPTEN_EVENT_MOUSEUP) {
            double left = 0, top = 0;
            self->CanvasOrigin(left, top);
            x = e->clientX - left;
            y = e->clientY - top;
        }
        Input::SetMousePosition(self->ToPixels(x, y));
        if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) return EM_FALSE;
        MouseButton b = e->button == 2 ? MouseButton::Right : e->button == 1 ? MouseButton::Middle : MouseButton::Left;
        if (e->button <= 2) {
            bool down = type == EMSCRIPTEN_EVENT_MOUSEDOWN;
            if (down || Input::GetMouseButton(b)) Input::SetMouseButton(b, down);
        }
        return type == EMSCRIPTEN_EVENT_MOUSEDOWN ? EM_TRUE : EM_FALSE;
    }

    static EM_BOOL OnWheel(int, const EmscriptenWheelEvent* e, void*) {
        // Lines or pixels: one notch is about 100 pixels or 3 lines; y up.
        double scale = e->deltaMode == DOM_DELTA_PIXEL ? 0.01 : e->deltaMode == DOM_DELTA_LINE ? 1.0 / 3.0 : 1.0;
        Input::AddMouseScroll({static_cast<float>(e->deltaX * scale), static_cast<float>(-e->deltaY * scale)});
        return EM_TRUE;
    }

    // Every finger is its own pointer, as on the desktop; the page sends no
    // mouse events for them because the touches are taken (preventDefault).
    static EM_BOOL OnTouch(int type, const EmscriptenTouchEvent* e, void* user) {
        auto* self = static_cast<WebPlatform*>(user);
        for (int i = 0; i < e->numTouches; ++i) {
            const EmscriptenTouchPoint& t = e->touches[i];
            if (!t.isChanged) continue;
            int id = static_cast<int>(t.identifier & 0x7fffffff);
            Vector2 p = self->ToPixels(static_cast<double>(t.targetX), static_cast<double>(t.targetY));
            switch (type) {
            case EMSCRIPTEN_EVENT_TOUCHSTART: Input::TouchBegin(id, p); break;
            case EMSCRIPTEN_EVENT_TOUCHMOVE: Input::TouchMove(id, p); break;
            case EMSCRIPTEN_EVENT_TOUCHEND: Input::TouchEnd(id, p); break;
            default: Input::TouchCancel(id); break;
            }
        }
        return EM_TRUE;
    }

    static EM_BOOL OnMotion(int, const EmscriptenDeviceMotionEvent* e, void* user) {
        auto* self = static_cast<WebPlatform*>(user);
        if (!(e->supportedFields & EMSCRIPTEN_DEVICE_MOTION_EVENT_SUPPORTS_ACCELERATION_INCLUDING_GRAVITY)) return EM_FALSE;
        Vector3 g(static_cast<float>(e->accelerationIncludingGravityX), static_cast<float>(e->accelerationIncludingGravityY),
                  static_cast<float>(e->accelerationIncludingGravityZ));
        if (!std::isfinite(g.x) || !std::isfinite(g.y) || !std::isfinite(g.z)) return EM_FALSE;
        self->m_LastMotionMs = emscripten_get_now();
        Input::SetAcceleration(browser::AccelerationFromMotion(g, aeroduel_screen_angle(), self->m_FlippedMotion));
        return EM_FALSE;
    }

    // Orientation steers only where the browser sends no motion readings.
    static EM_BOOL OnOrientation(int, const EmscriptenDeviceOrientationEvent* e, void* user) {
        auto* self = static_cast<WebPlatform*>(user);
        if (emscripten_get_now() - self->m_LastMotionMs < MOTION_FRESH_MS) return EM_FALSE;
        if (!std::isfinite(e->beta) || !std::isfinite(e->gamma)) return EM_FALSE;
        Input::SetAcceleration(browser::AccelerationFromOrientation(e->beta, e->gamma, aeroduel_screen_angle()));
        return EM_FALSE;
    }

    static EM_BOOL OnVisibility(int, const EmscriptenVisibilityChangeEvent* e, void* user) {
        auto* self = static_cast<WebPlatform*>(user);
        bool visible = !e->hidden;
        if (visible == self->m_Visible) return EM_FALSE;
        self->m_Visible = visible;
        aeroduel_suspend_sound(visible ? 0 : 1);
        if (!visible) {
            self->m_HiddenSincePump = true;
            self->ReleaseEverything();
            // The page may be closed while hidden: keep the settings now.
            web::SavePersistentFolderIfChanged(/*now=*/true);
        }
        return EM_FALSE;
    }

    static EM_BOOL OnBlur(int, const EmscriptenFocusEvent*, void* user) {
        static_cast<WebPlatform*>(user)->ReleaseEverything();
        return EM_FALSE;
    }

    static EM_BOOL OnContextLost(int, const void*, void* user) {
        static_cast<WebPlatform*>(user)->m_ContextLost = true;
        Log::Error("Platform: the browser took the WebGL context away (too many tabs, or the GPU was reset); "
                   "reload the page to play on");
        return EM_TRUE;
    }

    // The Gamepad API is polled: the first pad with the standard layout plays.
    void PollGamepads() {
        if (emscripten_sample_gamepad_data() != EMSCRIPTEN_RESULT_SUCCESS) return;
        int count = emscripten_get_num_gamepads();
        EmscriptenGamepadEvent pad;
        bool found = false;
        for (int i = 0; i < count && !found; ++i) {
            if (emscripten_get_gamepad_status(i, &pad) != EMSCRIPTEN_RESULT_SUCCESS || !pad.connected) continue;
            found = std::strcmp(pad.mapping, "standard") == 0;
        }
        if (found != m_PadConnected) {
            m_PadConnected = found;
            Input::SetGamepadConnected(found);
            if (found) Log::Info("Input: gamepad '{0}' connected", pad.id);
            m_PadButtons.reset();
        }
        if (!found) return;
        for (int b = 0; b < std::min(pad.numButtons, 16); ++b) {
            auto mapped = browser::StandardGamepadButton(b);
            bool down = pad.digitalButton[b] != 0;
            if (!mapped || down == m_PadButtons[static_cast<size_t>(b)]) continue;
            m_PadButtons[static_cast<size_t>(b)] = down;
            Input::SetGamepadButton(*mapped, down);
        }
        auto axis = [&](int i) { return i < pad.numAxes ? std::clamp(static_cast<float>(pad.axis[i]), -1.0f, 1.0f) : 0.0f; };
        auto trigger = [&](int i) { return i < pad.numButtons ? std::clamp(static_cast<float>(pad.analogButton[i]), 0.0f, 1.0f) : 0.0f; };
        Input::SetGamepadAxis(GamepadAxis::LeftX, axis(0));
        Input::SetGamepadAxis(GamepadAxis::LeftY, -axis(1)); // the API's y runs down
        Input::SetGamepadAxis(GamepadAxis::RightX, axis(2));
        Input::SetGamepadAxis(GamepadAxis::RightY, -axis(3));
        Input::SetGamepadAxis(GamepadAxis::LeftTrigger, trigger(6));
        Input::SetGamepadAxis(GamepadAxis::RightTrigger, trigger(7));
    }

    static void CanvasOrigin(double& left, double& top) {
        left = aeroduel_canvas_left();
        top = aeroduel_canvas_top();
    }

    EMSCRIPTEN_WEBGL_CONTEXT_HANDLE m_Context = 0;
    bool m_ContextLost = false;
    bool m_Visible = true;
    bool m_HiddenSincePump = false;
    bool m_Focus = true;
    bool m_FlippedMotion = false;
    bool m_PadConnected = false;
    double m_LastMotionMs = -1e9;
    double m_CssWidth = 0, m_CssHeight = 0;
    int m_Width = 0, m_Height = 0;
    std::bitset<static_cast<size_t>(Key::Count)> m_KeysDown;
    std::bitset<16> m_PadButtons;
};

} // namespace

std::unique_ptr<Platform> CreateWebPlatform(const PlatformOptions& options) {
    auto p = std::make_unique<WebPlatform>();
    if (!p->Start(options)) return nullptr;
    return p;
}

} // namespace engine
