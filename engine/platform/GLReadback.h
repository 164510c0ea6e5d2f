#pragma once
// Internal to the platform back ends: reading the default framebuffer.

#include <cstdint>
#include <string>
#include <vector>

namespace engine::platform_detail {

// Reads the bound default framebuffer (w x h) as RGBA8 rows top-down.
bool ReadDefaultFramebuffer(int w, int h, std::vector<uint8_t>& rgba);
// Reads it and writes a PNG; logs failures.
bool SaveDefaultFramebuffer(const std::string& path, int w, int h);

} // namespace engine::platform_detail
