#pragma once
// Animatable properties other than the transform channels, by name. Other
// engine folders register theirs (the UI registers "Image.color.a",
// "CanvasGroup.alpha", ...) so that clips can drive them without the
// animation code knowing their types.
//
//     AnimationPropertyRegistry::Register("CanvasGroup.alpha", [](SceneObject* o) -> AnimatedPropertySetter {
//         auto* g = o->GetComponent<CanvasGroup>();
//         if (!g) return {};                       // no receiver: the clip channel is skipped
//         return [g](float v) { if (Alive(g)) g->SetAlpha(v); };
//     });

#include <functional>
#include <string>

namespace engine {

class SceneObject;

// Writes one animated value into one target.
using AnimatedPropertySetter = std::function<void(float)>;
// Makes the setter for a target object when an Animator binds a clip, or
// returns an empty function when the object lacks what the property needs.
using AnimatedPropertyBinder = std::function<AnimatedPropertySetter(SceneObject* target)>;

class AnimationPropertyRegistry {
public:
    // Registers (or replaces) a property.
    static void Register(const std::string& property, AnimatedPropertyBinder binder);
    // Shorthand for properties written through the object on every call.
    static void RegisterSimple(const std::string& property, std::function<void(SceneObject*, float)> setter);
    // Null when the property is unknown.
    static const AnimatedPropertyBinder* Find(const std::string& property);
};

} // namespace engine
