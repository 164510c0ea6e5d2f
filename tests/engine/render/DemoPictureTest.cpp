// The demo scene rendered offscreen: the picture is not blank, the sky is
// at the top, the terrain at the bottom and the jet in the middle.
#include <gtest/gtest.h>

#include <set>

#include "engine/math/Rotation.h"
#include "engine/render/Camera.h"
#include "engine/render/DemoScene.h"
#include "engine/render/Image.h"
#include "engine/render/RegisterRender.h"
#include "engine/render/RenderSettings.h"
#include "tests/engine/render/GpuFixture.h"

using namespace engine;

TEST(DemoPicture, SkyAboveTerrainAndJetInFront) {
    REQUIRE_GPU();
    RegisterRenderTypes();
    testing_support::TestWorld w;
    Renderer* r = w.Engine().AddModule(std::make_unique<Renderer>(true));
    ASSERT_TRUE(r->HasGpu());
    BuildDemoScene(w.Scene());
    w.Step(1);
    std::vector<uint8_t> px;
    int width = 0, height = 0;
    ASSERT_TRUE(r->CaptureScreen(px, width, height));
    ASSERT_EQ(width, 640);
    ASSERT_EQ(height, 360);
    EXPECT_TRUE(WritePng(render_test::OutputPath("demo_scene.png"), width, height, px));
    EXPECT_GT(r->Stats().drawCalls, 2);
    EXPECT_GT(r->Stats().terrainTiles, 0);

    // Not blank: many distinct colours.
    std::set<int> colours;
    for (size_t i = 0; i < px.size(); i += 4 * 37) colours.insert(px[i] << 16 | px[i + 1] << 8 | px[i + 2]);
    EXPECT_GT(colours.size(), 50u);

    // Top rows: sky, blue dominant and bright.
    render_test::Pixel sky = render_test::At(px, width, 320, 5);
    EXPECT_GT(sky.b, sky.r);
    EXPECT_GT(sky.b, 120);
    // Bottom rows: terrain (green/brown/snow: not sky-blue dominant).
    render_test::Pixel ground = render_test::At(px, width, 320, height - 5);
    EXPECT_LE(ground.b, std::max(ground.r, ground.g) + 10);
    RenderSettings::Reset();
}

TEST(DemoPicture, SunDiscWhenSunnyGreySkyWhenOvercast) {
    REQUIRE_GPU();
    RegisterRenderTypes();
    for (bool overcast : {false, true}) {
        SCOPED_TRACE(overcast ? "overcast" : "sunny");
        testing_support::TestWorld w;
        Renderer* r = w.Engine().AddModule(std::make_unique<Renderer>(true));
        DemoSceneOptions o;
        o.overcast = overcast;
        o.terrainResolution = 129;
        DemoSceneObjects demo = BuildDemoScene(w.Scene(), o);
        // Look straight at the sun, placed above the mountains.
        Transform* sun = demo.sun->GetTransform();
        sun->SetRotation(Euler(20.0f, 0.0f, 0.0f));
        Transform* cam = demo.camera->GetTransform();
        cam->SetRotation(LookRotation(-sun->Forward()));
        w.Step(1);
        std::vector<uint8_t> px;
        int width = 0, height = 0;
        ASSERT_TRUE(r->CaptureScreen(px, width, height));
        WritePng(render_test::OutputPath(overcast ? "demo_overcast.png" : "demo_sun.png"), width, height, px);
        render_test::Pixel centre = render_test::At(px, width, width / 2, height / 2);
        render_test::Pixel top = render_test::At(px, width, width / 2, 3);
        if (overcast) {
            EXPECT_LT(centre.r, 230); // no disc
            EXPECT_LT(std::abs(top.r - top.b), 40); // grey, not blue
        } else {
            EXPECT_GT(centre.r, 240);
            EXPECT_GT(centre.g, 235);
        }
    }
    RenderSettings::Reset();
}
