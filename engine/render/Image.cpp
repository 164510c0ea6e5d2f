/*
 * Moves RGBA8 pictures between memory and image files through stb, and flips their rows for data
 * stored bottom-up. Failed reads and writes are logged and return false.
 */
#include "engine/render/Image.h"

#include <algorithm>
#include <cstring>

#include <stb/stb_image.h>
#include <stb/stb_image_write.h>

#include "engine/core/Log.h"

namespace engine {

bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba) {
    // A larger buffer is accepted, and only its first width * height * 4 bytes are written.
    if (width <= 0 || height <= 0 || rgba.size() < size_t(width) * height * 4) {
        Log::Error("WritePng: no picture to write to '{0}' ({1}x{2}, {3} bytes)", path, width, height, rgba.size());
        return false;
    }
    if (!stbi_write_png(path.c_str(), width, height, 4, rgba.data(), width * 4)) {
        Log::Error("WritePng: could not write '{0}'", path);
        return false;
    }
    return true;
}

bool ReadImage(const std::string& path, int& width, int& height, std::vector<uint8_t>& rgba) {
    int n = 0;
    // Asks for four channels whatever the file holds, so the copy below can count on 4 bytes per
    // pixel; `n` gets the file's own count and is not used.
    unsigned char* data = stbi_load(path.c_str(), &width, &height, &n, 4);
    if (!data) {
        Log::Error("ReadImage: could not read '{0}': {1}", path, stbi_failure_reason() ? stbi_failure_reason() : "?");
        width = height = 0;
        rgba.clear();
        return false;
    }
    rgba.assign(data, data + size_t(width) * height * 4);
    stbi_image_free(data);
    return true;
}

void FlipRowsInPlace(std::vector<uint8_t>& rgba, int width, int height) {
    size_t row = size_t(width) * 4;
    // A buffer that is too small is left unchanged. With an odd height the middle row stays in
    // place.
    if (rgba.size() < row * height) return;
    std::vector<uint8_t> tmp(row);
    for (int y = 0; y < height / 2; ++y) {
        uint8_t* a = rgba.data() + row * y;
        uint8_t* b = rgba.data() + row * (height - 1 - y);
        std::memcpy(tmp.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, tmp.data(), row);
    }
}

} // namespace engine
