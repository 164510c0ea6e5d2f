// Pictures of the gallery and the areas: each must not be blank; with
// $AERODUEL_SHOTS_DIR set they are written there for people to look at.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/render/Image.h"
#include "engine/render/RegisterRender.h"
#include "engine/render/RenderSettings.h"
#include "game/content/ContentScenes.h"
#include "game/content/ContentLoader.h"
#include "game/content/RegisterContent.h"
#include "game/content/sprites/SpriteAtlas.h"
#include "engine/render/Texture.h"
#include "tests/game/content/ContentPictures.h"
#include "tests/support/TestWorld.h"

namespace {

void Save(const std::string& name, int w, int h, const std::vector<uint8_t>& px) {
    std::string dir = content_test::ShotsDir();
    if (!dir.empty()) {
        EXPECT_TRUE(engine::WritePng(dir + "/" + name, w, h, px));
    }
}

} // namespace

TEST(ContentPictures, GalleryShowsEveryModel) {
    if (!content_test::HasGpu()) GTEST_SKIP() << "no offscreen GL context; gallery picture skipped";
    engine::RegisterRenderTypes();
    testing_support::TestWorld w("Gallery");
    ASSERT_TRUE(content::BuildGalleryScene(w.Scene()));
    std::vector<uint8_t> px;
    const int W = 2000, H = 1500;
    ASSERT_TRUE(content_test::RenderMainCamera(w.Scene(), W, H, px));
    EXPECT_GT(content_test::DistinctColours(px), 200u);
    Save("gallery.png", W, H, px);
    engine::RenderSettings::Reset();
}

// Close three-quarter views of single models, to check their details.
TEST(ContentPictures, CloseUpsOfChosenModels) {
    if (!content_test::HasGpu()) GTEST_SKIP() << "no offscreen GL context; close-up pictures skipped";
    engine::RegisterRenderTypes();
    const char* env = std::getenv("AERODUEL_CLOSEUPS");
    std::string list = env ? env : "F18,F22,F35";
    size_t start = 0;
    while (start < list.size()) {
        size_t comma = list.find(',', start);
        std::string type = list.substr(start, comma == std::string::npos ? std::string::npos : comma - start);
        start = comma == std::string::npos ? list.size() : comma + 1;
        for (bool rear : {false, true}) {
            testing_support::TestWorld w("CloseUp");
            ASSERT_TRUE(content::BuildCloseUpScene(w.Scene(), type, rear));
            std::vector<uint8_t> px;
            ASSERT_TRUE(content_test::RenderMainCamera(w.Scene(), 960, 640, px));
            EXPECT_GT(content_test::DistinctColours(px), 30u) << type;
            Save("closeup_" + type + (rear ? "_rear" : "_front") + ".png", 960, 640, px);
        }
    }
    engine::RenderSettings::Reset();
}

// Both areas in both weathers, seen from a camera over the battle area.
TEST(ContentPictures, AreasInBothWeathers) {
    if (!content_test::HasGpu()) GTEST_SKIP() << "no offscreen GL context; area pictures skipped";
    engine::RegisterRenderTypes();
    content::RegisterContentTypes();
    for (auto area : {content::AreaKind::Alps, content::AreaKind::Desert})
        for (auto weather : {content::WeatherKind::Sunny, content::WeatherKind::Rainy}) {
            testing_support::TestWorld w("Area");
            ASSERT_TRUE(content::BuildAreaPreviewScene(w.Scene(), area, weather));
            std::vector<uint8_t> px;
            ASSERT_TRUE(content_test::RenderMainCamera(w.Scene(), 1280, 720, px, 3));
            EXPECT_GT(content_test::DistinctColours(px), 100u);
            std::string name = std::string(area == content::AreaKind::Alps ? "alps" : "desert") +
                               (weather == content::WeatherKind::Sunny ? "_sunny" : "_rainy") + ".png";
            Save(name, 1280, 720, px);
        }
    engine::RenderSettings::Reset();
}

// Not a timing check: logs how long the shared content and each area take
// to build, for the start-up budget.
TEST(ContentLoad, LogsItsBuildTimes) {
    engine::RegisterRenderTypes();
    content::ContentLoadReport r = content::PreloadContent();
    EXPECT_GT(r.triangles, 10000u);
    content::MeasureAreaBuild(0);
    content::MeasureAreaBuild(1);
}

// The HUD atlas and the overlay textures as pictures (no GPU needed).
TEST(ContentPictures, SpriteAtlasAndOverlays) {
    auto save = [](const std::string& name, const std::shared_ptr<engine::Texture>& t) {
        ASSERT_NE(t, nullptr);
        // Texture rows run bottom-up; pictures top-down. Composite over grey
        // so white-on-clear pictures show.
        std::vector<uint8_t> px(t->Pixels());
        for (size_t i = 0; i < px.size(); i += 4) {
            float a = px[i + 3] / 255.0f;
            for (int c = 0; c < 3; ++c) px[i + c] = uint8_t(px[i + c] * a + 70 * (1 - a));
            px[i + 3] = 255;
        }
        engine::FlipRowsInPlace(px, t->Width(), t->Height());
        Save(name, t->Width(), t->Height(), px);
    };
    save("hud_atlas.png", content::SpriteAtlas::Get().GetTexture());
    save("blood_overlay.png", content::SpriteAtlas::BloodOverlayTexture());
    save("menu_background.png", content::SpriteAtlas::MenuBackgroundTexture());
}
