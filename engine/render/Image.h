#pragma once
// PNG files for screenshots and textures.

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

// Writes `rgba` (w*h*4 bytes, rows top-down) as a PNG. Logs and returns
// false when the file cannot be written or the data is too small.
bool WritePng(const std::string& path, int width, int height, const std::vector<uint8_t>& rgba);
// Reads a PNG (or other stb-readable image) as RGBA8, rows top-down.
bool ReadImage(const std::string& path, int& width, int& height, std::vector<uint8_t>& rgba);
// Reverses row order in place (GL reads bottom-up).
void FlipRowsInPlace(std::vector<uint8_t>& rgba, int width, int height);

} // namespace engine
