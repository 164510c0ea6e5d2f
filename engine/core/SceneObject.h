#pragma once
// An object in a scene: a name, a tag, a layer, an active flag, a transform
// and the components that give it behaviour. Created and destroyed through
// its Scene; destruction takes effect at the end of the frame.

#include <cstdint>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;

class SceneObject final : public Object {
public:
    SceneObject(Scene* scene, std::string name);
    ~SceneObject() override;

    const std::string& Name() const { return m_Name; }
    void SetName(std::string name) { m_Name = std::move(name); }
    const std::string& Tag() const { return m_Tag; }
    void SetTag(const std::string& tag);
    bool CompareTag(const std::string& tag) const { return m_Tag == tag; }
    int Layer() const { return m_Layer; }
    void SetLayer(int layer); // 0..31; other values are refused with an error
    void SetLayerRecursively(int layer);

    // Own flag, and whether this object and all its ancestors are active.
    bool ActiveSelf() const { return m_ActiveSelf; }
    bool ActiveInHierarchy() const { return m_ActiveInHierarchy; }
    void SetActive(bool active);

    Transform* GetTransform() { return &m_Transform; }
    const Transform* GetTransform() const { return &m_Transform; }
    Scene* GetScene() const { return m_Scene; }
    SceneObject* Parent() const;

    // Adds a component. Its Awake and OnEnable run at once when the object
    // is active in a running scene, otherwise when it is first activated.
    template <class T, class... A>
    T* AddComponent(A&&... args) {
        static_assert(std::is_base_of_v<Component, T>);
        return static_cast<T*>(AddComponent(std::unique_ptr<Component>(new T(std::forward<A>(args)...))));
    }
    Component* AddComponent(std::unique_ptr<Component> component);

    const std::vector<std::unique_ptr<Component>>& Components() const { return m_Components; }

    // First component of type T on this object (enabled or not).
    template <class T> T* GetComponent() const {
        for (const auto& c : m_Components)
            if (T* t = ComponentCast<T>(c.get())) return t;
        return nullptr;
    }
    template <class T> void GetComponents(std::vector<T*>& out) const {
        for (const auto& c : m_Components)
            if (T* t = ComponentCast<T>(c.get())) out.push_back(t);
    }
    // First T on this object or, depth first, on its descendants; inactive
    // descendants are skipped unless includeInactive. This object itself is
    // searched even when inactive only if includeInactive is set.
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const {
        if (!includeInactive && !m_ActiveInHierarchy) return nullptr;
        if (T* t = GetComponent<T>()) return t;
        for (Transform* child : m_Transform.Children())
            if (T* t = child->GetObject()->template GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T> void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
        if (!includeInactive && !m_ActiveInHierarchy) return;
        GetComponents<T>(out);
        for (Transform* child : m_Transform.Children())
            child->GetObject()->template GetComponentsInChildren<T>(out, includeInactive);
    }
    // First T on this object or its nearest ancestor that has one.
    template <class T> T* GetComponentInParent() const {
        for (const SceneObject* o = this; o; o = o->Parent())
            if (T* t = o->GetComponent<T>()) return t;
        return nullptr;
    }

    // Template this object was copied from, if any (for pools and tools).
    SceneObject* SourceTemplate() const { return m_SourceTemplate; }

private:
    friend class Scene;
    friend class SceneManager;
    friend class Transform;

    void OnParentChanged();
    void FinishConstruction(bool parentActive);
    void MoveToScene(Scene* scene);
    void UpdateActiveInHierarchy(bool parentActive);
    void ActivateComponents();
    void DeactivateComponents();

    Scene* m_Scene;
    std::string m_Name;
    std::string m_Tag = "Untagged";
    int m_Layer = 0;
    bool m_ActiveSelf = true;
    bool m_ActiveInHierarchy = false;
    Transform m_Transform;
    std::vector<std::unique_ptr<Component>> m_Components;
    SceneObject* m_SourceTemplate = nullptr;
    bool m_Constructing = false; // being built by a loader or copy: no lifecycle calls yet
    size_t m_SceneSlot = 0;      // position in the scene's object list
    size_t m_TagSlot = SIZE_MAX; // position in the scene's tag index, when indexed
    bool m_IsRoot = false;
};

template <class T> T* Component::GetComponent() const { return m_Object->GetComponent<T>(); }
template <class T> T* Component::GetComponentInChildren(bool includeInactive) const {
    return m_Object->GetComponentInChildren<T>(includeInactive);
}
template <class T> T* Component::GetComponentInParent() const { return m_Object->GetComponentInParent<T>(); }

} // namespace engine
