/*
 * Plays a controller's layers on one object. Bind turns the controller into index-based runtime
 * data: parameter values, one runtime per layer and the channels that clips write to. Parameter
 * calls, Play and Step bind on demand when the controller pointer has changed. Step takes the
 * layers in order: it tries transitions, advances the time, fires the events passed over, then
 * samples and applies the clips. Event receivers can rebind or disable the animator in mid-step,
 * so m_BindGeneration is compared after they run.
 */
#include "engine/anim/Animator.h"

#include <algorithm>
#include <cmath>
#include <map>

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace engine {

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

// A cap on the loops replayed for events in one step, so a huge frame time
// cannot flood the receivers.
constexpr int MAX_EVENT_LOOPS_PER_STEP = 64;
} // namespace

void Animator::Fields(FieldVisitor& v) {
    Field(v, "controller", controller);
    Field(v, "speed", speed);
    Field(v, "updateMode", updateMode);
    Field(v, "keepAnimatorStateOnDisable", keepAnimatorStateOnDisable);
}

// ---- binding ----

void Animator::EnsureBound() const {
    // Compares pointers only, so edits inside the same controller go unnoticed until Rebind. The
    // cast lets const getters bind on first use.
    if (m_Bound != controller) const_cast<Animator*>(this)->Bind();
}

void Animator::Rebind() { Bind(); }

void Animator::ResetParameters() {
    // Kept parallel to the controller's parameters: Param returns an index that its callers use on
    // m_Params without a bounds check.
    m_Params.assign(m_Bound ? m_Bound->parameters.size() : 0, ParamValue{});
    if (!m_Bound) return;
    for (size_t i = 0; i < m_Bound->parameters.size(); ++i) {
        const AnimatorParameter& p = m_Bound->parameters[i];
        m_Params[i].f = p.defaultFloat;
        m_Params[i].i = p.defaultInt;
        m_Params[i].b = p.type == AnimatorParameterType::Bool && p.defaultBool;
    }
}

void Animator::Bind() {
    // Raised before anything is cleared. If a receiver calls Rebind during a Step that noted
    // generation 4, the value becomes 5, StillRunning(4) fails and that Step returns without using
    // the old layers.
    ++m_BindGeneration;
    m_Bound = controller;
    m_Layers.clear();
    m_Channels.clear();
    m_Targets.clear();
    m_ParamIndex.clear();
    m_NeedsReset = false;
    if (!m_Bound) {
        m_Params.clear();
        return;
    }
    if (!m_Bound->Resolved()) m_Bound->Resolve();
    for (size_t i = 0; i < m_Bound->parameters.size(); ++i)
        m_ParamIndex.emplace(m_Bound->parameters[i].name, static_cast<int>(i)); // first declaration wins
    ResetParameters();

    // Custom properties of one (path, property) in several clips share a channel.
    std::map<std::pair<std::string, std::string>, int> custom;
    for (const AnimatorLayer& layer : m_Bound->layers) {
        LayerRuntime lr;
        lr.states.resize(layer.states.size());
        for (size_t s = 0; s < layer.states.size(); ++s) {
            BoundState& bs = lr.states[s];
            bs.clip = layer.states[s].clip;
            // A state without a clip can still be entered; it keeps the default length of 1, has
            // no events and writes no channels.
            if (!bs.clip) continue;
            bs.length = bs.clip->Length();
            bs.loop = bs.clip->loop;
            bs.events = bs.clip->SortedEvents();
            for (const AnimationEvent& e : bs.events)
                if (e.time < 0.0f || e.time > bs.length)
                    Log::Warning("Animator on '{0}': event '{1}' of clip '{2}' at {3} s lies outside the clip "
                                 "(0 to {4} s) and never fires",
                                 Name(), e.functionName, bs.clip->name, e.time, bs.length);
            // A failed lookup is cached too: the -1 goes into the map, so a missing object or
            // property is warned about once per bind, not once per clip.
            for (size_t c = 0; c < bs.clip->curves.size(); ++c) {
                const AnimationCurveBinding& b = bs.clip->curves[c];
                auto key = std::make_pair(b.path, b.property);
                auto it = custom.find(key);
                int ch = it != custom.end() ? it->second : ChannelFor(b.path, b.property, bs.clip->name);
                custom[key] = ch;
                if (ch >= 0) bs.curves.push_back({static_cast<uint32_t>(c), ch});
            }
        }
        m_Layers.push_back(std::move(lr));
        if (layer.defaultStateIndex >= 0) EnterState(m_Layers.back(), layer.defaultStateIndex, 0.0f, 0.0f);
    }
}

