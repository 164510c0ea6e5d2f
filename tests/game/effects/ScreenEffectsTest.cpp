// The blur and blood screen effects: the support check, material creation,
// the blur's pass chain and the blood amount, with a stand-in GPU that
// records the passes; and a headless run that must not crash.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "engine/core/Core.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/RegisterRender.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"
#include "engine/render/Texture.h"
#include "game/content/sprites/SpriteAtlas.h"
#include "game/effects/BloodScreenEffect.h"
#include "game/effects/GaussianBlurScreenEffect.h"
#include "game/effects/RegisterEffects.h"
#include "game/effects/ScreenEffectShaders.h"
#include "tests/support/TestWorld.h"

using engine::RenderTexture;

namespace {

// Compared with the whole logged text, so the effects' wording must match it exactly.
const char* SUPPORT_WARNING = "This platform does not support image effects or render textures.";

// One recorded pass. The blur size is copied at the time of the call because the iterations share
// one material, whose value changes from one iteration to the next. The texture pointers are not
// owned, and tests read them after Render returns, so the temporary pool must not be cleared
// before those checks are done.
struct BlitCall {
    RenderTexture* src;
    RenderTexture* dst;
    engine::Material* material;
    int pass;
    float blurSize;
};

// Stands in for a device with image effects: every shader "runs" and the
// passes are recorded instead of drawn.
template <class Base>
class Recording : public Base {
public:
    // These two switches replace the real device and shader checks. Both start as true, so a test
    // has to turn one off to reach a fallback path.
    bool device = true;
    bool shaderOk = true;
    std::vector<BlitCall> calls;

    // Runs the image step directly, without a frame or a renderer, so a test decides exactly how
    // often it happens.
    void Render(RenderTexture* s, RenderTexture* d) { engine::ComponentCaller::RenderImage(this, s, d); }
    using Base::CheckShaderAndCreateMaterial;

protected:
    bool DeviceSupportsImageEffects() const override { return device; }
    bool ShaderSupported(const engine::Shader&) const override { return shaderOk; }
    void BlitPass(RenderTexture* s, RenderTexture* d, engine::Material* m, int pass) override {
        // A pass without a material is a plain copy and gets -1 as its blur size, which cannot be
        // mistaken for a real spacing of 1 or more.
        calls.push_back({s, d, m, pass, m ? m->GetFloat("_BlurSize") : -1.0f});
        // Nothing is drawn, so the target is marked as written by hand. A null destination is
        // accepted and only recorded.
        if (d) d->MarkWritten();
    }
};
using RecordingBlur = Recording<GaussianBlurScreenEffect>;
using RecordingBlood = Recording<BloodScreenEffect>;

class ScreenEffectsTest : public ::testing::Test {
protected:
    ScreenEffectsTest() {
        engine::RegisterRenderTypes();
        RegisterEffectTypes();
        // The temporary pool is static and outlives a test. It is emptied here and in the
        // destructor so that TemporaryCount starts from zero and nothing leaks into the next test.
        RenderTexture::ClearTemporaryPool();
        camera = w.Create("Camera");
        camera->AddComponent<engine::Camera>();
        // 640 x 360 divides evenly by the factors used below: 320 x 180 for 2 and 160 x 90 for 4.
        source = RenderTexture::Create(640, 360, true);
        destination = RenderTexture::Create(640, 360, false);
    }
    ~ScreenEffectsTest() override { RenderTexture::ClearTemporaryPool(); }

    testing_support::TestWorld w;
    engine::SceneObject* camera = nullptr;
    std::shared_ptr<RenderTexture> source, destination;
};

} // namespace

