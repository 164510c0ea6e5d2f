#pragma once
// A state machine asset for Animators: parameters with defaults, and layers
// of states (each playing a clip) joined by transitions with conditions on
// the parameters. It is data: it loads from files through Fields() or is
// made in code with AnimatorController::Builder. Animators share it and keep
// their own parameter values and current states.

#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Asset.h"
#include "engine/core/Fields.h"

namespace engine {

enum class AnimatorParameterType { Float = 0, Int = 1, Bool = 2, Trigger = 3 };
template <> inline const EnumInfo* EnumNames<AnimatorParameterType>() {
    static EnumInfo i{{{"Float", 0}, {"Int", 1}, {"Bool", 2}, {"Trigger", 3}}};
    return &i;
}

struct AnimatorParameter {
    std::string name;
    AnimatorParameterType type = AnimatorParameterType::Bool;
    float defaultFloat = 0.0f;
    int32_t defaultInt = 0;
    bool defaultBool = false;

    static AnimatorParameter Bool(std::string n, bool d = false) { return {std::move(n), AnimatorParameterType::Bool, 0, 0, d}; }
    static AnimatorParameter Int(std::string n, int32_t d = 0) { return {std::move(n), AnimatorParameterType::Int, 0, d, false}; }
    static AnimatorParameter Float(std::string n, float d = 0) { return {std::move(n), AnimatorParameterType::Float, d, 0, false}; }
    static AnimatorParameter Trigger(std::string n) { return {std::move(n), AnimatorParameterType::Trigger, 0, 0, false}; }

    void Fields(FieldVisitor& v);
};

// If: bool true or trigger set. IfNot: bool false. Greater/Less: int or
// float against the threshold. Equals/NotEqual: int against the threshold.
enum class AnimatorConditionMode { If = 0, IfNot = 1, Greater = 2, Less = 3, Equals = 4, NotEqual = 5 };
template <> inline const EnumInfo* EnumNames<AnimatorConditionMode>() {
    static EnumInfo i{{{"If", 0}, {"IfNot", 1}, {"Greater", 2}, {"Less", 3}, {"Equals", 4}, {"NotEqual", 5}}};
    return &i;
}

struct AnimatorCondition {
    AnimatorConditionMode mode = AnimatorConditionMode::If;
    std::string parameter;
    float threshold = 0.0f;

    static AnimatorCondition IsTrue(std::string p) { return {AnimatorConditionMode::If, std::move(p), 0}; }
    static AnimatorCondition IsFalse(std::string p) { return {AnimatorConditionMode::IfNot, std::move(p), 0}; }
    static AnimatorCondition Trigger(std::string p) { return {AnimatorConditionMode::If, std::move(p), 0}; }
    static AnimatorCondition Greater(std::string p, float t) { return {AnimatorConditionMode::Greater, std::move(p), t}; }
    static AnimatorCondition Less(std::string p, float t) { return {AnimatorConditionMode::Less, std::move(p), t}; }
    static AnimatorCondition Equals(std::string p, int32_t t) { return {AnimatorConditionMode::Equals, std::move(p), float(t)}; }
    static AnimatorCondition NotEqual(std::string p, int32_t t) { return {AnimatorConditionMode::NotEqual, std::move(p), float(t)}; }

    void Fields(FieldVisitor& v);

    int parameterIndex = -1; // resolved by AnimatorController::Resolve
};

// A transition fires when all its conditions hold and, with hasExitTime,
// once the source state's normalised time has reached exitTime (for a
// looping state with exitTime below 1: each time a loop passes that
// fraction). Triggers among its conditions are consumed when it fires.
// With duration > 0 the transform channels cross-fade over that many seconds.
struct AnimatorTransition {
    std::string destination;
    std::vector<AnimatorCondition> conditions;
    bool hasExitTime = false;
    float exitTime = 1.0f; // normalised time of the source state
    float duration = 0.0f; // seconds
    float offset = 0.0f;   // normalised start time in the destination
    // Any State transitions only: whether the transition may restart the
    // state that is already playing.
    bool canTransitionToSelf = false;

    void Fields(FieldVisitor& v);

    int destinationIndex = -1; // resolved
};

struct AnimatorState {
    std::string name;
    std::shared_ptr<AnimationClip> clip; // may be empty: the state just waits
    float speed = 1.0f;
    std::vector<AnimatorTransition> transitions;

    void Fields(FieldVisitor& v);
};

struct AnimatorLayer {
    std::string name = "Base Layer";
    std::string defaultState; // empty: the first state
    std::vector<AnimatorState> states;
    std::vector<AnimatorTransition> anyStateTransitions; // checked before the state's own

    void Fields(FieldVisitor& v);

    int defaultStateIndex = -1; // resolved
    int FindState(const std::string& stateName) const;
};

// Options of a transition made with the Builder.
struct TransitionOptions {
    bool hasExitTime = false;
    float exitTime = 1.0f;
    float duration = 0.0f;
    float offset = 0.0f;
    bool canTransitionToSelf = false;
};

class AnimatorController : public Asset {
public:
    std::string name;
    std::vector<AnimatorParameter> parameters;
    std::vector<AnimatorLayer> layers;

    void Fields(FieldVisitor& v);

    int FindParameter(const std::string& parameterName) const;

    // Resolves names to indices and reports what cannot work (unknown
    // states or parameters, conditions of the wrong kind, transitions that
    // could never fire) with one error each; those transitions are dropped
    // at run time. Animators call it when they bind the controller. Returns
    // the number of problems found.
    int Resolve();
    bool Resolved() const { return m_Resolved; }

    // Builds a controller in code:
    //   auto c = AnimatorController::Builder("Door")
    //       .Trigger("Open").Bool("IsOpen")
    //       .State("Closed", closedClip).State("Opening", openClip)
    //       .Transition("Closed", "Opening", {AnimatorCondition::Trigger("Open")})
    //       .AnyTransition("Closed", {AnimatorCondition::IsFalse("IsOpen")})
    //       .Build();
    // States and transitions go to the last layer added (a base layer exists
    // from the start).
    class Builder {
    public:
        explicit Builder(std::string name = {});
        Builder& Parameter(AnimatorParameter p);
        Builder& Bool(const std::string& n, bool d = false) { return Parameter(AnimatorParameter::Bool(n, d)); }
        Builder& Int(const std::string& n, int32_t d = 0) { return Parameter(AnimatorParameter::Int(n, d)); }
        Builder& Float(const std::string& n, float d = 0) { return Parameter(AnimatorParameter::Float(n, d)); }
        Builder& Trigger(const std::string& n) { return Parameter(AnimatorParameter::Trigger(n)); }
        Builder& Layer(const std::string& layerName);
        Builder& State(const std::string& stateName, std::shared_ptr<AnimationClip> clip = nullptr, float speed = 1.0f);
        Builder& DefaultState(const std::string& stateName);
        Builder& Transition(const std::string& from, const std::string& to, std::vector<AnimatorCondition> conditions,
                            const TransitionOptions& options = {});
        Builder& AnyTransition(const std::string& to, std::vector<AnimatorCondition> conditions,
                               const TransitionOptions& options = {});
        // Resolves and returns the controller (problems are logged).
        std::shared_ptr<AnimatorController> Build();

    private:
        std::shared_ptr<AnimatorController> m_Controller;
    };

private:
    bool ResolveTransition(AnimatorLayer& layer, AnimatorTransition& t, const std::string& from);
    bool m_Resolved = false;
};

} // namespace engine
