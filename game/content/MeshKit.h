#pragma once
// A small toolkit for building flat-shaded low-poly meshes in code: every
// triangle gets its own vertices and a colour from a painter, and faces are
// turned outwards from a point known to lie inside the shape, so builders
// never have to think about winding.

#include <functional>
#include <memory>
#include <vector>

#include "engine/math/Types.h"
#include "engine/render/Mesh.h"

namespace content {

using engine::Color;
using engine::Matrix4;
using engine::Vector2;
using engine::Vector3;

// Colour of a face from its centre and outward normal (model space).
using Painter = std::function<Color(const Vector3& centre, const Vector3& normal)>;

inline Painter SolidPaint(const Color& c) {
    return [c](const Vector3&, const Vector3&) { return c; };
}

class MeshKit {
public:
    MeshKit() : m_Paint(SolidPaint(Color::White())) {}

    void SetPainter(Painter p) { m_Paint = std::move(p); }
    const Painter& GetPainter() const { return m_Paint; }

    // A triangle facing away from `inside`.
    void Tri(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& inside);
    // A triangle with an explicit colour (ignores the painter).
    void TriColored(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& inside, const Color& col);
    // A quad a-b-c-d (in order around its edge) facing away from `inside`.
    void Quad(const Vector3& a, const Vector3& b, const Vector3& c, const Vector3& d, const Vector3& inside);

    // Rings of equal point counts joined into a tube; `centres` give the
    // inside point of each segment. Open ends unless capped.
    void Loft(const std::vector<std::vector<Vector3>>& rings, const std::vector<Vector3>& centres, bool capStart,
              bool capEnd);
    // Fan from a ring to a tip point.
    void Cone(const std::vector<Vector3>& ring, const Vector3& tip, const Vector3& inside);
    // Closes a ring with a flat cap.
    void Cap(const std::vector<Vector3>& ring, const Vector3& inside);

    // Axis-aligned box.
    void Box(const Vector3& min, const Vector3& max);

    // Appends another kit's triangles transformed by `m`.
    void Append(const MeshKit& other, const Matrix4& m);
    // Transforms everything built so far.
    void Transform(const Matrix4& m);

    bool Empty() const { return m_Positions.empty(); }
    size_t TriangleCount() const { return m_Positions.size() / 3; }
    const std::vector<Vector3>& Positions() const { return m_Positions; }

    // The finished mesh (flat normals, bounds).
    std::shared_ptr<engine::Mesh> Build() const;

private:
    Painter m_Paint;
    std::vector<Vector3> m_Positions;
    std::vector<Color> m_Colors;
};

// A super-ellipse ring of `n` points around (cx, cy) at depth z; `square`
// 2 is an ellipse, larger values get boxier.
std::vector<Vector3> SuperEllipseRing(float z, float cx, float cy, float halfWidth, float halfHeight, float square,
                                      int n);
// A ring in an arbitrary plane: centre, two half-axis vectors.
std::vector<Vector3> Ring(const Vector3& centre, const Vector3& u, const Vector3& v, int n, float square = 2.0f);

// Colour helpers.
Color Mix(const Color& a, const Color& b, float t);
Color Shade(const Color& c, float k);
Color Hex(unsigned rgb);

} // namespace content
