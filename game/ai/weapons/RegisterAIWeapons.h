#pragma once
// Registers the AI fighters' weapon and life components for scene files and
// template copies, and gives one-call set-ups for a fighter. Idempotent.

namespace engine {
class Scene;
class SceneObject;
} // namespace engine

void RegisterAIWeaponTypes();

// Adds (or reuses) AIFighterLifeSystem on an AI fighter's root, with the
// pooled explosion of the effect templates of `scene`'s engine as die
// effect (built on first use).
void ConfigureAIFighterLife(engine::Scene& templateScene, engine::SceneObject* fighterRoot);
