// The engine demo rendered offscreen: the picture has the sky, the terrain,
// the filled gauge and the radar panel filmed into a render texture.

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include <stb/stb_image.h>

#include "app/runner/Runner.h"

namespace {

namespace fs = std::filesystem;

struct Pixel {
    int r, g, b;
};

TEST(EngineDemoTest, OffscreenPictureShowsSceneAndUi) {
    fs::path shot = fs::temp_directory_path() / ("aeroduel_demo_" + std::to_string(::getpid()) + ".png");
    std::ostringstream out, err;
    int status = aeroduel::RunMain({"--offscreen", "--scene", "EngineDemo", "--seconds", "0.5", "--width", "640",
                                    "--height", "360", "--screenshot", shot.string(), "--at", "0.4"},
                                   out, err);
    // Without a GL context the run goes on headless and exits 1: no picture.
    if (status == 1 && !fs::exists(shot)) GTEST_SKIP() << "no GL context on this machine: " << err.str();
    ASSERT_EQ(status, 0) << err.str();

    int w = 0, h = 0, n = 0;
    unsigned char* data = stbi_load(shot.string().c_str(), &w, &h, &n, 3);
    ASSERT_NE(data, nullptr);
    ASSERT_EQ(w, 640);
    ASSERT_EQ(h, 360);
    // Image rows run top to bottom; UI positions are from the bottom-left.
    auto at = [&](int x, int yFromBottom) {
        const unsigned char* p = data + ((h - 1 - yFromBottom) * w + x) * 3;
        return Pixel{p[0], p[1], p[2]};
    };
    // The HUD scales from 1280x720 to half size.
    Pixel gauge = at(55 - 20, 55 + 25);        // inside the filled part of the radial gauge
    Pixel radar = at(640 - 65, 360 - 65 + 20); // the radar panel's green background
    Pixel sky = at(320, 300);
    stbi_image_free(data);

    EXPECT_GT(gauge.r, 150) << "gauge";
    EXPECT_LT(gauge.b, 120) << "gauge";
    EXPECT_GT(radar.g, radar.r) << "radar render texture";
    EXPECT_GT(radar.g, radar.b) << "radar render texture";
    EXPECT_GT(sky.b, sky.r) << "sky";
    fs::remove(shot);
}

} // namespace
