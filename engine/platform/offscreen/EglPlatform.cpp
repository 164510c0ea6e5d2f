// A GL context with no display through EGL directly (Mesa's surfaceless
// platform or the default display), rendering into a pbuffer. Used when
// SDL's offscreen driver is unavailable.
#include <epoxy/egl.h>
#include <epoxy/gl.h>

#include "engine/core/Log.h"
#include "engine/platform/GLReadback.h"
#include "engine/platform/Platform.h"
#include "engine/render/Screen.h"

namespace engine {

namespace {

// Start must succeed before the other methods are of use. Whatever it created before failing stays
// in the members, and the destructor releases exactly that.
class EglPlatform final : public Platform {
public:
    ~EglPlatform() override {
        if (m_Display != EGL_NO_DISPLAY) {
            // The context is released first, since EGL puts off destroying a context or surface
            // that is still current.
            eglMakeCurrent(m_Display, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
            if (m_Context != EGL_NO_CONTEXT) eglDestroyContext(m_Display, m_Context);
            if (m_Surface != EGL_NO_SURFACE) eglDestroySurface(m_Display, m_Surface);
            eglTerminate(m_Display);
        }
    }

    // Each step needs the one before: display, config, pbuffer, context, then making it current.
    bool Start(const PlatformOptions& o) {
        m_Width = o.width > 0 ? o.width : 1280;
        m_Height = o.height > 0 ? o.height : 720;
        auto getPlatformDisplay =
            reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(eglGetProcAddress("eglGetPlatformDisplayEXT"));
        // The entry point comes from an extension and may be absent, or may yield no display;
        // either way the default display is tried next.
        if (getPlatformDisplay) m_Display = getPlatformDisplay(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
        if (m_Display == EGL_NO_DISPLAY) m_Display = eglGetDisplay(EGL_DEFAULT_DISPLAY);
        EGLint major = 0, minor = 0;
        if (m_Display == EGL_NO_DISPLAY || !eglInitialize(m_Display, &major, &minor)) {
            Log::Error("Offscreen: no EGL display (error 0x{0})", Hex(eglGetError()));
            // Cleared so that the destructor does not tear down a display that was never
            // initialised.
            m_Display = EGL_NO_DISPLAY;
            return false;
        }
        // The sizes are minimums, and the OpenGL bit rules out configs that offer only GLES.
        const EGLint configAttribs[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RED_SIZE, 8, EGL_GREEN_SIZE, 8,
                                        EGL_BLUE_SIZE, 8, EGL_ALPHA_SIZE, 8, EGL_DEPTH_SIZE, 24,
                                        EGL_RENDERABLE_TYPE, EGL_OPENGL_BIT, EGL_NONE};
        EGLConfig config;
        EGLint count = 0;
        // The call can succeed with no match, so the count is checked as well.
        if (!eglChooseConfig(m_Display, configAttribs, &config, 1, &count) || count < 1) {
            Log::Error("Offscreen: no EGL config with RGBA8, depth and desktop GL");
            return false;
        }
        const EGLint pbufferAttribs[] = {EGL_WIDTH, m_Width, EGL_HEIGHT, m_Height, EGL_NONE};
        m_Surface = eglCreatePbufferSurface(m_Display, config, pbufferAttribs);
        if (m_Surface == EGL_NO_SURFACE) {
            Log::Error("Offscreen: could not create a {0}x{1} pbuffer", m_Width, m_Height);
            return false;
        }
        // EGL creates GLES contexts unless told otherwise, so this must come before
        // eglCreateContext for the core profile request to apply.
        eglBindAPI(EGL_OPENGL_API);
        const EGLint contextAttribs[] = {EGL_CONTEXT_MAJOR_VERSION, 3, EGL_CONTEXT_MINOR_VERSION, 3,
                                         EGL_CONTEXT_OPENGL_PROFILE_MASK, EGL_CONTEXT_OPENGL_CORE_PROFILE_BIT,
                                         EGL_NONE};
        m_Context = eglCreateContext(m_Display, config, EGL_NO_CONTEXT, contextAttribs);
        if (m_Context == EGL_NO_CONTEXT || !eglMakeCurrent(m_Display, m_Surface, m_Surface, m_Context)) {
            Log::Error("Offscreen: could not create a GL 3.3 core context through EGL");
            return false;
        }
        // Set only after everything has worked, so a failed start leaves Screen as it was.
        Screen::SetSize(m_Width, m_Height);
        Log::Info("Platform: EGL {0}.{1} offscreen, {2} on {3}", major, minor,
                  reinterpret_cast<const char*>(glGetString(GL_VERSION)),
                  reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
        return true;
    }

    PlatformKind Kind() const override { return PlatformKind::Offscreen; }
    bool HasGraphics() const override { return m_Context != EGL_NO_CONTEXT; }
    bool PumpEvents() override { return true; }
    // Swapping has no effect on a pbuffer, so the finished frame stays there to be read back.
    void SwapBuffers() override { eglSwapBuffers(m_Display, m_Surface); }
    int Width() const override { return m_Width; }
    int Height() const override { return m_Height; }
    // Reads the pbuffer through GL itself, so unlike the base version it needs no Renderer.
    bool SaveScreenshot(const std::string& path) override {
        return platform_detail::SaveDefaultFramebuffer(path, m_Width, m_Height);
    }

private:
    static std::string Hex(EGLint v) {
        char buf[16];
        // Pads to at least four digits: 12289 becomes "3001". The longest result, eight digits and
        // the terminator, fits the buffer.
        snprintf(buf, sizeof buf, "%04x", unsigned(v));
        return buf;
    }

    EGLDisplay m_Display = EGL_NO_DISPLAY;
    EGLSurface m_Surface = EGL_NO_SURFACE;
    EGLContext m_Context = EGL_NO_CONTEXT;
    int m_Width = 0, m_Height = 0;
};

} // namespace

std::unique_ptr<Platform> CreateEglPlatform(const PlatformOptions& options) {
    auto p = std::make_unique<EglPlatform>();
    // Returning null destroys p, and its destructor frees whatever Start had managed to create.
    if (!p->Start(options)) return nullptr;
    return p;
}

} // namespace engine
