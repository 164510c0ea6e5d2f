#pragma once
// Component types by name: how scene files create components, how template
// copies make a fresh component of the same type, and which operations
// scene-configurable events may call on a type.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <variant>

#include "engine/core/Component.h"
#include "engine/math/Types.h"

namespace engine {

class Component;
class SceneObject;

// The argument a scene-configurable event passes to an operation: nothing,
// a fixed value from the data, or the value the event was raised with.
using OperationArg = std::variant<std::monostate, bool, int32_t, float, std::string, Vector2, Vector3, SceneObject*>;

struct OperationInfo {
    // What the operation takes; OperationArg index (0 = no argument).
    size_t argKind = 0;
    std::function<void(Component*, const OperationArg&)> call;
};

struct ComponentType {
    std::string name;
    std::type_index type = typeid(void);
    std::function<std::unique_ptr<Component>()> create;
    bool (*isInstance)(const Component*) = nullptr;
    std::map<std::string, OperationInfo> operations;
    const ComponentType* base = nullptr; // operations are inherited from it

    const OperationInfo* FindOperation(const std::string& op) const;

    // Declares an operation callable from scene-configurable events.
    template <class T>
    ComponentType& Operation(const std::string& op, void (T::*method)()) {
        operations[op] = {0, [method](Component* c, const OperationArg&) { (static_cast<T*>(c)->*method)(); }};
        return *this;
    }
    template <class T, class A>
    ComponentType& Operation(const std::string& op, void (T::*method)(A)) {
        using V = std::remove_cvref_t<A>;
        OperationArg probe{V{}};
        operations[op] = {probe.index(), [method](Component* c, const OperationArg& a) {
                              if (const V* v = std::get_if<V>(&a)) (static_cast<T*>(c)->*method)(*v);
                          }};
        return *this;
    }
};

class TypeRegistry {
public:
    // Registers T under `name` (its TypeName()). Registering again returns
    // the existing entry.
    template <class T>
    static ComponentType& Register(const std::string& name) {
        ComponentType& t = RegisterType(name, typeid(T), [] { return std::unique_ptr<Component>(new T()); });
        t.isInstance = [](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; };
        return t;
    }
    // Makes `derived` inherit the scene operations of `base`.
    static void SetBase(const std::string& derived, const std::string& base);

    static const ComponentType* Find(const std::string& name);
    static const ComponentType* Find(std::type_index type);
    static const ComponentType* Of(const Component& c);
    static std::unique_ptr<Component> Create(const std::string& name);

private:
    static ComponentType& RegisterType(const std::string& name, std::type_index type,
                                       std::function<std::unique_ptr<Component>()> create);
};

} // namespace engine
