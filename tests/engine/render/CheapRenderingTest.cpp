// The cheaper drawing paths, checked by what a player sees: the sky behind
// the geometry, a seamless horizon when the view is rolled, a scaled 3D
// view with a sharp UI, vertex lighting close to per-pixel lighting on flat
// faces, bounded particles; and the device-chosen starting level.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/math/Rotation.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/RegisterRender.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RenderTuning.h"
#include "tests/engine/render/GpuFixture.h"

using namespace engine;
using render_test::At;
using render_test::Pixel;

namespace {

// Renders small scenes offscreen, reads the pixels back and compares them with each other or with
// fixed limits, so that cheaper drawing paths cannot visibly change the picture. Most picture
// tests follow one path: set the shared quality and render settings, build a world with a Renderer
// and a camera, step once, then capture. The two QualityDefaults tests need no GPU and check only
// how levels are chosen and ordered. Settings are global, so tests that change them hold a
// SettingsGuard.
constexpr int W = 640, H = 360;

// The captured size is dropped, and callers index the pixels with W and H instead. That works
// because REQUIRE_GPU sets the screen to the same 640 x 360; change one and the other must follow.
std::vector<uint8_t> Capture(Renderer* r) {
    std::vector<uint8_t> px;
    int w = 0, h = 0;
    EXPECT_TRUE(r->CaptureScreen(px, w, h));
    return px;
}

// Every call makes its own mesh and material, so changing one cube's colour leaves the others
// alone.
MeshRenderer* Cube(testing_support::TestWorld& w, const Vector3& pos, float size, const std::string& shader,
                   const Color& c) {
    auto* mr = w.Create("Cube")->AddComponent<MeshRenderer>();
    mr->mesh = Mesh::CreateCube(size);
    auto m = std::make_shared<Material>(shader);
    m->SetColor("_Color", c);
    mr->SetMaterial(m);
    mr->GetTransform()->SetPosition(pos);
    return mr;
}

// The largest difference in a single channel, not a sum, and alpha is ignored. For example (10,
// 20, 30) against (12, 15, 30) gives 5.
int Diff(const Pixel& a, const Pixel& b) { return std::max({std::abs(a.r - b.r), std::abs(a.g - b.g), std::abs(a.b - b.b)}); }

// Restores the shared settings whatever a test changed.
struct SettingsGuard {
    // Runs on early returns from failed ASSERT lines too. Tests declare the guard before the
    // world, so the world is destroyed first and the settings are reset after it.
    ~SettingsGuard() {
        QualitySettings::Reset();
        RenderSettings::Reset();
        RenderTuning::Get() = RenderTuning{};
    }
};

} // namespace

// Names come in varied forms, some with versions and extra words around the telling part. The
// Intel entry shows that the word Mesa alone must not count as software.
TEST(QualityDefaults, SoftwareRenderersAreRecognisedByName) {
    struct Case {
        const char* renderer;
        bool software;
    } cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Google SwiftShader", true},
        {"Microsoft Basic Render Driver", true},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"NVIDIA GeForce RTX 3060/PCIe/SSE2", false},
        {"Adreno (TM) 640", false},
        {"", false},
    };
    for (const Case& c : cases) EXPECT_EQ(QualitySettings::IsSoftwareRenderer(c.renderer), c.software) << c.renderer;
}

TEST(QualityDefaults, TheDeviceSetsTheStartingLevelUnlessOneWasChosen) {
    SettingsGuard guard;
    QualitySettings::Reset();
    QualitySettings::ApplyDeviceDefault(true);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), QualitySettings::DefaultLevelFor(true));
    EXPECT_LT(QualitySettings::DefaultLevelFor(true), QualitySettings::DefaultLevelFor(false));
    // A level set by the device does not count as a choice, which is why the next
    // ApplyDeviceDefault may still replace it.
    EXPECT_FALSE(QualitySettings::ChosenExplicitly());
    QualitySettings::ApplyDeviceDefault(false);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), QualitySettings::DefaultLevelFor(false));
    // A stored choice wins over the device.
    QualitySettings::SetQualityLevel(3);
    QualitySettings::ApplyDeviceDefault(true);
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 3);
    // Cheaper levels never draw more than richer ones.
    for (int i = 1; i < QualitySettings::LevelCount(); ++i) {
        const QualityLevel &lo = QualitySettings::Level(i - 1), &hi = QualitySettings::Level(i);
        EXPECT_LE(lo.renderScale, hi.renderScale) << hi.name;
        EXPECT_LE(lo.particleBudget, hi.particleBudget) << hi.name;
        EXPECT_LE(lo.particleMaxScreenSize, hi.particleMaxScreenSize) << hi.name;
        // As an int, true is 1, so this fails if a richer level lights per vertex while the
        // cheaper one below it lights per pixel.
        EXPECT_GE(int(lo.vertexLighting), int(hi.vertexLighting)) << hi.name;
    }
}

