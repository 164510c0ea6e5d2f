// Desktop window (and SDL's offscreen driver) with a GL 3.3 core context,
// falling back to GLES 3.0 when the core profile is unavailable.
#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "engine/core/Log.h"
#include "engine/platform/GLReadback.h"
#include "engine/platform/Platform.h"
#include "engine/platform/sdl/SdlInput.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/Screen.h"

namespace engine {

namespace {

// SDL's display back ends (Wayland in particular) complain on stderr, ahead
// of our own messages, when the session has no runtime directory (a shell
// over ssh, a container, a CI job). Give them a private one instead.
void EnsureRuntimeDirectory() {
    const char* dir = std::getenv("XDG_RUNTIME_DIR");
    if (dir && *dir) return;
    std::string path = "/tmp/aeroduel-runtime-" + std::to_string(static_cast<unsigned long>(getuid()));
    struct stat st {};
    if (mkdir(path.c_str(), 0700) != 0 &&
        !(lstat(path.c_str(), &st) == 0 && S_ISDIR(st.st_mode) && st.st_uid == getuid() && (st.st_mode & 077) == 0))
        return; // not ours or not private: leave SDL to say what it says
    setenv("XDG_RUNTIME_DIR", path.c_str(), 1);
}

class SdlPlatform final : public Platform {
public:
    ~SdlPlatform() override {
        sdl_detail::CloseDevices();
        if (m_Context) SDL_GL_DeleteContext(m_Context);
        if (m_Window) SDL_DestroyWindow(m_Window);
        SDL_QuitSubSystem(m_Subsystems);
    }

    bool Start(const PlatformOptions& o, bool offscreen) {
        m_Offscreen = offscreen;
        m_Subsystems = SDL_INIT_VIDEO | (offscreen ? 0u : (SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR));
        if (offscreen) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        EnsureRuntimeDirectory();
        if (SDL_InitSubSystem(m_Subsystems) != 0) {
            Log::Error("Platform: SDL could not start the {0} video: {1}", offscreen ? "offscreen" : "desktop",
                       SDL_GetError());
            m_Subsystems = 0;
            return false;
        }
        const std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
        if (offscreen && driver != "offscreen")
            Log::Warning("Platform: offscreen run uses SDL video driver '{0}'", driver);
        // With no display SDL falls back to a driver without a window; a
        // desktop game would then run unseen. Only a driver the user chose
        // (SDL_VIDEODRIVER) may do that.
        const char* chosen = std::getenv("SDL_VIDEODRIVER");
        if (!offscreen && (driver == "offscreen" || driver == "dummy") && !(chosen && *chosen)) {
            Log::Error("Platform: no display was found (SDL video driver '{0}'); the desktop window cannot open", driver);
            SDL_QuitSubSystem(m_Subsystems);
            m_Subsystems = 0;
            return false;
        }
        Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
        if (!offscreen && o.resizable) flags |= SDL_WINDOW_RESIZABLE;
        if (!offscreen && o.fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        if (offscreen) flags |= SDL_WINDOW_HIDDEN;
        // Until the device is known only a level the player chose asks for
        // multisampling: most software-rendered starts then need one window.
        int firstSamples = offscreen || !QualitySettings::ChosenExplicitly() ? 0 : o.msaaSamples;
        if (!OpenWindow(o, flags, firstSamples)) return false;
        SDL_GL_MakeCurrent(m_Window, m_Context);
        if (!offscreen) {
            // The device decides the starting level; a CPU rasteriser also
            // starts without multisampling, which costs it more than anything.
            const char* name = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
            bool software = QualitySettings::IsSoftwareRenderer(name ? name : "");
            QualitySettings::ApplyDeviceDefault(software);
            int wanted = software && !QualitySettings::ChosenExplicitly() ? 0 : QualitySettings::Current().msaaSamples;
            if ((wanted > 1) != (m_Samples > 1)) {
                SDL_GL_DeleteContext(m_Context);
                SDL_DestroyWindow(m_Window);
                m_Context = nullptr;
                m_Window = nullptr;
                if (!OpenWindow(o, flags, wanted)) return false;
                SDL_GL_MakeCurrent(m_Window, m_Context);
            }
        }
        SetVsync(o.vsync && !offscreen);
        m_Fullscreen = o.fullscreen && !offscreen;
        UpdateSize();
        if (!offscreen) sdl_detail::OpenSensors();
        Log::Info("Platform: {0} on {1} ({2}), {3}x{4}", reinterpret_cast<const char*>(glGetString(GL_VERSION)),
                  reinterpret_cast<const char*>(glGetString(GL_RENDERER)), SDL_GetCurrentVideoDriver(), m_Width,
                  m_Height);
        return true;
    }

    PlatformKind Kind() const override { return m_Offscreen ? PlatformKind::Offscreen : PlatformKind::Desktop; }
    bool HasGraphics() const override { return m_Context != nullptr; }

    bool PumpEvents() override {
        m_FocusChanged = false;
        m_Resized = false;
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            switch (e.type) {
            case SDL_QUIT: m_Quit = true; break;
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                case SDL_WINDOWEVENT_FOCUS_GAINED: SetFocus(true); break;
                case SDL_WINDOWEVENT_FOCUS_LOST:
                case SDL_WINDOWEVENT_MINIMIZED: SetFocus(false); break; // some window managers keep focus on minimise
                case SDL_WINDOWEVENT_SIZE_CHANGED:
                case SDL_WINDOWEVENT_RESIZED: UpdateSize(); break;
                case SDL_WINDOWEVENT_CLOSE: m_Quit = true; break;
                default: break;
                }
                break;
            case SDL_KEYDOWN:
                // Alt+Enter and F11 toggle fullscreen on the desktop.
                if (!e.key.repeat && !m_Offscreen &&
                    (e.key.keysym.scancode == SDL_SCANCODE_F11 ||
                     (e.key.keysym.scancode == SDL_SCANCODE_RETURN && (e.key.keysym.mod & KMOD_ALT))))
                    ToggleFullscreen();
                if (m_FeedsInput) sdl_detail::FeedInputEvent(e, m_InputContext);
                break;
            default:
                if (m_FeedsInput) sdl_detail::FeedInputEvent(e, m_InputContext);
                break;
            }
        }
        return !m_Quit;
    }

