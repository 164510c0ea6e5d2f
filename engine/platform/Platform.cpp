/*
 * Picks and builds the back end for a requested kind, and supplies the clock and screenshot used
 * by back ends that do not override them. In a browser build every kind except Headless gets the
 * canvas; elsewhere Offscreen tries SDL and then EGL, and Web is refused. Creation can return
 * null, so callers must check the result.
 */
#include "engine/platform/Platform.h"

#include <chrono>

#include "engine/core/Log.h"
#include "engine/render/Image.h"
#include "engine/render/Renderer.h"

namespace engine {

std::unique_ptr<Platform> CreateHeadlessPlatform(const PlatformOptions& options);            // headless/
#if defined(__EMSCRIPTEN__)
std::unique_ptr<Platform> CreateWebPlatform(const PlatformOptions& options);                 // web/WebPlatform.cpp
#else
std::unique_ptr<Platform> CreateSdlPlatform(const PlatformOptions& options, bool offscreen); // sdl/SdlPlatform.cpp
std::unique_ptr<Platform> CreateEglPlatform(const PlatformOptions& options);                 // offscreen/EglPlatform.cpp
#endif

bool Platform::SaveScreenshot(const std::string& pngPath) {
    Renderer* r = Renderer::Instance();
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    // Tested left to right, so CaptureScreen is reached only with graphics present and a renderer
    // to call.
    if (!HasGraphics() || !r || !r->CaptureScreen(rgba, w, h)) {
        Log::Error("Screenshot '{0}' not written: there is no picture (no GPU renderer)", pngPath);
        return false;
    }
    return WritePng(pngPath, w, h, rgba);
}

double Platform::Time() const {
    using clock = std::chrono::steady_clock;
    // Set once, by the first call in the process, so that call returns about zero and later ones
    // count from it.
    static const clock::time_point start = clock::now();
    return std::chrono::duration<double>(clock::now() - start).count();
}

std::unique_ptr<Platform> CreatePlatform(PlatformKind kind, const PlatformOptions& options) {
#if defined(__EMSCRIPTEN__)
    // In the browser the page's canvas is the only window there is.
    if (kind == PlatformKind::Headless) return CreateHeadlessPlatform(options);
    return CreateWebPlatform(options);
#else
    switch (kind) {
    case PlatformKind::Desktop: return CreateSdlPlatform(options, false);
    case PlatformKind::Offscreen: {
        // A failed SDL attempt has already been destroyed here, so EGL starts afresh.
        if (auto p = CreateSdlPlatform(options, true)) return p;
        Log::Info("Offscreen: SDL's offscreen driver failed; trying EGL directly");
        return CreateEglPlatform(options);
    }
    case PlatformKind::Headless: return CreateHeadlessPlatform(options);
    case PlatformKind::Web:
        Log::Error("Platform: the browser back end exists only in the web build (scripts/build-web)");
        return nullptr;
    }
    return nullptr;
#endif
}

} // namespace engine
