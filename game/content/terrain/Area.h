#pragma once
// A complete battle-area landscape: the tiled terrain with its colliders,
// the alpine lake's water, and the props scattered over it. The mission
// scenes build both areas and show the chosen one.

#include <cstdint>

#include "game/content/terrain/TerrainGenerator.h"

namespace content {

enum class AreaKind { Alps = 0, Desert = 1 };

struct AreaObjects {
    engine::SceneObject* root = nullptr; // "AlpsTerrain" or "AtacamaTerrain"
    GeneratedTerrain terrain;
    engine::SceneObject* water = nullptr; // alpine lake surface (null in the desert)
    engine::SceneObject* props = nullptr;
    size_t propCount = 0;
};

TerrainSettings AreaTerrainSettings(AreaKind area, uint32_t seed = 1, const AreaLayout& layout = {});
AreaObjects BuildArea(engine::Scene& scene, AreaKind area, uint32_t seed = 1, const AreaLayout& layout = {},
                      engine::SceneObject* parent = nullptr);
// The root object names that MapSelection switches between.
const char* AreaRootName(AreaKind area);

} // namespace content