TEST_F(ScreenEffectsTest, DefaultsAndRegisteredShaders) {
    auto* blur = camera->AddComponent<GaussianBlurScreenEffect>();
    auto* blood = camera->AddComponent<BloodScreenEffect>();
    EXPECT_EQ(blur->iterations, 3);
    EXPECT_FLOAT_EQ(blur->blurSpread, 0.6f);
    EXPECT_EQ(blur->downSample, 2);
    EXPECT_FLOAT_EQ(blood->edgeSharpness, 1.0f);
    EXPECT_FLOAT_EQ(blood->bloodAmount, 0.0f);
    ASSERT_TRUE(blur->gaussianBlurShader);
    EXPECT_EQ(blur->gaussianBlurShader->PassCount(), 2u);
    // Both sides must be the same shader object, so the effect uses the registered one and not a
    // private duplicate.
    EXPECT_EQ(blur->gaussianBlurShader, engine::Shader::Find(screen_effect_shaders::GAUSSIAN_BLUR));
    ASSERT_TRUE(blood->bloodShader);
    EXPECT_EQ(blood->bloodShader->PassCount(), 1u);
    EXPECT_EQ(blood->mainTexture, content::SpriteAtlas::BloodOverlayTexture());
    for (const auto& shader : {blur->gaussianBlurShader, blood->bloodShader})
        for (const engine::ShaderPass& p : shader->Passes()) {
            EXPECT_EQ(p.vertexSource, engine::Shader::BlitVertexSource());
            // GLSL allows a #version line only at the start of a shader, so a source that carried
            // its own could have nothing put in front of it.
            EXPECT_EQ(p.fragmentSource.find("#version"), std::string::npos);
        }
}

// No GPU (headless): each effect warns once and turns itself off, and the
// frame goes on without a crash, with or without a (null) renderer.
TEST(ScreenEffectsHeadless, WithoutImageEffectsEachEffectWarnsOnceAndTurnsOff) {
    engine::RegisterRenderTypes();
    RegisterEffectTypes();
    // Both setups must behave alike, so the second round adds only a renderer made with false.
    for (bool withRenderer : {false, true}) {
        SCOPED_TRACE(withRenderer ? "null renderer" : "no renderer");
        testing_support::TestWorld world;
        engine::Renderer* r = nullptr;
        if (withRenderer) r = world.Engine().AddModule(std::make_unique<engine::Renderer>(false));
        engine::SceneObject* cam = world.Create("Camera");
        cam->AddComponent<engine::Camera>();
        auto* blur = cam->AddComponent<GaussianBlurScreenEffect>();
        auto* blood = cam->AddComponent<BloodScreenEffect>();
        // Capturing starts after setup, so only what the frames themselves log is counted.
        engine::LogCapture cap;
        // Several frames are run because one could not show that the warning is not repeated.
        world.Step(5);
        std::vector<std::string> warnings = cap.Warnings();
        // Two in total, one from each effect. A warning on every frame would give ten.
        EXPECT_EQ(std::count(warnings.begin(), warnings.end(), SUPPORT_WARNING), 2);
        EXPECT_FALSE(blur->Enabled());
        EXPECT_FALSE(blood->Enabled());
        EXPECT_TRUE(cap.Errors().empty());
        (void)r;
    }
}

// A headless call of the image step itself passes the picture through.
TEST_F(ScreenEffectsTest, HeadlessImageStepPassesThrough) {
    auto* blur = camera->AddComponent<GaussianBlurScreenEffect>();
    auto* blood = camera->AddComponent<BloodScreenEffect>();
    EXPECT_EQ(blur->Material(), nullptr);
    EXPECT_EQ(blood->Material(), nullptr);
    // The casts give both pointers one common type, which the braced list needs for its element
    // type to be deduced.
    for (engine::Component* c : {static_cast<engine::Component*>(blur), static_cast<engine::Component*>(blood)}) {
        const uint64_t before = destination->WriteCount();
        engine::ComponentCaller::RenderImage(c, source.get(), destination.get());
        // Exactly one more write: the picture reaches the destination, and it is not written
        // twice.
        EXPECT_EQ(destination->WriteCount(), before + 1);
    }
    // Passing through needs no intermediate buffer, so the blur must not have taken one.
    EXPECT_EQ(RenderTexture::TemporaryCount(), 0u);
}

// The counterpart of the headless test: with both support switches left on, the effect must
// survive its start and the frames that follow.
TEST_F(ScreenEffectsTest, SupportedDeviceKeepsTheEffectOnWithoutWarning) {
    auto* blur = camera->AddComponent<RecordingBlur>();
    engine::LogCapture cap;
    w.Step(2);
    EXPECT_TRUE(blur->Enabled());
    EXPECT_TRUE(cap.Warnings().empty());
}

