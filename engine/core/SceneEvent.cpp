/*
 * Raises events that are set up as data. Each entry names an object, a component type, an
 * operation and an argument, and Invoke resolves those names into a call at the moment the event
 * is raised. It picks the argument, finds the component and its operation through the type
 * registry, then converts the argument to the kind the operation takes. An entry that cannot be
 * resolved is skipped, so later entries still run. Listeners added in code come last and get the
 * raised value unconverted.
 */
#include "engine/core/SceneEvent.h"

#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"

namespace engine {

// Names and numbers must stay in step with ArgMode. The table is static because the caller is
// handed a pointer to it.
template <>
inline const EnumInfo* EnumNames<SceneEventTarget::ArgMode>() {
    static EnumInfo info{{{"None", 0}, {"Bool", 1}, {"Int", 2}, {"Float", 3}, {"String", 4}, {"Object", 5},
                          {"Dynamic", 6}}};
    return &info;
}

void SceneEventTarget::Fields(FieldVisitor& v) {
    Field(v, "target", target);
    Field(v, "component", component);
    Field(v, "operation", operation);
    Field(v, "argMode", argMode);
    // All five argument fields are visited whatever argMode says; Invoke reads just the one that
    // argMode selects.
    Field(v, "boolArgument", boolArgument);
    Field(v, "intArgument", intArgument);
    Field(v, "floatArgument", floatArgument);
    Field(v, "stringArgument", stringArgument);
    Field(v, "objectArgument", objectArgument);
}

void SceneEvent::Fields(FieldVisitor& v) { Field(v, "targets", targets); }

// The fixed argument fields keep their defaults, so mode Bool passes false and Int passes 0 until
// the caller edits the new entry in targets.
void SceneEvent::AddTarget(SceneObject* object, std::string component, std::string operation,
                           SceneEventTarget::ArgMode mode) {
    SceneEventTarget t;
    t.target = object;
    t.component = std::move(component);
    t.operation = std::move(operation);
    t.argMode = mode;
    targets.push_back(std::move(t));
}

namespace {
// Converts between the numeric kinds when a target takes a different one.
bool Coerce(const OperationArg& in, size_t want, OperationArg& out) {
    if (in.index() == want) {
        out = in;
        return true;
    }
    // An operation without a parameter accepts any value and drops it.
    if (want == 0) {
        out = std::monostate{};
        return true;
    }
    const float* f = std::get_if<float>(&in);
    const int32_t* i = std::get_if<int32_t>(&in);
    const bool* b = std::get_if<bool>(&in);
    OperationArg probe;
    // Here 1 is bool, 2 is int and 3 is float. Float 2.9 becomes int 2, int 5 becomes true, and
    // true becomes 1.0. Strings and objects have no conversion and fail here.
    switch (want) {
        case 1: if (i) { out = *i != 0; return true; } if (f) { out = *f != 0.0f; return true; } break;
        case 2: if (f) { out = static_cast<int32_t>(*f); return true; } if (b) { out = int32_t(*b); return true; } break;
        case 3: if (i) { out = static_cast<float>(*i); return true; } if (b) { out = *b ? 1.0f : 0.0f; return true; } break;
        default: break;
    }
    return false;
}

void CallSceneObjectOperation(SceneObject* o, const SceneEventTarget& t, const OperationArg& arg) {
    if (t.operation == "SetActive") {
        OperationArg b;
        // Int 0 switches the object off. An argument with no bool form leaves the object as it is.
        if (Coerce(arg, 1, b)) o->SetActive(std::get<bool>(b));
        return;
    }
    Log::Error("Scene event: the scene object {0} has no operation {1}", o->Name(), t.operation);
}
} // namespace

void SceneEvent::Invoke(const OperationArg& value) const {
    // Copy: a target may change this event's list while it runs.
    std::vector<SceneEventTarget> list = targets;
    for (const SceneEventTarget& t : list) {
        if (!Alive(t.target)) continue; // the target is gone: nothing to call
        OperationArg arg;
        switch (t.argMode) {
            // The argument stays empty, which suits only operations that take none.
            case SceneEventTarget::ArgMode::None: break;
            case SceneEventTarget::ArgMode::Bool: arg = t.boolArgument; break;
            case SceneEventTarget::ArgMode::Int: arg = t.intArgument; break;
            case SceneEventTarget::ArgMode::Float: arg = t.floatArgument; break;
            case SceneEventTarget::ArgMode::String: arg = t.stringArgument; break;
            case SceneEventTarget::ArgMode::Object: arg = t.objectArgument; break;
            case SceneEventTarget::ArgMode::Dynamic: arg = value; break;
        }
        if (t.component == "SceneObject" || t.component.empty()) {
            CallSceneObjectOperation(t.target, t, arg);
            continue;
        }
        const ComponentType* type = TypeRegistry::Find(t.component);
        if (!type) {
            Log::Error("Scene event: unknown component type {0} on {1}", t.component, t.target->Name());
            continue;
        }
        Component* c = nullptr;
        for (const auto& comp : t.target->Components())
            if (!comp->IsDestroyed() && type->isInstance && type->isInstance(comp.get())) {
                c = comp.get();
                break;
            }
        if (!c) {
            Log::Error("Scene event: {0} has no component {1}", t.target->Name(), t.component);
            continue;
        }
        const ComponentType* actual = TypeRegistry::Of(*c);
        // The component found may be of a type derived from the named one, so its own type is
        // asked first and the named type is the fallback.
        const OperationInfo* op = actual ? actual->FindOperation(t.operation) : nullptr;
        if (!op) op = type->FindOperation(t.operation);
        if (!op) {
            Log::Error("Scene event: {0} has no operation {1}", t.component, t.operation);
            continue;
        }
        OperationArg coerced;
        if (!Coerce(arg, op->argKind, coerced)) {
            Log::Error("Scene event: {0}.{1} cannot take the event's argument", t.component, t.operation);
            continue;
        }
        op->call(c, coerced);
    }
    // Copied after the targets have run, so a listener that a target adds is still called in this
    // raise, while one added by a listener waits for the next.
    auto listeners = m_Listeners;
    for (const auto& l : listeners) l(value);
}

} // namespace engine