TEST(CheapRendering, SkyFillsOnlyWhatTheGeometryLeavesAndLooksTheSameEitherWay) {
    REQUIRE_GPU();
    RegisterRenderTypes();
    SettingsGuard guard;
    std::vector<uint8_t> pictures[2];
    // The same scene is drawn twice, with the sky first and then with the sky after the opaque
    // geometry. Each pass has a fresh world and Renderer, so the flag is the only intended
    // difference.
    for (int skyLast = 0; skyLast < 2; ++skyLast) {
        RenderTuning::Get().skyAfterOpaque = skyLast == 1;
        testing_support::TestWorld w;
        Renderer* r = w.Engine().AddModule(std::make_unique<Renderer>(true));
        auto* cam = w.Create("Cam")->AddComponent<Camera>();
        cam->clearFlags = CameraClearFlags::Skybox;
        Cube(w, {0, 0, 6}, 2.0f, "Unlit/Color", Color::Red());
        w.Step(1);
        pictures[skyLast] = Capture(r);
        Pixel centre = At(pictures[skyLast], W, W / 2, H / 2), corner = At(pictures[skyLast], W, 5, 5);
        EXPECT_GT(centre.r, 240);
        EXPECT_LT(centre.g, 15);
        EXPECT_GT(corner.b, corner.r) << "the sky shows around the cube";
    }
    int worst = 0;
    // Every seventh pixel in both directions gives 92 x 52 samples, enough to cover the sky, the
    // cube and the border between them.
    for (int y = 0; y < H; y += 7)
        for (int x = 0; x < W; x += 7) worst = std::max(worst, Diff(At(pictures[0], W, x, y), At(pictures[1], W, x, y)));
    // One step out of 255 is allowed for rounding.
    EXPECT_LE(worst, 1);
}

TEST(CheapRendering, RolledViewShowsNoStepWhereFoggedGroundMeetsTheSky) {
    REQUIRE_GPU();
    RegisterRenderTypes();
    SettingsGuard guard;
    // A horizon colour far from the fog colour: any seam between the sky
    // and fully fogged ground would be a big jump.
    RenderSettings::skyHorizonColor = Color(1, 1, 1, 1);
    RenderSettings::skyTopColor = Color(0.2f, 0.4f, 0.9f, 1);
    RenderSettings::fog = true;
    RenderSettings::fogMode = FogMode::ExponentialSquared;
    RenderSettings::fogDensity = 0.002f;
    RenderSettings::fogColor = Color(0.3f, 0.35f, 0.4f, 1);
    testing_support::TestWorld w;
    Renderer* r = w.Engine().AddModule(std::make_unique<Renderer>(true));
    auto* cam = w.Create("Cam")->AddComponent<Camera>();
    cam->clearFlags = CameraClearFlags::Skybox;
    cam->farClipPlane = 30000.0f;
    // Knife edge: rolled a quarter turn, so the horizon runs down the screen.
    cam->GetTransform()->SetRotation(Euler(0.0f, 0.0f, 90.0f));
    auto* ground = w.Create("Ground")->AddComponent<MeshRenderer>();
    ground->mesh = Mesh::CreatePlane(60000.0f, 60000.0f, 8, Color(0.3f, 0.6f, 0.2f, 1));
    ground->SetMaterial(std::make_shared<Material>("Standard"));
    ground->GetTransform()->SetPosition({0, -300.0f, 0});
    w.Step(1);
    auto px = Capture(r);
    int worst = 0, lo = 255, hi = 0;
    // With the view rolled, a horizontal row crosses the horizon, so neighbouring pixels on it
    // reveal any step. It starts at 1 because each pixel is compared with the one to its left.
    for (int x = 1; x < W; ++x) {
        worst = std::max(worst, Diff(At(px, W, x, H / 2), At(px, W, x - 1, H / 2)));
        lo = std::min(lo, At(px, W, x, H / 2).b);
        hi = std::max(hi, At(px, W, x, H / 2).b);
    }
    // Without this check a row of one flat colour would pass the seam test with a worst step of 0.
    EXPECT_GT(hi - lo, 40) << "the row crosses from ground to sky";
    EXPECT_LE(worst, 8) << "no hard step along the row";
}