void Animator::OnEnable() {
    // m_NeedsReset starts true, so the first enable binds. A parameter call before that may
    // already have bound and cleared the flag, and then the values it set are kept.
    if (m_Bound != controller || m_NeedsReset) Bind();
}

void Animator::OnDisable() {
    // Only marks: OnDisable may run inside Step (a clip deactivating its own object).
    if (!keepAnimatorStateOnDisable) m_NeedsReset = true;
}

// ---- parameters ----

int Animator::Param(const std::string& name, AnimatorParameterType wanted, const char* op) const {
    // Common gate of the setters and getters: the result is an index valid in m_Params, or -1
    // after a failed check.
    EnsureBound();
    if (!m_Bound) {
        if (!m_WarnedNoController) {
            Log::Warning("Animator on '{0}' is not playing an AnimatorController", Name());
            const_cast<Animator*>(this)->m_WarnedNoController = true;
        }
        return -1;
    }
    auto it = m_ParamIndex.find(name);
    if (it == m_ParamIndex.end()) {
        Log::Warning("Parameter '{0}' does not exist.", name);
        return -1;
    }
    // SetBool on a trigger passes and SetTrigger on a Bool is refused, but ResetTrigger on a Bool
    // passes. op is compared as a string_view because comparing char pointers would test
    // addresses.
    AnimatorParameterType actual = m_Bound->parameters[it->second].type;
    // Triggers are bools that transitions reset, so the bool calls reach them too.
    bool fits = actual == wanted || (wanted == AnimatorParameterType::Bool && actual == AnimatorParameterType::Trigger) ||
                (wanted == AnimatorParameterType::Trigger && actual == AnimatorParameterType::Bool &&
                 std::string_view(op) == "ResetTrigger");
    if (!fits) {
        Log::Warning("{0}: parameter '{1}' is of type {2}, not {3}.", op, name, KindName(actual), KindName(wanted));
        return -1;
    }
    return it->second;
}

void Animator::SetBool(const std::string& name, bool value) {
    int i = Param(name, AnimatorParameterType::Bool, "SetBool");
    if (i >= 0) m_Params[i].b = value;
}
void Animator::SetInteger(const std::string& name, int32_t value) {
    int i = Param(name, AnimatorParameterType::Int, "SetInteger");
    if (i >= 0) m_Params[i].i = value;
}
void Animator::SetFloat(const std::string& name, float value) {
    int i = Param(name, AnimatorParameterType::Float, "SetFloat");
    if (i >= 0) m_Params[i].f = value;
}
void Animator::SetTrigger(const std::string& name) {
    int i = Param(name, AnimatorParameterType::Trigger, "SetTrigger");
    if (i >= 0) m_Params[i].b = true;
}
void Animator::ResetTrigger(const std::string& name) {
    int i = Param(name, AnimatorParameterType::Trigger, "ResetTrigger");
    if (i >= 0) m_Params[i].b = false;
}
bool Animator::GetBool(const std::string& name) const {
    int i = Param(name, AnimatorParameterType::Bool, "GetBool");
    return i >= 0 && m_Params[i].b;
}
int32_t Animator::GetInteger(const std::string& name) const {
    int i = Param(name, AnimatorParameterType::Int, "GetInteger");
    return i >= 0 ? m_Params[i].i : 0;
}
float Animator::GetFloat(const std::string& name) const {
    int i = Param(name, AnimatorParameterType::Float, "GetFloat");
    return i >= 0 ? m_Params[i].f : 0.0f;
}
bool Animator::HasParameter(const std::string& name) const {
    EnsureBound();
    return m_ParamIndex.count(name) != 0;
}

