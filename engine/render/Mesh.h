#pragma once
// A triangle mesh: positions, normals, per-vertex colours and uvs, indices
// (triangles, optionally split into submeshes, one material each). The
// renderer uploads it lazily when it changes. Triangles wind clockwise seen
// from their front, the left-handed convention.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/math/Types.h"

namespace engine {

// Axis-aligned box by centre and half-size.
struct Bounds {
    Vector3 center{0, 0, 0};
    Vector3 extents{0, 0, 0};
    Vector3 Min() const { return center - extents; }
    Vector3 Max() const { return center + extents; }
    Vector3 Size() const { return extents * 2.0f; }
    void Encapsulate(const Vector3& p);
    bool Contains(const Vector3& p) const;
    // The world box of this local box under `m`.
    Bounds Transformed(const Matrix4& m) const;
};

struct SubMesh {
    uint32_t firstIndex = 0;
    uint32_t indexCount = 0;
};

class Mesh : public Asset {
public:
    Mesh() = default;
    ~Mesh() override;

    std::vector<Vector3> positions;
    std::vector<Vector3> normals; // empty: computed by RecalculateNormals on upload
    std::vector<Color> colors;    // empty: white
    std::vector<Vector2> uv;      // empty: zero
    std::vector<uint32_t> indices;
    std::vector<SubMesh> submeshes; // empty: one submesh of all indices

    // Smooth normals from the triangles (shared vertices average their faces).
    void RecalculateNormals();
    void RecalculateBounds();
    const Bounds& GetBounds() const { return m_Bounds; }
    // Gives every triangle its own three vertices and face normals: the
    // flat-shaded low-poly look.
    void MakeFlat();
    // Call after editing the arrays so the renderer uploads them again.
    void MarkChanged() { ++m_Version; }
    // For meshes that are only drawn (scenery): once uploaded, the vertex
    // and index arrays are released and only the GPU copy and the bounds
    // remain. Editing such a mesh afterwards is not possible.
    void MarkNoLongerReadable() { m_ReleaseAfterUpload = true; }
    // Uploads now when a GPU renderer is running (otherwise at the first
    // draw); with `markNoLongerReadable` the arrays are let go right after,
    // so a scene full of scenery never holds two copies at once.
    void UploadMeshData(bool markNoLongerReadable);
    bool IsReadable() const { return !m_Released; }
    // Bytes per index of the uploaded copy (2 for meshes under 65536 vertices).
    int GpuIndexSize() const { return m_ShortIndices ? 2 : 4; }
    // Released and its GPU copy belonged to a context that is gone: the
    // owner has to build it again.
    bool Lost() const;

    size_t SubMeshCount() const { return submeshes.empty() ? 1 : submeshes.size(); }
    SubMesh GetSubMesh(size_t i) const;
    size_t TriangleCount() const { return IndexCount() / 3; }
    // Indices drawn (still known once the arrays were released).
    size_t IndexCount() const { return m_Released ? m_IndexCount : indices.size(); }

    // Appends another mesh's vertices and triangles transformed by `m`
    // (as one more submesh when `asSubMesh`).
    void Append(const Mesh& other, const Matrix4& m = Matrix4(1.0f), bool asSubMesh = false);

    // Primitive shapes (engine/render/Primitives.cpp), centred on the origin.
    static std::shared_ptr<Mesh> CreateCube(float size = 1.0f, const Color& color = Color::White());
    static std::shared_ptr<Mesh> CreateSphere(float radius = 0.5f, int segments = 12, int rings = 8,
                                              const Color& color = Color::White());
    // A grid in the xz plane facing +y.
    static std::shared_ptr<Mesh> CreatePlane(float width = 10.0f, float length = 10.0f, int cells = 1,
                                             const Color& color = Color::White());
    // A unit quad in the xy plane facing -z (towards a default camera).
    static std::shared_ptr<Mesh> CreateQuad(float width = 1.0f, float height = 1.0f,
                                            const Color& color = Color::White());

    // --- Renderer-side state ---
    uint64_t Version() const { return m_Version; }

private:
    friend class GpuResources;
    Bounds m_Bounds;
    uint64_t m_Version = 1;
    uint64_t m_UploadedVersion = 0;
    uint32_t m_Vao = 0, m_Vbo = 0, m_Ibo = 0;
    uint64_t m_GpuGeneration = 0;
    uint32_t m_IndexCount = 0; // uploaded, kept when the arrays are released
    bool m_ShortIndices = false; // uploaded as 16-bit indices
    bool m_ReleaseAfterUpload = false;
    bool m_Released = false;
};

} // namespace engine
