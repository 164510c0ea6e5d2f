// The radar rendered offscreen in the missile test scene (the player's F18
// with five drones ahead, one more far off to the left and an ally behind):
// the square in the top-left corner shows the rings and red drone markers,
// and an edge arrow at the left edge. With $AERODUEL_SHOTS_DIR set the
// picture is written there as radar.png.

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
#include "game/displays/FighterRadarSystem.h"
#include "game/displays/RegisterDisplays.h"
#include "game/displays/radar/RadarBuilder.h"
#include "game/effects/RegisterEffects.h"
#include "game/weapons/MissileTestScene.h"
#include "game/weapons/RegisterWeapons.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

// Renders a whole scene offscreen, reads the frame back and judges the radar by counting coloured
// pixels in parts of its square. The platform must exist first, then the types are registered, the
// modules added, the scene built and the radar configured, and only then are extra units placed
// and the world stepped. Colours are tested by loose ranges, so blending and smoothing do not
// upset the counts.
Platform* Offscreen() {
    // Created on the first call and kept until the program ends, so repeated calls share one
    // graphics context.
    static std::unique_ptr<Platform> platform = [] {
        PlatformOptions o;
        o.width = 1280;
        o.height = 720;
        o.title = "radar";
        return CreatePlatform(PlatformKind::Offscreen, o);
    }();
    return platform.get();
}

struct Rgb {
    int r, g, b;
};
Rgb At(const std::vector<uint8_t>& px, int w, int x, int y) {
    // Four bytes per pixel, rows without padding. The fourth byte is skipped.
    size_t i = (size_t(y) * w + x) * 4;
    return {px[i], px[i + 1], px[i + 2]};
}

// The right and bottom bounds are left out, so neighbouring areas do not count a pixel twice. The
// predicate is a plain function pointer, which means the lambdas passed in cannot capture
// anything.
int Count(const std::vector<uint8_t>& px, int w, int x0, int y0, int x1, int y1, bool (*pred)(Rgb)) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x) n += pred(At(px, w, x, y)) ? 1 : 0;
    return n;
}

} // namespace

TEST(RadarPicture, MissileTestSceneShowsMarkersRingsAndAnEdgeArrow) {
    // A machine without graphics skips the test instead of failing it. This comes before any other
    // work because the renderer needs the context.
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
    Screen::SetSize(1280, 720);
    testing_support::TestWorld w;
    w.Engine().AddModule(std::make_unique<PhysicsWorld>());
    w.Engine().AddModule(AudioModule::Create(true));
    InstallUIModule();
    Renderer* r = w.Engine().AddModule(std::make_unique<Renderer>(true));
    ASSERT_TRUE(BuildMissileTestScene(w.Scene()));
    std::vector<FighterRadarSystem*> radars;
    w.Scene().FindComponents(radars);
    // Exactly one radar is required, so that taking the first below is no arbitrary choice.
    ASSERT_EQ(radars.size(), 1u);
    SceneObject* aircraft = radars[0]->GetObject();
    ASSERT_TRUE(radar::ConfigureRadar(w.Scene(), aircraft));
    // The added units share the aircraft's height, so they differ from it only across the ground.
    const float alt = aircraft->GetTransform()->Position().y;
    SceneObject* far = w.Create("FarDrone");
    far->SetTag("Enemy");
    // Three times as far to the side as ahead, about 72 degrees left of the z axis, which puts its
    // arrow on the left edge and not the top.
    far->GetTransform()->SetPosition(Vector3(-12000.0f, alt, 4000.0f));
    SceneObject* ally = w.Create("Wingman");
    ally->SetTag("Ally");
    ally->GetTransform()->SetPosition(Vector3(1200.0f, alt, -1500.0f));
    ally->GetTransform()->SetEulerAngles(Vector3(0.0f, 40.0f, 0.0f));
    // Thirty steps of a thirtieth make one second of game time, run after the units are placed so
    // that the radar can pick them up.
    w.Step(30, 1.0f / 30.0f);

    std::vector<uint8_t> px;
    int width = 0, height = 0;
    ASSERT_TRUE(r->CaptureScreen(px, width, height));
    ASSERT_EQ(width, 1280);
    ASSERT_EQ(height, 720);
    // Written before the colour checks, so the picture is there to look at when they fail.
    if (const char* dir = std::getenv("AERODUEL_SHOTS_DIR")) {
        std::filesystem::create_directories(dir);
        EXPECT_TRUE(WritePng(std::string(dir) + "/radar.png", width, height, px));
    }
    // The square: 252 px at (12, 12) from the top-left corner (rows top-down).
    const int x0 = 12, y0 = 12, side = 252;
    auto red = [](Rgb p) { return p.r > 150 && p.g < 110 && p.b < 110; };
    auto blue = [](Rgb p) { return p.b > 150 && p.r < 140; };
    // Green must lead red by more than 30, which rejects greys: (60, 120, 70) counts, while (100,
    // 120, 100) does not.
    auto ringGreen = [](Rgb p) { return p.g > 90 && p.r < 110 && p.b < 130 && p.g > p.r + 30; };
    // The upper half of the square, rows 12 to 137, is the ground ahead of the aircraft.
    EXPECT_GT(Count(px, width, x0, y0, x0 + side, y0 + side / 2, red), 20) << "drone markers ahead";
    // A strip 20 pixels wide, columns 12 to 31, over the full height, so the arrow may sit
    // anywhere along that edge.
    EXPECT_GT(Count(px, width, x0, y0, x0 + 20, y0 + side, red), 5) << "edge arrow at the left edge";
    // The lower right quarter starts at 12 + 126 = 138 both ways, matching an ally placed at
    // positive x and negative z.
    EXPECT_GT(Count(px, width, x0 + side / 2, y0 + side / 2, x0 + side, y0 + side, blue), 5) << "ally behind right";
    EXPECT_GT(Count(px, width, x0, y0, x0 + side, y0 + side, ringGreen), 200) << "range rings";
    // Samples the lower right part of the screen, far from the square. The range asks for a much
    // purer green than the ring test, so ordinary scenery is less likely to match.
    EXPECT_EQ(Count(px, width, 700, 400, 1280, 720, [](Rgb p) { return p.g > 200 && p.r < 60 && p.b < 60; }), 0)
        << "nothing of the radar outside its corner";
}
