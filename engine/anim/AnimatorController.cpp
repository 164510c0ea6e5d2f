/*
 * Holds the controller as named data and links the names into indices. The data comes either
 * through the Fields methods or from Builder, which appends to the last layer. Resolve then looks
 * up default states, transition destinations and condition parameters, logs what does not fit and
 * marks unusable transitions with -1. Animator works from those indices, so Resolve has to run
 * after the data is complete; Animator's Bind calls it when the controller is not resolved yet.
 */
#include "engine/anim/AnimatorController.h"

#include "engine/core/Log.h"

namespace engine {

void AnimatorParameter::Fields(FieldVisitor& v) {
    Field(v, "name", name);
    Field(v, "type", type);
    Field(v, "defaultFloat", defaultFloat);
    Field(v, "defaultInt", defaultInt);
    Field(v, "defaultBool", defaultBool);
}

// parameterIndex is not visited: it is derived from the name by Resolve, as are the destination
// and default state indices.
void AnimatorCondition::Fields(FieldVisitor& v) {
    Field(v, "mode", mode);
    Field(v, "parameter", parameter);
    Field(v, "threshold", threshold);
}

void AnimatorTransition::Fields(FieldVisitor& v) {
    Field(v, "destination", destination);
    Field(v, "conditions", conditions);
    Field(v, "hasExitTime", hasExitTime);
    Field(v, "exitTime", exitTime);
    Field(v, "duration", duration);
    Field(v, "offset", offset);
    Field(v, "canTransitionToSelf", canTransitionToSelf);
}

void AnimatorState::Fields(FieldVisitor& v) {
    Field(v, "name", name);
    Field(v, "clip", clip);
    Field(v, "speed", speed);
    Field(v, "transitions", transitions);
}

void AnimatorLayer::Fields(FieldVisitor& v) {
    Field(v, "name", name);
    Field(v, "defaultState", defaultState);
    Field(v, "states", states);
    Field(v, "anyStateTransitions", anyStateTransitions);
}

// The first match wins, so a second state of the same name in a layer cannot be reached by name.
int AnimatorLayer::FindState(const std::string& stateName) const {
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == stateName) return static_cast<int>(i);
    return -1;
}

void AnimatorController::Fields(FieldVisitor& v) {
    Field(v, "name", name);
    Field(v, "parameters", parameters);
    Field(v, "layers", layers);
    // Cleared on read-only visits as well; the next Bind then resolves again, at the cost of
    // repeated error messages if there are problems.
    m_Resolved = false; // a loader may have changed anything
}

// Returns the first match, which agrees with the name map in Animator, where the first declaration
// is kept.
int AnimatorController::FindParameter(const std::string& parameterName) const {
    for (size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i].name == parameterName) return static_cast<int>(i);
    return -1;
}

namespace {
const char* KindName(AnimatorParameterType t) {
    switch (t) {
    case AnimatorParameterType::Float: return "Float";
    case AnimatorParameterType::Int: return "Int";
    case AnimatorParameterType::Bool: return "Bool";
    case AnimatorParameterType::Trigger: return "Trigger";
    }
    return "?";
}

// Allows just the pairs that Animator's ConditionsHold can evaluate sensibly: the equality modes
// read only the integer value, so a Float is refused there. A trigger can be tested for being set
// but not for being unset.
bool ConditionFits(AnimatorConditionMode mode, AnimatorParameterType type) {
    switch (mode) {
    case AnimatorConditionMode::If: return type == AnimatorParameterType::Bool || type == AnimatorParameterType::Trigger;
    case AnimatorConditionMode::IfNot: return type == AnimatorParameterType::Bool;
    case AnimatorConditionMode::Greater:
    case AnimatorConditionMode::Less: return type == AnimatorParameterType::Int || type == AnimatorParameterType::Float;
    case AnimatorConditionMode::Equals:
    case AnimatorConditionMode::NotEqual: return type == AnimatorParameterType::Int;
    }
    return false;
}
} // namespace

// Goes on after a problem so that one run logs everything wrong with the transition. The indices
// are written anew, which makes a repeated call after edits work.
bool AnimatorController::ResolveTransition(AnimatorLayer& layer, AnimatorTransition& t, const std::string& from) {
    const std::string where = "AnimatorController '" + name + "', layer '" + layer.name + "', transition " + from +
                              " -> " + t.destination;
    bool ok = true;
    t.destinationIndex = layer.FindState(t.destination);
    if (t.destinationIndex < 0) {
        Log::Error("{0}: no state named '{1}'", where, t.destination);
        ok = false;
    }
    for (AnimatorCondition& c : t.conditions) {
        c.parameterIndex = FindParameter(c.parameter);
        if (c.parameterIndex < 0) {
            Log::Error("{0}: parameter '{1}' does not exist", where, c.parameter);
            ok = false;
        } else if (!ConditionFits(c.mode, parameters[c.parameterIndex].type)) {
            Log::Error("{0}: condition {1} does not apply to {2} parameter '{3}'", where,
                       EnumNames<AnimatorConditionMode>()->NameOf(static_cast<int32_t>(c.mode)),
                       KindName(parameters[c.parameterIndex].type), c.parameter);
            // The parameter exists but the mode does not suit it; -1 makes the condition fail in
            // ConditionsHold.
            c.parameterIndex = -1;
            ok = false;
        }
    }
    // Such a transition would pass both of Animator's checks at once and leave the state on the
    // first step, so it is made unusable here.
    if (!t.hasExitTime && t.conditions.empty()) {
        Log::Error("{0}: has neither conditions nor an exit time, so it can never fire", where);
        ok = false;
    }
    // TryTransition tests this index before anything else, so the conditions of a rejected
    // transition are not evaluated.
    if (!ok) t.destinationIndex = -1; // marks the transition unusable
    return ok;
}

