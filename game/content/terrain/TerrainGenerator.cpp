#include "game/content/terrain/TerrainGenerator.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/math/Noise.h"
#include "engine/math/Random.h"
#include "engine/physics/HeightfieldCollider.h"
#include "engine/render/TerrainData.h"
#include "engine/render/TerrainRenderer.h"
#include "game/content/Parallel.h"

namespace content {

namespace {
float Smooth(float e0, float e1, float x) {
    float t = std::clamp((x - e0) / (e1 - e0), 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}
float Noise(const engine::Vector2& off, float u, float v) { return engine::PerlinNoise(u + off.x, v + off.y); }

// Sharp-crested ridges: folded noise, squared, over a few octaves.
float Ridged(const engine::Vector2& off, float u, float v, int octaves) {
    float sum = 0, amp = 1, norm = 0;
    for (int o = 0; o < octaves; ++o) {
        float n = 1.0f - std::fabs(2.0f * Noise(off, u, v) - 1.0f);
        sum += n * n * amp;
        norm += amp;
        amp *= 0.5f;
        u = u * 2.03f + 7.1f;
        v = v * 2.03f + 3.3f;
    }
    return sum / norm;
}

float Fbm(const engine::Vector2& off, float u, float v, int octaves) {
    float sum = 0, amp = 1, norm = 0;
    for (int o = 0; o < octaves; ++o) {
        sum += Noise(off, u, v) * amp;
        norm += amp;
        amp *= 0.5f;
        u = u * 2.01f + 5.3f;
        v = v * 2.01f + 1.7f;
    }
    return sum / norm;
}
} // namespace

TerrainHeightFunction::TerrainHeightFunction(const TerrainSettings& s)
    : m_Style(s.style), m_MaxHeight(s.MaxHeight()), m_Half(s.Size() * 0.5f),
      m_BattleHalf(std::max(s.layout.validBattleAreaWidth, s.layout.validBattleAreaLength) * 0.5f) {
    engine::Rng rng(s.seed * 2654435761u + uint32_t(s.style) * 97u + 1u);
    for (auto& o : m_Off) o = {rng.Range(0.0f, 120.0f), rng.Range(0.0f, 120.0f)};
    // The lake lies in the battle area, away from its centre.
    float a = rng.Range(0.0f, 6.2831853f);
    float r = m_BattleHalf * rng.Range(0.25f, 0.5f);
    m_Lake = {std::cos(a) * r, 0.0f, std::sin(a) * r};
    m_LakeRadius = std::min(1300.0f, m_BattleHalf * 0.18f);
    m_DuneAngle = rng.Range(0.3f, 1.2f);
}

float TerrainHeightFunction::EdgeRange(float x, float z) const {
    float d = std::max(std::fabs(x), std::fabs(z));
    return Smooth(m_BattleHalf * 0.85f, m_Half, d);
}

float TerrainHeightFunction::Alps(float x, float z) const {
    float u = x / 5200.0f, v = z / 5200.0f;
    float massif = Smooth(0.25f, 0.75f, Fbm(m_Off[0], u * 0.35f, v * 0.35f, 2));
    float ridges = Ridged(m_Off[1], u, v, 5);
    float h = 0.05f + 0.95f * std::pow(ridges, 1.15f) * (0.38f + 0.62f * massif);
    // Glacial valleys: broad troughs along a low-frequency noise's zero line.
    float valley = std::fabs(2.0f * Fbm(m_Off[2], u * 0.45f, v * 0.45f, 2) - 1.0f);
    h *= 0.4f + 0.6f * Smooth(0.02f, 0.2f, valley);
    // Higher peaks all round the edge frame the battle area.
    h += EdgeRange(x, z) * 0.35f * ridges;
    h = std::max(h, 0.05f);
    // The lake: a bowl below the water level inside its radius, a gentle
    // shore rising from it, blended into the mountains further out.
    float d = std::hypot(x - m_Lake.x, z - m_Lake.z), R = m_LakeRadius;
    float q = std::min(1.0f, d / R);
    float target = d < R ? m_LakeLevel - 0.02f * (1.0f - q * q) : m_LakeLevel + 0.004f + 0.03f * (d - R) / R;
    float w = Smooth(R * 2.2f, R * 1.05f, d);
    h = h + (target - h) * w;
    return std::clamp(h, 0.0f, 1.0f);
}

float TerrainHeightFunction::Desert(float x, float z) const {
    float u = x / 6000.0f, v = z / 6000.0f;
    // Gently rolling floor.
    float h = 0.1f + 0.07f * Fbm(m_Off[0], u * 0.6f, v * 0.6f, 3);
    // Dunes: crests across the wind, bent by noise, steeper on the lee side.
    float ca = std::cos(m_DuneAngle), sa = std::sin(m_DuneAngle);
    // Long crests (several terrain cells apart, so they never alias).
    float along = (x * ca + z * sa) / 650.0f + 3.0f * Fbm(m_Off[1], u * 1.5f, v * 1.5f, 2);
    float phase = along - std::floor(along);
    // A smooth crest, its lee side a little steeper than the windward one.
    phase += 0.12f * std::sin(6.2831853f * phase);
    float dune = 0.5f - 0.5f * std::cos(6.2831853f * phase);
    float duneField = Smooth(0.45f, 0.65f, Fbm(m_Off[1], u * 0.5f + 3.0f, v * 0.5f, 2));
    h += dune * dune * 0.03f * duneField;
    // Mesas: flat tops with stepped cliffs.
    float m = Fbm(m_Off[2], u * 1.1f, v * 1.1f, 3);
    float mesa = Smooth(0.55f, 0.635f, m) * 0.26f + Smooth(0.655f, 0.72f, m) * 0.12f;
    h += mesa;
    // Dry riverbeds: flat-bottomed channels, cut below the floor.
    float river = std::fabs(2.0f * Fbm(m_Off[3], u * 0.7f, v * 0.7f, 3) - 1.0f);
    float bed = 1.0f - Smooth(0.012f, 0.06f, river);
    h = h + (0.055f - h) * bed * (mesa > 0.01f ? 0.0f : 1.0f);
    // Volcanic ranges beyond the battle area.
    h += EdgeRange(x, z) * 0.75f * Ridged(m_Off[0], u * 0.8f, v * 0.8f, 4);
    return std::clamp(h, 0.0f, 1.0f);
}


float TerrainHeightFunction::Normalised(float x, float z) const {
    return m_Style == TerrainStyle::Alps ? Alps(x, z) : Desert(x, z);
}

namespace {
void StyleColours(engine::TerrainData& t, TerrainStyle style, float maxHeight) {
    using engine::Color;
    if (style == TerrainStyle::Alps) {
        float snow = SNOW_LINE_METRES / maxHeight;
        t.colorBands = {{0.0f, {0.36f, 0.46f, 0.24f, 1}},
                        {0.12f, {0.26f, 0.40f, 0.20f, 1}},
                        {0.30f, {0.20f, 0.32f, 0.17f, 1}},
                        {snow - 0.14f, {0.43f, 0.42f, 0.36f, 1}},
                        {snow - 0.03f, {0.52f, 0.52f, 0.50f, 1}},
                        {snow, {0.92f, 0.94f, 0.97f, 1}},
                        {1.0f, {0.97f, 0.98f, 1.0f, 1}}};
        t.slopeColor = {0.40f, 0.38f, 0.36f, 1};
        t.slopeStart = 0.42f;
    } else {
        t.colorBands = {{0.0f, {0.86f, 0.80f, 0.68f, 1}},   // salt-crusted riverbeds
                        {0.062f, {0.84f, 0.76f, 0.62f, 1}},
                        {0.075f, {0.80f, 0.62f, 0.42f, 1}}, // sand
                        {0.20f, {0.76f, 0.57f, 0.38f, 1}},
                        {0.34f, {0.64f, 0.42f, 0.28f, 1}},  // mesa rock
                        {0.50f, {0.56f, 0.38f, 0.28f, 1}},
                        {0.75f, {0.46f, 0.38f, 0.34f, 1}},  // volcanic
                        {1.0f, {0.90f, 0.90f, 0.92f, 1}}};  // snow-capped peaks
        t.slopeColor = {0.55f, 0.34f, 0.24f, 1};
        t.slopeStart = 0.30f;
    }
}
} // namespace

GeneratedTerrain BuildTerrain(engine::Scene& scene, const TerrainSettings& s, const std::string& rootName,
                              engine::SceneObject* parent) {
    GeneratedTerrain out;
    int n = std::clamp(s.tilesPerSide, 1, 16);
    int res = std::clamp(s.tileResolution, 2, 1025);
    if (n != s.tilesPerSide || res != s.tileResolution)
        engine::Log::Error("content: terrain tiles {0} x {1} samples clamped to {2} x {3}", s.tilesPerSide,
                           s.tileResolution, n, res);
    TerrainHeightFunction fn(s);
    float size = s.Size(), tile = size / float(n), maxH = s.MaxHeight();
    out.root = scene.CreateObject(rootName, parent);
    out.tilesPerSide = n;
    // Heights of every tile first (in parallel where threads exist), then
    // the objects.
    std::vector<std::vector<float>> heights(size_t(n) * n, std::vector<float>(size_t(res) * res));
    float cell = tile / float(res - 1);
    auto fill = [&](size_t t) {
        int tx = int(t % size_t(n)), tz = int(t / size_t(n));
        float ox = -size * 0.5f + tx * tile, oz = -size * 0.5f + tz * tile;
        std::vector<float>& h = heights[t];
        for (int z = 0; z < res; ++z)
            for (int x = 0; x < res; ++x) h[size_t(z) * res + x] = fn.Normalised(ox + x * cell, oz + z * cell);
    };
    ParallelFor(heights.size(), fill);
    for (int tz = 0; tz < n; ++tz) {
        for (int tx = 0; tx < n; ++tx) {
            const std::vector<float>& h = heights[size_t(tz) * n + tx];
            float ox = -size * 0.5f + tx * tile, oz = -size * 0.5f + tz * tile;
            auto data = std::make_shared<engine::TerrainData>(res, engine::Vector3(tile, maxH, tile));
            data->SetHeights(h);
            StyleColours(*data, s.style, maxH);
            data->SetAssetPath("Generated/Terrain/" + rootName + "/" + std::to_string(tx) + "_" + std::to_string(tz));
            engine::SceneObject* o =
                scene.CreateObject("Tile_" + std::to_string(tx) + "_" + std::to_string(tz), out.root);
            o->GetTransform()->SetLocalPosition({ox, 0.0f, oz});
            auto* tr = o->AddComponent<engine::TerrainRenderer>();
            tr->terrainData = data;
            tr->heightmapPixelError = 5.0f;
            auto* col = o->AddComponent<engine::HeightfieldCollider>();
            col->SetHeights(res, res, h, engine::Vector3(cell, maxH, cell));
            out.tiles.push_back(tr);
            out.colliders.push_back(col);
            out.data.push_back(data);
        }
    }
    // Edges match because neighbouring tiles sample the same function at
    // the same shared edge positions; the renderer also gets told who is next.
    auto at = [&](int x, int z) -> engine::TerrainRenderer* {
        return x < 0 || z < 0 || x >= n || z >= n ? nullptr : out.tiles[size_t(z) * n + x];
    };
    for (int z = 0; z < n; ++z)
        for (int x = 0; x < n; ++x) at(x, z)->SetNeighbors(at(x - 1, z), at(x, z + 1), at(x + 1, z), at(x, z - 1));
    return out;
}

} // namespace content
