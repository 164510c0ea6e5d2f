/*
 * Cuts a heightfield into square tiles, measures how far each coarser level strays from the full
 * surface, and builds tile meshes on request. The order is EnsureCache, then Refresh with the
 * terrain data, then TileMesh for a level of one tile. Refresh rebuilds the tiles when the data
 * object or its version changes, which also drops the meshes they held. Height queries and
 * neighbour links do not use the cache.
 */
#include "engine/render/TerrainRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Transform.h"
#include "engine/render/TerrainCache.h"

namespace engine {

namespace {
// Quads along a full tile edge. A power of two lets each level halve it evenly; resolution 129 has
// 128 cells and gives 4 by 4 tiles.
constexpr int TILE_CELLS = 32;
} // namespace

void TerrainRenderer::Fields(FieldVisitor& v) {
    Field(v, "terrainData", terrainData);
    Field(v, "material", material);
    Field(v, "heightmapMaximumLOD", heightmapMaximumLOD);
    Field(v, "heightmapPixelError", heightmapPixelError);
    Field(v, "basemapDistance", basemapDistance);
    Field(v, "castShadows", castShadows);
    Field(v, "drawDistance", drawDistance);
    Field(v, "drawTreesAndFoliage", drawTreesAndFoliage);
    Field(v, "treeDistance", treeDistance);
    Field(v, "detailObjectDistance", detailObjectDistance);
    Field(v, "detailObjectDensity", detailObjectDensity);
    Field(v, "treeBillboardDistance", treeBillboardDistance);
    Field(v, "treeCrossFadeLength", treeCrossFadeLength);
    Field(v, "treeMaximumFullLODCount", treeMaximumFullLODCount);
}

// Stores plain pointers without taking ownership and links one way only, so the other terrain
// needs its own call.
void TerrainRenderer::SetNeighbors(TerrainRenderer* left, TerrainRenderer* top, TerrainRenderer* right,
                                   TerrainRenderer* bottom) {
    m_Left = left;
    m_Top = top;
    m_Right = right;
    m_Bottom = bottom;
}

// Subtracts only the object's position, so rotation and scale play no part. With the origin at x
// 100, world x 120 reads local x 20. Points exactly on the far edges still count as inside.
float TerrainRenderer::SampleHeight(const Vector3& world) const {
    Vector3 origin = GetTransform()->Position();
    if (!terrainData) return origin.y;
    Vector3 local = world - origin;
    const Vector3& s = terrainData->Size();
    if (local.x < 0 || local.z < 0 || local.x > s.x || local.z > s.z) return origin.y;
    return origin.y + terrainData->SampleHeight(local.x, local.z);
}

TerrainRenderer::Cache& TerrainRenderer::EnsureCache() const {
    // Const callers can create the cache because the member is mutable. It starts without terrain
    // data, so Refresh must come before TileMesh.
    if (!m_Cache) m_Cache = std::make_shared<Cache>();
    return *m_Cache;
}

// Returns whether there are tiles to draw. An unchanged pointer and version skip the rebuild, so
// an edit to the terrain is seen only if it raises the version. A null terrain returns false but
// leaves the old tiles in place.
bool TerrainRenderer::Cache::Refresh(const TerrainData* terrain) {
    if (!terrain) return false;
    if (terrain == data && terrain->Version() == dataVersion) return !tiles.empty();
    data = terrain;
    dataVersion = terrain->Version();
    tiles.clear();
    int cellsTotal = terrain->Resolution() - 1;
    int tileCells = std::min(TILE_CELLS, cellsTotal);
    // Level l uses quads 1 << l cells wide, and the coarsest keeps at least 2 per side. A tile of
    // 32 allows five levels (32 >> 4 is 2), unless MAX_LODS is lower.
    lodCount = 1;
    while (lodCount < Tile::MAX_LODS && (tileCells >> lodCount) >= 2) ++lodCount;
    const Vector3& size = terrain->Size();
    float cx = size.x / cellsTotal, cz = size.z / cellsTotal;
    for (int z0 = 0; z0 < cellsTotal; z0 += tileCells)
        for (int x0 = 0; x0 < cellsTotal; x0 += tileCells) {
            Tile t;
            t.x0 = x0;
            t.z0 = z0;
            t.cells = std::min({tileCells, cellsTotal - x0, cellsTotal - z0});
            float lo = 1e30f, hi = -1e30f;
            for (int z = z0; z <= z0 + t.cells; ++z)
                for (int x = x0; x <= x0 + t.cells; ++x) {
                    float h = terrain->GetHeight(x, z) * size.y;
                    lo = std::min(lo, h);
                    hi = std::max(hi, h);
                }
            Vector3 mn(x0 * cx, lo, z0 * cz), mx((x0 + t.cells) * cx, hi, (z0 + t.cells) * cz);
            t.localBounds.center = (mn + mx) * 0.5f;
            t.localBounds.extents = (mx - mn) * 0.5f;
            // Height error of each level: the largest gap between a full
            // resolution sample and the coarser surface above or below it.
            for (int l = 0; l < lodCount; ++l) {
                int step = 1 << l;
                float err = 0;
                if (l > 0 && t.cells % step == 0) {
                    for (int z = z0; z <= z0 + t.cells; ++z)
                        for (int x = x0; x <= x0 + t.cells; ++x) {
                            float local = terrain->SampleHeight(x * cx, z * cz);
                            // Finds the coarse quad around this sample. With step 4, a sample 6
                            // cells into the tile lies between 4 and 8, so tx is 0.5.
                            int gx = x0 + ((x - x0) / step) * step, gz = z0 + ((z - z0) / step) * step;
                            int gx1 = std::min(gx + step, x0 + t.cells), gz1 = std::min(gz + step, z0 + t.cells);
                            float tx = gx1 > gx ? float(x - gx) / (gx1 - gx) : 0, tz = gz1 > gz ? float(z - gz) / (gz1 - gz) : 0;
                            float h00 = terrain->GetHeight(gx, gz), h10 = terrain->GetHeight(gx1, gz);
                            float h01 = terrain->GetHeight(gx, gz1), h11 = terrain->GetHeight(gx1, gz1);
                            // Must split the quad along the same diagonal, p00 to p11, as the
                            // triangles in TileMesh, or the error would describe another surface.
                            // Heights 0, 0.2 and 0.4 at h00, h10 and h11 with tx 0.5 and tz 0.25
                            // give 0.15 times size.y.
                            float coarse = (tx > tz ? h00 + (h10 - h00) * tx + (h11 - h10) * tz
                                                    : h00 + (h01 - h00) * tz + (h11 - h01) * tx) * size.y;
                            err = std::max(err, std::fabs(coarse - local));
                        }
                } else if (l > 0) {
                    err = 1e30f; // this level does not fit the tile
                }
                // A running maximum, so a coarser level never reports less error than a finer one.
                t.lodError[l] = std::max(err, l > 0 ? t.lodError[l - 1] : 0.0f);
            }
            tiles.push_back(std::move(t));
        }
    return !tiles.empty();
}

// Builds the mesh on first use and again once it reports itself lost. Needs an earlier Refresh,
// since it reads through data. The returned reference is the tile's own slot, so it ends when
// Refresh clears the tiles.
const std::shared_ptr<Mesh>& TerrainRenderer::Cache::TileMesh(Tile& tile, int lod) {
    lod = std::clamp(lod, 0, lodCount - 1);
    std::shared_ptr<Mesh>& slot = tile.lods[lod];
    if (slot && !slot->Lost()) return slot;
    const TerrainData& d = *data;
    int cellsTotal = d.Resolution() - 1;
    const Vector3& size = d.Size();
    float cx = size.x / cellsTotal, cz = size.z / cellsTotal;
    int step = 1 << lod;
    int n = tile.cells / step; // quads per side
    auto m = std::make_shared<Mesh>();
    m->positions.reserve(size_t(n + 1) * (n + 1) + 4 * (n + 1));
    for (int j = 0; j <= n; ++j)
        for (int i = 0; i <= n; ++i) {
            int x = tile.x0 + i * step, z = tile.z0 + j * step;
            float h = d.GetHeight(x, z);
            Vector3 p(x * cx, h * size.y, z * cz);
            Vector3 nrm = d.SampleNormal(p.x, p.z);
            m->positions.push_back(p);
            m->normals.push_back(nrm);
            m->colors.push_back(d.ColorAt(h, 1.0f - nrm.y));
        }
    auto idx = [n](int i, int j) { return uint32_t(j * (n + 1) + i); };
    for (int j = 0; j < n; ++j)
        for (int i = 0; i < n; ++i) {
            uint32_t p00 = idx(i, j), p10 = idx(i + 1, j), p01 = idx(i, j + 1), p11 = idx(i + 1, j + 1);
            m->indices.insert(m->indices.end(), {p00, p01, p11, p00, p11, p10});
        }
    // Skirt: a ring of vertices hanging below the edge, deep enough to hide
    // the gap to a neighbour at any coarser level.
    float drop = std::max(tile.lodError[lodCount - 1] * 1.5f, std::max(cx, cz) * 0.5f) + 1.0f;
    std::vector<uint32_t> ring;
    // Walks the edge once round, each side leaving its last corner to the next, so no vertex
    // repeats. For n = 2 the ring is 0, 1, 2, 5, 8, 7, 6, 3.
    for (int i = 0; i < n; ++i) ring.push_back(idx(i, 0));
    for (int j = 0; j < n; ++j) ring.push_back(idx(n, j));
    for (int i = n; i > 0; --i) ring.push_back(idx(i, n));
    for (int j = n; j > 0; --j) ring.push_back(idx(0, j));
    uint32_t first = uint32_t(m->positions.size());
    for (uint32_t v : ring) {
        m->positions.push_back(m->positions[v] - Vector3(0, drop, 0));
        m->normals.push_back(m->normals[v]);
        Color c = m->colors[v];
        c.a = 0.0f; // marks the skirt for the shader
        m->colors.push_back(c);
    }
    for (size_t k = 0; k < ring.size(); ++k) {
        uint32_t a = ring[k], b = ring[(k + 1) % ring.size()];
        uint32_t sa = first + uint32_t(k), sb = first + uint32_t((k + 1) % ring.size());
        // Double-sided by winding both ways: skirts are seen from outside or
        // through a neighbour's gap.
        m->indices.insert(m->indices.end(), {a, b, sb, a, sb, sa, a, sb, b, a, sa, sb});
    }
    // Comes after the skirt so that the bounds include it, and before the CPU copy is given up.
    m->RecalculateBounds();
    // Only the renderer draws tiles: keep the GPU copy alone.
    m->MarkNoLongerReadable();
    slot = std::move(m);
    return slot;
}

} // namespace engine
