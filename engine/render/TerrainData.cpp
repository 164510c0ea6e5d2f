/*
 * Holds a square grid of heights, stored row by row along z, and answers height, normal and colour
 * queries on it. Stored heights are fractions that SampleHeight multiplies by the terrain's y
 * size, while positions passed to it are local distances. Each change to the size or heights
 * raises a version number, by which a cache can tell that its meshes are out of date.
 */
#include "engine/render/TerrainData.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Log.h"
#include "engine/math/Noise.h"

namespace engine {

TerrainData::TerrainData(int resolution, const Vector3& size) : m_Resolution(std::clamp(resolution, 2, 4097)), m_Size(size) {
    if (resolution < 2 || resolution > 4097) Log::Error("TerrainData: resolution {0} out of range 2..4097", resolution);
    // Sized from the clamped member, not the argument: a resolution of 1 becomes 2 and gives 4
    // heights.
    m_Heights.assign(size_t(m_Resolution) * m_Resolution, 0.0f);
}

void TerrainData::SetSize(const Vector3& size) {
    m_Size = size;
    ++m_Version;
}

float TerrainData::GetHeight(int x, int z) const {
    x = std::clamp(x, 0, m_Resolution - 1);
    z = std::clamp(z, 0, m_Resolution - 1);
    return m_Heights[size_t(z) * m_Resolution + x];
}

void TerrainData::SetHeight(int x, int z, float h) {
    if (x < 0 || z < 0 || x >= m_Resolution || z >= m_Resolution) return;
    // Non-finite heights become 0, so one bad value cannot spread through sampling and normals.
    m_Heights[size_t(z) * m_Resolution + x] = std::isfinite(h) ? h : 0.0f;
    ++m_Version;
}

void TerrainData::SetHeights(const std::vector<float>& heights) {
    if (heights.size() != m_Heights.size()) {
        Log::Error("TerrainData.SetHeights: expected {0} heights, got {1}", m_Heights.size(), heights.size());
        return;
    }
    for (size_t i = 0; i < heights.size(); ++i) m_Heights[i] = std::isfinite(heights[i]) ? heights[i] : 0.0f;
    ++m_Version;
}

float TerrainData::SampleHeight(float lx, float lz) const {
    float cellX = m_Size.x / float(m_Resolution - 1), cellZ = m_Size.z / float(m_Resolution - 1);
    if (cellX <= 0 || cellZ <= 0 || !std::isfinite(lx) || !std::isfinite(lz)) return 0.0f;
    float fx = std::clamp(lx / cellX, 0.0f, float(m_Resolution - 1));
    float fz = std::clamp(lz / cellZ, 0.0f, float(m_Resolution - 1));
    // The far edge belongs to the last cell: with resolution 5, fx = 4 gives x0 = 3 and tx = 1, so
    // x0 + 1 stays on the grid.
    int x0 = std::min(int(fx), m_Resolution - 2), z0 = std::min(int(fz), m_Resolution - 2);
    float tx = fx - x0, tz = fz - z0;
    // Same diagonal split as the drawn triangles (p00-p11).
    float h00 = GetHeight(x0, z0), h10 = GetHeight(x0 + 1, z0), h01 = GetHeight(x0, z0 + 1), h11 = GetHeight(x0 + 1, z0 + 1);
    // With h00 = 0, h10 = 1, h11 = 2, tx = 0.75 and tz = 0.25, the first triangle gives 0.75 +
    // 0.25 = 1.
    float h = tx > tz ? h00 + (h10 - h00) * tx + (h11 - h10) * tz : h00 + (h01 - h00) * tz + (h11 - h01) * tx;
    return h * m_Size.y;
}

Vector3 TerrainData::SampleNormal(float lx, float lz) const {
    float cx = m_Size.x / float(m_Resolution - 1), cz = m_Size.z / float(m_Resolution - 1);
    float hl = SampleHeight(lx - cx, lz), hr = SampleHeight(lx + cx, lz);
    float hd = SampleHeight(lx, lz - cz), hu = SampleHeight(lx, lz + cz);
    // The slope comes from samples one cell to either side: a rise of 2 over a span of 4 gives x =
    // -0.5 before normalising.
    Vector3 n(-(hr - hl) / (2 * cx), 1.0f, -(hu - hd) / (2 * cz));
    return glm::normalize(n);
}

Color TerrainData::ColorAt(float h, float steepness) const {
    Color c = colorBands.empty() ? Color::White() : colorBands.front().color;
    for (size_t i = 1; i < colorBands.size(); ++i) {
        const ColorBand& a = colorBands[i - 1];
        const ColorBand& b = colorBands[i];
        // Bands must be in ascending height, as the walk stops at the first one not yet passed.
        // Bands at 0 and 100 with h = 25 blend a quarter of the way.
        if (h <= a.height) break;
        float t = b.height > a.height ? std::clamp((h - a.height) / (b.height - a.height), 0.0f, 1.0f) : 1.0f;
        c = {a.color.r + (b.color.r - a.color.r) * t, a.color.g + (b.color.g - a.color.g) * t,
             a.color.b + (b.color.b - a.color.b) * t, 1.0f};
    }
    // Slope colour fades in over 0.15 of steepness above slopeStart, half mixed at 0.075.
    float rock = std::clamp((steepness - slopeStart) / 0.15f, 0.0f, 1.0f);
    return {c.r + (slopeColor.r - c.r) * rock, c.g + (slopeColor.g - c.g) * rock, c.b + (slopeColor.b - c.b) * rock, 1.0f};
}

void TerrainData::FillNoise(float frequency, int octaves, float power, float seedOffset) {
    int n = m_Resolution;
    for (int z = 0; z < n; ++z)
        for (int x = 0; x < n; ++x) {
            float u = float(x) / (n - 1) * frequency, v = float(z) / (n - 1) * frequency;
            float sum = 0, amp = 1, norm = 0;
            for (int o = 0; o < std::max(1, octaves); ++o) {
                sum += PerlinNoise(u + seedOffset + o * 17.13f, v + seedOffset * 0.7f + o * 31.7f) * amp;
                // The sum of the weights brings the result back to the range of a single octave:
                // three octaves weigh 1 + 0.5 + 0.25 = 1.75.
                norm += amp;
                amp *= 0.5f;
                u *= 2.0f;
                v *= 2.0f;
            }
            // Stretches 0.2..0.8 to the full 0..1 and clips the rest, so 0.35 becomes 0.25; a
            // power above 1 then flattens low ground.
            float h = std::clamp((sum / norm - 0.2f) / 0.6f, 0.0f, 1.0f);
            m_Heights[size_t(z) * n + x] = std::pow(h, power);
        }
    ++m_Version;
}

} // namespace engine
