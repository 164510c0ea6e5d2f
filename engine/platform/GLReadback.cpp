/*
 * Copies the default framebuffer into memory as an opaque, top-down RGBA picture, which
 * SaveDefaultFramebuffer passes on to the PNG writer. Both functions need a GL context current on
 * the calling thread, and return false on failure.
 */
#include "engine/platform/GLReadback.h"

#include <epoxy/gl.h>

#include <new>

#include "engine/core/Log.h"
#include "engine/render/Image.h"

namespace engine::platform_detail {

bool ReadDefaultFramebuffer(int w, int h, std::vector<uint8_t>& rgba) {
    if (w <= 0 || h <= 0) return false;
    try {
        // Widening w first keeps the product out of int arithmetic; 1280x720 needs 3,686,400
        // bytes.
        rgba.assign(size_t(w) * h * 4, 0);
    } catch (const std::bad_alloc&) {
        Log::Error("Screenshot: not enough memory for a {0}x{1} picture", w, h);
        return false;
    }
    GLint previous = 0;
    glGetIntegerv(GL_READ_FRAMEBUFFER_BINDING, &previous);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    // The caller's read binding is restored even if the read failed.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, GLuint(previous));
    if (glGetError() != GL_NO_ERROR) {
        Log::Error("Screenshot: reading the framebuffer failed");
        return false;
    }
    // glReadPixels delivers the bottom row first.
    FlipRowsInPlace(rgba, w, h);
    for (size_t i = 3; i < rgba.size(); i += 4) rgba[i] = 255; // the window is opaque
    return true;
}

bool SaveDefaultFramebuffer(const std::string& path, int w, int h) {
    std::vector<uint8_t> rgba;
    if (!ReadDefaultFramebuffer(w, h, rgba)) return false;
    return WritePng(path, w, h, rgba);
}

} // namespace engine::platform_detail
