// The null renderer: submissions accepted and dropped, nothing drawn, image
// hooks still run in order and chain their textures.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/Graphics.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RegisterRender.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RegisterUI.h"
#include "engine/ui/UIModule.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {
// Shared by all hooks on one camera. The three lists grow together, so index i in each belongs to
// the same call. The textures are not owned here, and the test reads their size after the frame,
// so they must outlive the step.
struct HookLog {
    std::vector<std::string> order;
    std::vector<RenderTexture*> sources, destinations;
};

// Notes its label and both textures, then passes the picture on. Its log must be set before the
// first step, since the hook writes to it on each call.
class RecordingHook : public Component {
public:
    ENGINE_COMPONENT(RecordingHook)
    HookLog* log = nullptr;
    std::string label;
    Material* material = nullptr;

protected:
    void OnRenderImage(RenderTexture* src, RenderTexture* dst) override {
        log->order.push_back(label);
        log->sources.push_back(src);
        log->destinations.push_back(dst);
        // Each hook has to write dst, because the next one in the chain receives that texture as
        // its source.
        Graphics::Blit(src, dst, material);
    }
};

// A component with no image hook of its own; the chain passes it by.
class Bystander : public Component {
public:
    ENGINE_COMPONENT(Bystander)
    int updates = 0;

protected:
    // The count shows that this component is live and updating, so its absence from the chain is
    // not due to its being inactive.
    void Update() override { ++updates; }
};
} // namespace

TEST(RendererHeadless, AcceptsSubmissionsAndDrawsNothing) {
    RegisterRenderTypes();
    testing_support::TestWorld w;
    Renderer* r = w.Engine().AddModule(std::make_unique<Renderer>(false));
    EXPECT_EQ(Renderer::Instance(), r);
    EXPECT_FALSE(r->HasGpu());
    EXPECT_FALSE(Graphics::SupportsImageEffects());
    auto* cam = w.Create("Cam")->AddComponent<Camera>();
    auto* mr = w.Create("Cube")->AddComponent<MeshRenderer>();
    mr->mesh = Mesh::CreateCube();
    mr->SetMaterial(std::make_shared<Material>("Standard"));
    // The cube stands 5 units in front of the camera, so the zero draw counts below do not come
    // from an empty view.
    mr->GetTransform()->SetPosition({0, 0, 5});
    DrawList2D list;
    list.AddQuad({0, 0}, {10, 10}, Color::Red(), {0, 0}, {1, 1}, nullptr);
    ParticleInstance p{{0, 0, 5}, 1, Color::White(), 0};
    for (int frame = 0; frame < 3; ++frame) {
        // Submissions are repeated for each frame. The lists and the particle are passed by
        // pointer, so they are declared outside the loop and stay alive through each step.
        r->SubmitOverlay(&list, 0);
        r->SubmitWorldUI(&list, Matrix4(1.0f), 0);
        r->SubmitCameraUI(&list, cam, Matrix4(1.0f), 0);
        r->SubmitParticles({&p, 1, std::make_shared<Material>("Particles/Additive"), 0});
        w.Step(1);
        EXPECT_EQ(r->Stats().drawCalls, 0);
        EXPECT_EQ(r->Stats().triangles, 0);
    }
    std::vector<uint8_t> px;
    // Starting at -1 shows that a failed capture still sets the width to 0 and does not leave the
    // caller's value in place.
    int pw = -1, ph = -1;
    EXPECT_FALSE(r->CaptureScreen(px, pw, ph));
    EXPECT_EQ(pw, 0);
    EXPECT_TRUE(px.empty());
    auto rt = RenderTexture::Create(16, 16);
    rt->ReadPixels(px);
    EXPECT_TRUE(px.empty());
}

