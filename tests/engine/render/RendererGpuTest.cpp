// Offscreen pictures: culling masks, the image-hook chain's real output,
// render textures as camera targets shown through the overlay, and world
// UI drawn by an orthographic camera.
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/math/Rotation.h"
#include "engine/render/Graphics.h"
#include "engine/render/Image.h"
#include "engine/render/Light.h"
#include "engine/render/QualitySettings.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RegisterRender.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "tests/engine/render/GpuFixture.h"

using namespace engine;
using render_test::At;

namespace {
// A camera at the origin looking along +z, cleared to black.
Camera* MakeCamera(testing_support::TestWorld& w, int32_t mask = -1) {
    auto* cam = w.Create("Cam")->AddComponent<Camera>();
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = Color::Black();
    cam->cullingMask = mask;
    return cam;
}

MeshRenderer* MakeCube(testing_support::TestWorld& w, const Vector3& pos, int layer, const Color& c) {
    SceneObject* o = w.Create("Cube");
    o->SetLayer(layer);
    auto* mr = o->AddComponent<MeshRenderer>();
    mr->mesh = Mesh::CreateCube(2.0f);
    auto m = std::make_shared<Material>("Unlit/Color");
    m->SetColor("_Color", c);
    mr->SetMaterial(m);
    o->GetTransform()->SetPosition(pos);
    return mr;
}

std::vector<uint8_t> Capture(Renderer* r) {
    std::vector<uint8_t> px;
    int w = 0, h = 0;
    EXPECT_TRUE(r->CaptureScreen(px, w, h));
    return px;
}

class FillHook : public Component {
public:
    ENGINE_COMPONENT(FillHook)
    Material* material = nullptr;
    std::vector<uint8_t> seenSource; // centre pixel of the source
protected:
    void OnRenderImage(RenderTexture* src, RenderTexture* dst) override {
        std::vector<uint8_t> px;
        src->ReadPixels(px);
        if (!px.empty()) {
            size_t i = (size_t(src->Height() / 2) * src->Width() + src->Width() / 2) * 4;
            seenSource.assign(px.begin() + i, px.begin() + i + 4);
        }
        Graphics::Blit(src, dst, material);
    }
};
} // namespace

TEST(RendererGpu, CullingMaskHidesObjectsOnOtherLayers) {
    REQUIRE_GPU();
    RegisterRenderTypes();
    testing_support::TestWorld w;
    Renderer* r = w.Engine().AddModule(std::make_unique<Renderer>(true));
    Camera* cam = MakeCamera(w, 1 << 0);
    MakeCube(w, {-2, 0, 8}, 0, Color::Red());
    MakeCube(w, {2, 0, 8}, 8, Color::Green());
    w.Step(1);
    EXPECT_EQ(r->Stats().objects, 1);
    EXPECT_EQ(r->Stats().drawCalls, 1);
    auto px = Capture(r);
    // Left of centre: the red cube; right of centre: only the background.
    auto left = At(px, 640, 320 - 90, 180), right = At(px, 640, 320 + 90, 180);
    EXPECT_GT(left.r, 200);
    EXPECT_LT(right.g, 10);

    cam->cullingMask = (1 << 0) | (1 << 8);
    w.Step(1);
    EXPECT_EQ(r->Stats().objects, 2);
    px = Capture(r);
    EXPECT_GT(At(px, 640, 320 + 90, 180).g, 200);

    // Behind the camera: culled before drawing.
    MakeCube(w, {0, 0, -8}, 0, Color::Blue());
    w.Step(1);
    EXPECT_EQ(r->Stats().objects, 2);
}

