// Platform back ends: headless always starts; offscreen gives a GL context
// whose screenshots are real PNGs.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "engine/core/Log.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/RegisterRender.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "tests/support/TestWorld.h"

using namespace engine;

// Exercises two platform back ends through the same Platform interface. The headless case expects
// a screenshot to be refused with one logged error and no file left behind. The offscreen case
// draws one solid-colour frame through a Renderer, saves it, then reads the file back to compare
// size and colour. Both create the platform first, because creation is expected to set the Screen
// size they check.
TEST(HeadlessPlatform, RunsWithoutGraphics) {
    PlatformOptions o;
    o.width = 800;
    o.height = 600;
    auto p = CreatePlatform(PlatformKind::Headless, o);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->Kind(), PlatformKind::Headless);
    EXPECT_FALSE(p->HasGraphics());
    EXPECT_TRUE(p->PumpEvents());
    EXPECT_TRUE(p->HasFocus());
    EXPECT_EQ(Screen::Width(), 800);
    EXPECT_EQ(Screen::Height(), 600);
    p->SwapBuffers();
    // Capturing starts here so that only messages from the refused screenshot are counted.
    LogCapture cap;
    EXPECT_FALSE(p->SaveScreenshot("/tmp/aeroduel_never.png"));
    EXPECT_EQ(cap.Errors().size(), 1u);
    EXPECT_FALSE(std::filesystem::exists("/tmp/aeroduel_never.png"));
}

TEST(OffscreenPlatform, ScreenshotWritesTheRenderedFrame) {
    PlatformOptions o;
    o.width = 320;
    o.height = 200;
    auto p = CreatePlatform(PlatformKind::Offscreen, o);
    if (!p) GTEST_SKIP() << "no offscreen GL context on this machine";
    EXPECT_TRUE(p->HasGraphics());
    EXPECT_EQ(p->Width(), 320);
    EXPECT_EQ(Screen::Width(), 320);
    RegisterRenderTypes();
    {
        // The inner block destroys the world and its Renderer while the platform p still exists.
        testing_support::TestWorld w;
        w.Engine().AddModule(std::make_unique<Renderer>(true));
        auto* cam = w.Create("Cam")->AddComponent<Camera>();
        cam->clearFlags = CameraClearFlags::SolidColor;
        cam->backgroundColor = {1, 0.5f, 0, 1};
        EXPECT_TRUE(p->PumpEvents());
        w.Step(1);
        // The process id keeps test programs running at the same time from sharing one file.
        std::string path = (std::filesystem::temp_directory_path() / ("aeroduel_platform_shot_" + std::to_string(::getpid()) + ".png")).string();
        ASSERT_TRUE(p->SaveScreenshot(path));
        p->SwapBuffers();
        std::vector<uint8_t> px;
        int w2 = 0, h2 = 0;
        ASSERT_TRUE(ReadImage(path, w2, h2, px));
        EXPECT_EQ(w2, 320);
        EXPECT_EQ(h2, 200);
        EXPECT_GT(px[0], 250);
        // Green 0.5 is 127.5 out of 255, so either rounding passes.
        EXPECT_NEAR(px[1], 128, 2);
        EXPECT_LT(px[2], 5);
        std::filesystem::remove(path);
    }
    LogCapture cap;
    EXPECT_FALSE(p->SaveScreenshot("/nonexistent-dir/shot.png"));
    EXPECT_FALSE(cap.Errors().empty());
}
