#pragma once
// Internal to the renderer: a terrain's tiles and their level-of-detail
// meshes, built on first use and rebuilt when the data changes.

#include <memory>
#include <vector>

#include "engine/render/Mesh.h"
#include "engine/render/TerrainRenderer.h"

namespace engine {

struct TerrainRenderer::Tile {
    static constexpr int MAX_LODS = 5;
    int x0 = 0, z0 = 0, cells = 0;       // first sample and cells per side
    Bounds localBounds;                   // in the terrain's local space
    std::shared_ptr<Mesh> lods[MAX_LODS]; // built on demand
    float lodError[MAX_LODS] = {};        // metres of height error at each level
};

// The coarsest level whose height error covers at most `tau` pixels at
// `distance` (`pixelsPerMetreAtOne`: pixels one metre covers one metre
// away; orthographic cameras pass their fixed scale and distance 1), never
// finer than `minLod`.
inline int ChooseTerrainLod(const float* lodError, int lodCount, int minLod, float distance, float pixelsPerMetreAtOne,
                            float tau) {
    for (int l = lodCount - 1; l > minLod; --l)
        if (lodError[l] * pixelsPerMetreAtOne / (distance > 1.0f ? distance : 1.0f) <= tau) return l;
    return minLod < lodCount ? minLod : lodCount - 1;
}

struct TerrainRenderer::Cache {
    const TerrainData* data = nullptr;
    uint64_t dataVersion = 0;
    int lodCount = 1;
    std::vector<Tile> tiles;

    // Rebuilds the tile layout when the data changed; returns false when
    // there is nothing to draw.
    bool Refresh(const TerrainData* terrain);
    // The mesh of a tile at a level (built the first time).
    const std::shared_ptr<Mesh>& TileMesh(Tile& tile, int lod);
};

} // namespace engine
