#pragma once
// The window, GL context and event pump the application runs on, with
// four back ends: the desktop (an SDL window with a GL 3.3 core context),
// offscreen (a GL context with no display, for screenshots and tests),
// headless (no GL at all; the renderer is null and the rest runs unchanged)
// and the browser (a WebGL2 canvas; only in the web build).

#include <memory>
#include <string>

namespace engine {

enum class PlatformKind { Desktop, Offscreen, Headless, Web };

struct PlatformOptions {
    int width = 1280;
    int height = 720;
    std::string title = "AeroDuel";
    bool resizable = true;
    bool fullscreen = false;
    bool vsync = true;
    int msaaSamples = 0; // window multisampling (desktop)
};

class Platform {
public:
    virtual ~Platform() = default;

    virtual PlatformKind Kind() const = 0;
    // A GL context is current on the creating thread.
    virtual bool HasGraphics() const = 0;

    // Handles pending window and input events, feeding the input system.
    // Returns false once the user asked to quit.
    virtual bool PumpEvents() = 0;
    // Presents the frame (no-op without a window).
    virtual void SwapBuffers() = 0;

    // Drawable size in pixels (kept in engine::Screen as well).
    virtual int Width() const = 0;
    virtual int Height() const = 0;
    // False while the window is not focused (desktop only).
    virtual bool HasFocus() const { return true; }
    // True for one pump after focus changed or the size changed.
    bool FocusChanged() const { return m_FocusChanged; }
    bool Resized() const { return m_Resized; }

    // While off, PumpEvents still handles the window (quit, focus, size)
    // but feeds no keys, mouse, touches or pads to the input system: a
    // replay in a window plays its recorded input only.
    void SetFeedsInput(bool feeds) { m_FeedsInput = feeds; }
    bool FeedsInput() const { return m_FeedsInput; }

    // The window's icon from 8-bit RGBA pixels, rows top first (no-op
    // without a window).
    virtual void SetIcon(int width, int height, const unsigned char* rgba) {}

    virtual void SetFullscreen(bool fullscreen) {}
    virtual bool IsFullscreen() const { return false; }
    void ToggleFullscreen() { SetFullscreen(!IsFullscreen()); }
    virtual void SetVsync(bool vsync) {}

    // Reads back the default framebuffer and writes it as a PNG. False
    // (logged) without graphics or when the file cannot be written.
    virtual bool SaveScreenshot(const std::string& pngPath);

    // Seconds since the platform started (monotonic).
    virtual double Time() const;

protected:
    bool m_FeedsInput = true;
    bool m_FocusChanged = false;
    bool m_Resized = false;
};

// Creates a back end; null (with a logged reason) when it cannot start,
// e.g. no display or no GL context. Callers may fall back to Headless,
// which always succeeds.
std::unique_ptr<Platform> CreatePlatform(PlatformKind kind, const PlatformOptions& options = {});

} // namespace engine
