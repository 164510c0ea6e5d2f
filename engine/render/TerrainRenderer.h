#pragma once
// Draws a heightfield terrain in square tiles with a few levels of detail
// chosen by distance; each tile has a skirt hanging below its edges so the
// seams between different levels never open. The terrain's origin is its
// object's position (the corner at local x = 0, z = 0).

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Material.h"
#include "engine/render/TerrainData.h"

namespace engine {

class TerrainRenderer : public Component {
public:
    ENGINE_COMPONENT(TerrainRenderer)

    std::shared_ptr<TerrainData> terrainData;
    std::shared_ptr<Material> material; // null: the built-in "Terrain" material

    // Level of detail: a tile switches to a coarser level when its error
    // would cover fewer than `heightmapPixelError` pixels; never finer than
    // `heightmapMaximumLOD` levels below full resolution.
    int32_t heightmapMaximumLOD = 0;
    float heightmapPixelError = 5.0f;
    float basemapDistance = 5000.0f;
    bool castShadows = false;
    // Tiles further than this (and the camera's far plane) are not drawn.
    float drawDistance = 100000.0f;
    // Trees and detail objects (kept for scenes that set them; the terrain
    // itself draws none).
    bool drawTreesAndFoliage = true;
    float treeDistance = 20000.0f;
    float detailObjectDistance = 250.0f;
    float detailObjectDensity = 1.0f;
    float treeBillboardDistance = 200.0f;
    float treeCrossFadeLength = 50.0f;
    int32_t treeMaximumFullLODCount = 50;

    void Fields(FieldVisitor& v) override;

    // Neighbouring tiles whose edges match this one (left = -x, top = +z,
    // right = +x, bottom = -z).
    void SetNeighbors(TerrainRenderer* left, TerrainRenderer* top, TerrainRenderer* right, TerrainRenderer* bottom);
    TerrainRenderer* Left() const { return m_Left; }
    TerrainRenderer* Top() const { return m_Top; }
    TerrainRenderer* Right() const { return m_Right; }
    TerrainRenderer* Bottom() const { return m_Bottom; }

    // World height of the surface below a world position (the object's
    // y when there is no data or the point is outside).
    float SampleHeight(const Vector3& worldPosition) const;

    // --- Renderer side ---
    struct Tile;
    struct Cache;
    Cache* GetCache() const { return m_Cache.get(); }
    Cache& EnsureCache() const;

private:
    TerrainRenderer* m_Left = nullptr;
    TerrainRenderer* m_Top = nullptr;
    TerrainRenderer* m_Right = nullptr;
    TerrainRenderer* m_Bottom = nullptr;
    mutable std::shared_ptr<Cache> m_Cache;
};

} // namespace engine
