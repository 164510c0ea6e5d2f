// A picture of an AI fighter flying the route template (AIRouteTest): not
// blank; with $AERODUEL_SHOTS_DIR set it is written there to look at.
#include <gtest/gtest.h>

#include "engine/render/Image.h"
#include "engine/render/RegisterRender.h"
#include "engine/render/RenderSettings.h"
#include "game/ai/RegisterAI.h"
#include "game/ai/flight/AIRouteTestScene.h"
#include "tests/game/content/ContentPictures.h"
#include "tests/support/TestWorld.h"

TEST(AIRoutePicture, FighterOnTheRoute) {
    if (!content_test::HasGpu()) GTEST_SKIP() << "no offscreen GL context; route picture skipped";
    engine::RegisterRenderTypes();
    RegisterAITypes();
    testing_support::TestWorld w("AIRouteTest");
    ASSERT_TRUE(BuildAIRouteTestScene(w.Scene()));
    w.Step(150); // three seconds into the turn toward the second waypoint
    std::vector<uint8_t> px;
    const int W = 1280, H = 720;
    ASSERT_TRUE(content_test::RenderMainCamera(w.Scene(), W, H, px, 3));
    EXPECT_GT(content_test::DistinctColours(px), 30u);
    std::string dir = content_test::ShotsDir();
    if (!dir.empty()) {
        EXPECT_TRUE(engine::WritePng(dir + "/ai_route.png", W, H, px));
    }
    engine::RenderSettings::Reset();
}
