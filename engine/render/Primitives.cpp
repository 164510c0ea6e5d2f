/*
 * Builds simple meshes by appending to parallel vertex arrays (position, normal, colour, uv) and
 * adding index triples on top. Triangles and box faces go through two helpers that give each face
 * its own vertices, which keeps edges hard; the plane and the quad write their arrays directly.
 * Throughout, cross(b - a, c - a) of a triangle points to its front side, so winding and normals
 * agree. Bounds are recalculated after the geometry is complete, and the Append functions also
 * mark the mesh as changed because it may already be in use.
 */
#include "engine/render/Primitives.h"

#include <cmath>

#include <glm/gtc/constants.hpp>

namespace engine {

namespace {
// Adds a flat triangle wound so that its front faces along `outward`.
void AddTriFacing(Mesh& m, Vector3 a, Vector3 b, Vector3 c, const Vector3& outward, const Color& color) {
    Vector3 n = glm::cross(b - a, c - a);
    // Swapping two corners reverses the winding, so callers may pass corners in any order as long
    // as `outward` points to the right side.
    if (glm::dot(n, outward) < 0) std::swap(b, c), n = -n;
    float l = glm::length(n);
    // A triangle without area has no direction of its own; it gets an up normal instead of a
    // division by zero.
    n = l > 1e-12f ? n / l : Vector3(0, 1, 0);
    // Indices count from the vertices already present, so this must be read before the new ones
    // are added.
    uint32_t base = uint32_t(m.positions.size());
    for (const Vector3& p : {a, b, c}) {
        m.positions.push_back(p);
        m.normals.push_back(n);
        m.colors.push_back(color);
        m.uv.push_back(Vector2(0));
    }
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2});
}

// A quad face seen from outside with `right` and `up` half-axes.
void AddFace(Mesh& m, const Vector3& c, const Vector3& n, const Vector3& up, const Vector3& halfSize, const Color& color,
             const Matrix4& xf) {
    // `up` must be perpendicular to `n` and both of unit length. For n = (0, 0, -1) and up = (0,
    // 1, 0) this gives +x.
    Vector3 r = glm::cross(n, up);
    // The dot products pick the half extent along each axis. With halfSize (1, 2, 3) and the axes
    // above, the face reaches 1 sideways and 2 up, and its centre moves 3 along -z.
    Vector3 hr = r * glm::abs(glm::dot(r, halfSize)), hu = up * glm::abs(glm::dot(up, halfSize));
    Vector3 center = c + n * glm::abs(glm::dot(n, halfSize));
    Vector3 p[4] = {center - hr - hu, center - hr + hu, center + hr + hu, center + hr - hu};
    Vector2 t[4] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    // The inverse transpose keeps normals perpendicular to their faces under uneven scale. It
    // needs an invertible matrix, so a scale of zero on an axis is not allowed.
    glm::mat3 nm = glm::transpose(glm::inverse(glm::mat3(xf)));
    Vector3 wn = glm::normalize(nm * n);
    uint32_t base = uint32_t(m.positions.size());
    for (int i = 0; i < 4; ++i) {
        m.positions.push_back(Vector3(xf * Vector4(p[i], 1)));
        m.normals.push_back(wn);
        m.colors.push_back(color);
        m.uv.push_back(t[i]);
    }
    m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 3});
}
} // namespace

// Adds 24 vertices and 36 indices. Corners given the wrong way round still make the same box,
// because AddFace takes absolute half extents.
void AppendBox(Mesh& mesh, const Vector3& min, const Vector3& max, const Color& color, const Matrix4& m) {
    Vector3 c = (min + max) * 0.5f, h = (max - min) * 0.5f;
    AddFace(mesh, c, {0, 0, -1}, {0, 1, 0}, h, color, m);
    AddFace(mesh, c, {0, 0, 1}, {0, 1, 0}, h, color, m);
    AddFace(mesh, c, {1, 0, 0}, {0, 1, 0}, h, color, m);
    AddFace(mesh, c, {-1, 0, 0}, {0, 1, 0}, h, color, m);
    // The top and bottom faces use z as their up axis, since y is parallel to their normal and the
    // cross product would vanish.
    AddFace(mesh, c, {0, 1, 0}, {0, 0, 1}, h, color, m);
    AddFace(mesh, c, {0, -1, 0}, {0, 0, 1}, h, color, m);
    mesh.RecalculateBounds();
    mesh.MarkChanged();
}

void AppendTriangle(Mesh& mesh, const Vector3& a, const Vector3& b, const Vector3& c, const Color& color,
                    bool doubleSided) {
    Vector3 n = glm::cross(b - a, c - a);
    AddTriFacing(mesh, a, b, c, n, color);
    // The back is a second triangle with its own vertices, opposite winding and a negated normal,
    // so each side is lit by its own normal.
    if (doubleSided) AddTriFacing(mesh, a, b, c, -n, color);
    mesh.RecalculateBounds();
    mesh.MarkChanged();
}

// Centred on the origin: size 2 spans -1 to 1 on each axis.
std::shared_ptr<Mesh> Mesh::CreateCube(float size, const Color& color) {
    auto m = std::make_shared<Mesh>();
    float h = size * 0.5f;
    AppendBox(*m, Vector3(-h), Vector3(h), color);
    return m;
}

