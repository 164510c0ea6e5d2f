// Terrain heights, level-of-detail choice, drawing distance and seams.
#include <gtest/gtest.h>

#include "engine/math/Rotation.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/RegisterRender.h"
#include "engine/render/TerrainCache.h"
#include "engine/render/TerrainRenderer.h"
#include "tests/engine/render/GpuFixture.h"

using namespace engine;

// Three of the samples sit where the drawn triangles and bilinear blending disagree. At (7.5, 2.5)
// the point lies in the triangle below the diagonal, giving 0.25 * 100 = 25, while bilinear would
// give 0.75 * 0.25 * 100 = 18.75.
TEST(TerrainData, SampleHeightFollowsTheDrawnTriangles) {
    TerrainData d(3, {20, 100, 20}); // cells of 10 m
    // Heights are fractions of the 100 m size: the centre sample is 1 and the far corner 0.5.
    d.SetHeights({0, 0, 0, 0, 1, 0, 0, 0, 0.5f});
    EXPECT_FLOAT_EQ(d.SampleHeight(10, 10), 100);
    EXPECT_FLOAT_EQ(d.SampleHeight(5, 5), 50);  // on the p00-p11 diagonal
    EXPECT_FLOAT_EQ(d.SampleHeight(7.5f, 2.5f), 25);
    EXPECT_FLOAT_EQ(d.SampleHeight(15, 15), 75);
    EXPECT_FLOAT_EQ(d.SampleHeight(-5, 40), 0); // clamped to the edge
    LogCapture cap;
    // Two values cannot fill nine samples: the call logs one error and keeps the old heights, so
    // the centre still reads 100.
    d.SetHeights({1, 2});
    EXPECT_EQ(cap.Errors().size(), 1u);
    EXPECT_FLOAT_EQ(d.SampleHeight(10, 10), 100);
}

TEST(TerrainLod, CoarserWithDistanceAndNeverFinerThanTheMaximum) {
    const float err[4] = {0, 1, 3, 8};
    // 1000 pixels per metre at one metre: 1 m error is 5 px at 200 m.
    EXPECT_EQ(ChooseTerrainLod(err, 4, 0, 10, 1000, 5), 0);
    // Exactly 5 px is still accepted, so level 1 passes here; level 2 would show 3 * 1000 / 200 =
    // 15 px.
    EXPECT_EQ(ChooseTerrainLod(err, 4, 0, 200, 1000, 5), 1);
    EXPECT_EQ(ChooseTerrainLod(err, 4, 0, 600, 1000, 5), 2);
    EXPECT_EQ(ChooseTerrainLod(err, 4, 0, 1e6f, 1000, 5), 3);
    // The third argument is the finest level allowed: at 10 m the error alone would pick level 0.
    EXPECT_EQ(ChooseTerrainLod(err, 4, 2, 10, 1000, 5), 2);
    int previous = 0;
    for (float d = 1; d < 1e5f; d *= 1.3f) {
        int l = ChooseTerrainLod(err, 4, 0, d, 1000, 5);
        EXPECT_GE(l, previous);
        previous = l;
    }
}

TEST(TerrainLod, TileErrorsGrowWithLevelAndFlatTilesHaveNone) {
    TerrainData noisy(129, {2000, 400, 2000});
    noisy.FillNoise(4, 4, 1.2f);
    TerrainRenderer::Cache cache;
    ASSERT_TRUE(cache.Refresh(&noisy));
    EXPECT_EQ(cache.tiles.size(), 16u);
    EXPECT_GE(cache.lodCount, 4);
    for (auto& t : cache.tiles) {
        EXPECT_EQ(t.lodError[0], 0.0f);
        for (int l = 1; l < cache.lodCount; ++l) EXPECT_GE(t.lodError[l], t.lodError[l - 1]);
    }
    EXPECT_LT(cache.TileMesh(cache.tiles[0], 3)->TriangleCount(), cache.TileMesh(cache.tiles[0], 0)->TriangleCount());
    TerrainData flat(65, {1000, 100, 1000});
    TerrainRenderer::Cache flatCache;
    ASSERT_TRUE(flatCache.Refresh(&flat));
    // Errors do not shrink as the level rises, so checking the coarsest level is enough.
    for (auto& t : flatCache.tiles) EXPECT_EQ(t.lodError[flatCache.lodCount - 1], 0.0f);
}

TEST(TerrainGpu, NoCracksBetweenLevelsAndDrawDistanceCullsTiles) {
    REQUIRE_GPU();
    RegisterRenderTypes();
    testing_support::TestWorld w;
    Renderer* r = w.Engine().AddModule(std::make_unique<Renderer>(true));
    auto data = std::make_shared<TerrainData>(257, Vector3(4000, 500, 4000));
    data->FillNoise(6, 5, 1.0f, 7.0f);
    SceneObject* t = w.Create("Terrain");
    auto* terrain = t->AddComponent<TerrainRenderer>();
    terrain->terrainData = data;
    terrain->heightmapPixelError = 2;
    // Half the 4000 m size, so the terrain is centred on the origin under the camera.
    t->GetTransform()->SetPosition({-2000, 0, -2000});
    auto* cam = w.Create("Cam")->AddComponent<Camera>();
    cam->clearFlags = CameraClearFlags::SolidColor;
    cam->backgroundColor = {1, 0, 1, 1}; // magenta shows through any crack
    cam->farClipPlane = 10000;
    cam->GetTransform()->SetPosition({0, 900, -200});
    cam->GetTransform()->SetRotation(Euler(55, 0, 0));
    w.Step(1);
    std::vector<uint8_t> px;
    int pw = 0, ph = 0;
    ASSERT_TRUE(r->CaptureScreen(px, pw, ph));
    WritePng(render_test::OutputPath("terrain_lod.png"), pw, ph, px);
    // The terrain has to fill the whole picture, because background showing past its edge would be
    // counted just like a crack.
    int magenta = 0;
    for (size_t i = 0; i < px.size(); i += 4)
        if (px[i] > 240 && px[i + 1] < 15 && px[i + 2] > 240) ++magenta;
    EXPECT_EQ(magenta, 0);
    int allTiles = r->Stats().terrainTiles;
    EXPECT_GT(allTiles, 4);

    terrain->drawDistance = 900; // the camera is 900 m up: only tiles right below remain
    // The statistics describe a drawn frame, so the new distance shows only after another step.
    // The camera has not moved, which leaves the distance as the one cause of the lower count.
    w.Step(1);
    EXPECT_LT(r->Stats().terrainTiles, allTiles);
    EXPECT_GT(r->Stats().terrainTiles, 0);
}
