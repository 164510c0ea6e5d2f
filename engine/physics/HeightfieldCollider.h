#pragma once
// Terrain geometry: a grid of width x depth heights, cell (x, z) at
// world position object position + origin + (x * cellSize.x,
// heights[z * width + x] * cellSize.y, z * cellSize.z). Each cell is two
// triangles split along the diagonal from (x + 1, z) to (x, z + 1);
// SampleHeight interpolates on the same triangles the contacts and ray
// casts use. The object's rotation and scale are not applied.
// Heights are set at run time (the terrain generator's output), not saved.

#include <vector>

#include "engine/physics/Collider.h"

namespace engine {

class HeightfieldCollider : public Collider {
    ENGINE_COMPONENT(HeightfieldCollider)

    ColliderShape Shape() const override { return ColliderShape::Heightfield; }

    // width, depth >= 2 and heights.size() == width * depth, all finite;
    // cellSize.x and .z > 0. Bad input is refused with an error.
    bool SetHeights(int width, int depth, std::vector<float> heights, const Vector3& cellSize = Vector3(1.0f));
    // Local offset of grid point (0, 0) from the object's position.
    const Vector3& Origin() const { return m_Origin; }
    void SetOrigin(const Vector3& origin);

    int Width() const { return m_Width; }
    int Depth() const { return m_Depth; }
    const Vector3& CellSize() const { return m_CellSize; }
    const std::vector<float>& Heights() const { return m_Heights; }
    float MinHeight() const { return m_MinHeight; }
    float MaxHeight() const { return m_MaxHeight; }

    // World height of the surface at world (x, z); outside the grid the
    // nearest edge is used. 0 with no heights set.
    float SampleHeight(float x, float z) const;
    // World position of grid point (0, 0).
    Vector3 GridOrigin() const;
    bool Contains(float x, float z) const;

    void Fields(FieldVisitor& v) override;

private:
    int m_Width = 0;
    int m_Depth = 0;
    Vector3 m_CellSize{1.0f};
    Vector3 m_Origin{0.0f};
    std::vector<float> m_Heights;
    float m_MinHeight = 0.0f;
    float m_MaxHeight = 0.0f;
};

using TerrainCollider = HeightfieldCollider;

} // namespace engine
