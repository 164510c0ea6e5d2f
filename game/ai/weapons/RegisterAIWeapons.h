#pragma once
// Registers the AI fighters' weapon and life components for scene files and
// template copies, and gives one-call set-ups for a fighter. Idempotent.

#include <vector>

namespace engine {
class Scene;
class SceneObject;
} // namespace engine

void RegisterAIWeaponTypes();

// Adds (or reuses) AIFighterLifeSystem on an AI fighter's root, with the
// pooled explosion of the effect templates of `scene`'s engine as die
// effect (built on first use).
void ConfigureAIFighterLife(engine::Scene& templateScene, engine::SceneObject* fighterRoot);

// Adds (or reuses) the three AI weapon and life components on a fighter's
// root: missiles (the AI's general or special template) on `missileMounts`,
// the gun firing the AI's bullets with the muzzle flash and the looping
// "GunBurst" sound from `muzzles` (the root itself when none is given), and
// the life system with the pooled explosion. Templates are built in
// `templateScene` on first use.
void ConfigureAIFighterWeapons(engine::Scene& templateScene, engine::SceneObject* fighterRoot,
                               const std::vector<engine::SceneObject*>& missileMounts,
                               const std::vector<engine::SceneObject*>& muzzles, bool specialMissiles = false);