TEST(RendererGpu, ImageHookChainFeedsEachPassTheLastResult) {
    REQUIRE_GPU();
    RegisterRenderTypes();
    testing_support::TestWorld w;
    Renderer* r = w.Engine().AddModule(std::make_unique<Renderer>(true));
    Camera* cam = MakeCamera(w);
    cam->backgroundColor = {0, 0, 1, 1};
    // Pass 1 swaps red and blue; pass 2 adds green.
    auto swap = Shader::Register("Test/SwapRB", {{Shader::BlitVertexSource(), R"(
uniform sampler2D _MainTex;
in vec2 v_UV;
out vec4 o_Color;
void main() { vec4 c = texture(_MainTex, v_UV); o_Color = vec4(c.b, c.g, c.r, 1.0); }
)"}});
    auto addGreen = Shader::Register("Test/AddGreen", {{Shader::BlitVertexSource(), R"(
uniform sampler2D _MainTex;
uniform float _Amount;
in vec2 v_UV;
out vec4 o_Color;
void main() { vec4 c = texture(_MainTex, v_UV); o_Color = vec4(c.r, c.g + _Amount, c.b, 1.0); }
)"}});
    Material swapMat(swap), greenMat(addGreen);
    greenMat.SetFloat("_Amount", 1.0f);
    auto* h1 = cam->GetObject()->AddComponent<FillHook>();
    h1->material = &swapMat;
    auto* h2 = cam->GetObject()->AddComponent<FillHook>();
    h2->material = &greenMat;
    w.Step(1);
    auto px = Capture(r);
    auto p = At(px, 640, 320, 180);
    EXPECT_GT(p.r, 250);
    EXPECT_GT(p.g, 250);
    EXPECT_LT(p.b, 5);
    ASSERT_EQ(h1->seenSource.size(), 4u);
    EXPECT_GT(h1->seenSource[2], 250); // the scene: blue
    ASSERT_EQ(h2->seenSource.size(), 4u);
    EXPECT_GT(h2->seenSource[0], 250); // after the swap: red
    EXPECT_LT(h2->seenSource[1], 5);
}

TEST(RendererGpu, RenderTextureTargetShownThroughOverlayAndWorldUIByOrthoCamera) {
    REQUIRE_GPU();
    RegisterRenderTypes();
    testing_support::TestWorld w;
    Renderer* r = w.Engine().AddModule(std::make_unique<Renderer>(true));
    auto rt = RenderTexture::Create(128, 128);
    // An orthographic camera sees only layer 5, where a world-space panel
    // (a 4 x 4 m green quad with a clipped red square) lives.
    auto* panelCam = MakeCamera(w, 1 << 5);
    panelCam->orthographic = true;
    panelCam->orthographicSize = 2.0f;
    panelCam->targetTexture = rt;
    panelCam->depth = -1;
    panelCam->GetTransform()->SetPosition({100, 0, -10});
    DrawList2D panel;
    panel.AddQuad({-2, -2}, {2, 2}, Color::Green(), {0, 0}, {1, 1}, nullptr);
    panel.PushClip({0, 0, 2, 2}); // only the upper-right quarter of the red quad shows
    panel.AddQuad({-1, -1}, {1, 1}, Color::Red(), {0, 0}, {1, 1}, nullptr);
    panel.PopClip();
    Matrix4 model = glm::translate(Matrix4(1.0f), Vector3(100, 0, 0));
    // The main camera sees everything but layer 5; the panel must not show in it.
    auto* main = MakeCamera(w, ~(1 << 5));
    main->GetTransform()->SetPosition({100, 0, -5});
    // The overlay shows the render texture in the screen's bottom-left corner.
    DrawList2D overlay;
    overlay.AddQuad({0, 0}, {128, 128}, Color::White(), {0, 0}, {1, 1}, rt);

    r->SubmitWorldUI(&panel, model, 5);
    r->SubmitOverlay(&overlay, 0);
    w.Step(1);
    std::vector<uint8_t> tex;
    rt->ReadPixels(tex);
    ASSERT_EQ(tex.size(), 128u * 128u * 4u);
    auto texAt = [&](int x, int y) { return At(tex, 128, x, y); };
    EXPECT_GT(texAt(10, 64).g, 200);  // panel edge: green
    EXPECT_GT(texAt(80, 48).r, 200);  // upper-right of the centre: red (top-down rows)
    EXPECT_LT(texAt(48, 80).r, 50);   // lower-left of the centre: clipped away
    EXPECT_GT(texAt(48, 80).g, 200);

    auto px = Capture(r);
    // Screen: the overlay copy at the bottom-left (rows top-down: y = 359 - 64).
    EXPECT_GT(At(px, 640, 10, 359 - 64).g, 200);
    EXPECT_GT(At(px, 640, 80, 359 - 80).r, 200);
    // The main camera did not draw the layer-5 panel in the middle of the screen.
    auto mid = At(px, 640, 320, 180);
    EXPECT_LT(mid.g, 10);
    EXPECT_LT(mid.r, 10);
}

TEST(RendererGpu, CameraUIIsDrawnInItsCameraViewportOnly) {
    REQUIRE_GPU();
    RegisterRenderTypes();
    testing_support::TestWorld w;
    Renderer* r = w.Engine().AddModule(std::make_unique<Renderer>(true));
    Camera* left = MakeCamera(w);
    left->rect = {0, 0, 0.5f, 1};
    Camera* right = MakeCamera(w);
    right->rect = {0.5f, 0, 0.5f, 1};
    right->depth = 1;
    DrawList2D hud;
    hud.AddQuad({10, 10}, {50, 50}, Color::Green(), {0, 0}, {1, 1}, nullptr);
    r->SubmitCameraUI(&hud, right, glm::translate(Matrix4(1.0f), Vector3(20, 0, 0)), 0);
    w.Step(1);
    auto px = Capture(r);
    // Camera pixel space: (30..70, 10..50) of the right half -> screen x 350..390.
    EXPECT_GT(At(px, 640, 370, 359 - 30).g, 200);
    EXPECT_LT(At(px, 640, 50, 359 - 30).g, 10); // not in the left camera
    EXPECT_LT(At(px, 640, 335, 359 - 30).g, 10);
}

TEST(RendererGpu, ShadowsDarkenTheGroundBelowACasterOnlyWhereTheQualityAsksForThem) {
    REQUIRE_GPU();
    RegisterRenderTypes();
    testing_support::TestWorld w;
    Renderer* r = w.Engine().AddModule(std::make_unique<Renderer>(true));
    auto* sun = w.Create("Sun")->AddComponent<Light>();
    sun->GetTransform()->SetRotation(Euler(90, 0, 0)); // straight down
    SceneObject* ground = w.Create("Ground");
    auto* gr = ground->AddComponent<MeshRenderer>();
    gr->mesh = Mesh::CreatePlane(200, 200, 4);
    gr->SetMaterial(std::make_shared<Material>("Standard"));
    gr->castShadows = false;
    SceneObject* box = w.Create("Box");
    auto* br = box->AddComponent<MeshRenderer>();
    br->mesh = Mesh::CreateCube(6);
    br->SetMaterial(std::make_shared<Material>("Standard"));
    box->GetTransform()->SetPosition({12, 10, 30});
    Camera* cam = MakeCamera(w);
    cam->GetTransform()->SetPosition({0, 40, 0});
    cam->GetTransform()->SetRotation(Euler(50, 0, 0));
    // Ground straight below the box, seen from the camera.
    auto shadowSpot = [&] {
        Vector3 s = cam->WorldToScreenPoint({12, 0, 30});
        auto px = Capture(r);
        return At(px, 640, int(s.x), 359 - int(s.y));
    };
    auto openSpot = [&] {
        Vector3 s = cam->WorldToScreenPoint({-12, 0, 30});
        auto px = Capture(r);
        return At(px, 640, int(s.x), 359 - int(s.y));
    };
    QualitySettings::SetQualityLevel(0);
    w.Step(1);
    auto lowShadow = shadowSpot(), lowOpen = openSpot();
    EXPECT_NEAR(lowShadow.r, lowOpen.r, 3);
    QualitySettings::SetQualityLevel(2);
    ASSERT_TRUE(QualitySettings::Current().shadows);
    w.Step(1);
    auto highShadow = shadowSpot(), highOpen = openSpot();
    WritePng(render_test::OutputPath("shadow.png"), 640, 360, Capture(r));
    EXPECT_LT(highShadow.r, highOpen.r - 40);
    EXPECT_NEAR(highOpen.r, lowOpen.r, 3); // lit ground is the same with or without shadows
    QualitySettings::Reset();
}
