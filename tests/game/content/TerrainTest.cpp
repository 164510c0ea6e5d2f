// The generated terrains: the collider under the drawn ground, tiles that
// join without seams and know their neighbours, sizes that hold the battle
// area and its band, deterministic from the seed, and the features each
// area is known for.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Core.h"
#include "engine/math/Random.h"
#include "engine/physics/HeightfieldCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RegisterPhysics.h"
#include "engine/render/RegisterRender.h"
#include "engine/render/TerrainData.h"
#include "engine/render/TerrainRenderer.h"
#include "game/content/terrain/Area.h"
#include "game/content/terrain/TerrainGenerator.h"
#include "tests/support/TestWorld.h"

using namespace content;
using engine::Vector3;

namespace {

// Small terrains keep the tests quick; the shape functions are the same.
TerrainSettings Small(TerrainStyle style, uint32_t seed = 3) {
    // Two tiles a side with 33 height samples each give 32 cells per tile, so the whole ground is
    // 64 by 64 cells in four tiles. Fields not set here keep their defaults.
    TerrainSettings s;
    s.style = style;
    s.seed = seed;
    s.tilesPerSide = 2;
    s.tileResolution = 33;
    return s;
}

float RayDown(float x, float z) {
    engine::RaycastHit hit;
    // The ray runs from y = 10000 down to y = -10000, so ground outside that span counts as a
    // miss. A miss gives NAN, which also fails EXPECT_NEAR, so a caller that skips the isfinite
    // check still cannot pass by accident.
    if (!engine::Physics::Raycast({x, 10000.0f, z}, {0, -1, 0}, hit, 20000.0f)) return NAN;
    return hit.point.y;
}

class TerrainStyles : public ::testing::TestWithParam<TerrainStyle> {
protected:
    // The types are registered and the physics module is added before a test body builds its
    // terrain, since the ray casts need colliders in a physics world.
    void SetUp() override {
        engine::RegisterRenderTypes();
        engine::RegisterPhysicsTypes();
        w.Engine().AddModule(std::make_unique<engine::PhysicsWorld>());
    }
    testing_support::TestWorld w;
};

} // namespace

TEST_P(TerrainStyles, RayCastsHitTheDrawnGround) {
    TerrainSettings s = Small(GetParam());
    GeneratedTerrain t = BuildTerrain(w.Scene(), s, "Terrain");
    TerrainHeightFunction fn(s);
    ASSERT_EQ(t.tiles.size(), 4u);
    // A tile with 33 samples has 32 gaps between them, hence the minus one. A tile 3200 metres
    // wide would have cells of 100 metres.
    float cell = s.Size() / s.tilesPerSide / float(s.tileResolution - 1);
    // A fixed seed gives the same sample points on each run, so a failure can be repeated.
    engine::Rng rng(5);
    for (int i = 0; i < 60; ++i) {
        // Grid points: the collider, the drawn terrain and the generator agree.
        float gx = -s.Size() * 0.5f + float(rng.Range(0, s.tilesPerSide * (s.tileResolution - 1))) * cell;
        float gz = -s.Size() * 0.5f + float(rng.Range(0, s.tilesPerSide * (s.tileResolution - 1))) * cell;
        // The centimetre of offset moves the ray off the exact grid point, which may lie on a seam
        // between two tiles. The wider tolerance below leaves room for the slope over that
        // distance.
        float ray = RayDown(gx + 0.01f, gz + 0.01f);
        ASSERT_TRUE(std::isfinite(ray)) << gx << "," << gz;
        EXPECT_NEAR(ray, fn.Metres(gx, gz), 0.5f) << gx << "," << gz;
        // Cell edges: both triangulations are linear there, so they agree too.
        float ex = gx + cell * 0.5f;
        // The bounds include both edges, so a point on a seam matches two tiles and the later one
        // wins. Either will do, because neighbouring tiles hold equal heights along their shared
        // edge.
        engine::TerrainRenderer* tile = nullptr;
        for (auto* tr : t.tiles) {
            Vector3 o = tr->GetTransform()->Position();
            if (ex >= o.x && ex <= o.x + tr->terrainData->Size().x && gz >= o.z && gz <= o.z + tr->terrainData->Size().z)
                tile = tr;
        }
        ASSERT_NE(tile, nullptr);
        EXPECT_NEAR(RayDown(ex, gz), tile->SampleHeight({ex, 0, gz}), 0.05f);
    }
    for (int i = 0; i < 60; ++i) {
        // Anywhere: within the cell's own relief of the drawn surface (the
        // collider splits cells along the other diagonal).
        float x = rng.Range(-s.Size() * 0.49f, s.Size() * 0.49f), z = rng.Range(-s.Size() * 0.49f, s.Size() * 0.49f);
        float ray = RayDown(x, z);
        ASSERT_TRUE(std::isfinite(ray));
        // Finds the low corner of the cell that holds the point. With a size of 6400 and cells of
        // 100, x = 250 gives floor(3450 / 100) = 34, and 34 * 100 - 3200 = 200. The shift by half
        // the size is needed because the ground is centred on the origin while cells count from
        // its edge.
        float x0 = std::floor((x + s.Size() * 0.5f) / cell) * cell - s.Size() * 0.5f;
        float z0 = std::floor((z + s.Size() * 0.5f) / cell) * cell - s.Size() * 0.5f;
        // Measures how far the four corners are from lying in one plane. With three corners at 10
        // and one at 14 the twist is 4; the cell's centre is then at 12 if split through the high
        // corner and at 10 if split the other way. That gap of 2 is half the twist and is the
        // largest the two splits can have, hence the tolerance below.
        float twist = std::fabs(fn.Metres(x0, z0) + fn.Metres(x0 + cell, z0 + cell) - fn.Metres(x0 + cell, z0) -
                                fn.Metres(x0, z0 + cell));
        // Stays NAN if no tile contains the point, and the comparison then fails.
        float drawn = NAN;
        for (auto* tr : t.tiles) {
            Vector3 o = tr->GetTransform()->Position();
            if (x >= o.x && x <= o.x + tr->terrainData->Size().x && z >= o.z && z <= o.z + tr->terrainData->Size().z)
                drawn = tr->SampleHeight({x, 0, z});
        }
        EXPECT_NEAR(ray, drawn, twist * 0.5f + 0.05f) << x << "," << z;
    }
}

