#pragma once
// Particles handed to the renderer each frame: drawn as camera-facing
// billboards with the batch's material (its blend mode decides additive or
// alpha; "_TintColor" multiplies each particle's colour; "_MainTex" is the
// sprite, white when absent).

#include <cstddef>
#include <memory>

#include "engine/math/Types.h"

namespace engine {

class Material;

struct ParticleInstance {
    Vector3 position; // world
    float size;       // full width in world units
    Color color;
    float rotation;   // radians about the view axis
};

struct ParticleBatch {
    const ParticleInstance* particles = nullptr;
    size_t count = 0;
    std::shared_ptr<Material> material;
    int layer = 0;
};

} // namespace engine
