#pragma once
// The player models' animation controllers, made in code (there is no
// controller file format yet); the aircraft templates give one to the
// Animator on the model's root, next to its animation system.
//
// Layer "SpecialMissileDoor": the triggers "OpenSpecialMissileDoor" and
// "CloseSpecialMissileDoor" swing the bay doors (where the model has them)
// open and shut. Fully open, the clip reports SetSpecialMissileDoor_State_AnimEvent(1)
// and SwitchMissileType_AnimEvent(1); as closing starts it reports 0 to
// both, so the special missiles cannot leave through a closing bay.
//
// Layer "GeneralMount{i}" per general mount i: the trigger
// "LaunchGeneralMissile{i}" plays a short release that marks the mount busy
// (SetLaunchGeneralMissile_State_True_AnimEvent(i)), dips the mount to push
// the missile clear, lets it go (LaunchGeneralMissile_AnimEvent(i)) and
// clears the mark at its end (SetLaunchGeneralMissile_State_False_AnimEvent(i)).

#include <memory>
#include <string>

namespace engine {
class AnimatorController;
}

namespace player_aircraft_controller {

inline constexpr float DOOR_OPEN_SECONDS = 0.6f;
inline constexpr float DOOR_CLOSE_SECONDS = 0.6f;
inline constexpr float DOOR_OPEN_ANGLE = 100.0f; // degrees
inline constexpr float RELEASE_SECONDS = 0.5f;
inline constexpr float RELEASE_AT_SECONDS = 0.2f;
inline constexpr float RELEASE_DIP = 0.25f; // metres the mount drops at release

} // namespace player_aircraft_controller

// Asset paths "animator:F18" and "animator:F18:4" name these controllers
// (registered by RegisterAircraftAnimationTypes), so templates can refer to them.
inline constexpr const char* PLAYER_AIRCRAFT_CONTROLLER_PREFIX = "animator:";

// The controller of a player model ("F18", "F22", "F35") with `generalMounts`
// release layers. Part paths come from the model's plan; a model without a
// part (no bay, unknown type) still gets the states and the events.
std::shared_ptr<engine::AnimatorController> MakePlayerAircraftController(const std::string& model, int generalMounts);
// The same with the model design's number of general mounts.
std::shared_ptr<engine::AnimatorController> MakePlayerAircraftController(const std::string& model);
