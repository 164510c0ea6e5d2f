#pragma once
// Base of UI graphics with a mesh of their own (grids, frames, rings, view
// cones): override OnPopulateMesh to fill the buffer in local UI
// coordinates (origin at the pivot) and call SetVerticesDirty() whenever a
// setting that shapes the mesh changes. The buffer arrives empty.

#include "engine/ui/Graphic.h"

namespace engine {

class UIMeshGraphic : public Graphic {
public:
    // Optional texture the mesh's uvs sample (null = plain white).
    std::shared_ptr<Texture> texture;

    std::shared_ptr<Texture> MainTexture() const override { return texture; }
    void SetTexture(std::shared_ptr<Texture> t) {
        texture = std::move(t);
        SetVerticesDirty();
    }

    void Fields(FieldVisitor& v) override;
};

} // namespace engine
