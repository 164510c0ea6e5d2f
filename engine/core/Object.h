#pragma once
// Common base of scene objects and components: an instance id and the
// destroyed flag behind the engine's liveness test.

#include <cstdint>

namespace engine {

class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    uint64_t InstanceId() const { return m_InstanceId; }
    // True once the object has been destroyed (its memory stays valid until
    // its scene is unloaded, so this may be asked of stale pointers).
    bool IsDestroyed() const { return m_Destroyed; }

protected:
    friend class Scene;
    friend class SceneObject;
    bool m_Destroyed = false;
    bool m_DestroyPending = false;

private:
    uint64_t m_InstanceId;
};

// True while `o` points at an object that exists (it may be destroyed but
// not yet freed). Never reads through the pointer.
bool Exists(const Object* o);

// The liveness test: a pointer names a live object when it is not null,
// the object still exists and it has not been destroyed. Safe on pointers
// to objects of scenes that have been unloaded and freed.
inline bool Alive(const Object* o) { return o != nullptr && Exists(o) && !o->IsDestroyed(); }

} // namespace engine
