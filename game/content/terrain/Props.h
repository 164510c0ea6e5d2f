#pragma once
// Ground props that give the areas their scale: pines, boulders, chalets,
// adobe houses and radio masts, as low-poly meshes. Scattered props are
// merged into one mesh per terrain tile so a whole forest is one draw.

#include <cstdint>

#include "game/content/MeshKit.h"

namespace engine {
class Rng;
}

namespace content {

// Each prop is built at the origin standing on y = 0, `size` metres tall.
void AddPine(MeshKit& kit, const Matrix4& at, float height, const Color& leaves);
void AddBoulder(MeshKit& kit, const Matrix4& at, float size, const Color& colour, engine::Rng& rng);
void AddChalet(MeshKit& kit, const Matrix4& at, float width, const Color& walls, const Color& roof);
void AddAdobe(MeshKit& kit, const Matrix4& at, float width, const Color& walls);
void AddMast(MeshKit& kit, const Matrix4& at, float height);

} // namespace content
