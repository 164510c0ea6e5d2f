#pragma once
// Registers the AI fighters' sensing and aiming components for scene files
// and template copies, and gives a one-call set-up for a fighter. Idempotent.

#include <string>
#include <vector>

namespace engine {
class SceneObject;
}

void RegisterAISensingTypes();

// Adds (or reuses) AIFighterAimSystem and AIFighterSensorSystem on an AI
// fighter's root, aiming and sensing from `sensePoint` (the root itself when
// null), with the tags it attacks and the tags it evades.
void ConfigureAISensing(engine::SceneObject* fighterRoot, engine::SceneObject* sensePoint,
                        const std::vector<std::string>& attackTargetTags,
                        const std::vector<std::string>& hostileTags);