TEST_P(TerrainStyles, TilesJoinAndKnowTheirNeighbours) {
    TerrainSettings s = Small(GetParam());
    GeneratedTerrain t = BuildTerrain(w.Scene(), s, "Terrain");
    int n = t.tilesPerSide, res = s.tileResolution;
    // Tiles are stored row by row along z: with two a side, at(1, 0) is tile 1 and at(0, 1) is
    // tile 2.
    auto at = [&](int x, int z) { return t.tiles[size_t(z) * n + x]; };
    for (int z = 0; z < n; ++z)
        for (int x = 0; x < n; ++x) {
            auto* tile = at(x, z);
            // A tile at the rim must have no neighbour on that side, so null is checked as
            // strictly as the links.
            EXPECT_EQ(tile->Left(), x > 0 ? at(x - 1, z) : nullptr);
            EXPECT_EQ(tile->Right(), x + 1 < n ? at(x + 1, z) : nullptr);
            EXPECT_EQ(tile->Bottom(), z > 0 ? at(x, z - 1) : nullptr);
            EXPECT_EQ(tile->Top(), z + 1 < n ? at(x, z + 1) : nullptr);
            if (x + 1 < n) {
                // The last column of samples here is the first column of the tile to the right.
                // The heights must be exactly equal, as even a small difference would open a crack
                // in the drawn ground.
                for (int k = 0; k < res; ++k)
                    EXPECT_EQ(tile->terrainData->GetHeight(res - 1, k), at(x + 1, z)->terrainData->GetHeight(0, k));
            }
            if (z + 1 < n) {
                for (int k = 0; k < res; ++k)
                    EXPECT_EQ(tile->terrainData->GetHeight(k, res - 1), at(x, z + 1)->terrainData->GetHeight(k, 0));
            }
        }
    // The tiles cover the battle area and its band, centred on the origin.
    Vector3 first = at(0, 0)->GetTransform()->Position();
    // A tile's position is its low corner, so the far end of the ground is the last tile's
    // position plus its size.
    Vector3 last = at(n - 1, n - 1)->GetTransform()->Position() + at(n - 1, n - 1)->terrainData->Size();
    // Half the battle area plus the band on one side. An area 20000 wide with a band of 1000 would
    // need 11000 in each direction from the origin.
    float need = s.layout.validBattleAreaWidth * 0.5f + s.layout.invalidBattleAreaThickness;
    EXPECT_LE(first.x, -need);
    EXPECT_LE(first.z, -need);
    EXPECT_GE(last.x, need);
    EXPECT_GE(last.z, need);
}

