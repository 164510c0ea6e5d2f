/*
 * Builds the door and release clips from the model's plan and wires them into a controller with
 * one door layer and one layer per general mount. The plan supplies only node paths and rest
 * heights: where it lacks a part, the curve is left out, but the states and events stay, so the
 * animation system still gets its callbacks. Parameter names come from FighterAnimationSystem, and
 * event names must match the operations registered for the animation systems.
 */
#include "game/aircraft/animation/PlayerAircraftController.h"

#include <algorithm>

#include "engine/anim/AnimatorController.h"
#include "engine/core/Log.h"
#include "game/aircraft/animation/FighterAnimationSystem.h"
#include "game/content/aircraft/AircraftModel.h"
#include "game/content/aircraft/JetDesign.h"
#include "game/content/aircraft/PartNames.h"

using engine::AnimationClip;
using engine::AnimatorCondition;
using engine::Curve;
using namespace player_aircraft_controller;

namespace {

// Path of a plan node from the model root ("LeftBayDoor_Hinge/LeftBayDoor"); empty when absent.
std::string PathOf(const content::ModelPlan* plan, const std::string& name) {
    if (!plan) return {};
    int i = plan->FindNode(name);
    if (i < 0) return {};
    std::string path;
    // Climbs from the node to the root by parent index, putting each name in front; a negative
    // parent ends the walk.
    for (; i >= 0; i = plan->nodes[i].parent) path = plan->nodes[i].name + (path.empty() ? "" : "/" + path);
    return path;
}

// Which way each door swings down about its hinge (local z forwards).
struct Door {
    const char* name;
    float openSign;
};
// The signs mirror the doors: with an opening angle of 100 degrees, the left one turns to -100 and
// the right one to +100.
constexpr Door DOORS[] = {{content::parts::LEFT_BAY_DOOR, -1.0f}, {content::parts::RIGHT_BAY_DOOR, 1.0f}};

std::shared_ptr<AnimationClip> DoorClip(const content::ModelPlan* plan, const char* clipName, bool opening) {
    const float length = opening ? DOOR_OPEN_SECONDS : DOOR_CLOSE_SECONDS;
    auto clip = std::make_shared<AnimationClip>(clipName, length, false);
    for (const Door& d : DOORS) {
        std::string path = PathOf(plan, d.name);
        if (path.empty()) continue;
        float open = d.openSign * DOOR_OPEN_ANGLE;
        clip->AddCurve(path, "localEulerAngles.z", opening ? Curve{{0.0f, 0.0f}, {length, open}} : Curve{{0.0f, open}, {length, 0.0f}});
    }
    // Added even when no door was found above, so a model without a bay still reports its door
    // state and missile type.
    if (opening) {
        clip->AddEvent(length, "SetSpecialMissileDoor_State_AnimEvent", 1);
        clip->AddEvent(length, "SwitchMissileType_AnimEvent", 1);
    } else {
        clip->AddEvent(0.0f, "SetSpecialMissileDoor_State_AnimEvent", 0);
        clip->AddEvent(0.0f, "SwitchMissileType_AnimEvent", 0);
    }
    return clip;
}

// Holds the doors where they are (open or shut) while the layer waits.
std::shared_ptr<AnimationClip> DoorHoldClip(const content::ModelPlan* plan, const char* clipName, bool open) {
    // A single key at time 0 gives a constant angle, so the looping clip holds the pose for as
    // long as the state lasts.
    auto clip = std::make_shared<AnimationClip>(clipName, 1.0f, true);
    for (const Door& d : DOORS) {
        std::string path = PathOf(plan, d.name);
        if (path.empty()) continue;
        clip->AddCurve(path, "localEulerAngles.z", Curve{{0.0f, open ? d.openSign * DOOR_OPEN_ANGLE : 0.0f}});
    }
    return clip;
}

std::shared_ptr<AnimationClip> ReleaseClip(const content::ModelPlan* plan, int i) {
    auto clip = std::make_shared<AnimationClip>("ReleaseGeneralMissile" + std::to_string(i), RELEASE_SECONDS, false);
    // The mount dips to push the missile clear, then comes back for the next
    // one. Only a mount hanging straight off the root has its rest height in
    // the plan's model-space position.
    const std::string mount = content::parts::GeneralMissileMount(i);
    if (plan) {
        int n = plan->FindNode(mount);
        // A mount directly under the root has its own name as its path, so the name can address
        // the curve. With a rest height of -1.0 it moves to -1.25 at 0.2 s and is back at -1.0 at
        // 0.5 s. A nested mount gets no dip but still gets the events below.
        if (n >= 0 && plan->nodes[n].parent < 0) {
            float y = plan->nodes[n].position.y;
            clip->AddCurve(mount, "localPosition.y",
                           Curve{{0.0f, y}, {RELEASE_AT_SECONDS, y - RELEASE_DIP}, {RELEASE_SECONDS, y}});
        }
    }
    clip->AddEvent(0.0f, "SetLaunchGeneralMissile_State_True_AnimEvent", i);
    clip->AddEvent(RELEASE_AT_SECONDS, "LaunchGeneralMissile_AnimEvent", i);
    clip->AddEvent(RELEASE_SECONDS, "SetLaunchGeneralMissile_State_False_AnimEvent", i);
    return clip;
}

} // namespace

