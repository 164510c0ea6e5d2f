/*
 * Keeps one process-wide table from property names to binders, guarded by a mutex and created on
 * first use, which turns a name and a target object into a setter for float values.
 */
#include "engine/anim/AnimationPropertyRegistry.h"

#include <map>
#include <mutex>

namespace engine {

namespace {
struct Properties {
    std::mutex mutex;
    std::map<std::string, AnimatedPropertyBinder> byName;
};
Properties& Props() {
    static Properties p;
    return p;
}
} // namespace

void AnimationPropertyRegistry::Register(const std::string& property, AnimatedPropertyBinder binder) {
    Properties& p = Props();
    std::lock_guard lock(p.mutex);
    // Registering a name again replaces its binder.
    p.byName[property] = std::move(binder);
}

void AnimationPropertyRegistry::RegisterSimple(const std::string& property,
                                               std::function<void(SceneObject*, float)> setter) {
    Register(property, [setter = std::move(setter)](SceneObject* target) -> AnimatedPropertySetter {
        // The setter holds a plain pointer to the target, so it must not be called once that
        // object is gone.
        return [setter, target](float v) { setter(target, v); };
    });
}

const AnimatedPropertyBinder* AnimationPropertyRegistry::Find(const std::string& property) {
    Properties& p = Props();
    std::lock_guard lock(p.mutex);
    auto it = p.byName.find(property);
    // std::map nodes are stable, so the pointer stays valid after the lock.
    return it == p.byName.end() ? nullptr : &it->second;
}

} // namespace engine