TEST_P(TerrainStyles, SameSeedSameGroundOtherSeedOtherGround) {
    // Three separate generators: a and b share seed 7 and must agree exactly, while c has seed 8.
    TerrainHeightFunction a(Small(GetParam(), 7)), b(Small(GetParam(), 7)), c(Small(GetParam(), 8));
    float diff = 0;
    for (int i = 0; i < 50; ++i) {
        // The samples run along a slanting line from (-9000, 4000) to (8640, -4330), so they cross
        // much of the ground instead of staying near one feature.
        float x = -9000.0f + 360.0f * i, z = 4000.0f - 170.0f * i;
        EXPECT_EQ(a.Normalised(x, z), b.Normalised(x, z));
        diff += std::fabs(a.Normalised(x, z) - c.Normalised(x, z));
    }
    // The sum over 50 samples must pass 0.1, a mean difference of just 0.002. Single points may
    // therefore agree by chance.
    EXPECT_GT(diff, 0.1f);
}

// Runs each TEST_P above once per style. A new style is not covered until it is added here.
INSTANTIATE_TEST_SUITE_P(Areas, TerrainStyles, ::testing::Values(TerrainStyle::Alps, TerrainStyle::Desert));

TEST(TerrainFeatures, AlpsHaveSnowAndALakeDesertHasMesasAndRiverbeds) {
    TerrainSettings alps = AreaTerrainSettings(AreaKind::Alps);
    TerrainHeightFunction fa(alps);
    TerrainSettings desert = AreaTerrainSettings(AreaKind::Desert);
    TerrainHeightFunction fd(desert);
    float half = alps.Size() * 0.5f;
    // The counters are floats so that the shares below are not cut to zero by integer division.
    float alpsMax = 0, desertBed = 0, desertMesa = 0, samples = 0;
    for (float z = -half; z < half; z += 150.0f)
        for (float x = -half; x < half; x += 150.0f) {
            alpsMax = std::max(alpsMax, fa.Metres(x, z));
            // Battle area only for the desert's own features.
            if (std::fabs(x) < 6000.0f && std::fabs(z) < 6000.0f) {
                // A battle area square of 12000 metres sampled every 150 holds about 80 by 80
                // points. A share of 0.005 for the low ground then means roughly 32 of 6400
                // samples, and 0.01 for the high ground roughly 64.
                float h = fd.Normalised(x, z);
                samples += 1;
                if (h < 0.06f) desertBed += 1;
                if (h > 0.3f) desertMesa += 1;
            }
        }
    EXPECT_GT(alpsMax, SNOW_LINE_METRES + 300.0f) << "peaks reach above the snow line";
    Vector3 lake = fa.LakeCentre();
    EXPECT_LT(fa.Metres(lake.x, lake.z), fa.LakeLevel());
    // Taking the larger of the two distances tests against a square, like the sampling above, not
    // a circle.
    EXPECT_LT(std::max(std::fabs(lake.x), std::fabs(lake.z)), 6000.0f) << "the lake is in the battle area";
    EXPECT_GT(desertBed / samples, 0.005f) << "dry riverbeds";
    EXPECT_GT(desertMesa / samples, 0.01f) << "mesas";
}

TEST(TerrainFeatures, AreasBuildWithWaterAndProps) {
    engine::RegisterRenderTypes();
    engine::RegisterPhysicsTypes();
    testing_support::TestWorld w;
    // Both areas are built into the same scene, so building the second must not depend on the
    // first being gone.
    AreaObjects alps = BuildArea(w.Scene(), AreaKind::Alps);
    AreaObjects desert = BuildArea(w.Scene(), AreaKind::Desert);
    EXPECT_EQ(alps.root->Name(), "AlpsTerrain");
    EXPECT_EQ(desert.root->Name(), "AtacamaTerrain");
    EXPECT_NE(alps.water, nullptr);
    EXPECT_EQ(desert.water, nullptr);
    EXPECT_GT(alps.propCount, 500u);
    EXPECT_GT(desert.propCount, 50u);
    // Sixteen tiles are four a side, unlike the two a side used by the small terrains above.
    EXPECT_EQ(alps.terrain.tiles.size(), 16u);
}
