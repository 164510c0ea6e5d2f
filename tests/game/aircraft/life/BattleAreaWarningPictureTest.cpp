// The battle-area warning rendered offscreen while the aircraft is outside:
// the steady panel and the red warning with the seconds left sit at the top
// centre, the middle of the screen stays clear. With $AERODUEL_SHOTS_DIR set
// the picture is written there as battle_area_warning.png.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/RegisterRender.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RegisterUI.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIModule.h"
#include "game/aircraft/life/LifeSetup.h"
#include "game/flow/EnvironmentAreaSettings.h"
#include "tests/game/aircraft/life/LifeTestWorld.h"

using namespace engine;

namespace {

Platform* Offscreen() {
    static std::unique_ptr<Platform> platform = [] {
        PlatformOptions o;
        o.width = 640;
        o.height = 360;
        o.title = "battle area warning";
        return CreatePlatform(PlatformKind::Offscreen, o);
    }();
    return platform.get();
}

struct Rgb {
    int r, g, b;
};
Rgb At(const std::vector<uint8_t>& px, int w, int x, int y) {
    size_t i = (size_t(y) * w + x) * 4;
    return {px[i], px[i + 1], px[i + 2]};
}

class BattleAreaWarningPicture : public LifeTestWorld {};

TEST_F(BattleAreaWarningPicture, WarningShowsAtTheTopWhileOutside) {
    if (!Offscreen() || !Offscreen()->HasGraphics()) GTEST_SKIP() << "no offscreen GL context; picture skipped";
    RegisterRenderTypes();
    RegisterUITypes();
    Screen::SetSize(640, 360);
    InstallUIModule();
    Renderer* r = w.Engine().AddModule(std::make_unique<Renderer>(true));
    auto* cam = w.Create("Camera")->AddComponent<Camera>();
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = {0.05f, 0.06f, 0.10f, 1};

    auto* area = w.Create("Environment")->AddComponent<EnvironmentAreaSettings>();
    area->validBattleAreaWidth = 100.0f;
    area->validBattleAreaLength = 100.0f;
    auto* monitor = aircraft->AddComponent<FighterDetectValidBattleArea>();
    BuildBattleAreaWarningUI(w.Scene(), aircraft, *monitor);
    aircraft->GetTransform()->SetPosition(Vector3(500.0f, 0.0f, 0.0f));
    Step(2); // 0.25 s outside: "4 s", warning on
    ASSERT_TRUE(monitor->alertPanel->GetObject()->ActiveSelf());
    ASSERT_EQ(monitor->stayTimeCountdownText->GetText(), "4 s");

    std::vector<uint8_t> px;
    int width = 0, height = 0;
    ASSERT_TRUE(r->CaptureScreen(px, width, height));
    ASSERT_EQ(width, 640);
    ASSERT_EQ(height, 360);
    if (const char* dir = std::getenv("AERODUEL_SHOTS_DIR")) {
        std::filesystem::create_directories(dir);
        EXPECT_TRUE(WritePng(std::string(dir) + "/battle_area_warning.png", width, height, px));
    }
    // Rows run top-down. Warning panel: 300 × 84 centred 140 px below the top.
    auto red = [](Rgb p) { return p.r > 90 && p.r > 3 * p.g && p.r > 3 * p.b; };
    auto background = [](Rgb p) { return p.r < 30 && p.g < 30 && p.b < 40; };
    EXPECT_TRUE(red(At(px, width, 185, 140))) << "warning panel, left part";
    EXPECT_TRUE(red(At(px, width, 455, 165))) << "warning panel, right part";
    EXPECT_TRUE(background(At(px, width, 320, 260))) << "the middle of the screen stays clear";
    EXPECT_TRUE(background(At(px, width, 40, 140))) << "beside the warning";
    // The steady panel darkens and the text lights some of its pixels.
    int bright = 0;
    for (int y = 120; y < 180; ++y)
        for (int x = 250; x < 390; ++x)
            if (At(px, width, x, y).g > 200) ++bright;
    EXPECT_GT(bright, 20) << "white text on the warning";
}

} // namespace
