/*
 * Keeps one process-wide table of component types and answers look-ups by name or by C++ type.
 * Registration enters a type in two maps at once; SetBase then links two entries that must both
 * exist already, and FindOperation follows those links from the derived type upwards.
 */
#include "engine/core/TypeRegistry.h"

#include <unordered_map>

#include "engine/core/Component.h"
#include "engine/core/Log.h"

namespace engine {

namespace {
struct Registry {
    // Owns the entries. They are held by pointer and none is removed, so the raw pointers in
    // byType and in ComponentType::base stay valid.
    std::map<std::string, std::unique_ptr<ComponentType>> byName;
    std::unordered_map<std::type_index, ComponentType*> byType;
};
Registry& Reg() {
    static Registry r;
    return r;
}
} // namespace

const OperationInfo* ComponentType::FindOperation(const std::string& op) const {
    // The nearest type wins: an operation declared on a derived type hides one of the same name on
    // its base.
    for (const ComponentType* t = this; t; t = t->base) {
        auto it = t->operations.find(op);
        if (it != t->operations.end()) return &it->second;
    }
    return nullptr;
}

ComponentType& TypeRegistry::RegisterType(const std::string& name, std::type_index type,
                                          std::function<std::unique_ptr<Component>()> create) {
    Registry& r = Reg();
    auto it = r.byName.find(name);
    // A known name keeps its first type and creator; the new arguments are dropped.
    if (it != r.byName.end()) return *it->second;
    auto t = std::make_unique<ComponentType>();
    t->name = name;
    t->type = type;
    t->create = std::move(create);
    ComponentType* raw = t.get();
    r.byName[name] = std::move(t);
    r.byType[type] = raw;
    return *raw;
}

void TypeRegistry::SetBase(const std::string& derived, const std::string& base) {
    Registry& r = Reg();
    auto d = r.byName.find(derived);
    auto b = r.byName.find(base);
    if (d == r.byName.end() || b == r.byName.end()) {
        Log::Error("TypeRegistry: cannot make {0} derive from {1}: unknown type", derived, base);
        return;
    }
    d->second->base = b->second.get();
}

const ComponentType* TypeRegistry::Find(const std::string& name) {
    Registry& r = Reg();
    auto it = r.byName.find(name);
    return it == r.byName.end() ? nullptr : it->second.get();
}

const ComponentType* TypeRegistry::Find(std::type_index type) {
    Registry& r = Reg();
    auto it = r.byType.find(type);
    return it == r.byType.end() ? nullptr : it->second;
}

// typeid gives the object's dynamic type, so an unregistered subclass yields null, not its base's
// entry.
const ComponentType* TypeRegistry::Of(const Component& c) { return Find(std::type_index(typeid(c))); }

std::unique_ptr<Component> TypeRegistry::Create(const std::string& name) {
    const ComponentType* t = Find(name);
    return t ? t->create() : nullptr;
}

} // namespace engine