std::shared_ptr<Mesh> Mesh::CreateSphere(float radius, int segments, int rings, const Color& color) {
    auto m = std::make_shared<Mesh>();
    segments = std::max(3, segments);
    rings = std::max(2, rings);
    // Ring 0 is the pole at +y and the last ring the pole at -y; `seg` runs around the y axis.
    auto point = [&](int ring, int seg) {
        float theta = glm::pi<float>() * float(ring) / float(rings);
        float phi = glm::two_pi<float>() * float(seg) / float(segments);
        return Vector3(std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi)) * radius;
    };
    for (int r = 0; r < rings; ++r)
        for (int s = 0; s < segments; ++s) {
            Vector3 a = point(r, s), b = point(r, s + 1), c = point(r + 1, s + 1), d = point(r + 1, s);
            // At a pole two corners of the cell coincide, so only one of its two triangles has
            // area and the other is skipped. With 8 segments and 4 rings this leaves 48 triangles.
            // The sum of the corners serves as outward because the sphere is centred on the
            // origin.
            if (r > 0) AddTriFacing(*m, a, b, c, (a + b + c), color);
            if (r < rings - 1) AddTriFacing(*m, a, c, d, (a + c + d), color);
        }
    m->RecalculateBounds();
    return m;
}

// Lies flat in xz, centred and facing +y. Neighbouring cells share vertices, as they all have the
// same normal: 10 cells per side need 121 vertices for 200 triangles.
std::shared_ptr<Mesh> Mesh::CreatePlane(float width, float length, int cells, const Color& color) {
    auto m = std::make_shared<Mesh>();
    cells = std::max(1, cells);
    for (int z = 0; z <= cells; ++z)
        for (int x = 0; x <= cells; ++x) {
            float u = float(x) / cells, v = float(z) / cells;
            m->positions.push_back({(u - 0.5f) * width, 0, (v - 0.5f) * length});
            m->normals.push_back({0, 1, 0});
            m->colors.push_back(color);
            m->uv.push_back({u, v});
        }
    for (int z = 0; z < cells; ++z)
        for (int x = 0; x < cells; ++x) {
            // A row holds cells + 1 vertices. With 2 cells, the cell x = 1, z = 1 uses 4, 5, 7 and
            // 8.
            uint32_t p00 = z * (cells + 1) + x, p10 = p00 + 1, p01 = p00 + cells + 1, p11 = p01 + 1;
            m->indices.insert(m->indices.end(), {p00, p01, p11, p00, p11, p10});
        }
    m->RecalculateBounds();
    return m;
}

std::shared_ptr<Mesh> Mesh::CreateQuad(float width, float height, const Color& color) {
    auto m = std::make_shared<Mesh>();
    float w = width * 0.5f, h = height * 0.5f;
    // Lies in the xy plane facing -z; the corner order matches the uv list and the indices below.
    m->positions = {{-w, -h, 0}, {-w, h, 0}, {w, h, 0}, {w, -h, 0}};
    m->normals.assign(4, Vector3(0, 0, -1));
    m->colors.assign(4, color);
    m->uv = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
    m->indices = {0, 1, 2, 0, 2, 3};
    m->RecalculateBounds();
    return m;
}

std::shared_ptr<Mesh> CreateCylinderMesh(float radius, float height, int segments, const Color& color) {
    auto m = std::make_shared<Mesh>();
    segments = std::max(3, segments);
    for (int s = 0; s < segments; ++s) {
        float a0 = glm::two_pi<float>() * s / segments, a1 = glm::two_pi<float>() * (s + 1) / segments;
        Vector3 p0(std::cos(a0) * radius, 0, std::sin(a0) * radius), p1(std::cos(a1) * radius, 0, std::sin(a1) * radius);
        // The middle of the base edge points away from the axis, which is all the side triangles
        // need to choose their winding.
        Vector3 up(0, height, 0), out = (p0 + p1) * 0.5f;
        AddTriFacing(*m, p0, p1, p1 + up, out, color);
        AddTriFacing(*m, p0, p1 + up, p0 + up, out, color);
        AddTriFacing(*m, Vector3(0), p0, p1, {0, -1, 0}, color);
        AddTriFacing(*m, up, p0 + up, p1 + up, {0, 1, 0}, color);
    }
    m->RecalculateBounds();
    return m;
}

std::shared_ptr<Mesh> CreateConeMesh(float radius, float length, int segments, const Color& color) {
    auto m = std::make_shared<Mesh>();
    segments = std::max(3, segments);
    Vector3 tip(0, 0, length);
    for (int s = 0; s < segments; ++s) {
        float a0 = glm::two_pi<float>() * s / segments, a1 = glm::two_pi<float>() * (s + 1) / segments;
        Vector3 p0(std::cos(a0) * radius, std::sin(a0) * radius, 0), p1(std::cos(a1) * radius, std::sin(a1) * radius, 0);
        // The side of a cone leans towards its tip, by radius / length for each unit outwards;
        // scaled to the radius that is radius * radius / length, so 0.5 for radius 1 and length 2.
        // It only picks the facing, and the lower limit avoids dividing by zero.
        AddTriFacing(*m, p0, p1, tip, (p0 + p1) * 0.5f + Vector3(0, 0, radius * radius / std::max(length, 1e-3f)), color);
        AddTriFacing(*m, Vector3(0), p0, p1, {0, 0, -1}, color);
    }
    m->RecalculateBounds();
    return m;
}

} // namespace engine