    void SwapBuffers() override {
        if (m_Window) SDL_GL_SwapWindow(m_Window);
    }

    int Width() const override { return m_Width; }
    int Height() const override { return m_Height; }
    bool HasFocus() const override { return m_Focus; }

    void SetFullscreen(bool fullscreen) override {
        if (!m_Window || m_Offscreen || fullscreen == m_Fullscreen) return;
        if (SDL_SetWindowFullscreen(m_Window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
            Log::Error("Platform: fullscreen switch failed: {0}", SDL_GetError());
            return;
        }
        m_Fullscreen = fullscreen;
        Screen::SetFullScreenFlag(fullscreen);
        UpdateSize();
    }
    bool IsFullscreen() const override { return m_Fullscreen; }

    void SetIcon(int width, int height, const unsigned char* rgba) override {
        if (!m_Window || m_Offscreen || !rgba || width <= 0 || height <= 0) return;
        SDL_Surface* icon = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<unsigned char*>(rgba), width, height, 32,
                                                               width * 4, SDL_PIXELFORMAT_RGBA32);
        if (!icon) {
            Log::Warning("Platform: the window icon could not be set: {0}", SDL_GetError());
            return;
        }
        SDL_SetWindowIcon(m_Window, icon);
        SDL_FreeSurface(icon);
    }

    void SetVsync(bool vsync) override {
        if (!m_Context) return;
        // Adaptive vsync first, then plain.
        if (vsync && SDL_GL_SetSwapInterval(-1) == 0) return;
        if (SDL_GL_SetSwapInterval(vsync ? 1 : 0) != 0 && vsync)
            Log::Warning("Platform: vsync unavailable: {0}", SDL_GetError());
    }

