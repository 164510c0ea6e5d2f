#pragma once
// A scene owns its objects and runs their components' lifecycle. Only a
// running scene (loaded and activated) calls lifecycle hooks; a scene that
// is not running holds object templates or is still being built.

#include <functional>
#include <memory>
#include <string>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "engine/core/Routine.h"
#include "engine/core/SceneObject.h"

namespace engine {

class Scene {
public:
    explicit Scene(std::string name, int buildIndex = -1);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& Name() const { return m_Name; }
    int BuildIndex() const { return m_BuildIndex; }
    bool IsRunning() const { return m_Running; }

    // Creates an empty object (active) at the root or under `parent`.
    SceneObject* CreateObject(const std::string& name, SceneObject* parent = nullptr);
    // Same, with no lifecycle calls until FinishConstruction: loaders and
    // copies build whole trees this way so that Awake sees set fields.
    SceneObject* CreateObjectDeferred(const std::string& name, SceneObject* parent = nullptr);
    void FinishConstruction(SceneObject* root);

    // Copies an object tree (a template or a live object) into this scene.
    // The copy's name is the original's name followed by "(Clone)";
    // references between objects of the copied tree point into the copy.
    SceneObject* Instantiate(const SceneObject* original, SceneObject* parent = nullptr);
    SceneObject* Instantiate(const SceneObject* original, const Vector3& position, const Quaternion& rotation,
                             SceneObject* parent = nullptr);
    // A copy with no lifecycle calls until FinishConstruction (for loaders
    // that still change the copy's fields), keeping the original's name.
    SceneObject* InstantiateDeferred(const SceneObject* original, SceneObject* parent = nullptr);

    // Destruction happens at the end of the frame; the object (with its
    // children) or the component stays usable until then.
    static void Destroy(SceneObject* object);
    static void Destroy(Component* component);
    // Immediate destruction, for teardown outside the frame loop.
    void DestroyImmediate(SceneObject* object);

    const std::vector<SceneObject*>& RootObjects() const { return m_Roots; }
    size_t ObjectCount() const { return m_Objects.size(); }
    // First root object (or any object with a path "A/B") by name.
    SceneObject* Find(const std::string& nameOrPath) const;

    // Active objects with a tag, kept in an index (order of activation).
    const std::vector<SceneObject*>& FindObjectsWithTag(const std::string& tag) const;
    SceneObject* FindWithTag(const std::string& tag) const;

    // All components of type T that are enabled on active objects, in
    // creation order. Each type asked for keeps its own list (the renderer
    // asks for its cameras every frame among thousands of components).
    template <class T> void FindComponents(std::vector<T*>& out) const {
        for (Component* c : ComponentsOfType(typeid(T), &IsA<T>))
            if (c->IsActiveAndEnabled()) out.push_back(ComponentCast<T>(c));
    }
    template <class T> T* FindComponent() const {
        for (Component* c : ComponentsOfType(typeid(T), &IsA<T>))
            if (c->IsActiveAndEnabled()) return ComponentCast<T>(c);
        return nullptr;
    }

    // --- Driven by the Engine ---
    void SetRunning(bool running);
    void RunPendingStarts();
    void RunFixedUpdate();
    void RunUpdate();
    void RunRoutines();
    void RunLateUpdate();
    void ProcessDestroyed();
    // Calls fn for every enabled component on an active object, in order.
    void ForEachActiveComponent(const std::function<void(Component*)>& fn) const;

    // Routines owned by components of this scene.
    void AddRoutine(Component* owner, Routine::Handle handle);
    void StopRoutines(Component* owner);
    size_t RoutineCount() const;

private:
    friend class SceneObject;
    friend class Component;

    SceneObject* InstantiateTree(const SceneObject* original, SceneObject* parent, const Vector3* position,
                                 const Quaternion* rotation, bool finish = true);
    void Register(Component* c);
    template <class T> static bool IsA(Component* c) { return ComponentCast<T>(c) != nullptr; }
    // The registered components (any state) that are a `type`.
    const std::vector<Component*>& ComponentsOfType(const std::type_info& type, bool (*isA)(Component*)) const;
    // A step phase: the components that may have work in it, creation order.
    enum Phase { PHASE_FIXED, PHASE_UPDATE, PHASE_LATE, PHASE_COUNT };
    static const uint8_t PHASE_HOOK[PHASE_COUNT];
    template <Phase P> void RunPhase();
    void RebuildPhases();
    bool Listed(const Component* c) const {
        return c->m_OrderIndex >= 0 && static_cast<size_t>(c->m_OrderIndex) < m_Behaviours.size() &&
               m_Behaviours[static_cast<size_t>(c->m_OrderIndex)] == c;
    }
    void IndexTag(SceneObject* o, bool add);
    void QueueStart(Component* c);
    void DestroyNow(SceneObject* o);
    void DestroyComponentNow(Component* c);
    void AddRoot(SceneObject* o);
    void RemoveRoot(SceneObject* o);
    void AdoptObject(std::unique_ptr<SceneObject> o);
    std::unique_ptr<SceneObject> ReleaseObject(SceneObject* o);
    void ReleaseComponent(Component* c, Scene* to);

    struct RoutineEntry {
        Component* owner;
        Routine::Handle handle;
    };

    std::string m_Name;
    int m_BuildIndex;
    bool m_Running = false;
    std::vector<std::unique_ptr<SceneObject>> m_Objects;
    std::vector<SceneObject*> m_Roots;
    std::vector<Component*> m_Behaviours; // creation order; null after destruction
    std::vector<Component*> m_Phases[PHASE_COUNT];
    bool m_PhasesStale = false; // a listed component was destroyed since the lists were made
    size_t m_PhaseDead = 0;     // entries that are destroyed or turned out to have an empty hook
    struct TypeList {
        const std::type_info* type;
        bool (*isA)(Component*);
        std::vector<Component*> items;
    };
    mutable std::vector<TypeList> m_TypeLists;
    mutable bool m_TypeListsStale = false; // a listed component left the scene
    std::vector<Component*> m_PendingStart;
    std::vector<Component*> m_StartBatch; // the list being started, kept for its room
    std::vector<SceneObject*> m_DestroyQueue;
    std::vector<Component*> m_DestroyComponentQueue;
    std::unordered_map<std::string, std::vector<SceneObject*>> m_TagIndex;
    std::vector<RoutineEntry> m_Routines;
    size_t m_NullBehaviours = 0;
    // Destroyed objects and components are kept until the scene goes away,
    // so that stale pointers can still be asked whether they are alive.
    std::vector<std::unique_ptr<SceneObject>> m_GraveObjects;
    std::vector<std::unique_ptr<Component>> m_GraveComponents;
};

} // namespace engine
