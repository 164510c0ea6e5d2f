#pragma once
// Primitive meshes for tests, demos and procedural models. The shapes are
// the static Mesh::Create* functions; these are a few more.

#include "engine/render/Mesh.h"

namespace engine {

// Cylinder along +y from y = 0 to `height` (capped), flat-shaded.
std::shared_ptr<Mesh> CreateCylinderMesh(float radius, float height, int segments, const Color& color = Color::White());
// Cone along +z with its base at z = 0 and its tip at z = `length`.
std::shared_ptr<Mesh> CreateConeMesh(float radius, float length, int segments, const Color& color = Color::White());
// A box from `min` to `max`, flat-shaded, for building models from parts.
void AppendBox(Mesh& mesh, const Vector3& min, const Vector3& max, const Color& color,
               const Matrix4& m = Matrix4(1.0f));
// A flat triangle (both sides) for wings and fins.
void AppendTriangle(Mesh& mesh, const Vector3& a, const Vector3& b, const Vector3& c, const Color& color,
                    bool doubleSided = true);

} // namespace engine
