#pragma once
// The two battle areas' ground: deterministic height functions (alpine
// ridges, valleys and a lake; desert dunes, mesas and dry riverbeds) and
// the tiled heightfield terrains built from them, each tile with its
// renderer, its collider and its neighbours.

#include <algorithm>
#include <cstdint>
#include <string>
#include <memory>
#include <vector>

#include "engine/math/Types.h"

namespace engine {
class HeightfieldCollider;
class Scene;
class SceneObject;
class TerrainData;
class TerrainRenderer;
} // namespace engine

namespace content {

enum class TerrainStyle { Alps = 0, Desert = 1 };

// Snow covers the alpine ground above this height.
inline constexpr float SNOW_LINE_METRES = 1550.0f;

// Sizes of a mission's battle area and the band around it where flying is
// not allowed for long; the terrain covers both.
struct AreaLayout {
    float validBattleAreaWidth = 12000.0f;
    float validBattleAreaLength = 12000.0f;
    float invalidBattleAreaThickness = 4000.0f;
    float TerrainSize() const {
        return std::max(validBattleAreaWidth, validBattleAreaLength) + 2.0f * invalidBattleAreaThickness;
    }
};

struct TerrainSettings {
    TerrainStyle style = TerrainStyle::Alps;
    uint32_t seed = 1;
    AreaLayout layout;
    int tilesPerSide = 4;
    int tileResolution = 193; // samples per tile side (shared along tile edges)
    float maxHeight = 0.0f;   // metres; 0 = the style's default
    float MaxHeight() const { return maxHeight > 0 ? maxHeight : (style == TerrainStyle::Alps ? 2800.0f : 1100.0f); }
    float Size() const { return layout.TerrainSize(); }
};

// The generator's height function: normalised height 0..1 at a position
// relative to the area centre (metres). Pure and deterministic.
class TerrainHeightFunction {
public:
    explicit TerrainHeightFunction(const TerrainSettings& settings);
    float Normalised(float x, float z) const;
    float Metres(float x, float z) const { return Normalised(x, z) * m_MaxHeight; }
    // Alpine lake: centre (x, z), radius and its water level in metres.
    engine::Vector3 LakeCentre() const { return m_Lake; }
    float LakeRadius() const { return m_LakeRadius; }
    float LakeLevel() const { return m_LakeLevel * m_MaxHeight; }
    bool HasLake() const { return m_Style == TerrainStyle::Alps; }

private:
    float Alps(float x, float z) const;
    float Desert(float x, float z) const;
    float EdgeRange(float x, float z) const; // 0 inside the battle area, rising to 1 at the terrain edge

    TerrainStyle m_Style;
    float m_MaxHeight;
    float m_Half;
    float m_BattleHalf;
    engine::Vector2 m_Off[4];
    engine::Vector3 m_Lake{0.0f};
    float m_LakeRadius = 1100.0f;
    float m_LakeLevel = 0.1f;
    float m_DuneAngle = 0.6f;
};

struct GeneratedTerrain {
    engine::SceneObject* root = nullptr;
    std::vector<engine::TerrainRenderer*> tiles;           // row by row along z
    std::vector<engine::HeightfieldCollider*> colliders;   // same order
    std::vector<std::shared_ptr<engine::TerrainData>> data; // same order
    int tilesPerSide = 0;
};

// Builds the tiles under a new object named `rootName` (centred on the
// world origin: the battle area's centre).
GeneratedTerrain BuildTerrain(engine::Scene& scene, const TerrainSettings& settings, const std::string& rootName,
                              engine::SceneObject* parent = nullptr);

} // namespace content