    bool SaveScreenshot(const std::string& path) override {
        if (!m_Context) return Platform::SaveScreenshot(path);
        return platform_detail::SaveDefaultFramebuffer(path, m_Width, m_Height);
    }

private:
    // A window with a GL 3.3 core context (GLES 3.0 as a fall-back), with
    // `firstSamples` multisampling when it can be had.
    bool OpenWindow(const PlatformOptions& o, Uint32 flags, int firstSamples) {
        int w = o.width > 0 ? o.width : 1280, h = o.height > 0 ? o.height : 720;
        // Desktop GL 3.3 core first, then GLES 3.0. AERODUEL_FORCE_GLES=1
        // starts with GLES, to check the shaders the web build will use.
        const char* forceEs = std::getenv("AERODUEL_FORCE_GLES");
        // Anti-aliased first when asked for; without it when no such window can be made.
        for (int samples = firstSamples; !m_Context; samples = 0) {
            for (int attempt = forceEs && *forceEs == '1' ? 1 : 0; attempt < 2 && !m_Context; ++attempt) {
                SDL_GL_ResetAttributes();
                SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK,
                                    attempt == 0 ? SDL_GL_CONTEXT_PROFILE_CORE : SDL_GL_CONTEXT_PROFILE_ES);
                SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
                SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, attempt == 0 ? 3 : 0);
                SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
                SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 8);
                SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
                if (samples > 1) {
                    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLEBUFFERS, 1);
                    SDL_GL_SetAttribute(SDL_GL_MULTISAMPLESAMPLES, samples);
                }
                m_Window = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
                if (!m_Window) {
                    if (samples > 1) break; // try again without anti-aliasing
                    Log::Error("Platform: could not open a window: {0}", SDL_GetError());
                    return false;
                }
                m_Context = SDL_GL_CreateContext(m_Window);
                if (!m_Context) {
                    Log::Warning("Platform: no {0} context: {1}", attempt == 0 ? "GL 3.3 core" : "GLES 3.0", SDL_GetError());
                    SDL_DestroyWindow(m_Window);
                    m_Window = nullptr;
                }
            }
            if (m_Context) m_Samples = samples > 1 ? samples : 0;
            if (m_Context || samples <= 1) break;
            Log::Warning("Platform: no window with {0}x anti-aliasing; opening one without", samples);
        }
        if (!m_Context) {
            Log::Error("Platform: no usable GL context (needs GL 3.3 core or GLES 3.0)");
            return false;
        }
        return true;
    }

    void SetFocus(bool focus) {
        if (focus == m_Focus) return;
        m_Focus = focus;
        m_FocusChanged = true;
    }

    void UpdateSize() {
        int ww = 1, wh = 1, dw = 1, dh = 1;
        SDL_GetWindowSize(m_Window, &ww, &wh);
        SDL_GL_GetDrawableSize(m_Window, &dw, &dh);
        if (dw <= 0 || dh <= 0) dw = ww, dh = wh;
        if (dw <= 0 || dh <= 0) return; // minimised on some systems: keep the last size
        if (dw != m_Width || dh != m_Height) m_Resized = true;
        m_Width = dw;
        m_Height = dh;
        m_InputContext = {ww, wh, dw, dh};
        Screen::SetSize(dw, dh);
    }

    SDL_Window* m_Window = nullptr;
    SDL_GLContext m_Context = nullptr;
    Uint32 m_Subsystems = 0;
    bool m_Offscreen = false;
    bool m_Quit = false;
    bool m_Focus = true;
    bool m_Fullscreen = false;
    int m_Width = 0, m_Height = 0;
    int m_Samples = 0;
    sdl_detail::InputContext m_InputContext;
};

} // namespace

std::unique_ptr<Platform> CreateSdlPlatform(const PlatformOptions& options, bool offscreen) {
    auto p = std::make_unique<SdlPlatform>();
    if (!p->Start(options, offscreen)) return nullptr;
    return p;
}

} // namespace engine
