// The four map graphics on an overlay canvas, rendered offscreen: each one
// shows up where it is placed, with its centre left empty. With
// $AERODUEL_SHOTS_DIR set the picture is written there as ui_geometry.png.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/RegisterRender.h"
#include "engine/render/Renderer.h"
#include "engine/render/Screen.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIModule.h"
#include "game/displays/RegisterDisplays.h"
#include "game/displays/UICircle.h"
#include "game/displays/UIGrid.h"
#include "game/displays/UIRectangle.h"
#include "game/displays/UIView.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

// Draws a grid, a frame, a ring and a view cone side by side on a 640 x 360 offscreen target and
// checks single pixels of the captured picture. Place hangs each graphic under the canvas at its
// own x offset, two steps run the scene, CaptureScreen fetches the result, and At reads the pixels
// that the colour predicates judge. The sampled coordinates follow from the 120-unit squares at x
// = -225, -75, 75 and 225, so moving or resizing a graphic means working out its samples again.
Platform* Offscreen() {
    static std::unique_ptr<Platform> platform = [] {
        PlatformOptions o;
        o.width = 640;
        o.height = 360;
        o.title = "ui geometry";
        return CreatePlatform(PlatformKind::Offscreen, o);
    }();
    return platform.get();
}

struct Rgb {
    int r, g, b;
};
Rgb At(const std::vector<uint8_t>& px, int w, int x, int y) {
    // Four bytes per pixel, rows packed without padding: (35, 180) at width 640 starts at byte
    // (180 * 640 + 35) * 4 = 460940. Nothing checks the bounds, so x and y must lie inside the
    // picture.
    size_t i = (size_t(y) * w + x) * 4;
    return {px[i], px[i + 1], px[i + 2]};
}

template <class T>
T* Place(testing_support::TestWorld& w, SceneObject* canvas, const char* name, float x, Color c) {
    SceneObject* o = w.Create(name, canvas);
    auto* rt = o->AddComponent<RectTransform>();
    rt->SetSizeDelta({120, 120});
    rt->SetAnchoredPosition({x, 0});
    T* g = o->AddComponent<T>();
    g->SetColor(c);
    return g;
}

} // namespace

TEST(UIGeometryPicture, FourGraphicsOnAnOverlayCanvas) {
    if (!Offscreen() || !Offscreen()->HasGraphics()) GTEST_SKIP() << "no offscreen GL context; picture skipped";
    RegisterRenderTypes();
    RegisterDisplayTypes();
    Screen::SetSize(640, 360);
    testing_support::TestWorld w;
    InstallUIModule();
    Renderer* r = w.Engine().AddModule(std::make_unique<Renderer>(true));
    auto* cam = w.Create("Camera")->AddComponent<Camera>();
    cam->clearFlags = CameraClearFlags::SolidColor;
    // About (13, 15, 26) in bytes, under the limits of the dark predicate; a brighter background
    // would fail the empty-centre checks.
    cam->backgroundColor = {0.05f, 0.06f, 0.10f, 1};
    SceneObject* canvas = w.Create("Overlay");
    canvas->AddComponent<Canvas>();

    UIGrid* grid = Place<UIGrid>(w, canvas, "Grid", -225, {0.2f, 0.9f, 0.3f, 1});
    grid->rows = grid->columns = 4;
    grid->thickness = 4;
    Place<UIRectangle>(w, canvas, "Frame", -75, {1.0f, 0.85f, 0.1f, 1})->thickness = 6;
    Place<UICircle>(w, canvas, "Ring", 75, {0.1f, 0.8f, 1.0f, 1})->thickness = 4;
    Place<UIView>(w, canvas, "View", 225, {1.0f, 0.25f, 0.2f, 1})->thickness = 4;

    w.Step(2);
    std::vector<uint8_t> px;
    int width = 0, height = 0;
    ASSERT_TRUE(r->CaptureScreen(px, width, height));
    // Fatal, because the samples below are fixed coordinates that At would index whatever the
    // picture's size.
    ASSERT_EQ(width, 640);
    ASSERT_EQ(height, 360);
    if (const char* dir = std::getenv("AERODUEL_SHOTS_DIR")) {
        std::filesystem::create_directories(dir);
        EXPECT_TRUE(WritePng(std::string(dir) + "/ui_geometry.png", width, height, px));
    }

    // Picture rows run top-down; the canvas centre is (320, 180).
    auto green = [](Rgb p) { return p.g > 180 && p.r < 120 && p.b < 120; };
    auto yellow = [](Rgb p) { return p.r > 200 && p.g > 170 && p.b < 80; };
    auto cyan = [](Rgb p) { return p.b > 200 && p.g > 150 && p.r < 80; };
    auto red = [](Rgb p) { return p.r > 200 && p.g < 100 && p.b < 100; };
    auto dark = [](Rgb p) { return p.r < 40 && p.g < 40 && p.b < 50; };
    // The grid is centred on x = 320 - 225 = 95 and spans 35 to 155, with lines every 120 / 4 = 30
    // pixels. (110, 195) is therefore the middle of the cell from (95, 180) to (125, 210).
    EXPECT_TRUE(green(At(px, width, 35, 180))) << "grid's left edge";
    EXPECT_TRUE(green(At(px, width, 95, 200))) << "grid's middle column";
    EXPECT_TRUE(dark(At(px, width, 110, 195))) << "inside a grid cell";
    // The frame starts at x = 185 and its 6 pixels grow inwards, so 188 is the middle of the left
    // side.
    EXPECT_TRUE(yellow(At(px, width, 188, 180))) << "frame's left side";
    EXPECT_TRUE(yellow(At(px, width, 245, 237))) << "frame's bottom side";
    EXPECT_TRUE(dark(At(px, width, 245, 180))) << "inside the frame";
    EXPECT_TRUE(cyan(At(px, width, 337, 180))) << "ring's left";
    EXPECT_TRUE(cyan(At(px, width, 395, 122))) << "ring's top";
    EXPECT_TRUE(dark(At(px, width, 395, 180))) << "inside the ring";
    // The apex is at (545, 180) and the initial angle is 60 degrees: 30 rows higher each line is
    // 30 * tan 30 = 17.3 pixels off centre, near 562 and 528.
    EXPECT_TRUE(red(At(px, width, 562, 150))) << "view cone's right line";
    EXPECT_TRUE(red(At(px, width, 528, 150))) << "view cone's left line";
    EXPECT_TRUE(dark(At(px, width, 545, 140))) << "inside the view cone";
    EXPECT_TRUE(dark(At(px, width, 545, 200))) << "below the view cone's apex";
}
