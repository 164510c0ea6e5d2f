#pragma once
// The AI aircraft library: one object template per type and side, at
// "Assets/AeroDuel/FighterConfigs/AIFighters/<Enemy|Ally>/<country>/<name>".
// The template files say which type a fighter is and carry its systems'
// settings (a base template for all, one per side on top of it); the
// per-type numbers come from AIFighterTypes.json (AIFighterTypeTable.h).
// The procedural model and everything hung on it (flames, engine sound,
// damage smoke, missile mounts, muzzles, body and collider) are added in code
// by CompleteTemplate, once per template, before copies are made.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/math/Types.h"

namespace engine {
class SceneObject;
}

// Names the aircraft type of a library template and how it looks; the
// library completes the template from it. On a copy of a template that was
// never completed, it completes the copy itself when created.
class AIFighterAssembly : public engine::Component {
    ENGINE_COMPONENT(AIFighterAssembly)

public:
    std::string aircraftType = "Su27"; // a model of the content catalogue ("Su27", "MirageIII"...)
    engine::Color tint{1.0f, 1.0f, 1.0f, 1.0f}; // livery tint of the side

    void Fields(engine::FieldVisitor& v) override;

protected:
    void Awake() override;
};

namespace ai_library {

// Adds the model and its code-built parts to an AI fighter template (or a
// copy) whose root carries AIFighterAssembly, and applies the type's numbers.
// Does nothing for other objects or when already complete. False (after an
// error naming the template) when the type has no model.
bool CompleteTemplate(engine::SceneObject* root);
bool IsComplete(const engine::SceneObject* root);

// Asset path of a library template: side "Enemy" or "Ally", a country folder
// and a template name as the spawner's path operation gives them.
std::string TemplatePath(bool ally, const std::string& country, const std::string& templateName);

// The template at `path`, loaded and completed; null after an error.
engine::SceneObject* LoadTemplate(const std::string& path);

} // namespace ai_library