TEST(CheapRendering, ScaledViewStillFillsTheScreenAndKeepsTheUiSharp) {
    REQUIRE_GPU();
    RegisterRenderTypes();
    SettingsGuard guard;
    QualitySettings::SetQualityLevel(0);
    // If level 0 drew at full scale, the rest of the test would pass without exercising the
    // scaling.
    ASSERT_LT(QualitySettings::Current().renderScale, 1.0f);
    testing_support::TestWorld w;
    Renderer* r = w.Engine().AddModule(std::make_unique<Renderer>(true));
    auto* cam = w.Create("Cam")->AddComponent<Camera>();
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color::Black();
    Cube(w, {0, 0, 6}, 2.0f, "Unlit/Color", Color::Green());
    // A one-pixel line on the camera's canvas and one on the overlay.
    DrawList2D cameraUi, overlay;
    // The quad spans x from 101 to 102, exactly one pixel column. Drawn into the smaller 3D view
    // and then enlarged, it would smear into columns 100 or 102.
    cameraUi.AddQuad({101, 0}, {102, float(H)}, Color::White(), {0, 0}, {1, 1}, nullptr);
    overlay.AddQuad({0, 41}, {float(W), 42}, Color::Red(), {0, 0}, {1, 1}, nullptr);
    r->SubmitCameraUI(&cameraUi, cam, Matrix4(1.0f), 0);
    r->SubmitOverlay(&overlay, 0);
    w.Step(1);
    auto px = Capture(r);
    EXPECT_GT(At(px, W, W / 2, H / 2).g, 240) << "the cube is where it was";
    EXPECT_LT(At(px, W, 20, H / 2).g, 10) << "and the background around it";
    // Sharp: the line's column is full white, its neighbours untouched.
    EXPECT_GT(At(px, W, 101, 200).r, 250);
    EXPECT_LT(At(px, W, 100, 200).r, 5);
    EXPECT_LT(At(px, W, 102, 200).r, 5);
    // Pixels are stored from the top down, so the line at y = 41 is found in row 360 - 1 - 41 =
    // 318.
    int row = H - 1 - 41; // the overlay's y runs up
    EXPECT_GT(At(px, W, 300, row).r, 250);
    EXPECT_LT(At(px, W, 300, row - 1).r, 5);
}

TEST(CheapRendering, VertexLightingMatchesPerPixelLightingOnFlatFaces) {
    REQUIRE_GPU();
    RegisterRenderTypes();
    SettingsGuard guard;
    Pixel seen[2];
    for (int vertexLit = 0; vertexLit < 2; ++vertexLit) {
        // The level is edited before it is selected, and the guard's Reset is relied on to undo
        // the edits for later tests.
        QualitySettings::Edit(2).vertexLighting = vertexLit == 1;
        // Shadows are off in both passes, so the comparison is about lighting alone.
        QualitySettings::Edit(2).shadows = false;
        QualitySettings::SetQualityLevel(2);
        testing_support::TestWorld w;
        Renderer* r = w.Engine().AddModule(std::make_unique<Renderer>(true));
        auto* cam = w.Create("Cam")->AddComponent<Camera>();
        cam->clearFlags = CameraClearFlags::SolidColor;
        cam->backgroundColor = Color::Black();
        auto* cube = Cube(w, {0, 0, 5}, 2.0f, "Standard", Color(0.8f, 0.6f, 0.4f, 1));
        cube->GetTransform()->SetRotation(Euler(20.0f, 30.0f, 0.0f));
        w.Step(1);
        // The sample lies a little left of the centre, and At returns the pixel by value, so the
        // temporary picture may go away afterwards.
        seen[vertexLit] = At(Capture(r), W, W / 2 - 20, H / 2);
    }
    // Two black pixels would also match, so the face must first be shown to be lit.
    EXPECT_GT(seen[0].r, 30) << "the face is lit";
    EXPECT_LE(Diff(seen[0], seen[1]), 6);
}

TEST(CheapRendering, ParticlesAreBoundedInScreenSizeAndCount) {
    REQUIRE_GPU();
    RegisterRenderTypes();
    SettingsGuard guard;
    QualitySettings::SetQualityLevel(0);
    // Three is fewer than the four particles in front of the camera, so the budget has to drop
    // something.
    QualitySettings::Edit(0).particleBudget = 3;
    testing_support::TestWorld w;
    Renderer* r = w.Engine().AddModule(std::make_unique<Renderer>(true));
    auto* cam = w.Create("Cam")->AddComponent<Camera>();
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color::Black();
    auto mat = std::make_shared<Material>("Particles/Alpha");
    mat->SetBlendMode(BlendMode::Alpha);
    // A huge puff right in front of the camera, and more than the budget.
    ParticleInstance p[5] = {{{0, 0, 2}, 50, Color::White(), 0},
                             {{0, 0, 40}, 1, Color::White(), 0},
                             {{1, 0, 40}, 1, Color::White(), 0},
                             {{-1, 0, 40}, 1, Color::White(), 0},
                             {{0, 500, -40}, 1, Color::White(), 0}}; // behind the camera
    r->SubmitParticles({p, 5, mat, 0});
    w.Step(1);
    // Five were submitted; the count must stop at the budget of 3.
    EXPECT_EQ(r->Stats().particles, 3);
    auto px = Capture(r);
    int lit = 0;
    // Adds 1 for each bright pixel in the middle column, which measures the puff's height on
    // screen. Unbounded, a puff of size 50 only 2 units away would fill the column.
    for (int y = 0; y < H; ++y) lit += At(px, W, W / 2, y).r > 128;
    float share = QualitySettings::Level(0).particleMaxScreenSize;
    EXPECT_GT(lit, 0);
    // The limit leaves a tenth plus two pixels for soft or rounded edges. With a share of 0.5 it
    // would be 0.5 * 360 * 1.1 + 2 = 200 rows.
    EXPECT_LE(lit, int(share * H * 1.1f) + 2);
}
