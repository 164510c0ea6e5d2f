/*
 * Builds one playable area in a scene: terrain, an optional lake, scattered trees and rocks, and
 * settlements. The settings made from area, seed and layout feed both the terrain mesh and the
 * height function that places everything else, so objects sit on the ground that is drawn.
 * Scattering fills mesh kits in parallel, one row of tiles at a time, and the calling thread then
 * turns that row's kits into scene objects. Random streams are derived from the seed, area and
 * tile, so equal inputs give equal placement.
 */
#include "game/content/terrain/Area.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Scene.h"
#include "engine/math/Random.h"
#include "engine/math/Rotation.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/content/Parallel.h"
#include "game/content/terrain/Props.h"

namespace content {

namespace {

// Made on first use and then shared by the lake, props and settlements. Changing it changes all of
// them, in any area built.
std::shared_ptr<engine::Material> PropMaterial() {
    static auto m = [] {
        auto mat = std::make_shared<engine::Material>("Standard");
        mat->SetAssetPath("Generated/Materials/Props");
        return mat;
    }();
    return m;
}

// Scenery is only drawn: once on the GPU its vertex arrays are let go, and
// small things are not drawn further than they stay visible.
engine::SceneObject* AddMeshObject(engine::Scene& scene, const std::string& name, engine::SceneObject* parent,
                                   const MeshKit& kit, const std::shared_ptr<engine::Material>& mat,
                                   float cullDistance = 0.0f) {
    engine::SceneObject* o = scene.CreateObject(name, parent);
    auto* mr = o->AddComponent<engine::MeshRenderer>();
    mr->mesh = kit.Build();
    mr->mesh->SetAssetPath("Generated/Props/" + name);
    mr->mesh->UploadMeshData(true);
    mr->SetMaterial(mat);
    mr->castShadows = false;
    mr->cullDistance = cullDistance;
    return o;
}

// Trees and rocks are grouped in cells this many to a terrain tile side:
// small enough that the distance and view tests skip most of them.
constexpr int PROP_CELLS = 4;
// A 20 m tree covers about three pixels this far away at 768 pixels high.
constexpr float PROP_CULL_DISTANCE = 4500.0f;
// All settlements of an area share one mesh, so this distance applies to the group as a whole.
constexpr float SETTLEMENT_CULL_DISTANCE = 7000.0f;

// Steepness as rise over run, not an angle: 0.55 is about 29 degrees. It compares heights 40 m
// apart on each axis, so smaller bumps are smoothed over, and costs four height samples per call.
float Slope(const TerrainHeightFunction& fn, float x, float z) {
    const float e = 20.0f;
    float dx = (fn.Metres(x + e, z) - fn.Metres(x - e, z)) / (2 * e);
    float dz = (fn.Metres(x, z + e) - fn.Metres(x, z - e)) / (2 * e);
    return std::sqrt(dx * dx + dz * dz);
}

// The matrix turns the object about its own vertical axis first and moves it second; the other
// order would swing it around the world origin.
Matrix4 PlaceAt(float x, float y, float z, float yawDeg) {
    return glm::translate(Matrix4(1.0f), Vector3(x, y, z)) * glm::mat4_cast(engine::AngleAxis(yawDeg, {0, 1, 0}));
}

} // namespace

const char* AreaRootName(AreaKind area) { return area == AreaKind::Alps ? "AlpsTerrain" : "AtacamaTerrain"; }

TerrainSettings AreaTerrainSettings(AreaKind area, uint32_t seed, const AreaLayout& layout) {
    TerrainSettings s;
    s.style = area == AreaKind::Alps ? TerrainStyle::Alps : TerrainStyle::Desert;
    s.seed = seed;
    s.layout = layout;
    return s;
}

AreaObjects BuildArea(engine::Scene& scene, AreaKind area, uint32_t seed, const AreaLayout& layout,
                      engine::SceneObject* parent) {
    AreaObjects out;
    TerrainSettings settings = AreaTerrainSettings(area, seed, layout);
    out.root = scene.CreateObject(AreaRootName(area), parent);
    out.terrain = BuildTerrain(scene, settings, "Terrain", out.root);
    // Must use the same settings as BuildTerrain() above, or props would float or sink.
    TerrainHeightFunction fn(settings);
    float maxH = settings.MaxHeight();

    if (fn.HasLake()) {
        MeshKit water;
        water.SetPainter(SolidPaint(Hex(0x2C5878)));
        Vector3 c = fn.LakeCentre();
        float y = fn.LakeLevel();
        // The disc is 8% wider than the lake. Props are rejected within 1.15 radii, so none has
        // its centre in the water.
        auto ring = Ring({c.x, y, c.z}, {fn.LakeRadius() * 1.08f, 0, 0}, {0, 0, fn.LakeRadius() * 1.08f}, 28);
        water.Cap(ring, {c.x, y - 10.0f, c.z});
        out.water = AddMeshObject(scene, "Lake", out.root, water, PropMaterial());
    }

    // Props, merged per terrain tile; each tile draws from its own random
    // stream so the result does not depend on which thread made it.
    out.props = scene.CreateObject("Props", out.root);
    int n = out.terrain.tilesPerSide;
    float size = settings.Size(), tile = size / float(n);
    float battleHalf = std::max(layout.validBattleAreaWidth, layout.validBattleAreaLength) * 0.5f;
    const size_t cellsPerTile = size_t(PROP_CELLS) * PROP_CELLS;
    // Sized in full before the threads start, since they hold references into it. The cell index
    // is tile * 16 + cz * 4 + cx.
    std::vector<MeshKit> kits(size_t(n) * n * cellsPerTile);
    std::vector<size_t> counts(size_t(n) * n, 0);
    // One row of tiles at a time: its triangles are made, uploaded and let
    // go before the next row's, so loading never holds them all at once.
    for (size_t row = 0; row < size_t(n); ++row) {
        ParallelFor(size_t(n), [&, row](size_t column) {
            size_t t = row * size_t(n) + column;
            // The tile index is part of the seed, giving each tile its own stream. The unsigned
            // arithmetic may wrap, which is well defined.
            engine::Rng rng(seed * 7919u + uint32_t(area) * 131u + uint32_t(t) * 104729u + 17u);
            // The terrain is centred on the origin; this is the tile's low corner, from its column
            // and its row.
            float ox = -size * 0.5f + float(t % size_t(n)) * tile, oz = -size * 0.5f + float(t / size_t(n)) * tile;
            auto cellKit = [&](float x, float z) -> MeshKit& {
                // In a 1000 m tile, an offset of 600 m gives 2.4 and so cell 2. The clamp catches
                // a position that rounds to the tile's far edge and would give 4.
                int cx = std::clamp(int((x - ox) / tile * PROP_CELLS), 0, PROP_CELLS - 1);
                int cz = std::clamp(int((z - oz) / tile * PROP_CELLS), 0, PROP_CELLS - 1);
                return kits[t * cellsPerTile + size_t(cz) * PROP_CELLS + size_t(cx)];
            };
            // These are attempts; many fail the tests below, so the number placed is lower.
            int candidates = area == AreaKind::Alps ? 2600 : 500;
            for (int i = 0; i < candidates; ++i) {
                float x = ox + rng.Range(0.0f, tile), z = oz + rng.Range(0.0f, tile);
                // Sunk half a metre so that bases do not hover on sloping ground.
                float h = fn.Normalised(x, z), y = h * maxH - 0.5f;
                float slope = Slope(fn, x, z);
                float yaw = rng.Range(0.0f, 360.0f);
                if (area == AreaKind::Alps) {
                    bool lake = std::hypot(x - fn.LakeCentre().x, z - fn.LakeCentre().z) < fn.LakeRadius() * 1.15f;
                    if (lake) continue;
                    // Forests on the lower, gentler slopes.
                    if (h > 0.08f && h < 0.42f && slope < 0.55f && rng.Value() < 0.8f) {
                        // The order of the random draws fixes the layout: adding or moving one
                        // shifts everything later in this tile.
                        float ht = rng.Range(14.0f, 26.0f);
                        Color leaves = Mix(Hex(0x2E4A2A), Hex(0x3D5A2E), rng.Value());
                        AddPine(cellKit(x, z), PlaceAt(x, y, z, yaw), ht, leaves);
                        // Counted per tile so that threads share no counter; the totals are added
                        // up afterwards.
                        ++counts[t];
                    } else if (slope > 0.35f && h < 0.6f && rng.Value() < 0.08f) {
                        AddBoulder(cellKit(x, z), PlaceAt(x, y, z, yaw), rng.Range(6.0f, 18.0f), Hex(0x7A7670), rng);
                        ++counts[t];
                    }
                } else if (slope < 0.25f && rng.Value() < 0.25f) {
                    AddBoulder(cellKit(x, z), PlaceAt(x, y, z, yaw), rng.Range(4.0f, 14.0f), Hex(0x8A5E44), rng);
                    ++counts[t];
                }
            }
        });
        // Scene objects are created here, outside the parallel part and in tile order, so their
        // order does not depend on the threads.
        for (size_t t = row * size_t(n); t < (row + 1) * size_t(n); ++t) {
            out.propCount += counts[t];
            for (size_t c = 0; c < cellsPerTile; ++c) {
                // Each cell's triangles go as soon as its mesh is made.
                const MeshKit kit = std::move(kits[t * cellsPerTile + c]);
                // Cells with nothing in them get no scene object.
                if (kit.Empty()) continue;
                AddMeshObject(scene,
                              "Props_" + std::to_string(t % size_t(n)) + "_" + std::to_string(t / size_t(n)) + "_" +
                                  std::to_string(c),
                              out.props, kit, PropMaterial(), PROP_CULL_DISTANCE);
            }
        }
    }
    kits.clear();
    // A separate stream, so changes to how trees and rocks are scattered leave the settlements
    // where they are.
    engine::Rng rng(seed * 7919u + uint32_t(area) * 131u + 3u);

    // Settlements: a village by the lake, or desert hamlets with masts.
    MeshKit town;
    int villages = area == AreaKind::Alps ? 1 : 3;
    for (int v = 0; v < villages; ++v) {
        Vector3 c;
        if (area == AreaKind::Alps) {
            float a = rng.Range(0.0f, 6.2831853f);
            // Placed 1.5 radii from the lake's centre, in a random direction.
            c = fn.LakeCentre() + Vector3(std::cos(a), 0, std::sin(a)) * (fn.LakeRadius() * 1.5f);
        } else {
            // Keeps hamlet centres within 70% of a square built on the battle area's longer side.
            // The height stays 0 because each building looks up its own.
            c = {rng.Range(-battleHalf * 0.7f, battleHalf * 0.7f), 0.0f, rng.Range(-battleHalf * 0.7f, battleHalf * 0.7f)};
        }
        int houses = area == AreaKind::Alps ? 24 : 14;
        for (int i = 0; i < houses; ++i) {
            float x = c.x + rng.Range(-350.0f, 350.0f), z = c.z + rng.Range(-350.0f, 350.0f);
            // Steep sites are dropped, not retried, so a village may have fewer houses than the
            // loop count.
            if (Slope(fn, x, z) > 0.3f) continue;
            float y = fn.Metres(x, z) - 0.3f;
            float yaw = rng.Range(0.0f, 90.0f);
            if (area == AreaKind::Alps)
                AddChalet(town, PlaceAt(x, y, z, yaw), rng.Range(9.0f, 14.0f), Hex(0xD8CCB4), Hex(0x6A3A2A));
            else
                AddAdobe(town, PlaceAt(x, y, z, yaw), rng.Range(8.0f, 14.0f), Hex(0xC89A70));
            ++out.propCount;
        }
        if (area == AreaKind::Desert) {
            // Houses lie within 350 m of the centre on each axis, so at 420 m the mast stands
            // clear of them.
            AddMast(town, PlaceAt(c.x + 420.0f, fn.Metres(c.x + 420.0f, c.z), c.z, 0.0f), 90.0f);
            ++out.propCount;
        }
    }
    if (!town.Empty()) AddMeshObject(scene, "Settlements", out.props, town, PropMaterial(), SETTLEMENT_CULL_DISTANCE);
    return out;
}

} // namespace content