std::shared_ptr<engine::AnimatorController> MakePlayerAircraftController(const std::string& model, int generalMounts) {
    if (generalMounts < 0) {
        engine::Log::Error("MakePlayerAircraftController({0}): negative general mount count {1}, using 0", model,
                           generalMounts);
        generalMounts = 0;
    }
    // The design is looked up first, so an unknown model has a null plan and its clips carry
    // events without curves. planHolder keeps the plan alive while the raw pointer is in use.
    std::shared_ptr<const content::ModelPlan> planHolder = content::FindDesign(model) ? content::GetModelPlan(model) : nullptr;
    const content::ModelPlan* plan = planHolder.get();

    engine::AnimatorController::Builder b(model + "Controller");
    b.Trigger(FighterAnimationSystem::OPEN_SPECIAL_MISSILE_DOOR)
        .Trigger(FighterAnimationSystem::CLOSE_SPECIAL_MISSILE_DOOR)
        .Bool(FighterAnimationSystem::IS_SPECIAL_MISSILE_DOOR_OPEN);
    for (int i = 0; i < generalMounts; ++i)
        b.Trigger(FighterAnimationSystem::LaunchGeneralMissileTrigger(i)).Bool(FighterAnimationSystem::LaunchGeneralMissileFlag(i));

    const std::string open = FighterAnimationSystem::OPEN_SPECIAL_MISSILE_DOOR;
    const std::string close = FighterAnimationSystem::CLOSE_SPECIAL_MISSILE_DOOR;
    // Used for transitions without a condition: the state is left once its clip has played
    // through, so events placed at the clip's end belong to that state.
    engine::TransitionOptions atEnd;
    atEnd.hasExitTime = true;
    atEnd.exitTime = 1.0f;
    // DoorOpening and DoorClosing react to no trigger, so a swing is not cut short. A close
    // request made 0.3 s into the 0.6 s opening waits until DoorOpen is reached and then starts
    // the closing clip.
    b.Layer("SpecialMissileDoor")
        .State("DoorClosed", DoorHoldClip(plan, "DoorClosed", false))
        .State("DoorOpening", DoorClip(plan, "OpenSpecialMissileDoor", true))
        .State("DoorOpen", DoorHoldClip(plan, "DoorOpen", true))
        .State("DoorClosing", DoorClip(plan, "CloseSpecialMissileDoor", false))
        .DefaultState("DoorClosed")
        .Transition("DoorClosed", "DoorOpening", {AnimatorCondition::Trigger(open)})
        .Transition("DoorOpening", "DoorOpen", {}, atEnd)
        .Transition("DoorOpen", "DoorClosing", {AnimatorCondition::Trigger(close)})
        .Transition("DoorClosing", "DoorClosed", {}, atEnd)
        // A request for the state the door is already in is used up, so it
        // cannot fire later and swing the door back by surprise.
        .Transition("DoorOpen", "DoorOpen", {AnimatorCondition::Trigger(open)})
        .Transition("DoorClosed", "DoorClosed", {AnimatorCondition::Trigger(close)});

    // A layer per mount lets releases overlap: mount 1 can fire while mount 0 is still in its 0.5
    // s clip. Within one layer only the idle state answers the trigger, so a running release is
    // not restarted.
    for (int i = 0; i < generalMounts; ++i) {
        const std::string idle = "Idle" + std::to_string(i), release = "Release" + std::to_string(i);
        b.Layer("GeneralMount" + std::to_string(i))
            .State(idle)
            .State(release, ReleaseClip(plan, i))
            .DefaultState(idle)
            .Transition(idle, release, {AnimatorCondition::Trigger(FighterAnimationSystem::LaunchGeneralMissileTrigger(i))})
            .Transition(release, idle, {}, atEnd);
    }
    return b.Build();
}

// An unknown model counts as having no general mounts, which leaves a controller with just the
// door layer.
std::shared_ptr<engine::AnimatorController> MakePlayerAircraftController(const std::string& model) {
    const content::JetDesign* d = content::FindDesign(model);
    return MakePlayerAircraftController(model, d ? d->generalMounts : 0);
}
