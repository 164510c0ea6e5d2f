/*
 * Edits and measures a triangle mesh's CPU arrays and queues its GPU objects for deletion. The
 * geometry builders work on the public arrays and then raise m_Version, which tells the renderer
 * to upload again. Bounds are a separate cache: MakeFlat and Append refresh them, while
 * RecalculateNormals need not, since positions stay put. Code that edits positions directly has to
 * call RecalculateBounds and MarkChanged itself.
 */
#include "engine/render/Mesh.h"

#include <algorithm>
#include <cmath>

#include "engine/render/gl/Gpu.h"

namespace engine {

// A default Bounds is the single point at the origin, not an empty box, so growing one keeps the
// origin inside.
void Bounds::Encapsulate(const Vector3& p) {
    Vector3 lo = glm::min(Min(), p), hi = glm::max(Max(), p);
    center = (lo + hi) * 0.5f;
    extents = (hi - lo) * 0.5f;
}

bool Bounds::Contains(const Vector3& p) const {
    Vector3 d = glm::abs(p - center);
    return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
}

Bounds Bounds::Transformed(const Matrix4& m) const {
    Bounds b;
    b.center = Vector3(m * Vector4(center, 1.0f));
    // Absolute values of the 3x3 part give the tightest axis-aligned box around the turned one.
    // Extents (1,1,1) turned 45 degrees about y become about (1.41, 1, 1.41). The w of 0 keeps
    // translation out of the size.
    Matrix4 a(1.0f);
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 3; ++r) a[c][r] = std::fabs(m[c][r]);
    b.extents = Vector3(a * Vector4(extents, 0.0f));
    return b;
}

Mesh::~Mesh() {
    // The generation goes along with each handle because handles belong to the GPU context that
    // created them.
    if (m_Vao) gpu::QueueDelete(gpu::Kind::VertexArray, m_Vao, m_GpuGeneration);
    if (m_Vbo) gpu::QueueDelete(gpu::Kind::Buffer, m_Vbo, m_GpuGeneration);
    if (m_Ibo) gpu::QueueDelete(gpu::Kind::Buffer, m_Ibo, m_GpuGeneration);
}

void Mesh::RecalculateNormals() {
    normals.assign(positions.size(), Vector3(0));
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        uint32_t a = indices[i], b = indices[i + 1], c = indices[i + 2];
        if (a >= positions.size() || b >= positions.size() || c >= positions.size()) continue;
        // Clockwise front faces in a left-handed frame: (b-a) x (c-a) points out.
        Vector3 n = glm::cross(positions[b] - positions[a], positions[c] - positions[a]);
        normals[a] += n;
        normals[b] += n;
        normals[c] += n;
    }
    for (Vector3& n : normals) {
        float l = glm::length(n);
        // Vertices without a usable triangle have a zero sum; they get straight up instead of a
        // division by zero.
        n = l > 1e-12f ? n / l : Vector3(0, 1, 0);
    }
    ++m_Version;
}

void Mesh::RecalculateBounds() {
    if (positions.empty()) {
        m_Bounds = Bounds{};
        return;
    }
    Vector3 lo = positions[0], hi = positions[0];
    for (const Vector3& p : positions) {
        lo = glm::min(lo, p);
        hi = glm::max(hi, p);
    }
    m_Bounds.center = (lo + hi) * 0.5f;
    m_Bounds.extents = (hi - lo) * 0.5f;
}

void Mesh::MakeFlat() {
    std::vector<Vector3> p;
    std::vector<Color> c;
    std::vector<Vector2> t;
    std::vector<uint32_t> idx;
    p.reserve(indices.size());
    for (size_t i = 0; i < indices.size(); ++i) {
        uint32_t v = indices[i];
        // An index out of range falls back to vertex 0, so the output keeps one vertex per index
        // and the triangles stay aligned in threes.
        if (v >= positions.size()) v = 0;
        p.push_back(positions.empty() ? Vector3(0) : positions[v]);
        if (!colors.empty()) c.push_back(v < colors.size() ? colors[v] : Color::White());
        if (!uv.empty()) t.push_back(v < uv.size() ? uv[v] : Vector2(0));
        idx.push_back(uint32_t(i));
    }
    positions = std::move(p);
    colors = std::move(c);
    uv = std::move(t);
    indices = std::move(idx);
    normals.assign(positions.size(), Vector3(0, 1, 0));
    for (size_t i = 0; i + 2 < positions.size(); i += 3) {
        Vector3 n = glm::cross(positions[i + 1] - positions[i], positions[i + 2] - positions[i]);
        float l = glm::length(n);
        n = l > 1e-12f ? n / l : Vector3(0, 1, 0);
        normals[i] = normals[i + 1] = normals[i + 2] = n;
    }
    RecalculateBounds();
    ++m_Version;
}

void Mesh::UploadMeshData(bool markNoLongerReadable) {
    // Set before the upload because PrepareMesh receives only the mesh. Without a GPU the flag
    // stays set for a later upload.
    if (markNoLongerReadable) m_ReleaseAfterUpload = true;
    if (gpu::Available()) GpuResources::PrepareMesh(*this);
}

bool Mesh::Lost() const { return m_Released && m_GpuGeneration != gpu::Generation(); }

SubMesh Mesh::GetSubMesh(size_t i) const {
    // With no submeshes any index yields the whole mesh; otherwise an index past the end yields an
    // empty range.
    if (submeshes.empty()) return {0, uint32_t(IndexCount())};
    return i < submeshes.size() ? submeshes[i] : SubMesh{};
}

void Mesh::Append(const Mesh& other, const Matrix4& m, bool asSubMesh) {
    uint32_t base = uint32_t(positions.size());
    bool hadColors = !colors.empty() || !other.colors.empty();
    bool hadUv = !uv.empty() || !other.uv.empty();
    bool hadNormals = !normals.empty() || !other.normals.empty();
    // Existing vertices get defaults before new ones are added, so each optional array in use
    // stays parallel to positions.
    if (hadColors) colors.resize(positions.size(), Color::White());
    if (hadUv) uv.resize(positions.size(), Vector2(0));
    if (hadNormals) normals.resize(positions.size(), Vector3(0, 1, 0));
    // The inverse transpose keeps normals perpendicular to their surfaces under uneven scale.
    glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(m)));
    for (size_t i = 0; i < other.positions.size(); ++i) {
        positions.push_back(Vector3(m * Vector4(other.positions[i], 1.0f)));
        if (hadColors) colors.push_back(i < other.colors.size() ? other.colors[i] : Color::White());
        if (hadUv) uv.push_back(i < other.uv.size() ? other.uv[i] : Vector2(0));
        if (hadNormals)
            normals.push_back(i < other.normals.size() ? glm::normalize(nm * other.normals[i]) : Vector3(0, 1, 0));
    }
    // The triangles already present become the first submesh. Appending 6 indices to 36 gives {0,
    // 36} and {36, 6}.
    if (asSubMesh && submeshes.empty() && !indices.empty()) submeshes.push_back({0, uint32_t(indices.size())});
    uint32_t first = uint32_t(indices.size());
    for (uint32_t i : other.indices) indices.push_back(base + i);
    if (asSubMesh) submeshes.push_back({first, uint32_t(other.indices.size())});
    else if (!submeshes.empty()) submeshes.back().indexCount += uint32_t(other.indices.size());
    RecalculateBounds();
    ++m_Version;
}

} // namespace engine
