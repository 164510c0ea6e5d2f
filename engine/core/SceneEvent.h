#pragma once
// Scene-configurable events: a list of (target object, component type,
// operation, argument) set up in scene data. Raising the event calls each
// target in list order, at once. The argument is either fixed in the data
// or the value the event is raised with (a slider's value, a stick's
// 2-vector).

#include <functional>
#include <string>
#include <vector>

#include "engine/core/TypeRegistry.h"

namespace engine {

class FieldVisitor;
class SceneObject;

struct SceneEventTarget {
    enum class ArgMode : int32_t { None = 0, Bool = 1, Int = 2, Float = 3, String = 4, Object = 5, Dynamic = 6 };

    SceneObject* target = nullptr;
    std::string component;   // registered type name, or "SceneObject" for the object itself
    std::string operation;   // e.g. "SetActive", "MissionFailure"
    ArgMode argMode = ArgMode::None;
    bool boolArgument = false;
    int32_t intArgument = 0;
    float floatArgument = 0.0f;
    std::string stringArgument;
    SceneObject* objectArgument = nullptr;

    void Fields(FieldVisitor& v);
};

class SceneEvent {
public:
    std::vector<SceneEventTarget> targets;

    void Fields(FieldVisitor& v);

    // Adds a target in code (same as a data entry).
    void AddTarget(SceneObject* object, std::string component, std::string operation,
                   SceneEventTarget::ArgMode mode = SceneEventTarget::ArgMode::None);
    // Run-time listeners run after the data targets, in the order added.
    void AddListener(std::function<void(const OperationArg&)> listener) { m_Listeners.push_back(std::move(listener)); }
    void RemoveAllListeners() { m_Listeners.clear(); }
    size_t TargetCount() const { return targets.size() + m_Listeners.size(); }

    void Invoke() const { Invoke(OperationArg{}); }
    void Invoke(const OperationArg& value) const;

private:
    std::vector<std::function<void(const OperationArg&)>> m_Listeners;
};

// Scene events whose raised value has a known type (for readability).
template <class T>
class SceneEventOf : public SceneEvent {
public:
    void Invoke(const T& value) const { SceneEvent::Invoke(OperationArg{value}); }
};

} // namespace engine
