/*
 * Exposes a renderer's settings by name and derives its world box from the mesh's cached local
 * bounds, so stale mesh bounds carry over.
 */
#include "engine/render/MeshRenderer.h"

#include "engine/core/Transform.h"

namespace engine {

void MeshRenderer::Fields(FieldVisitor& v) {
    Field(v, "mesh", mesh);
    Field(v, "materials", materials);
    Field(v, "castShadows", castShadows);
    Field(v, "receiveShadows", receiveShadows);
    Field(v, "cullDistance", cullDistance);
}

// Replaces only the first slot; materials for further submeshes stay.
void MeshRenderer::SetMaterial(std::shared_ptr<Material> m) {
    if (materials.empty()) materials.push_back(std::move(m));
    else materials[0] = std::move(m);
}

Bounds MeshRenderer::WorldBounds() const {
    // Without a mesh the box is a point at the object's position.
    if (!mesh) return Bounds{GetTransform()->Position(), Vector3(0)};
    return mesh->GetBounds().Transformed(GetTransform()->LocalToWorldMatrix());
}

} // namespace engine
