/*
 * Copies the stored detail settings once, at scene start, to the terrain renderer on the same
 * object. Two groups depend on a condition: the base map distance on which other components the
 * object has, and the tree and detail object distances on `draw`. Fields changed after the start
 * do not reach the terrain.
 */
#include "game/flow/TerrainDetail.h"

#include <cstring>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/TerrainRenderer.h"

void TerrainDetail::Fields(engine::FieldVisitor& v) {
    Field(v, "heightmapMaximumLOD", heightmapMaximumLOD);
    Field(v, "heightmapPixelError", heightmapPixelError);
    Field(v, "basemapDistance", basemapDistance);
    Field(v, "castShadows", castShadows);
    Field(v, "draw", draw);
    Field(v, "treeDistance", treeDistance);
    Field(v, "detailObjectDistance", detailObjectDistance);
    Field(v, "detailObjectDensity", detailObjectDensity);
    Field(v, "treeBillboardDistance", treeBillboardDistance);
    Field(v, "treeCrossFadeLength", treeCrossFadeLength);
    Field(v, "treeMaximumFullLODCount", treeMaximumFullLODCount);
}

void TerrainDetail::Start() {
    auto* terrain = GetObject()->GetComponent<engine::TerrainRenderer>();
    if (!terrain) {
        engine::Log::Error("TerrainDetail on [{0}] found no terrain on its object to apply its settings to",
                           GetObject()->Name());
        return;
    }
    terrain->heightmapPixelError = heightmapPixelError;
    terrain->heightmapMaximumLOD = heightmapMaximumLOD;
    // A relief-shading terrain component manages the base map distance itself.
    bool relief = false;
    // Compared by type name, so this code needs no header of that component; empty component slots
    // are skipped.
    for (const auto& c : GetObject()->Components())
        if (c && std::strcmp(c->TypeName(), "ReliefTerrain") == 0) relief = true;
    if (!relief) terrain->basemapDistance = basemapDistance;
    terrain->castShadows = castShadows;
    // With `draw` off, a distance of 0 replaces the stored one (20000 by default), which itself
    // stays unchanged in the field.
    terrain->treeDistance = draw ? treeDistance : 0.0f;
    terrain->detailObjectDistance = draw ? detailObjectDistance : 0.0f;
    terrain->detailObjectDensity = detailObjectDensity;
    terrain->treeMaximumFullLODCount = treeMaximumFullLODCount;
    terrain->treeBillboardDistance = treeBillboardDistance;
    terrain->treeCrossFadeLength = treeCrossFadeLength;
}
