#pragma once
// Applies level-of-detail and drawing distances to the terrain of its own
// object when the scene starts, so each mission can tune its terrain cost.

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

class TerrainDetail : public engine::Component {
    ENGINE_COMPONENT(TerrainDetail)

    int32_t heightmapMaximumLOD = 0;
    float heightmapPixelError = 5.0f;
    float basemapDistance = 5000.0f;
    bool castShadows = false;
    // Whether trees and detail objects are drawn at all.
    bool draw = true;
    float treeDistance = 20000.0f;
    float detailObjectDistance = 250.0f;
    float detailObjectDensity = 1.0f;
    float treeBillboardDistance = 200.0f;
    float treeCrossFadeLength = 50.0f;
    int32_t treeMaximumFullLODCount = 50;

    void Fields(engine::FieldVisitor& v) override;

protected:
    void Start() override;
};