TEST_F(ScreenEffectsTest, MaterialIsMadeOnceFromItsShaderAndNeverWithoutOne) {
    auto* blur = camera->AddComponent<RecordingBlur>();
    // Holding this pointer keeps the first material alive, so the second one cannot reuse its
    // address and the inequality below means something.
    std::shared_ptr<engine::Material> m = blur->Material();
    ASSERT_TRUE(m);
    EXPECT_EQ(m->GetShader(), blur->gaussianBlurShader);
    EXPECT_EQ(blur->m_GaussianBlurMaterial, m);
    // A second request with the same shader must return the cached material, not build another one
    // per frame.
    EXPECT_EQ(blur->Material(), m);

    // Another shader: a new material for it.
    auto other = engine::Shader::Register("Test/OtherBlur", {{engine::Shader::BlitVertexSource(), "void main() {}"}});
    // Swapping the shader makes the cached material stale. The effect has to notice this from the
    // material's shader, as nothing else tells it.
    blur->gaussianBlurShader = other;
    std::shared_ptr<engine::Material> m2 = blur->Material();
    ASSERT_TRUE(m2);
    EXPECT_NE(m2, m);
    EXPECT_EQ(m2->GetShader(), other);

    // No shader, or one that cannot run: none, and the picture passes through.
    EXPECT_EQ(blur->CheckShaderAndCreateMaterial(nullptr, m2), nullptr);
    blur->shaderOk = false;
    // m2 already belongs to this shader, yet the result is null: the support check comes before
    // reuse of an existing material.
    EXPECT_EQ(blur->CheckShaderAndCreateMaterial(other, m2), nullptr);
    blur->Render(source.get(), destination.get());
    // With no material the blur chain is skipped entirely, leaving a single plain copy from source
    // to destination.
    ASSERT_EQ(blur->calls.size(), 1u);
    EXPECT_EQ(blur->calls[0].src, source.get());
    EXPECT_EQ(blur->calls[0].dst, destination.get());
    EXPECT_EQ(blur->calls[0].material, nullptr);
}

