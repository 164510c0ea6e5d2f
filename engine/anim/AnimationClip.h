#pragma once
// Keyframed animation data: float curves bound to properties of the
// animated object or of its descendants, plus events that call named
// operations on the animated object's components at given clip times.
// Clips are shared assets; an Animator binds them to its own objects.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Asset.h"
#include "engine/core/Fields.h"
#include "engine/math/Curve.h"

namespace engine {

// One animated property. `path` names a descendant relative to the
// animator's object ("Wing/Slat", "" for the object itself); `property` is
// a transform channel ("localPosition.x", "localEulerAngles.y",
// "localRotation.w", "localScale.z"), "active" (0/1), or any name in the
// AnimationPropertyRegistry ("Image.color.a", "CanvasGroup.alpha").
struct AnimationCurveBinding {
    std::string path;
    std::string property;
    Curve curve;

    void Fields(FieldVisitor& v) {
        Field(v, "path", path);
        Field(v, "property", property);
        Field(v, "curve", curve);
    }
};

// Calls the operation `functionName` on every component of the animator's
// object that declares it (TypeRegistry operations), with the argument the
// operation takes: intParameter, floatParameter, stringParameter, or none.
struct AnimationEvent {
    float time = 0.0f;
    std::string functionName;
    int32_t intParameter = 0;
    float floatParameter = 0.0f;
    std::string stringParameter;

    void Fields(FieldVisitor& v) {
        Field(v, "time", time);
        Field(v, "functionName", functionName);
        Field(v, "intParameter", intParameter);
        Field(v, "floatParameter", floatParameter);
        Field(v, "stringParameter", stringParameter);
    }
};

class AnimationClip : public Asset {
public:
    AnimationClip() = default;
    explicit AnimationClip(std::string clipName, float clipLength = 0.0f, bool looping = false)
        : name(std::move(clipName)), length(clipLength), loop(looping) {}

    std::string name;
    // Seconds. 0 or less means "up to the last key or event".
    float length = 0.0f;
    bool loop = false;
    std::vector<AnimationCurveBinding> curves;
    std::vector<AnimationEvent> events; // any order; sorted when bound

    void Fields(FieldVisitor& v) {
        Field(v, "name", name);
        Field(v, "length", length);
        Field(v, "loop", loop);
        Field(v, "curves", curves);
        Field(v, "events", events);
    }

    // Builder-style helpers for clips made in code.
    AnimationClip& AddCurve(std::string path, std::string property, Curve curve);
    AnimationClip& AddEvent(float time, std::string functionName, int32_t intParameter = 0);
    AnimationClip& AddEvent(const AnimationEvent& e);

    // The playing length: `length` when set, else the latest key or event
    // time; never below a tiny positive value, so normalised time is defined.
    float Length() const;
    // Events ordered by time (stable for equal times).
    std::vector<AnimationEvent> SortedEvents() const;
};

} // namespace engine
