#pragma once
// Builds the scene-object tree of an aircraft model from its design: the
// body mesh, every moving part on its own hinge, and the points the camera,
// weapons and effects use (names in PartNames.h). Meshes are made once per
// type and shared by every copy.

#include <memory>
#include <string>
#include <vector>

#include "engine/math/Types.h"
#include "game/content/aircraft/JetDesign.h"

namespace engine {
class Material;
class Mesh;
class Scene;
class SceneObject;
} // namespace engine

namespace content {

// One object of a model, with its pose in model space and an optional mesh
// (in the object's own space).
struct ModelNode {
    std::string name;
    int parent = -1; // index into the plan; -1 = the model root
    engine::Vector3 position{0.0f};
    engine::Quaternion rotation{1, 0, 0, 0};
    std::shared_ptr<engine::Mesh> mesh;
};

struct ModelPlan {
    std::string type;
    std::vector<ModelNode> nodes; // parents come before their children
    // Silhouette figures, for tests and the gallery layout.
    float length = 0, span = 0, height = 0;
    int fins = 0, engines = 0, canards = 0;
    WingShape wing = WingShape::Swept;
    size_t triangles = 0;
    int FindNode(const std::string& name) const;
};

// The plan of a type, built on first use and cached; null (with an error
// logged) for unknown types.
std::shared_ptr<const ModelPlan> GetModelPlan(const std::string& type);
// Builds the plan of a design without caching (tests, tools).
std::shared_ptr<ModelPlan> BuildModelPlan(const JetDesign& design);

// The shared flat-shaded material of aircraft (vertex colours carry the
// livery); `tint` multiplies it (white: none), one material per tint.
std::shared_ptr<engine::Material> AircraftMaterial(const engine::Color& tint = engine::Color::White());

// Creates the model's object tree in `scene` (under `parent`, or at the
// root). Returns the root, named after the type; null for unknown types.
engine::SceneObject* BuildAircraft(engine::Scene& scene, const std::string& type,
                                   engine::SceneObject* parent = nullptr);
// Gives every mesh of a built model a tinted material (enemy/ally colours).
void SetAircraftTint(engine::SceneObject* model, const engine::Color& tint);

// Drops the cached plans (tests).
void ClearModelCache();

} // namespace content