// The blur chain: downsample into A, then per iteration A -pass 0-> B and
// B -pass 1-> A with the spacing 1 + i * spread, then A up to the output;
// every temporary is given back.
TEST_F(ScreenEffectsTest, BlurChainsItsPassesAtTheDownsampledSize) {
    // The settings to apply, followed by the width and height expected for the temporaries.
    struct Case {
        int iterations, downSample;
        float spread;
        int w, h;
    };
    // Zero iterations still leave the copy down and the copy up. A factor of 0 or -3 is treated as
    // 1, so the size stays 640 x 360 and there is no division by zero or negative size.
    for (const Case& c : {Case{3, 2, 0.6f, 320, 180}, Case{0, 2, 0.6f, 320, 180}, Case{1, 1, 0.5f, 640, 360},
                          Case{2, 4, 1.0f, 160, 90}, Case{2, 0, 0.6f, 640, 360}, Case{1, -3, 0.6f, 640, 360}}) {
        SCOPED_TRACE(::testing::Message() << "iterations " << c.iterations << " downSample " << c.downSample);
        // Buffers left from the previous case may have another size and would spoil the count of
        // pooled textures below.
        RenderTexture::ClearTemporaryPool();
        auto* blur = camera->AddComponent<RecordingBlur>();
        blur->iterations = c.iterations;
        blur->downSample = c.downSample;
        blur->blurSpread = c.spread;
        blur->Render(source.get(), destination.get());
        const auto& calls = blur->calls;
        // One copy down, two passes per iteration and one copy up: three iterations give 2 + 2 * 3
        // = 8 calls.
        ASSERT_EQ(calls.size(), size_t(2 + 2 * c.iterations));
        EXPECT_EQ(calls.front().src, source.get());
        EXPECT_EQ(calls.front().material, nullptr);
        EXPECT_EQ(calls.back().dst, destination.get());
        EXPECT_EQ(calls.back().material, nullptr);
        // The last call is left out because its target is the destination, which is not a
        // temporary and has no pass after it. Comparing source with target matters because a pass
        // must not read the texture it is drawing into.
        for (size_t i = 0; i + 1 < calls.size(); ++i) {
            EXPECT_EQ(calls[i].dst, calls[i + 1].src) << "pass " << i << " feeds the next";
            EXPECT_NE(calls[i].dst, calls[i].src);
            EXPECT_EQ(calls[i].dst->Width(), c.w);
            EXPECT_EQ(calls[i].dst->Height(), c.h);
            EXPECT_FALSE(calls[i].dst->HasDepth());
            EXPECT_TRUE(calls[i].dst->LinearFilter());
        }
        for (int i = 0; i < c.iterations; ++i) {
            // Call 0 is the copy down, so iteration i owns calls 1 + 2i and 2 + 2i. For i = 2
            // these are 5 and 6, and call 7 is the copy up.
            const BlitCall& p0 = calls[1 + 2 * i];
            const BlitCall& p1 = calls[2 + 2 * i];
            EXPECT_EQ(p0.pass, 0);
            EXPECT_EQ(p1.pass, 1);
            EXPECT_EQ(p0.material, blur->Material().get());
            // With a spread of 0.6 the three iterations use 1.0, 1.6 and 2.2. Both passes of an
            // iteration must use the same spacing.
            EXPECT_NEAR(p0.blurSize, 1.0f + i * c.spread, 1e-6f);
            EXPECT_NEAR(p1.blurSize, 1.0f + i * c.spread, 1e-6f);
        }
        // Everything taken was given back: a second frame reuses the same buffers.
        const size_t pooled = RenderTexture::TemporaryCount();
        // However many iterations run, two buffers are enough, since the passes go back and forth
        // between them.
        EXPECT_LE(pooled, 2u);
        // This appends to the same list of calls, so references to its elements must not be used
        // after this line.
        blur->Render(source.get(), destination.get());
        EXPECT_EQ(RenderTexture::TemporaryCount(), pooled);
        // The next case adds its own blur to the same camera, so this one is removed first.
        engine::Scene::Destroy(blur);
        w.Step(1);
    }
}

TEST_F(ScreenEffectsTest, BloodAmountIsKeptInRangeAndHandedToTheShader) {
    auto* blood = camera->AddComponent<RecordingBlood>();
    // Differs from the default of 1, so the check below proves that the field is handed on.
    blood->edgeSharpness = 2.5f;
    struct Case {
        float in, stored;
    };
    // Values outside 0 to 1 go to the nearer end: 1.7 becomes 1 and -0.3 becomes 0. NaN must end
    // up as 0, which needs care because every ordered comparison with NaN is false and a simple
    // clamp can let it through.
    for (const Case& c : {Case{1.7f, 1.0f}, Case{0.25f, 0.25f}, Case{-0.3f, 0.0f}, Case{0.5f, 0.5f},
                          Case{std::numeric_limits<float>::quiet_NaN(), 0.0f}}) {
        SCOPED_TRACE(c.in);
        // The component is reused for all the cases, so old calls would break the count of one.
        blood->calls.clear();
        blood->bloodAmount = c.in;
        blood->Render(source.get(), destination.get());
        // The corrected amount is written back to the public field, not just sent to the shader.
        EXPECT_FLOAT_EQ(blood->bloodAmount, c.stored);
        ASSERT_EQ(blood->calls.size(), 1u);
        const BlitCall& call = blood->calls[0];
        EXPECT_EQ(call.src, source.get());
        EXPECT_EQ(call.dst, destination.get());
        // The blood effect passes -1 instead of a pass index, unlike the blur, which names its
        // passes 0 and 1.
        EXPECT_EQ(call.pass, -1);
        ASSERT_NE(call.material, nullptr);
        EXPECT_FLOAT_EQ(call.material->GetFloat("_BlendAmount"), c.stored);
        EXPECT_FLOAT_EQ(call.material->GetFloat("_EdgeSharpness"), 2.5f);
        EXPECT_EQ(call.material->GetTexture("_BlendTex"), blood->mainTexture);
    }
    EXPECT_EQ(RenderTexture::TemporaryCount(), 0u);
}