// ---- state queries ----

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) const {
    EnsureBound();
    AnimatorStateInfo info;
    if (!m_Bound || layer < 0 || layer >= static_cast<int>(m_Layers.size())) return info;
    const LayerRuntime& lr = m_Layers[layer];
    if (lr.state < 0) return info;
    const AnimatorState& s = m_Bound->layers[layer].states[lr.state];
    const BoundState& bs = lr.states[lr.state];
    info.name = s.name;
    info.length = bs.clip ? bs.length : 0.0f;
    // During a cross-fade this describes the destination, since lr.state has already moved on. The
    // value has no upper limit: 3 s into a 2 s clip gives 1.5, looping or not.
    info.normalizedTime = bs.clip ? static_cast<float>(lr.time / bs.length) : 0.0f;
    info.speed = s.speed;
    info.loop = bs.loop;
    return info;
}

bool Animator::IsInTransition(int layer) const {
    EnsureBound();
    return layer >= 0 && layer < static_cast<int>(m_Layers.size()) && m_Layers[layer].fromState >= 0;
}

void Animator::Play(const std::string& stateName, int layer, float normalizedTime) {
    EnsureBound();
    if (!m_Bound || layer < 0 || layer >= static_cast<int>(m_Layers.size())) {
        Log::Error("Animator on '{0}': cannot play '{1}': no layer {2}", Name(), stateName, layer);
        return;
    }
    int s = m_Bound->layers[layer].FindState(stateName);
    if (s < 0) {
        Log::Error("Animator on '{0}': state '{1}' could not be found", Name(), stateName);
        return;
    }
    EnterState(m_Layers[layer], s, normalizedTime, 0.0f);
}

// ---- the state machine ----

void Animator::EnterState(LayerRuntime& lr, int state, float normalizedOffset, float fade) {
    // The outgoing state keeps its time and plays on as the fade source. Entering during a running
    // fade replaces the older source, so at most two states are blended.
    if (fade > 0.0f && lr.state >= 0) {
        lr.fromState = lr.state;
        lr.fromTime = lr.time;
        lr.fadeDuration = fade;
        lr.fadeElapsed = 0.0f;
    } else {
        lr.fromState = -1;
    }
    lr.state = state;
    const BoundState& bs = lr.states[state];
    // The offset is a fraction of the length: 0.25 of a 4 s clip starts at 1 s. Setting prevTime
    // to the same value keeps the former state's time out of the exit-time window.
    lr.time = bs.clip ? static_cast<double>(normalizedOffset) * bs.length : 0.0;
    lr.prevTime = lr.time;
    lr.entered = true;
}

// An empty list holds. Each mode reads the field that fits the parameter's type, because
// ParamValue stores f, i and b separately.
bool Animator::ConditionsHold(const AnimatorTransition& t) const {
    for (const AnimatorCondition& c : t.conditions) {
        if (c.parameterIndex < 0) return false;
        const ParamValue& p = m_Params[c.parameterIndex];
        bool isInt = m_Bound->parameters[c.parameterIndex].type == AnimatorParameterType::Int;
        bool ok = false;
        switch (c.mode) {
        case AnimatorConditionMode::If: ok = p.b; break;
        case AnimatorConditionMode::IfNot: ok = !p.b; break;
        case AnimatorConditionMode::Greater: ok = isInt ? p.i > c.threshold : p.f > c.threshold; break;
        case AnimatorConditionMode::Less: ok = isInt ? p.i < c.threshold : p.f < c.threshold; break;
        case AnimatorConditionMode::Equals: ok = p.i == static_cast<int32_t>(std::lround(c.threshold)); break;
        case AnimatorConditionMode::NotEqual: ok = p.i != static_cast<int32_t>(std::lround(c.threshold)); break;
        }
        if (!ok) return false;
    }
    return true;
}

bool Animator::ExitTimeReached(const AnimatorTransition& t, const LayerRuntime& lr) const {
    if (!t.hasExitTime) return true;
    const BoundState& bs = lr.states[lr.state];
    double length = bs.clip ? bs.length : 1.0;
    double now = lr.time / length;
    // Here the test is a plain threshold: an exit time of 2 on a looping clip holds from the end
    // of the second loop onwards.
    if (!bs.loop || t.exitTime >= 1.0f) return now >= t.exitTime;
    // Looping with an exit time inside the loop: each pass of that fraction.
    double prev = lr.prevTime / length;
    // Finds the latest pass of the exit fraction. With exitTime 0.75, prev 1.7 and now 1.8, k is 1
    // and the crossing 1.75 lies in the window; a step later, prev 1.8 and now 1.9 give 1.75
    // again, which is too old. At now 0.1, k is -1 and the negative crossing is rejected. Right
    // after entry prev equals now, so a crossing exactly there counts too.
    double k = std::floor(now - t.exitTime);
    double crossing = k + t.exitTime;
    return crossing >= 0.0 && crossing <= now && (crossing > prev || (lr.entered && crossing >= prev));
}

