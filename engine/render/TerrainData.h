#pragma once
// A heightfield: resolution x resolution samples (normalised heights 0..1)
// spread over size.x by size.z metres and scaled by size.y, with colour
// bands by height and a rock colour for steep slopes.

#include <memory>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/math/Types.h"

namespace engine {

class TerrainData : public Asset {
public:
    // `resolution` samples per side, at least 2; for level of detail it
    // works best as a multiple of 32 plus one (129, 257, 513...).
    TerrainData(int resolution, const Vector3& size);

    int Resolution() const { return m_Resolution; }
    const Vector3& Size() const { return m_Size; }
    void SetSize(const Vector3& size);

    float GetHeight(int x, int z) const; // normalised, clamped indices
    void SetHeight(int x, int z, float h);
    void SetHeights(const std::vector<float>& heights); // resolution^2, row by row along z
    const std::vector<float>& Heights() const { return m_Heights; }

    // Height in metres (local to the terrain) at a local position, bilinear.
    float SampleHeight(float localX, float localZ) const;
    // Surface normal (from neighbouring samples) at a local position.
    Vector3 SampleNormal(float localX, float localZ) const;

    struct ColorBand {
        float height = 0; // normalised height where this colour is reached
        Color color;
    };
    // Bands ascending by height; colours blend between them.
    std::vector<ColorBand> colorBands{{0.0f, {0.30f, 0.45f, 0.22f, 1}}, {1.0f, {0.55f, 0.55f, 0.50f, 1}}};
    Color slopeColor{0.42f, 0.38f, 0.34f, 1.0f};
    float slopeStart = 0.55f; // 1 - normal.y where rock starts showing
    Color ColorAt(float normalisedHeight, float steepness) const;

    // Fills heights from layered noise (engine/math/Noise.h): `octaves`
    // layers of `frequency` features per side, then raised to `power`.
    void FillNoise(float frequency, int octaves, float power, float seedOffset = 0.0f);

    uint64_t Version() const { return m_Version; }

private:
    int m_Resolution;
    Vector3 m_Size;
    std::vector<float> m_Heights;
    uint64_t m_Version = 1;
};

} // namespace engine
