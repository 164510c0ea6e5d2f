// The settings panel as a mission's pause menu shows it, rendered offscreen
// on a device that steers by tilting with tilt steering on: every row (the
// tilt rows too) and the way back to the main menu. With $AERODUEL_SHOTS_DIR
// set the picture is written there as settings_mission.png.

#include <cstdlib>
#include <filesystem>
#include <memory>

#include "engine/data/Preferences.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/RegisterRender.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIModule.h"
#include "game/flow/menus/MenuScreen.h"
#include "game/flow/settings/Settings.h"
#include "tests/game/flow/menus/MenuTestSupport.h"

using namespace engine;

namespace {

// The lambda runs on the first call and the static keeps the platform until the process ends, so
// every later call hands back the same pointer. The caller still has to check for null and for
// graphics before it draws.
Platform* Offscreen() {
    static std::unique_ptr<Platform> platform = [] {
        PlatformOptions o;
        o.width = 1280;
        o.height = 720;
        o.title = "menus";
        return CreatePlatform(PlatformKind::Offscreen, o);
    }();
    return platform.get();
}

using MenuPicture = menu_test::PreferencesSandbox;

} // namespace

TEST_F(MenuPicture, SettingsPanelInAMissionShowsEveryRow) {
    if (!Offscreen() || !Offscreen()->HasGraphics()) GTEST_SKIP() << "no offscreen GL context; picture skipped";
    RegisterRenderTypes();
    Settings::ForceAccelerometer(true);
    // The cast of stored values that the rows must show again: 1.0 for the gyro reads "ON", 1.25
    // reads "125%" and a hand value of 1.0 reads "left". They are set before the panel opens, so
    // it meets them as a returning player's choices.
    Preferences::SetFloat("UseGyroSystem", 1.0f);
    Preferences::SetFloat("RollSensivity", 1.25f);
    Preferences::SetFloat("HandeNess", 1.0f);
    testing_support::TestWorld w("F18");
    InstallUIModule();
    Renderer* r = w.Engine().AddModule(std::make_unique<Renderer>(true));
    SceneObject* camera = w.Create("Main Camera");
    camera->SetTag("MainCamera");
    auto* cam = camera->AddComponent<Camera>();
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = {0.35f, 0.5f, 0.7f, 1};
    SceneObject* canvas = w.Create("PauseCanvas");
    canvas->AddComponent<RectTransform>();
    canvas->AddComponent<Canvas>();
    auto* scaler = canvas->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = CanvasScaleMode::ScaleWithScreenSize;
    // The reference equals the 1280 by 720 offscreen size, so the layout is drawn at a scale of
    // one.
    scaler->referenceResolution = {1280, 720};
    auto* screen = canvas->AddComponent<MenuScreen>();
    w.Step();
    SceneObject* panel = screen->OpenPanel("Assets/AeroDuel/UI/SettingsPanel");
    ASSERT_NE(panel, nullptr);
    w.Step(3);

    Scene& s = w.Scene();
    // ActiveInHierarchy also fails when a parent is hidden, so the second check covers the whole
    // GyroSettings group and not just its PitchOffset child.
    EXPECT_TRUE(s.Find("PauseCanvas/SettingsPanel(Clone)/Window/Buttons/MainMenuButton")->ActiveInHierarchy());
    EXPECT_TRUE(s.Find("PauseCanvas/SettingsPanel(Clone)/Window/Rows/GyroSettings/PitchOffset")->ActiveInHierarchy());
    // Each pair is a path below Rows and the text expected there. The test stores nothing for the
    // pitch offset, so its 30 degrees is the default.
    const char* values[][2] = {{"RollRow/Value", "125%"},
                               {"HandRow/Value", "left"},
                               {"GyroSettings/GyroRow/Value", "ON"},
                               {"GyroSettings/PitchOffset/OffsetRow/Value", "30\u00B0"}};
    for (auto& v : values)
        EXPECT_EQ(s.Find(std::string("PauseCanvas/SettingsPanel(Clone)/Window/Rows/") + v[0])->GetComponent<Text>()->GetText(),
                  v[1]);

    std::vector<uint8_t> px;
    int width = 0, height = 0;
    // The pixel reads below index straight into px, so a failed capture or another width has to
    // end the test here.
    ASSERT_TRUE(r->CaptureScreen(px, width, height));
    ASSERT_EQ(width, 1280);
    // The window darkens the middle; the sky colour stays at the edges under the dimmer.
    auto at = [&](int x, int y) { return int(px[(size_t(y) * width + x) * 4 + 2]); };
    // Four bytes make a pixel and byte 2 is its blue, the strongest part of the sky colour. The
    // point (20, 20) is byte (20 * 1280 + 20) * 4 + 2 = 102482.
    EXPECT_LT(at(640, 360), at(20, 20));
    if (const char* dir = std::getenv("AERODUEL_SHOTS_DIR")) {
        // Creates missing parent folders as well, and accepts a folder that is already there.
        std::filesystem::create_directories(dir);
        WritePng(std::string(dir) + "/settings_mission.png", width, height, px);
    }
    Settings::ClearForcedAccelerometer();
}
