/*
 * Collects flat-shaded, coloured triangles and turns them into an engine mesh. Each triangle owns
 * three positions and three colours at the same indices, and no corner is shared, so every face
 * keeps its own normal and colour. Loft, Box, Cone and Cap break shapes into Quad and Tri calls,
 * which ask m_Paint for a colour and pass on to TriColored, where a reference point inside the
 * shape settles the winding. Build derives the normals from that winding, so whatever moves the
 * corners must preserve it. The free functions make cross-section rings and colours.
 */
#include "game/content/MeshKit.h"

#include <algorithm>
#include <cmath>

namespace content {

namespace {
// std::pow gives NaN for a negative base with a fractional exponent, so the sign is taken off
// first and put back: -0.25 with exponent 0.5 gives -0.5.
float SignedPow(float v, float e) { return v < 0 ? -std::pow(-v, e) : std::pow(v, e); }
} // namespace

void MeshKit::TriColored(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& inside,
                         const Color& col) {
    Vector3 n = glm::cross(b - a, c - a);
    float len = glm::length(n);
    if (len < 1e-10f) return; // degenerate: nothing to draw
    Vector3 centre = (a + b + c) / 3.0f;
    // Flat normals come from cross(b - a, c - a); make it point outwards.
    if (glm::dot(n, centre - inside) < 0.0f) {
        // Swapping two corners reverses the cross product, and with it the side the face shows.
        m_Positions.insert(m_Positions.end(), {a, c, b});
    } else {
        m_Positions.insert(m_Positions.end(), {a, b, c});
    }
    m_Colors.insert(m_Colors.end(), {col, col, col});
}

// The normal is turned outwards here for the painter's sake only; the corners go on in their given
// order and TriColored winds them itself.
void MeshKit::Tri(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& inside) {
    Vector3 n = glm::cross(b - a, c - a);
    float len = glm::length(n);
    if (len < 1e-10f) return;
    n /= len;
    Vector3 centre = (a + b + c) / 3.0f;
    if (glm::dot(n, centre - inside) < 0.0f) n = -n;
    TriColored(a, b, c, inside, m_Paint(centre, n));
}

void MeshKit::Quad(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d, const Vector3& inside) {
    // One colour for the whole quad keeps painted panels crisp.
    Vector3 n = glm::cross(b - a, c - a) + glm::cross(c - a, d - a);
    // The sum of both halves' normals still gives a direction when one half has collapsed, as when
    // two corners meet at a point.
    float len = glm::length(n);
    if (len < 1e-10f) return;
    n /= len;
    Vector3 centre = (a + b + c + d) * 0.25f;
    if (glm::dot(n, centre - inside) < 0.0f) n = -n;
    Color col = m_Paint(centre, n);
    TriColored(a, b, c, inside, col);
    TriColored(a, c, d, inside, col);
}

// Joins neighbouring rings with quads, pairing points by index, so rings must start at the same
// angle and run the same way round. It needs one centre per ring, lying inside the body, since the
// centres decide which side is out.
void MeshKit::Loft(const std::vector<std::vector<Vector3>>& rings, const std::vector<Vector3>& centres, bool capStart,
                   bool capEnd) {
    for (size_t r = 0; r + 1 < rings.size(); ++r) {
        const auto& A = rings[r];
        const auto& B = rings[r + 1];
        size_t n = std::min(A.size(), B.size());
        Vector3 inside = (centres[r] + centres[r + 1]) * 0.5f;
        for (size_t i = 0; i < n; ++i) {
            // Wraps round to close the ring: with 4 points, the last quad joins points 3 and 0.
            size_t j = (i + 1) % n;
            Quad(A[i], A[j], B[j], B[i], inside);
        }
    }
    // The neighbouring ring's centre serves as the inside point. The cap's own centre lies in its
    // plane and could not tell one side from the other.
    if (capStart && !rings.empty()) Cap(rings.front(), centres.size() > 1 ? centres[1] : centres[0]);
    if (capEnd && rings.size() > 1) Cap(rings.back(), centres[centres.size() - 2]);
}

// Leaves the base open; a closed cone needs a Cap on the same ring.
void MeshKit::Cone(const std::vector<Vector3>& ring, const Vector3& tip, const Vector3& inside) {
    for (size_t i = 0; i < ring.size(); ++i) Tri(ring[i], ring[(i + 1) % ring.size()], tip, inside);
}

// Fans triangles out from the average of the points, which suits outlines whose whole edge can be
// seen from there.
void MeshKit::Cap(const std::vector<Vector3>& ring, const Vector3& inside) {
    if (ring.size() < 3) return;
    Vector3 c(0.0f);
    for (const auto& p : ring) c += p;
    c /= float(ring.size());
    // Push the inside reference off the cap plane so orientation is clear.
    for (size_t i = 0; i < ring.size(); ++i) Tri(ring[i], ring[(i + 1) % ring.size()], c, inside);
}

void MeshKit::Box(const Vector3& mn, const Vector3& mx) {
    Vector3 c = (mn + mx) * 0.5f;
    Vector3 p[8];
    // The bits of i choose the minimum or maximum on x, y and z: corner 5 (binary 101) has maximum
    // x, minimum y and maximum z. The faces below list corners in order round the edge, hence 0,
    // 1, 3, 2.
    for (int i = 0; i < 8; ++i) p[i] = {(i & 1) ? mx.x : mn.x, (i & 2) ? mx.y : mn.y, (i & 4) ? mx.z : mn.z};
    Quad(p[0], p[1], p[3], p[2], c); // -z
    Quad(p[4], p[5], p[7], p[6], c); // +z
    Quad(p[0], p[1], p[5], p[4], c); // -y
    Quad(p[2], p[3], p[7], p[6], c); // +y
    Quad(p[0], p[2], p[6], p[4], c); // -x
    Quad(p[1], p[3], p[7], p[5], c); // +x
}

void MeshKit::Append(const MeshKit& other, const Matrix4& m) {
    // A negative determinant means the matrix mirrors, which turns faces inside out. There is no
    // inside point to test against here, so two corners are swapped instead. Colours are copied as
    // they are, without asking the painter again.
    bool mirror = glm::determinant(glm::mat3(m)) < 0.0f;
    for (size_t i = 0; i + 2 < other.m_Positions.size(); i += 3) {
        Vector3 a = Vector3(m * glm::vec4(other.m_Positions[i], 1));
        Vector3 b = Vector3(m * glm::vec4(other.m_Positions[i + 1], 1));
        Vector3 c = Vector3(m * glm::vec4(other.m_Positions[i + 2], 1));
        if (mirror) std::swap(b, c);
        m_Positions.insert(m_Positions.end(), {a, b, c});
        m_Colors.insert(m_Colors.end(), {other.m_Colors[i], other.m_Colors[i + 1], other.m_Colors[i + 2]});
    }
}

void MeshKit::Transform(const Matrix4& m) {
    bool mirror = glm::determinant(glm::mat3(m)) < 0.0f;
    for (auto& p : m_Positions) p = Vector3(m * glm::vec4(p, 1));
    if (mirror)
        for (size_t i = 0; i + 2 < m_Positions.size(); i += 3) std::swap(m_Positions[i + 1], m_Positions[i + 2]);
}

// Indices simply count up, as no corner is shared. A triangle flattened to nothing, for example by
// a scaling matrix, gets an upward normal rather than a division by zero.
std::shared_ptr<engine::Mesh> MeshKit::Build() const {
    auto mesh = std::make_shared<engine::Mesh>();
    mesh->positions = m_Positions;
    mesh->colors = m_Colors;
    mesh->indices.resize(m_Positions.size());
    for (size_t i = 0; i < m_Positions.size(); ++i) mesh->indices[i] = uint32_t(i);
    mesh->normals.resize(m_Positions.size());
    for (size_t i = 0; i + 2 < m_Positions.size(); i += 3) {
        Vector3 n = glm::cross(m_Positions[i + 1] - m_Positions[i], m_Positions[i + 2] - m_Positions[i]);
        float l = glm::length(n);
        n = l > 1e-12f ? n / l : Vector3(0, 1, 0);
        mesh->normals[i] = mesh->normals[i + 1] = mesh->normals[i + 2] = n;
    }
    mesh->RecalculateBounds();
    mesh->MarkChanged();
    return mesh;
}

std::vector<Vector3> SuperEllipseRing(float z, float cx, float cy, float hw, float hh, float square, int n) {
    std::vector<Vector3> ring;
    ring.reserve(n);
    // Exponent of the superellipse: square 2 gives 1, a plain ellipse, and 4 gives 0.5, a boxier
    // outline. The lower limit of 0.5 keeps the division away from zero.
    float e = 2.0f / std::max(square, 0.5f);
    for (int i = 0; i < n; ++i) {
        // Start at the top so rings of equal n line up.
        float t = float(i) / float(n) * 6.2831853f + 1.5707963f;
        ring.push_back({cx + hw * SignedPow(std::cos(t), e), cy + hh * SignedPow(std::sin(t), e), z});
    }
    return ring;
}

// The same outline in any plane: u and v are the half axes, their lengths set the size, and the
// first point lies at centre + v.
std::vector<Vector3> Ring(const Vector3& centre, const Vector3& u, const Vector3& v, int n, float square) {
    std::vector<Vector3> ring;
    ring.reserve(n);
    float e = 2.0f / std::max(square, 0.5f);
    for (int i = 0; i < n; ++i) {
        float t = float(i) / float(n) * 6.2831853f + 1.5707963f;
        ring.push_back(centre + u * SignedPow(std::cos(t), e) + v * SignedPow(std::sin(t), e));
    }
    return ring;
}

// t is not clamped: 0 gives a, 1 gives b, and values outside go beyond them. Alpha is blended too.
Color Mix(const Color& a, const Color& b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

// Below 1 darkens and above 1 brightens, up to full; alpha stays as it was.
Color Shade(const Color& c, float k) {
    return {std::clamp(c.r * k, 0.0f, 1.0f), std::clamp(c.g * k, 0.0f, 1.0f), std::clamp(c.b * k, 0.0f, 1.0f), c.a};
}

// Reads 0xRRGGBB and ignores higher bits, with alpha always 1: 0xFF8000 gives 1, about 0.502 and
// 0.
Color Hex(unsigned rgb) {
    return {float((rgb >> 16) & 255) / 255.0f, float((rgb >> 8) & 255) / 255.0f, float(rgb & 255) / 255.0f, 1.0f};
}

} // namespace content
