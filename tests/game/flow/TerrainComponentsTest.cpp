// Terrain set-up before the first frame: detail settings and neighbours.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/render/TerrainRenderer.h"
#include "game/flow/RegisterFlow.h"
#include "game/flow/TerrainDetail.h"
#include "game/flow/TerrainNeighbors.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

// Stands in for the relief-shading terrain component that owns the base map distance.
class ReliefTerrain : public Component {
    // Has no data or behaviour; its presence beside the terrain is what counts. With it the base
    // map distance is expected to stay at 5000 instead of becoming 900.
    ENGINE_COMPONENT(ReliefTerrain)
};

class TerrainComponentsTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterFlowTypes(); }

    // Returns the settings component and hands the terrain back through the reference parameter.
    // The values differ from the defaults checked below, such as 12 against a pixel error of 5, so
    // a setting that is not passed on shows up.
    TerrainDetail* Detail(TerrainRenderer*& terrain, bool relief = false) {
        SceneObject* o = w.Create("Terrain");
        terrain = o->AddComponent<TerrainRenderer>();
        if (relief) o->AddComponent<ReliefTerrain>();
        auto* d = o->AddComponent<TerrainDetail>();
        d->heightmapMaximumLOD = 2;
        d->heightmapPixelError = 12;
        d->basemapDistance = 900;
        d->castShadows = true;
        d->treeDistance = 3000;
        d->detailObjectDistance = 80;
        d->detailObjectDensity = 0.25f;
        d->treeBillboardDistance = 150;
        d->treeCrossFadeLength = 20;
        d->treeMaximumFullLODCount = 7;
        return d;
    }

    testing_support::TestWorld w;
};

} // namespace

TEST_F(TerrainComponentsTest, DetailSettingsReachTheTerrainBeforeTheFirstFrame) {
    // Defaults are read from a component outside the world, since Detail overwrites most of them.
    TerrainDetail initial;
    EXPECT_EQ(initial.heightmapPixelError, 5.0f);
    EXPECT_EQ(initial.basemapDistance, 5000.0f);
    EXPECT_TRUE(initial.draw);
    EXPECT_EQ(initial.treeMaximumFullLODCount, 50);

    struct Case {
        const char* name;
        bool relief, draw;
        float basemap, trees, details;
    };
    const Case cases[] = {
        {"plain", false, true, 900, 3000, 80},
        {"relief shading keeps its base map distance", true, true, 5000, 3000, 80},
        {"draw off hides trees and details whatever their distances", false, false, 900, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TerrainRenderer* t = nullptr;
        // Each pass adds another terrain object to the same world; t points to the new one, and
        // earlier ones stay.
        TerrainDetail* d = Detail(t, c.relief);
        // Setting this after AddComponent still works because the settings are applied in the
        // first step, as the next check confirms.
        d->draw = c.draw;
        EXPECT_EQ(t->heightmapPixelError, 5.0f); // nothing happens before the first frame
        w.Step(1);
        EXPECT_EQ(t->heightmapMaximumLOD, 2);
        EXPECT_EQ(t->heightmapPixelError, 12.0f);
        EXPECT_EQ(t->basemapDistance, c.basemap);
        EXPECT_TRUE(t->castShadows);
        // With draw off both distances become 0 although 3000 and 80 were set, while density and
        // the other tree settings still arrive unchanged.
        EXPECT_EQ(t->treeDistance, c.trees);
        EXPECT_EQ(t->detailObjectDistance, c.details);
        EXPECT_EQ(t->detailObjectDensity, 0.25f);
        EXPECT_EQ(t->treeBillboardDistance, 150.0f);
        EXPECT_EQ(t->treeCrossFadeLength, 20.0f);
        EXPECT_EQ(t->treeMaximumFullLODCount, 7);
    }
}

TEST_F(TerrainComponentsTest, NeighboursAreHandedToTheTileInOrder) {
    auto tile = [&](const char* name) { return w.Create(name)->AddComponent<TerrainRenderer>(); };
    TerrainRenderer* centre = tile("Centre");
    // Three distinct tiles, so that swapped sides would be noticed.
    TerrainRenderer *west = tile("West"), *north = tile("North"), *east = tile("East");
    auto* n = centre->GetObject()->AddComponent<TerrainNeighbors>();
    n->left = west;
    n->top = north;
    n->right = east; // no tile to the south
    // The links are plain fields until this step, when the component passes them to the terrain.
    w.Step(1);
    EXPECT_EQ(centre->Left(), west);
    EXPECT_EQ(centre->Top(), north);
    EXPECT_EQ(centre->Right(), east);
    // The bottom field was never assigned, and an absent neighbour arrives as null.
    EXPECT_EQ(centre->Bottom(), nullptr);
}

TEST_F(TerrainComponentsTest, WithoutATerrainTheyLogAndDoNothing) {
    LogCapture cap;
    w.Create("Bare")->AddComponent<TerrainDetail>();
    w.Create("Lonely")->AddComponent<TerrainNeighbors>();
    // Two frames, yet one message per component is expected, so the complaint must not repeat
    // every frame. The list also fixes the order: Bare, created first, reports first.
    w.Step(2);
    EXPECT_EQ(cap.Errors(), (std::vector<std::string>{
                                "TerrainDetail on [Bare] found no terrain on its object to apply its settings to",
                                "TerrainNeighbors on [Lonely] found no terrain on its object to give its neighbours to"}));
}