TEST(RendererHeadless, ImageHooksRunInComponentOrderAndChainTextures) {
    RegisterRenderTypes();
    testing_support::TestWorld w;
    w.Engine().AddModule(std::make_unique<Renderer>(false));
    // A camera target with its own size lets the test check that the chain's textures are sized
    // from that target.
    auto target = RenderTexture::Create(64, 32);
    SceneObject* o = w.Create("Cam");
    auto* cam = o->AddComponent<Camera>();
    cam->targetTexture = target;
    HookLog log;
    auto* bystander = o->AddComponent<Bystander>();
    for (const char* name : {"first", "second", "third"}) {
        auto* h = o->AddComponent<RecordingHook>();
        h->log = &log;
        h->label = name;
    }
    auto* disabled = o->AddComponent<RecordingHook>();
    // The disabled hook gets a log too, so if it ran by mistake its label would appear in the
    // order and fail the comparison.
    disabled->log = &log;
    disabled->label = "disabled";
    disabled->SetEnabled(false);

    for (int frame = 0; frame < 2; ++frame) {
        // The log is emptied in place, so the hooks' pointers to it stay valid and each frame is
        // checked by itself.
        log = {};
        uint64_t before = target->WriteCount();
        w.Step(1);
        // An ASSERT, because the indexing below needs exactly three entries.
        ASSERT_EQ(log.order, (std::vector<std::string>{"first", "second", "third"}));
        ASSERT_NE(log.sources[0], nullptr);
        EXPECT_EQ(log.sources[0]->Width(), 64);
        EXPECT_EQ(log.sources[0]->Height(), 32);
        for (size_t i = 0; i < 3; ++i) {
            ASSERT_NE(log.destinations[i], nullptr);
            // A pass must not read and write the same texture, yet must read what the pass before
            // it wrote. Two textures used in turn would satisfy both rules.
            EXPECT_NE(log.destinations[i], log.sources[i]);
            if (i > 0) {
                EXPECT_EQ(log.sources[i], log.destinations[i - 1]) << "hook " << i;
            }
        }
        EXPECT_GT(target->WriteCount(), before); // the chain's result reached the camera target
    }
    EXPECT_GT(bystander->updates, 0);
    // Every temporary went back to the pool: two frames reused the same few.
    EXPECT_LE(RenderTexture::TemporaryCount(), 3u);
}

TEST(RenderTexturePool, ReusesReleasedTexturesBySizeAndDepth) {
    // The pool is shared by the whole process, so textures left by earlier tests are dropped
    // first.
    RenderTexture::ClearTemporaryPool();
    RenderTexture* a = RenderTexture::GetTemporary(32, 16);
    RenderTexture* b = RenderTexture::GetTemporary(32, 16);
    EXPECT_NE(a, b);
    RenderTexture::ReleaseTemporary(a);
    // b is still in use, so the released a is the only texture of this size that can be handed out
    // again.
    EXPECT_EQ(RenderTexture::GetTemporary(32, 16), a);
    RenderTexture* d = RenderTexture::GetTemporary(32, 16, true);
    EXPECT_NE(d, a);
    EXPECT_TRUE(d->HasDepth());
    LogCapture cap;
    RenderTexture::ReleaseTemporary(b);
    // The second release of b is the mistake under test: it must give one warning, while the first
    // release gives none.
    RenderTexture::ReleaseTemporary(b);
    EXPECT_EQ(cap.Warnings().size(), 1u);
    auto notPooled = RenderTexture::Create(4, 4);
    // A texture that did not come from the pool is reported as an error and not a warning. It
    // still belongs to notPooled.
    RenderTexture::ReleaseTemporary(notPooled.get());
    EXPECT_EQ(cap.Errors().size(), 1u);
    RenderTexture::ClearTemporaryPool();
}

// Headless runs do no work whose only use is drawing: canvases keep their
// layout (game code and pointers read it) but build no draw lists, while a
// world without any renderer (tools, UI tests) still builds them.
TEST(RendererHeadless, CanvasesBuildNoDrawListsForARendererWithoutGpu) {
    RegisterRenderTypes();
    RegisterUITypes();
    for (bool withRenderer : {true, false}) {
        testing_support::TestWorld w;
        // Each pass builds a new world, so the UI module is installed again before its canvas is
        // made.
        InstallUIModule();
        if (withRenderer) w.Engine().AddModule(std::make_unique<Renderer>(false));
        auto* canvas = w.Create("Canvas")->AddComponent<Canvas>();
        SceneObject* o = w.Create("Panel", canvas->GetObject());
        auto* rt = o->AddComponent<RectTransform>();
        rt->SetSizeDelta({100, 50});
        // The image gives the canvas something to draw. Without it the draw list would be empty in
        // both cases and the comparison would prove nothing.
        o->AddComponent<Image>();
        w.Step(2);
        // withRenderer doubles as the expected result: true means the list must be empty, false
        // means it must hold vertices.
        EXPECT_EQ(canvas->GetDrawList().vertices.empty(), withRenderer) << (withRenderer ? "headless" : "no renderer");
        EXPECT_FLOAT_EQ(rt->GetRect().width, 100.0f) << "the layout is kept up to date either way";
    }
}