// Runs only once a transition is certain to fire, so a blocked one leaves its triggers set. The
// layers share the parameters: a trigger consumed by one layer is unset for the layers after it.
void Animator::ConsumeTriggers(const AnimatorTransition& t) {
    for (const AnimatorCondition& c : t.conditions)
        if (c.parameterIndex >= 0 && m_Bound->parameters[c.parameterIndex].type == AnimatorParameterType::Trigger)
            m_Params[c.parameterIndex].b = false;
}

bool Animator::TryTransition(LayerRuntime& lr, const AnimatorTransition& t, bool fromAnyState) {
    if (t.destinationIndex < 0) return false; // unusable, reported by Resolve
    // Without this, an any-state transition whose condition stays true would restart its own
    // destination on every step.
    if (fromAnyState && t.destinationIndex == lr.state && !t.canTransitionToSelf) return false;
    if (!ConditionsHold(t) || !ExitTimeReached(t, lr)) return false;
    ConsumeTriggers(t);
    EnterState(lr, t.destinationIndex, t.offset, t.duration);
    return true;
}

// Any-state transitions go first, then those of the current state, in list order. The first that
// fires ends the search, so a layer takes at most one per step. A running fade does not block
// this.
void Animator::EvaluateTransitions(int layerIndex) {
    LayerRuntime& lr = m_Layers[layerIndex];
    const AnimatorLayer& layer = m_Bound->layers[layerIndex];
    for (const AnimatorTransition& t : layer.anyStateTransitions)
        if (TryTransition(lr, t, true)) return;
    for (const AnimatorTransition& t : layer.states[lr.state].transitions)
        if (TryTransition(lr, t, false)) return;
}

bool Animator::StillRunning(uint64_t generation) const {
    return m_BindGeneration == generation && !IsDestroyed() && GetObject() && GetObject()->ActiveInHierarchy() &&
           Enabled();
}

void Animator::CallEvent(const AnimationEvent& e, const std::string& clipName) {
    SceneObject* o = GetObject();
    if (e.functionName.empty()) {
        Log::Error("'{0}' AnimationEvent on animation '{1}' has no function name specified!", o->Name(), clipName);
        return;
    }
    bool received = false;
    // Indexed, re-reading the list: a receiver may add components.
    for (size_t i = 0; i < o->Components().size(); ++i) {
        Component* c = o->Components()[i].get();
        const ComponentType* type = TypeRegistry::Of(*c);
        const OperationInfo* op = type ? type->FindOperation(e.functionName) : nullptr;
        if (!op) continue;
        // Set before the argument check, so an unsupported argument is reported alone and not as a
        // missing receiver as well.
        received = true;
        OperationArg arg;
        switch (op->argKind) {
        case 0: break;
        case 1: arg = e.intParameter != 0; break;
        case 2: arg = e.intParameter; break;
        case 3: arg = e.floatParameter; break;
        case 4: arg = e.stringParameter; break;
        default:
            Log::Error("'{0}' AnimationEvent '{1}' on animation '{2}': {3}.{1} takes an argument an animation event "
                       "cannot pass",
                       o->Name(), e.functionName, clipName, type->name);
            continue;
        }
        op->call(c, arg);
    }
    if (!received)
        Log::Error("'{0}' AnimationEvent '{1}' on animation '{2}' has no receiver! Are you missing a component?",
                   o->Name(), e.functionName, clipName);
}

