#pragma once
// Base of the player aircraft's model animation. It drives the missile bay
// door and missile release animations through the model's Animator and
// turns the clips' key-frame callbacks into two events for the missile
// system. The concrete systems (one per flyable model) move the control
// surfaces and nozzles from the control values the hub passes each frame.

#include <cstdint>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Fields.h"

namespace engine {
class Animator;
}

class FighterAnimationSystem : public engine::Component {
    ENGINE_COMPONENT(FighterAnimationSystem)

public:
    // Missiles are launched and the missile type is changed through
    // animations (the hub then wires the missile system's _Animation calls).
    bool animationEventLaunchMissile = false;

    // Raised by the bay door animation with the new missile type (non-zero: special).
    engine::CallbackList<int32_t> SwitchMissileTypeEvent;
    // Raised by a release animation at the moment the mount's missile leaves.
    engine::CallbackList<int32_t> LaunchGeneralMissileEvent;

    // The hub's per-frame control values (throttle demand, yaw, pitch, roll).
    virtual void WingAnimationInterface(float engineInput, float yawInput, float pitchInput, float rollInput) = 0;

    // For the missile system.
    void LaunchGeneralMissile_Animation(int32_t index);
    bool GetLaunchGeneralMissile_State(int32_t index) const;
    void OpenSpecialMissileDoor();
    void CloseSpecialMissileDoor();
    bool GetSpecialMissileDoor_State() const;

    // Called by the animation clips at their key frames.
    void SwitchMissileType_AnimEvent(int32_t missileType);
    void LaunchGeneralMissile_AnimEvent(int32_t generalMissileIndex);
    void SetLaunchGeneralMissile_State_True_AnimEvent(int32_t index);
    void SetLaunchGeneralMissile_State_False_AnimEvent(int32_t index);
    void SetSpecialMissileDoor_State_AnimEvent(int32_t stateValue);

    engine::Animator* GetAnimator() const { return m_Animator; }

    void Fields(engine::FieldVisitor& v) override;

    // Animator parameter names ("LaunchGeneralMissile0", ...).
    static std::string LaunchGeneralMissileTrigger(int32_t index);
    static std::string LaunchGeneralMissileFlag(int32_t index);
    static constexpr const char* OPEN_SPECIAL_MISSILE_DOOR = "OpenSpecialMissileDoor";
    static constexpr const char* CLOSE_SPECIAL_MISSILE_DOOR = "CloseSpecialMissileDoor";
    static constexpr const char* IS_SPECIAL_MISSILE_DOOR_OPEN = "IsSpecialMissileDoorOpen";

protected:
    // Creation step: takes the Animator on the same object.
    void Awake() override;

    engine::Animator* m_Animator = nullptr;

private:
    // The animator when it still exists; logs once per object when there is none.
    engine::Animator* LiveAnimator(const char* operation) const;
    mutable bool m_ReportedMissingAnimator = false;
};
