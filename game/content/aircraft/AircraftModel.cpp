/*
 * Turns a jet design into scene objects in two stages: a plan of named nodes is built once per
 * type and cached, then each copy walks that plan to create its own objects. Copies share the
 * plan's meshes, and materials come from a second cache keyed by tint. Both caches are
 * function-local statics filled on demand.
 */
#include "game/content/aircraft/AircraftModel.h"

#include <map>
#include <mutex>

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneObject.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "game/content/aircraft/PlanBuilder.h"

namespace content {

namespace {
std::map<std::string, std::shared_ptr<const ModelPlan>>& Cache() {
    static std::map<std::string, std::shared_ptr<const ModelPlan>> cache;
    return cache;
}

// Orders tints component by component, alpha included, so a cached material is found only when all
// four floats match exactly.
struct TintKey {
    float r, g, b, a;
    bool operator<(const TintKey& o) const {
        return std::tie(r, g, b, a) < std::tie(o.r, o.g, o.b, o.a);
    }
};
std::map<TintKey, std::shared_ptr<engine::Material>>& Materials() {
    static std::map<TintKey, std::shared_ptr<engine::Material>> m;
    return m;
}
} // namespace

// Gives the first match in node order, or -1 when no node has the name.
int ModelPlan::FindNode(const std::string& name) const {
    for (size_t i = 0; i < nodes.size(); ++i)
        if (nodes[i].name == name) return int(i);
    return -1;
}

std::shared_ptr<ModelPlan> BuildModelPlan(const JetDesign& design) {
    detail::PlanBuilder b(design);
    return b.Build();
}

std::shared_ptr<const ModelPlan> GetModelPlan(const std::string& type) {
    auto& cache = Cache();
    auto it = cache.find(type);
    if (it != cache.end()) return it->second;
    const JetDesign* d = FindDesign(type);
    if (!d) {
        engine::Log::Error("content: no aircraft design named \"{0}\"", type);
        return nullptr;
    }
    auto plan = BuildModelPlan(*d);
    cache[type] = plan;
    return plan;
}

// Plans that callers still hold stay alive, as the map drops only its own references.
void ClearModelCache() { Cache().clear(); }

std::shared_ptr<engine::Material> AircraftMaterial(const engine::Color& tint) {
    TintKey key{tint.r, tint.g, tint.b, tint.a};
    auto& mats = Materials();
    auto it = mats.find(key);
    if (it != mats.end()) return it->second;
    auto m = std::make_shared<engine::Material>("Standard");
    m->SetMainColor(tint);
    m->SetFloat("_Glossiness", 0.25f);
    m->SetAssetPath("Generated/Materials/Aircraft");
    mats[key] = m;
    return m;
}

engine::SceneObject* BuildAircraft(engine::Scene& scene, const std::string& type, engine::SceneObject* parent) {
    auto plan = GetModelPlan(type);
    if (!plan) return nullptr;
    engine::SceneObject* root = scene.CreateObject(type, parent);
    std::vector<engine::SceneObject*> made(plan->nodes.size(), nullptr);
    auto material = AircraftMaterial();
    // Works in a single pass because parents precede their children: made[n.parent] is already
    // filled when a child needs it.
    for (size_t i = 0; i < plan->nodes.size(); ++i) {
        const ModelNode& n = plan->nodes[i];
        engine::SceneObject* p = n.parent < 0 ? root : made[size_t(n.parent)];
        engine::SceneObject* o = scene.CreateObject(n.name, p);
        // Plans hold model-space poses; objects take them relative to their parent.
        engine::Vector3 pos = n.position;
        engine::Quaternion rot = n.rotation;
        if (n.parent >= 0) {
            const ModelNode& pn = plan->nodes[size_t(n.parent)];
            // Undoing the parent's rotation expresses the offset in the parent's own axes. With an
            // unrotated parent at z = 5, a child at z = 7 gets local z = 2.
            engine::Quaternion inv = glm::inverse(pn.rotation);
            pos = inv * (n.position - pn.position);
            rot = inv * n.rotation;
        }
        o->GetTransform()->SetLocalPosition(pos);
        o->GetTransform()->SetLocalRotation(rot);
        if (n.mesh) {
            auto* mr = o->AddComponent<engine::MeshRenderer>();
            mr->mesh = n.mesh;
            mr->SetMaterial(material);
        }
        made[i] = o;
    }
    return root;
}

void SetAircraftTint(engine::SceneObject* model, const engine::Color& tint) {
    if (!model) return;
    std::vector<engine::MeshRenderer*> rs;
    model->GetComponentsInChildren(rs, true);
    // Swapping materials, instead of recolouring the shared one, leaves other aircraft with their
    // own tint.
    auto m = AircraftMaterial(tint);
    for (auto* r : rs) r->SetMaterial(m);
}

} // namespace content
