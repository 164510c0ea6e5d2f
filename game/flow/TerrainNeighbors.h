#pragma once
// Tells a terrain tile which tiles adjoin it, before the first frame, so
// their edges match (left = -x, top = +z, right = +x, bottom = -z).

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

namespace engine {
class TerrainRenderer;
}

class TerrainNeighbors : public engine::Component {
    ENGINE_COMPONENT(TerrainNeighbors)

    engine::TerrainRenderer* left = nullptr;
    engine::TerrainRenderer* top = nullptr;
    engine::TerrainRenderer* right = nullptr;
    engine::TerrainRenderer* bottom = nullptr;

    void Fields(engine::FieldVisitor& v) override;

protected:
    void Start() override;
};
