#pragma once
// Offscreen pictures of the generated content for people to look at: one
// GL context per test program; scenes are drawn into a render texture of
// the size asked for and written as PNG files to $AERODUEL_SHOTS_DIR.

#include <cstdint>
#include <string>
#include <vector>

namespace engine {
class Scene;
}

namespace content_test {

// True when an offscreen GL context exists (created on first call).
bool HasGpu();
// Where pictures go ("" when $AERODUEL_SHOTS_DIR is not set).
std::string ShotsDir();

// Renders the running scene's main camera into a w x h picture (rows
// top-down). False without a GPU.
bool RenderMainCamera(engine::Scene& scene, int width, int height, std::vector<uint8_t>& rgba, int frames = 1);

// Number of distinct colours (sampled), to tell a picture from a blank one.
size_t DistinctColours(const std::vector<uint8_t>& rgba);

} // namespace content_test