// Returns the number of problems, not of messages: a transition with an unknown destination and an
// unknown parameter logs two errors but counts as one. The controller stays usable, with faulty
// parts switched off or replaced by a fallback.
int AnimatorController::Resolve() {
    int problems = 0;
    // Compares pairs, so three parameters of one name give three messages: second with first, then
    // third with first and with second.
    for (size_t i = 0; i < parameters.size(); ++i)
        for (size_t j = 0; j < i; ++j)
            if (parameters[i].name == parameters[j].name) {
                Log::Error("AnimatorController '{0}': parameter '{1}' is declared twice; the first one is used", name,
                           parameters[i].name);
                ++problems;
            }
    for (AnimatorLayer& layer : layers) {
        // Without a named default the first state is used; a layer with no states gets -1 and does
        // not play.
        layer.defaultStateIndex = layer.defaultState.empty() ? (layer.states.empty() ? -1 : 0)
                                                             : layer.FindState(layer.defaultState);
        if (!layer.defaultState.empty() && layer.defaultStateIndex < 0) {
            Log::Error("AnimatorController '{0}', layer '{1}': default state '{2}' does not exist", name, layer.name,
                       layer.defaultState);
            layer.defaultStateIndex = layer.states.empty() ? -1 : 0;
            ++problems;
        }
        for (AnimatorTransition& t : layer.anyStateTransitions)
            if (!ResolveTransition(layer, t, "Any State")) ++problems;
        for (AnimatorState& s : layer.states)
            for (AnimatorTransition& t : s.transitions)
                if (!ResolveTransition(layer, t, s.name)) ++problems;
    }
    // Set even when problems were found, as they are already marked in the data; otherwise each
    // Bind would log them again.
    m_Resolved = true;
    return problems;
}

// ---- Builder ----

AnimatorController::Builder::Builder(std::string controllerName) : m_Controller(std::make_shared<AnimatorController>()) {
    m_Controller->name = std::move(controllerName);
    // A base layer exists from the start, so the other calls can use layers.back() without a Layer
    // call before them.
    m_Controller->layers.emplace_back();
}

AnimatorController::Builder& AnimatorController::Builder::Parameter(AnimatorParameter p) {
    m_Controller->parameters.push_back(std::move(p));
    return *this;
}

AnimatorController::Builder& AnimatorController::Builder::Layer(const std::string& layerName) {
    // Only a sole layer without states and any-state transitions is renamed. Layer("Base")
    // followed directly by Layer("Arms") therefore leaves one layer, "Arms"; with a state added in
    // between there are two.
    if (m_Controller->layers.size() == 1 && m_Controller->layers[0].states.empty() &&
        m_Controller->layers[0].anyStateTransitions.empty()) {
        m_Controller->layers[0].name = layerName; // renaming the untouched base layer
    } else {
        m_Controller->layers.emplace_back();
        m_Controller->layers.back().name = layerName;
    }
    return *this;
}

AnimatorController::Builder& AnimatorController::Builder::State(const std::string& stateName,
                                                                std::shared_ptr<AnimationClip> clip, float speed) {
    AnimatorState s;
    s.name = stateName;
    s.clip = std::move(clip);
    s.speed = speed;
    m_Controller->layers.back().states.push_back(std::move(s));
    return *this;
}

// Stores the name only, so it may come before the State call that adds it; Resolve checks it
// later.
AnimatorController::Builder& AnimatorController::Builder::DefaultState(const std::string& stateName) {
    m_Controller->layers.back().defaultState = stateName;
    return *this;
}

namespace {
AnimatorTransition MakeTransition(const std::string& to, std::vector<AnimatorCondition> conditions,
                                  const TransitionOptions& o) {
    AnimatorTransition t;
    t.destination = to;
    t.conditions = std::move(conditions);
    t.hasExitTime = o.hasExitTime;
    t.exitTime = o.exitTime;
    t.duration = o.duration;
    t.offset = o.offset;
    t.canTransitionToSelf = o.canTransitionToSelf;
    return t;
}
} // namespace

AnimatorController::Builder& AnimatorController::Builder::Transition(const std::string& from, const std::string& to,
                                                                     std::vector<AnimatorCondition> conditions,
                                                                     const TransitionOptions& options) {
    AnimatorLayer& layer = m_Controller->layers.back();
    // The transition is stored inside its source state, so that state must have been added to the
    // current layer already. The destination is just a name here and may be added later.
    int index = layer.FindState(from);
    if (index < 0) {
        Log::Error("AnimatorController '{0}': transition from unknown state '{1}' ignored", m_Controller->name, from);
        return *this;
    }
    layer.states[index].transitions.push_back(MakeTransition(to, std::move(conditions), options));
    return *this;
}

AnimatorController::Builder& AnimatorController::Builder::AnyTransition(const std::string& to,
                                                                        std::vector<AnimatorCondition> conditions,
                                                                        const TransitionOptions& options) {
    // Order matters: Animator tries these from first to last and takes the first that passes.
    m_Controller->layers.back().anyStateTransitions.push_back(MakeTransition(to, std::move(conditions), options));
    return *this;
}

std::shared_ptr<AnimatorController> AnimatorController::Builder::Build() {
    // Problems are only logged; the controller is returned regardless. It is the builder's own
    // object and not a copy, so Build belongs at the end: later calls would change it without
    // resolving the new names.
    m_Controller->Resolve();
    return m_Controller;
}

} // namespace engine
