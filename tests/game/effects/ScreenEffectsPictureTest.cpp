// The screen effects on the GPU: the demo scene drawn plain, stained with
// blood and blurred. Each picture must differ from the plain one the way
// the effect says; with $AERODUEL_SHOTS_DIR set they are written there for
// people to look at.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/render/Camera.h"
#include "engine/render/DemoScene.h"
#include "engine/render/Image.h"
#include "engine/render/RegisterRender.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Texture.h"
#include "game/effects/BloodScreenEffect.h"
#include "game/effects/GaussianBlurScreenEffect.h"
#include "game/effects/RegisterEffects.h"
#include "tests/game/content/ContentPictures.h"
#include "tests/support/TestWorld.h"

namespace {

constexpr int W = 960, H = 540;

enum Look { PLAIN = 0, BLOOD = 1, BLUR = 2 };

bool Render(int looks, std::vector<uint8_t>& px) {
    testing_support::TestWorld w("EffectsDemo");
    engine::DemoSceneOptions o;
    o.terrainResolution = 129;
    engine::DemoSceneObjects d = engine::BuildDemoScene(w.Scene(), o);
    if (!d.camera) return false;
    if (looks & BLOOD) d.camera->AddComponent<BloodScreenEffect>()->bloodAmount = 0.5f;
    if (looks & BLUR) d.camera->AddComponent<GaussianBlurScreenEffect>();
    bool ok = content_test::RenderMainCamera(w.Scene(), W, H, px, 2);
    engine::RenderTexture::ClearTemporaryPool();
    engine::RenderSettings::Reset();
    return ok;
}

void Save(const std::string& name, const std::vector<uint8_t>& px) {
    std::string dir = content_test::ShotsDir();
    if (!dir.empty()) {
        EXPECT_TRUE(engine::WritePng(dir + "/" + name, W, H, px));
    }
}

// Mean of red minus the mean of green and blue over a block of pixels.
double Redness(const std::vector<uint8_t>& px, int x0, int y0, int x1, int y1) {
    double sum = 0;
    int n = 0;
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x, ++n) {
            const uint8_t* p = &px[(size_t(y) * W + x) * 4];
            sum += p[0] - 0.5 * (p[1] + p[2]);
        }
    return n ? sum / n : 0.0;
}

// Mean absolute difference between horizontal neighbours: fine detail.
double Detail(const std::vector<uint8_t>& px) {
    double sum = 0;
    size_t n = 0;
    for (int y = 0; y < H; y += 2)
        for (int x = 1; x < W; ++x, ++n)
            for (int c = 0; c < 3; ++c)
                sum += std::abs(int(px[(size_t(y) * W + x) * 4 + c]) - int(px[(size_t(y) * W + x - 1) * 4 + c]));
    return n ? sum / n : 0.0;
}

} // namespace

TEST(ScreenEffectsPicture, BloodStainsTheEdgesAndBlurSoftensTheDemoScene) {
    if (!content_test::HasGpu()) GTEST_SKIP() << "no offscreen GL context; screen effect pictures skipped";
    engine::RegisterRenderTypes();
    RegisterEffectTypes();
    engine::LogCapture cap;

    std::vector<uint8_t> plain, blood, blur, both;
    ASSERT_TRUE(Render(PLAIN, plain));
    ASSERT_TRUE(Render(BLOOD, blood));
    ASSERT_TRUE(Render(BLUR, blur));
    ASSERT_TRUE(Render(BLOOD | BLUR, both));
    EXPECT_TRUE(cap.Errors().empty()) << (cap.Errors().empty() ? "" : cap.Errors()[0]);
    EXPECT_TRUE(cap.Warnings().empty()) << (cap.Warnings().empty() ? "" : cap.Warnings()[0]);
    EXPECT_GT(content_test::DistinctColours(plain), 50u);

    // Blood: the screen's edges turn red, its middle stays much as it was.
    const int b = W / 12;
    EXPECT_GT(Redness(blood, 0, 0, b, H), Redness(plain, 0, 0, b, H) + 40.0);
    EXPECT_NEAR(Redness(blood, W / 2 - 40, H / 2 - 40, W / 2 + 40, H / 2 + 40),
                Redness(plain, W / 2 - 40, H / 2 - 40, W / 2 + 40, H / 2 + 40), 15.0);
    // Blur: less fine detail, same picture overall.
    EXPECT_LT(Detail(blur), 0.7 * Detail(plain));
    EXPECT_NEAR(Redness(blur, 0, 0, W, H), Redness(plain, 0, 0, W, H), 5.0);

    Save("effects_plain.png", plain);
    Save("effects_blood.png", blood);
    Save("effects_blur.png", blur);
    Save("effects_blood_blur.png", both);
}
