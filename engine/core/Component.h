#pragma once
// Base of every behaviour attached to a scene object. The engine calls the
// lifecycle hooks in this order: Awake (when the object is first active),
// OnEnable, Start (once, before the first frame or fixed step), FixedUpdate
// (each fixed step), OnCollisionEnter (after the physics step), Update (each
// frame), LateUpdate, OnDisable, OnDestroy; OnRenderImage for components on
// cameras. A disabled component gets no step calls; its operations still work.

#include <coroutine>
#include <memory>
#include <string>
#include <typeinfo>
#include <vector>

#include "engine/core/Object.h"

// Declares the type name of a component class; place it at the top of the
// class body. The registered name (TypeRegistry) should be the same.
#define ENGINE_COMPONENT(Type)                              \
public:                                                     \
    const char* TypeName() const override { return #Type; } \
                                                            \
public:

namespace engine {

class SceneObject;
class Transform;
class Scene;
class FieldVisitor;
class Routine;
struct Collision;
class RenderTexture;

class Component : public Object {
public:
    Component() = default;
    ~Component() override;

    SceneObject* GetObject() const { return m_Object; }
    Transform* GetTransform() const;
    Scene* GetScene() const;
    const std::string& Name() const;       // the owning object's name
    const std::string& Tag() const;
    bool CompareTag(const std::string& tag) const;

    bool Enabled() const { return m_Enabled; }
    void SetEnabled(bool enabled);
    // Enabled and on an object that is active in the hierarchy.
    bool IsActiveAndEnabled() const;

    // The component's type name as registered for scene files.
    virtual const char* TypeName() const;

    // Serialised fields (see Fields.h). The base declares none.
    virtual void Fields(FieldVisitor& v) {}
    // Run-time values worth writing to the runner's per-frame trace (speed,
    // life, state...). Same visitor as Fields; the base traces nothing.
    virtual void TraceFields(FieldVisitor& v) {}

    // Sibling and hierarchy look-ups, forwarded to the owning object.
    template <class T> T* GetComponent() const;
    template <class T> T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T> T* GetComponentInParent() const;

    // Starts a routine owned by this component. It runs at once until its
    // first wait, then resumes in the frame's routine phase. Routines stop
    // when the object is deactivated or the component destroyed.
    void StartRoutine(Routine routine);
    void StopAllRoutines();

    // Named operations that scene-configurable events may call on this
    // component ("SetActive", "PauseGame", ...). Declared by overriding
    // RegisterOperations in the type's registration (see TypeRegistry.h).

protected:
    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void FixedUpdate() {}
    virtual void OnCollisionEnter(const Collision& collision) {}
    virtual void Update() {}
    virtual void LateUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnRenderImage(RenderTexture* source, RenderTexture* destination);

private:
    friend class SceneObject;
    friend class Scene;
    friend class Engine;
    friend class ComponentCaller;

    SceneObject* m_Object = nullptr;
    bool m_Enabled = true;
    bool m_Awoken = false;
    bool m_Started = false;
    bool m_EnabledCalled = false; // OnEnable ran and OnDisable has not
    bool m_StartQueued = false;
    int m_OrderIndex = -1;        // position in the scene's component list
};

// Lets engine modules (physics, rendering) raise the protected hooks.
class ComponentCaller {
public:
    static void CollisionEnter(Component* c, const Collision& collision) { c->OnCollisionEnter(collision); }
    static void RenderImage(Component* c, RenderTexture* s, RenderTexture* d) { c->OnRenderImage(s, d); }
};

} // namespace engine

// Component's look-up templates are defined at the end of SceneObject.h.
#include "engine/core/SceneObject.h"
