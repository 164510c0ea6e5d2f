#pragma once
// Draws a mesh with one material per submesh (the last material repeats
// for extra submeshes) at its object's transform, on its object's layer.

#include <memory>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

class MeshRenderer : public Component {
public:
    ENGINE_COMPONENT(MeshRenderer)

    std::shared_ptr<Mesh> mesh;
    std::vector<std::shared_ptr<Material>> materials;
    bool castShadows = true;
    bool receiveShadows = true;
    // Small scenery (trees, rocks) is not drawn beyond this many metres
    // (scaled by the quality level's draw distance); 0 = as far as the camera sees.
    float cullDistance = 0.0f;

    void Fields(FieldVisitor& v) override;

    // First material (the one most objects have).
    std::shared_ptr<Material> GetMaterial() const { return materials.empty() ? nullptr : materials[0]; }
    void SetMaterial(std::shared_ptr<Material> m);

    // World bounds of the mesh at the current pose.
    Bounds WorldBounds() const;
};

} // namespace engine
