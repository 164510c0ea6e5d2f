#pragma once
// Base of every behaviour attached to a scene object. The engine calls the
// lifecycle hooks in this order: Awake (when the object is first active),
// OnEnable, Start (once, before the first frame or fixed step), FixedUpdate
// (each fixed step), OnCollisionEnter (after the physics step), Update (each
// frame), LateUpdate, OnDisable, OnDestroy; OnRenderImage for components on
// cameras. A disabled component gets no step calls; its operations still work.

#include <coroutine>
#include <cstddef>
#include <cstdint>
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
    bool IsActiveAndEnabled() const { return m_EnabledCalled && !m_Destroyed; }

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
    // The base step hooks note that the component has nothing to do in that
    // phase, so the scene stops calling it there.
    virtual void FixedUpdate() { NoteEmptyHook(HOOK_FIXED); }
    virtual void OnCollisionEnter(const Collision& collision) {}
    virtual void Update() { NoteEmptyHook(HOOK_UPDATE); }
    virtual void LateUpdate() { NoteEmptyHook(HOOK_LATE); }
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnRenderImage(RenderTexture* source, RenderTexture* destination);

private:
    friend class SceneObject;
    friend class Scene;
    friend class Engine;
    friend class ComponentCaller;

    enum : uint8_t { HOOK_FIXED = 1, HOOK_UPDATE = 2, HOOK_LATE = 4 };
    void NoteEmptyHook(uint8_t hook);

    SceneObject* m_Object = nullptr;
    uint8_t m_EmptyHooks = 0;     // step phases whose hook is the base one
    bool m_Enabled = true;
    bool m_Awoken = false;
    bool m_Started = false;
    bool m_EnabledCalled = false; // OnEnable ran and OnDisable has not
    bool m_StartQueued = false;
    int m_OrderIndex = -1;        // position in the scene's component list
};

// What dynamic_cast answered for each most-derived component type, for one
// wanted type: look-ups by type run many times a frame, and a failing
// dynamic_cast compares type names letter by letter.
class CastCache {
public:
    static constexpr std::ptrdiff_t NOT_A = PTRDIFF_MIN;
    // The offset from a Component* of `type` to the wanted type (NOT_A when
    // it is not one); false when `type` has not been seen yet.
    bool Find(const std::type_info* type, std::ptrdiff_t& offset) const {
        if (m_Slots.empty()) return false;
        for (size_t i = Home(type);; i = (i + 1) & (m_Slots.size() - 1)) {
            if (m_Slots[i].type == type) {
                offset = m_Slots[i].offset;
                return true;
            }
            if (!m_Slots[i].type) return false;
        }
    }
    void Add(const std::type_info* type, std::ptrdiff_t offset);

private:
    struct Slot {
        const std::type_info* type = nullptr;
        std::ptrdiff_t offset = 0;
    };
    size_t Home(const std::type_info* t) const {
        return static_cast<size_t>((reinterpret_cast<uintptr_t>(t) >> 3) * 0x9E3779B97F4A7C15ull >> 40) &
               (m_Slots.size() - 1);
    }
    std::vector<Slot> m_Slots;
    size_t m_Count = 0;
};

// dynamic_cast<T*>(c), answered from a cache after the first component of
// each type.
template <class T> T* ComponentCast(Component* c) {
    if (!c) return nullptr;
    thread_local CastCache cache;
    const std::type_info* type = &typeid(*c);
    std::ptrdiff_t offset;
    if (!cache.Find(type, offset)) {
        T* t = dynamic_cast<T*>(c);
        cache.Add(type, t ? reinterpret_cast<char*>(t) - reinterpret_cast<char*>(c) : CastCache::NOT_A);
        return t;
    }
    return offset == CastCache::NOT_A ? nullptr : reinterpret_cast<T*>(reinterpret_cast<char*>(c) + offset);
}

// Lets engine modules (physics, rendering) raise the protected hooks.
class ComponentCaller {
public:
    static void CollisionEnter(Component* c, const Collision& collision) { c->OnCollisionEnter(collision); }
    static void RenderImage(Component* c, RenderTexture* s, RenderTexture* d) { c->OnRenderImage(s, d); }
};

} // namespace engine

// Component's look-up templates are defined at the end of SceneObject.h.
#include "engine/core/SceneObject.h"
