#pragma once
// Plays an AnimatorController on its object: keeps the parameter values,
// runs each layer's state machine every frame, samples the current clips
// into the bound properties and fires the clips' events on this object's
// components.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/anim/AnimationPropertyRegistry.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Component.h"
#include "engine/core/TypeRegistry.h"

namespace engine {

enum class AnimatorUpdateMode { Normal = 0, UnscaledTime = 1 };
template <> inline const EnumInfo* EnumNames<AnimatorUpdateMode>() {
    static EnumInfo i{{{"Normal", 0}, {"UnscaledTime", 1}}};
    return &i;
}

// What a layer is playing.
struct AnimatorStateInfo {
    std::string_view name;      // empty when nothing plays
    float normalizedTime = 0.0f; // loops counted: 2.25 is a quarter into the third loop
    float length = 0.0f;         // seconds
    float speed = 1.0f;
    bool loop = false;
    bool IsName(std::string_view n) const { return !name.empty() && name == n; }
};

class Animator : public Component {
    ENGINE_COMPONENT(Animator)
public:
    std::shared_ptr<AnimatorController> controller;
    float speed = 1.0f;
    AnimatorUpdateMode updateMode = AnimatorUpdateMode::Normal;
    // Keep parameters and states when the object is deactivated; otherwise
    // they restart from the defaults when it is active again.
    bool keepAnimatorStateOnDisable = false;

    void Fields(FieldVisitor& v) override;

    // Parameters by name. An unknown name logs "Parameter 'X' does not exist."
    // as a warning and does nothing (getters return the zero value).
    void SetBool(const std::string& name, bool value);
    void SetInteger(const std::string& name, int32_t value);
    void SetFloat(const std::string& name, float value);
    void SetTrigger(const std::string& name);
    void ResetTrigger(const std::string& name);
    bool GetBool(const std::string& name) const;
    int32_t GetInteger(const std::string& name) const;
    float GetFloat(const std::string& name) const;
    bool HasParameter(const std::string& name) const;

    AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer = 0) const;
    bool IsInTransition(int layer = 0) const;
    int LayerCount() const { return static_cast<int>(m_Layers.size()); }
    // Jumps to a state at once (no transition); an unknown name logs an error.
    void Play(const std::string& stateName, int layer = 0, float normalizedTime = 0.0f);

    // Binds the controller again (after it or the object tree changed) and
    // restarts from the defaults.
    void Rebind();
    // Advances by `deltaSeconds` (already scaled by the caller); Update calls
    // it with the frame time times `speed`.
    void Step(float deltaSeconds);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    struct ParamValue {
        float f = 0.0f;
        int32_t i = 0;
        bool b = false;
    };
    // One animated property of one target, shared by all states' clips.
    struct Channel {
        enum Kind : uint8_t { PosX, PosY, PosZ, EulerX, EulerY, EulerZ, RotX, RotY, RotZ, RotW, ScaleX, ScaleY, ScaleZ, Active, Custom };
        Kind kind = Custom;
        int target = -1;             // index into m_Targets
        AnimatedPropertySetter setter; // Custom only
        float value = 0.0f;
        float fromValue = 0.0f;      // cross-fade source
        bool written = false, fromWritten = false;
    };
    struct Target {
        SceneObject* object = nullptr;
        Vector3 baseEuler{0};        // non-animated Euler components keep these
        uint16_t touched = 0;        // bit per Channel kind written this frame
        Vector3 position{0}, euler{0}, scale{1};
        Vector4 rotation{0};         // x, y, z, w
    };
    struct BoundCurve {
        uint32_t curveIndex;         // into the clip's curves (checked on use)
        int channel;
    };
    struct BoundState {
        std::shared_ptr<AnimationClip> clip;
        std::vector<BoundCurve> curves;
        std::vector<AnimationEvent> events; // sorted by time
        float length = 1.0f;
        bool loop = false;
    };
    struct LayerRuntime {
        int state = -1;
        double time = 0.0;      // seconds into the current state, loops included
        double prevTime = 0.0;  // time before the last advance (exit-time windows)
        bool entered = false;   // the first step after entering includes time 0
        int fromState = -1;     // cross-fade source, -1 when none
        double fromTime = 0.0;
        float fadeDuration = 0.0f, fadeElapsed = 0.0f;
        std::vector<BoundState> states;
    };

    int Param(const std::string& name, AnimatorParameterType wanted, const char* op) const;
    void Bind();
    void ResetParameters();
    int ChannelFor(const std::string& path, const std::string& property, const std::string& clipName);
    bool ConditionsHold(const AnimatorTransition& t) const;
    bool ExitTimeReached(const AnimatorTransition& t, const LayerRuntime& lr) const;
    void ConsumeTriggers(const AnimatorTransition& t);
    void EnterState(LayerRuntime& lr, int state, float normalizedOffset, float fade);
    bool TryTransition(LayerRuntime& lr, const AnimatorTransition& t, bool fromAnyState);
    void EvaluateTransitions(int layerIndex);
    void EnsureBound() const;
    // Returns false when the animator was destroyed, disabled or rebound by a receiver.
    bool FireEvents(int layerIndex, double from, double to, bool includeFrom);
    void CallEvent(const AnimationEvent& e, const std::string& clipName);
    bool StillRunning(uint64_t generation) const;
    void Sample(const BoundState& s, double time, bool intoFrom);
    void ApplyChannels(float fadeWeight);

    std::shared_ptr<AnimatorController> m_Bound; // controller the runtime below was built for
    std::vector<ParamValue> m_Params;
    std::unordered_map<std::string, int> m_ParamIndex;
    std::vector<LayerRuntime> m_Layers;
    std::vector<Channel> m_Channels;
    std::vector<Target> m_Targets;
    uint64_t m_BindGeneration = 0;
    bool m_WarnedNoController = false;
    bool m_NeedsReset = true;
};

} // namespace engine
