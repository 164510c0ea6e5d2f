/*
 * Assembles a player model's animation while the model is inactive: it finds or adds the Animator,
 * gives it a controller, adds the system for the aircraft type and fills in that system's part
 * settings. The filling is done by a field visitor: the system's own Fields method reports its
 * settings one by one, and the visitor looks each name up in the content bindings and writes the
 * part, axis and inversion. This depends on the order in which Fields reports them, because the
 * visitor remembers the part setting it saw last.
 */
#include "game/aircraft/animation/PlayerAircraftAnimation.h"

#include <cstring>

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "game/aircraft/animation/F18AnimationSystem.h"
#include "game/aircraft/animation/F22AnimationSystem.h"
#include "game/aircraft/animation/F35AnimationSystem.h"
#include "game/aircraft/animation/PlayerAircraftController.h"
#include "game/content/aircraft/PartNames.h"

namespace {

// Walks a system's settings in declaration order: each part setting (an
// object or an array of objects) is followed by its axis and its inversion
// flag, which take the binding's values.
class PartBinder : public engine::FieldVisitor {
public:
    // Keeps a reference to the bindings, not a copy, so they must outlive the binder.
    PartBinder(engine::SceneObject* model, const std::vector<content::parts::SurfaceBinding>& bindings)
        : m_Model(model), m_Bindings(bindings) {}

    int bound = 0;
    std::vector<std::string> missing;

    // Outside a part's group m_Current is null and the flag keeps its value, so unrelated switches
    // are not overwritten by an inversion.
    void Value(const char*, bool& v) override {
        if (m_Current) v = m_Current->invert;
    }
    void Value(const char*, int32_t&) override {}
    void Value(const char* name, float&) override { EndPart(name); }
    void Value(const char*, double&) override {}
    void Value(const char*, std::string&) override {}
    void Value(const char*, engine::Vector2&) override {}
    void Value(const char*, engine::Vector3&) override {}
    void Value(const char*, engine::Vector4&) override {}
    void Value(const char*, engine::Quaternion&) override {}
    void Value(const char*, engine::Color&) override {}
    void Enum(const char*, int32_t& v, const engine::EnumInfo*) override {
        if (m_Current) v = m_Current->axis;
    }
    // Outside an array, this opens a new group. A name with no binding sets m_Current to null, so
    // the axis and flag after it stay as they were instead of taking the previous part's values.
    void ObjectRef(const char* name, engine::SceneObject*& v) override {
        if (m_InArray) {
            if (m_Current && m_Index < m_Current->parts.size()) v = Find(m_Current->parts[m_Index]);
            return;
        }
        m_Current = Binding(name);
        if (m_Current) {
            v = Find(m_Current->parts.front());
            if (v) ++bound;
        }
    }
    void ComponentRef(const char*, engine::Component*&, bool (*)(engine::Component*)) override {}
    void AssetRef(const char*, engine::AssetPtr&, bool (*)(const engine::Asset*)) override {}
    bool BeginRecord(const char*) override { return false; }
    void EndRecord() override {}
    // Asks for one element per bound part and adds one to the count for the whole array, however
    // many parts it has. An array with no binding is declined.
    bool BeginArray(const char* name, size_t, size_t& newSize) override {
        m_Current = Binding(name);
        if (!m_Current) return false;
        newSize = m_Current->parts.size();
        m_InArray = true;
        ++bound;
        return true;
    }
    void Element(size_t index) override { m_Index = index; }
    // m_Current stays set past the end of the array, because the axis and inversion flag that
    // follow still belong to this binding.
    void EndArray() override { m_InArray = false; }

private:
    const content::parts::SurfaceBinding* Binding(const char* name) const {
        if (!name) return nullptr;
        // Bindings with an empty part list are passed over, which is what makes parts.front()
        // valid in ObjectRef.
        for (const auto& b : m_Bindings)
            if (b.setting == name && !b.parts.empty()) return &b;
        return nullptr;
    }
    engine::SceneObject* Find(const std::string& part) {
        engine::SceneObject* o = content::parts::FindPart(m_Model, part);
        if (!o) missing.push_back(part);
        return o;
    }
    // The maximum angle closes a part's group of settings.
    void EndPart(const char* name) {
        // Matches any float whose name contains "MaxAngle"; other floats leave the group open. A
        // bool or enum reported after that point is no longer touched.
        if (name && std::strstr(name, "MaxAngle")) m_Current = nullptr;
    }

    engine::SceneObject* m_Model;
    const std::vector<content::parts::SurfaceBinding>& m_Bindings;
    const content::parts::SurfaceBinding* m_Current = nullptr;
    bool m_InArray = false;
    size_t m_Index = 0;
};

} // namespace

int BindPlayerAircraftParts(FighterAnimationSystem* system, engine::SceneObject* model, const std::string& type) {
    if (!system || !model) {
        engine::Log::Error("BindPlayerAircraftParts({0}): no system or no model", type);
        return 0;
    }
    const auto& bindings = content::parts::AnimationBindings(type);
    if (bindings.empty()) {
        engine::Log::Error("BindPlayerAircraftParts: no part bindings for aircraft type {0}", type);
        return 0;
    }
    PartBinder binder(model, bindings);
    system->Fields(binder);
    // Missing parts are gathered into one message and do not stop the binding; the settings that
    // were found keep their parts.
    if (!binder.missing.empty()) {
        std::string list;
        for (const auto& m : binder.missing) list += (list.empty() ? "" : ", ") + m;
        engine::Log::Error("BindPlayerAircraftParts: model {0} ({1}) has no part {2}", model->Name(), type, list);
    }
    return binder.bound;
}

FighterAnimationSystem* AddPlayerAircraftAnimation(engine::SceneObject* model, const std::string& type) {
    if (!model) {
        engine::Log::Error("AddPlayerAircraftAnimation({0}): no model", type);
        return nullptr;
    }
    // Checked before the model is touched, so a refused type leaves it with no added components
    // and its active state unchanged. It also lets the last branch below assume F35.
    if (type != "F18" && type != "F22" && type != "F35") {
        engine::Log::Error("AddPlayerAircraftAnimation: {0} is not a player aircraft type", type);
        return nullptr;
    }
    // Bind the settings before the system wakes up, as a scene load would.
    const bool wasActive = model->ActiveSelf();
    model->SetActive(false);
    auto* animator = model->GetComponent<engine::Animator>();
    // An Animator already on the model is reused, but its controller is replaced.
    if (!animator) animator = model->AddComponent<engine::Animator>();
    animator->controller = MakePlayerAircraftController(type);
    FighterAnimationSystem* system = nullptr;
    if (type == "F18") system = model->AddComponent<F18AnimationSystem>();
    else if (type == "F22") system = model->AddComponent<F22AnimationSystem>();
    else system = model->AddComponent<F35AnimationSystem>();
    BindPlayerAircraftParts(system, model, type);
    // Restores the earlier state rather than forcing it on, so a model that came in inactive stays
    // inactive.
    model->SetActive(wasActive);
    return system;
}
