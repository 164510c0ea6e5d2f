#pragma once
// Offscreen GL for render tests: one context for the whole test program,
// created on first use; tests skip when no context can be made.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/platform/Platform.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "tests/support/TestWorld.h"

namespace render_test {

inline engine::Platform* SharedOffscreen() {
    static std::unique_ptr<engine::Platform> platform = [] {
        engine::PlatformOptions o;
        o.width = 640;
        o.height = 360;
        o.title = "render tests";
        return engine::CreatePlatform(engine::PlatformKind::Offscreen, o);
    }();
    return platform.get();
}

// Skips the calling test when there is no GL context.
#define REQUIRE_GPU()                                                                       \
    do {                                                                                    \
        if (!render_test::SharedOffscreen())                                                \
            GTEST_SKIP() << "no offscreen GL context on this machine; picture test skipped"; \
        engine::Screen::SetSize(640, 360);                                                  \
    } while (0)

// Pixel (x, y from the top-left) of an RGBA8 top-down picture.
struct Pixel {
    int r, g, b, a;
};
inline Pixel At(const std::vector<uint8_t>& rgba, int w, int x, int y) {
    size_t i = (size_t(y) * w + x) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
}

inline std::string OutputPath(const std::string& name) {
#ifdef AERODUEL_TEST_OUTPUT_DIR
    return std::string(AERODUEL_TEST_OUTPUT_DIR) + "/" + name;
#else
    return name;
#endif
}

} // namespace render_test
