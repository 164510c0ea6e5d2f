// The satellite map and the HUD rendered offscreen in the missile test scene
// (the player's F18 with five drones ahead, more drones and an ally far off):
// the square in the top-left corner shows the north-up overview with the
// battle area's outline and the units' markers, the HUD its read-outs; after
// the switch to the cockpit view the cockpit HUD appears. With
// $AERODUEL_SHOTS_DIR set the pictures are written there as satellite.png
// and satellite_cockpit.png.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/RegisterAnim.h"
#include "engine/audio/AudioModule.h"
#include "engine/audio/RegisterAudio.h"
#include "engine/core/Core.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RegisterPhysics.h"
#include "engine/platform/Platform.h"
#include "engine/render/Image.h"
#include "engine/render/RegisterParticles.h"
#include "engine/render/RegisterRender.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/ui/RegisterUI.h"
#include "engine/ui/UIModule.h"
#include "game/aircraft/RegisterAircraft.h"
#include "game/aircraft/camera/FighterCameraSystem.h"
#include "game/aircraft/hud/FighterHUDSystem.h"
#include "game/aircraft/hud/HUDBuilder.h"
#include "game/aircraft/hud/RegisterHUD.h"
#include "game/displays/FighterRadarSystem.h"
#include "game/displays/FighterSateliteSystem.h"
#include "game/displays/RegisterDisplays.h"
#include "game/displays/satellite/SatelliteMapBuilder.h"
#include "game/effects/RegisterEffects.h"
#include "game/weapons/MissileTestScene.h"
#include "game/weapons/RegisterWeapons.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

Platform* Offscreen() {
    static std::unique_ptr<Platform> platform = [] {
        PlatformOptions o;
        o.width = 1280;
        o.height = 720;
        o.title = "satellite";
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

template <class Pred>
int Count(const std::vector<uint8_t>& px, int w, int x0, int y0, int x1, int y1, Pred pred) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) n += pred(At(px, w, x, y)) ? 1 : 0;
    return n;
}

bool Shot(Renderer* r, const char* name, std::vector<uint8_t>& px) {
    int width = 0, height = 0;
    if (!r->CaptureScreen(px, width, height) || width != 1280 || height != 720) return false;
    if (const char* dir = std::getenv("AERODUEL_SHOTS_DIR")) {
        std::filesystem::create_directories(dir);
        WritePng(std::string(dir) + "/" + name, width, height, px);
    }
    return true;
}

} // namespace

TEST(SatellitePicture, MissileTestSceneShowsTheOverviewMarkersAndTheHUD) {
    if (!Offscreen() || !Offscreen()->HasGraphics()) GTEST_SKIP() << "no offscreen GL context; picture skipped";
    RegisterPhysicsTypes();
    RegisterAudioTypes();
    RegisterRenderTypes();
    RegisterParticleTypes();
    RegisterAnimTypes();
    RegisterUITypes();
    RegisterEffectTypes();
    RegisterWeaponTypes();
    RegisterAircraftTypes();
    RegisterDisplayTypes();
    RegisterHUDTypes();
    Screen::SetSize(1280, 720);
    testing_support::TestWorld w;
    w.Engine().AddModule(std::make_unique<PhysicsWorld>());
    w.Engine().AddModule(AudioModule::Create(true));
    InstallUIModule();
    Renderer* r = w.Engine().AddModule(std::make_unique<Renderer>(true));
    ASSERT_TRUE(BuildMissileTestScene(w.Scene()));
    std::vector<FighterSateliteSystem*> maps;
    w.Scene().FindComponents(maps);
    ASSERT_EQ(maps.size(), 1u);
    SceneObject* aircraft = maps[0]->GetObject();
    ASSERT_TRUE(satellite::ConfigureSatelliteMap(w.Scene(), aircraft));
    ASSERT_TRUE(hud::ConfigureHUD(w.Scene(), aircraft));
    const float alt = aircraft->GetTransform()->Position().y;
    const struct { const char* tag; Vector3 pos; float yaw; } extra[] = {
        {"Enemy", {-4500.0f, alt, 3800.0f}, 135.0f},
        {"Enemy", {4200.0f, alt, 5200.0f}, 225.0f},
        {"Ally", {3000.0f, alt, -4500.0f}, 0.0f},
    };
    for (const auto& e : extra) {
        SceneObject* o = w.Create(e.tag);
        o->SetTag(e.tag);
        o->GetTransform()->SetPosition(e.pos);
        o->GetTransform()->SetEulerAngles(Vector3(0.0f, e.yaw, 0.0f));
    }
    w.Step(2, 1.0f / 30.0f);
    maps[0]->ShowUIMapOnScreen(true);
    if (auto* radar = aircraft->GetComponent<FighterRadarSystem>()) radar->ShowUIMapOnScreen(false);
    w.Step(30, 1.0f / 30.0f);
    EXPECT_EQ(maps[0]->MarkerCount(), 8u);

    std::vector<uint8_t> px;
    ASSERT_TRUE(Shot(r, "satellite.png", px));
    // The square: 288 px at (12, 12) from the top-left corner (rows top-down).
    const int x0 = 12, y0 = 12, side = 288;
    auto red = [](Rgb p) { return p.r > 150 && p.g < 110 && p.b < 110; };
    auto blue = [](Rgb p) { return p.b > 150 && p.r < 140; };
    auto green = [](Rgb p) { return p.g > 150 && p.r < 140 && p.b < 160; };
    // North up: the far drones are in the upper half, the ally in the lower right.
    EXPECT_GT(Count(px, 1280, x0, y0, x0 + side / 2, y0 + side / 2, red), 10) << "drone north-west";
    EXPECT_GT(Count(px, 1280, x0 + side / 2, y0, x0 + side, y0 + side / 2, red), 10) << "drones north-east";
    EXPECT_GT(Count(px, 1280, x0 + side / 2, y0 + side / 2, x0 + side, y0 + side, blue), 10) << "ally south-east";
    EXPECT_GT(Count(px, 1280, x0, y0, x0 + side, y0 + side, green), 200) << "battle area outline";
    EXPECT_GT(Count(px, 1280, 300, 320, 400, 400, green), 5) << "speed read-out";
    EXPECT_GT(Count(px, 1280, 880, 320, 980, 400, green), 5) << "altitude read-out";

    // The cockpit view brings the cockpit HUD (ladder and heading tape).
    auto* hudSystem = aircraft->GetComponent<FighterHUDSystem>();
    auto* camera = aircraft->GetComponent<FighterCameraSystem>();
    ASSERT_NE(camera, nullptr);
    const int before = Count(px, 1280, 440, 120, 840, 600, green);
    camera->ChangeViewInterface(); // chase -> wing
    camera->ChangeViewInterface(); // wing -> cockpit
    w.Step(10, 1.0f / 30.0f);
    EXPECT_TRUE(hudSystem->IsCockpitHUD());
    ASSERT_TRUE(Shot(r, "satellite_cockpit.png", px));
    EXPECT_GT(Count(px, 1280, 440, 120, 840, 600, green), before + 200) << "ladder and tape";
}
