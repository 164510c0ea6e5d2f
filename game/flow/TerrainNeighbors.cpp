/*
 * Hands the four stored tile references to the terrain on the same object, once, at scene start.
 */
#include "game/flow/TerrainNeighbors.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/render/TerrainRenderer.h"

void TerrainNeighbors::Fields(engine::FieldVisitor& v) {
    Field(v, "left", left);
    Field(v, "top", top);
    Field(v, "right", right);
    Field(v, "bottom", bottom);
}

void TerrainNeighbors::Start() {
    auto* terrain = GetObject()->GetComponent<engine::TerrainRenderer>();
    if (!terrain) {
        engine::Log::Error("TerrainNeighbors on [{0}] found no terrain on its object to give its neighbours to",
                           GetObject()->Name());
        return;
    }
    // A neighbour destroyed before the scene started counts as none.
    auto live = [](engine::TerrainRenderer* t) { return engine::Alive(t) ? t : nullptr; };
    // The arguments go in the order left, top, right, bottom; swapping two would match the wrong
    // edges. A tile at the rim of the map passes null for its open sides.
    terrain->SetNeighbors(live(left), live(top), live(right), live(bottom));
}