// The window is (from, to], or [from, to] when includeFrom is set, so a border shared by two steps
// counts for only one of them.
bool Animator::FireEvents(int layerIndex, double from, double to, bool includeFrom) {
    const uint64_t generation = m_BindGeneration;
    const LayerRuntime* lr = &m_Layers[layerIndex];
    const BoundState* bs = &lr->states[lr->state];
    if (bs->events.empty() || to < from) return true;
    const std::shared_ptr<AnimationClip> clip = bs->clip; // kept alive while receivers run
    const std::string& clipName = clip->name;
    const double length = bs->length;
    const size_t count = bs->events.size();
    long kFirst = 0, kLast = 0;
    // k numbers the loops. With length 2, from 1.5 and to 4.5, k runs from 0 to 2 and an event at
    // 0.5 is placed at 0.5, 2.5 and 4.5: the first lies before the window, the other two fire.
    if (bs->loop) {
        kFirst = static_cast<long>(std::floor(from / length));
        kLast = std::min(static_cast<long>(std::floor(to / length)), kFirst + MAX_EVENT_LOOPS_PER_STEP);
    } else {
        // A finished clip collapses to an empty window: with length 2, times 2.5 to 2.6 become 2
        // to 2, and an event at 2 does not fire again.
        from = std::min(from, length);
        to = std::min(to, length);
    }
    const int state = lr->state;
    for (long k = kFirst; k <= kLast; ++k) {
        for (size_t i = 0; i < count; ++i) {
            const AnimationEvent& e = bs->events[i];
            if (bs->loop && e.time > length) continue;
            double at = e.time + static_cast<double>(k) * length;
            if (at > to) break; // sorted
            if (at < from || (at == from && !includeFrom)) continue;
            AnimationEvent copy = e; // the receiver may rebind and free the list
            CallEvent(copy, clipName);
            // Tested before the layer is read again, because a rebind frees what lr and bs point
            // to.
            if (!StillRunning(generation)) return false;
            lr = &m_Layers[layerIndex];
            if (lr->state != state) return true; // a receiver jumped to another state
            bs = &lr->states[state];
        }
    }
    return true;
}

void Animator::Step(float deltaSeconds) {
    EnsureBound();
    if (!m_Bound) return;
    const uint64_t generation = m_BindGeneration;
    for (size_t li = 0; li < m_Layers.size(); ++li) {
        const int layerIndex = static_cast<int>(li);
        if (m_Layers[li].state < 0) continue;
        // Tried before the time advances, so the exit-time window is the one the previous step
        // left, and a state entered now already receives this step's time.
        EvaluateTransitions(layerIndex);

        LayerRuntime& lr = m_Layers[li];
        const AnimatorState& state = m_Bound->layers[li].states[lr.state];
        double prev = lr.time;
        bool includeFrom = lr.entered;
        // Written before the receivers run: one may call Play, which sets time, prevTime and
        // entered anew, and a later write here would undo that.
        lr.prevTime = prev;
        // Held at 0 when played backwards; there is no upper limit, as finished loops stay part of
        // the time.
        lr.time = std::max(0.0, lr.time + static_cast<double>(deltaSeconds) * state.speed);
        lr.entered = false;
        if (!FireEvents(layerIndex, prev, lr.time, includeFrom)) return;

        LayerRuntime& cur = m_Layers[li]; // same runtime: the generation did not change
        float weight = 1.0f;
        if (cur.fromState >= 0) {
            const AnimatorState& from = m_Bound->layers[li].states[cur.fromState];
            cur.fromTime = std::max(0.0, cur.fromTime + static_cast<double>(deltaSeconds) * from.speed);
            // The fade runs in step time, not scaled by either state's speed, and fabs lets it
            // finish while stepping backwards. With a duration of 0.25, 0.1 s gives a weight of
            // 0.4.
            cur.fadeElapsed += std::fabs(deltaSeconds);
            weight = cur.fadeDuration > 0.0f ? std::min(1.0f, cur.fadeElapsed / cur.fadeDuration) : 1.0f;
        }
        // Cleared per layer because the layers share the channels: a layer applies only what it
        // sampled itself, and a later layer overwrites an earlier one on the same property.
        for (Channel& ch : m_Channels) ch.written = ch.fromWritten = false;
        Sample(cur.states[cur.state], cur.time, false);
        // When the weight reaches 1 the source is sampled one last time; channels that only it
        // animates receive that value and are then left alone.
        if (cur.fromState >= 0) {
            Sample(cur.states[cur.fromState], cur.fromTime, true);
            if (weight >= 1.0f) cur.fromState = -1;
        }
        ApplyChannels(weight);
        if (!StillRunning(generation)) return;
    }
}

void Animator::Update() {
    float dt = updateMode == AnimatorUpdateMode::UnscaledTime ? Time::UnscaledDeltaTime() : Time::DeltaTime();
    Step(dt * speed);
}

} // namespace engine
