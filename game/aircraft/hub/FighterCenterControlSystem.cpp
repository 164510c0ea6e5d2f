/*
 * Wiring and per-frame relay between the systems on one aircraft. Awake looks the systems up,
 * Start picks one input system and then subscribes the handlers, so by the time Update runs the
 * choice is settled. Buttons travel as events straight from the input system to the gun, missile
 * and camera systems, while the steering values are polled here and passed on. The stored pointers
 * may be null or may outlive their target, so they go through Live before use. What the binding
 * adds is kept as a list of undo closures that the unbinding runs.
 */
#include "game/aircraft/hub/FighterCenterControlSystem.h"

#include "engine/core/Event.h"
#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/input/Input.h"
#include "game/aircraft/animation/FighterAnimationSystem.h"
#include "game/aircraft/camera/FighterCameraSystem.h"
#include "game/aircraft/flight/FighterFlightSystem.h"
#include "game/aircraft/hud/FighterHUDSystem.h"
#include "game/aircraft/input/FighterGamepadInputSystem.h"
#include "game/aircraft/input/FighterHardwareInputSystem.h"
#include "game/aircraft/input/FighterMobileInputSystem.h"
#include "game/core/AppPlatform.h"
#include "game/core/AutoPilot.h"
#include "game/displays/FighterRadarSystem.h"
#include "game/displays/FighterSateliteSystem.h"
#include "game/weapons/FighterMachineGunSystem.h"
#include "game/weapons/FighterMissileSystem.h"

using namespace engine;

namespace {

// True for a pointer that is set and whose object still exists. The null test comes first, so
// Alive is never asked about a null pointer here.
template <class C>
bool Live(C* c) {
    return c != nullptr && Alive(c);
}

// Subscribes handler->method to `event` of `source` and records how to undo
// exactly that subscription. Skipped when either side is missing.
template <class S, class H, class... A>
void Bind(std::vector<std::function<void()>>& undo, S* source, CallbackList<A...>& event, H* handler,
          void (H::*method)(A...)) {
    // The caller has already formed event from source by the time this test runs. It therefore
    // covers a missing handler, but a source that may be null must be checked before Bind is
    // called.
    if (!Live(source) || !Live(handler)) return;
    CallbackToken token = event.Add(handler, method);
    // A subscription that did not take leaves no undo entry, so the list holds one entry per real
    // connection.
    if (!token.IsValid()) return;
    // The closure keeps the address of the list, not a copy, because the token has to be removed
    // from the very list it was added to. That list is a member of the source, so the closure
    // tests the source first and leaves the list alone once the source is gone.
    CallbackList<A...>* list = &event;
    undo.push_back([source, list, token] {
        if (Alive(source)) list->Remove(token);
    });
}

// First T on `o` or, depth first, on its descendants that are active
// themselves. Walks ActiveSelf rather than ActiveInHierarchy: while a tree
// is being activated the children are not yet marked active when the root's
// components wake up.
template <class T>
T* FindInActiveTree(SceneObject* o) {
    // An inactive object ends the search for its whole branch, so a component on a switched-off
    // model is not found even if its own children are active.
    if (!o->ActiveSelf()) return nullptr;
    // The object itself is asked before its children, so the match nearest the root on a branch
    // wins.
    if (T* t = o->GetComponent<T>()) return t;
    for (Transform* child : o->GetTransform()->Children())
        if (T* t = FindInActiveTree<T>(child->GetObject())) return t;
    return nullptr;
}

} // namespace

// Fills the pointers that all later steps rely on. A failed lookup leaves null, which is allowed:
// it is logged at the end and skipped wherever that system would be used.
void FighterCenterControlSystem::Awake() {
    SceneObject* o = GetObject();
    m_FighterHardwareInputSystem = o->GetComponent<FighterHardwareInputSystem>();
    m_FighterMobileInputSystem = o->GetComponent<FighterMobileInputSystem>();
    m_FighterFlightSystem = o->GetComponent<FighterFlightSystem>();
    m_FighterHUDSystem = o->GetComponent<FighterHUDSystem>();
    m_FighterCameraSystem = o->GetComponent<FighterCameraSystem>();
    m_FighterMachineGunSystem = o->GetComponent<FighterMachineGunSystem>();
    m_FighterMissileSystem = o->GetComponent<FighterMissileSystem>();
    // The one lookup that also searches the children; the others look on the aircraft's own object
    // only.
    m_FighterAnimationSystem = FindInActiveTree<FighterAnimationSystem>(o);
    m_FighterRadarSystem = o->GetComponent<FighterRadarSystem>();
    m_FighterSateliteSystem = o->GetComponent<FighterSateliteSystem>();
    // This system is optional: it is left out of the missing-systems report, so an aircraft
    // without it logs nothing.
    m_FighterGamepadInputSystem = o->GetComponent<FighterGamepadInputSystem>();
    ReportMissingSystems();
}

// An incomplete aircraft is a data error: name what is missing once; the
// hub then leaves out whatever needs the missing system instead of failing.
void FighterCenterControlSystem::ReportMissingSystems() const {
    // The systems have unrelated pointer types, so the table stores them as plain addresses; only
    // the null test needs them.
    struct Entry {
        const void* system;
        const char* name;
    };
    const Entry entries[] = {
        {m_FighterHardwareInputSystem, "FighterHardwareInputSystem"},
        {m_FighterMobileInputSystem, "FighterMobileInputSystem"},
        {m_FighterFlightSystem, "FighterFlightSystem"},
        {m_FighterHUDSystem, "FighterHUDSystem"},
        {m_FighterCameraSystem, "FighterCameraSystem"},
        {m_FighterMachineGunSystem, "FighterMachineGunSystem"},
        {m_FighterMissileSystem, "FighterMissileSystem"},
        {m_FighterAnimationSystem, "FighterAnimationSystem"},
        {m_FighterRadarSystem, "FighterRadarSystem"},
        {m_FighterSateliteSystem, "FighterSateliteSystem"},
    };
    for (const Entry& e : entries)
        if (!e.system) Log::Error("FighterCenterControlSystem on {0}: the aircraft has no {1}", Name(), e.name);
}

// The order matters: the binding subscribes to whichever input system is current, so a choice made
// afterwards would get no button events.
void FighterCenterControlSystem::Start() {
    ChooseInputSystem();
    FighterAllSystemBinding();
}

// The player's choice is made first and stands as the fallback. With no bot, or with a component
// that is not an input system, m_FighterInputSystem keeps that choice.
void FighterCenterControlSystem::ChooseInputSystem() {
    ChoosePlayerInputSystem();
    // A bot pilot, when one is installed, takes the player's place: the
    // player's own input systems keep their flags but get no subscriber.
    if (Component* c = AutoPilot::CreateFor(*GetObject())) {
        // The autopilot arrives as a general component, so its type is checked at run time before
        // it may replace the player's input.
        if (auto* bot = dynamic_cast<FighterBaseInputSystem*>(c)) {
            m_AutoPilotInputSystem = bot;
            m_FighterInputSystem = bot;
        } else {
            Log::Error("FighterCenterControlSystem on {0}: the autopilot is not an input system", Name());
        }
    }
}

// Sets the activity flags of keyboard and touch to opposite values and selects the matching one.
// The selected pointer may be null if the aircraft lacks that system; the binding and Update then
// do nothing with it.
void FighterCenterControlSystem::ChoosePlayerInputSystem() {
    FighterHardwareInputSystem* keyboard = m_FighterHardwareInputSystem;
    FighterMobileInputSystem* touch = m_FighterMobileInputSystem;
    if (Live(keyboard)) keyboard->m_ActiveHardwareFlag = !OpenMobileInputMode;
    if (Live(touch)) touch->ActiveMobileInput(OpenMobileInputMode);
    // Both branches are cast to the shared base because the conditional operator needs one common
    // type.
    m_FighterInputSystem = OpenMobileInputMode ? static_cast<FighterBaseInputSystem*>(touch)
                                               : static_cast<FighterBaseInputSystem*>(keyboard);
    // A phone or tablet overrides OpenMobileInputMode, and the early return keeps the gamepad out
    // of the choice there.
    if (AppPlatform::IsMobilePlatform()) {
        if (Live(keyboard)) keyboard->m_ActiveHardwareFlag = false;
        if (Live(touch)) touch->ActiveMobileInput(true);
        m_FighterInputSystem = touch;
        return;
    }
    // Desktop with keyboard play: a connected gamepad takes over steering
    // and buttons for this aircraft's life. The keyboard system keeps its
    // flag as above, but its events get no subscriber.
    if (!OpenMobileInputMode && Live(m_FighterGamepadInputSystem) && Input::GamepadConnected()) {
        m_FighterGamepadInputSystem->ActiveGamepadInput(true);
        m_FighterInputSystem = m_FighterGamepadInputSystem;
    }
}

void FighterCenterControlSystem::FighterAllSystemBinding() {
    // A second pass would add the same subscriptions again, so it is refused until the unbinding
    // has cleared the flag.
    if (m_Bound) {
        Log::Error("FighterCenterControlSystem on {0}: the systems are already bound", Name());
        return;
    }
    m_Bound = true;
    auto& u = m_Unbind;
    FighterBaseInputSystem* in = Live(m_FighterInputSystem) ? m_FighterInputSystem : nullptr;
    FighterMissileSystem* missile = m_FighterMissileSystem;
    FighterAnimationSystem* anim = m_FighterAnimationSystem;
    // Selects the route of both missile buttons. When true they call the _Animation operations,
    // and the animation system's own events lead back to the missile system further down. Changing
    // the setting later has no effect until the systems are bound again.
    bool viaAnimation = Live(anim) && anim->animationEventLaunchMissile; // read once, here

    // Naming an event of a null source would already be invalid, so the source is checked before
    // the Bind calls, here and in the blocks below.
    if (in) {
        Bind(u, in, in->MachineGunEvent, m_FighterMachineGunSystem, &FighterMachineGunSystem::FireGun);
        Bind(u, in, in->ChangeTargetEvent, missile, &FighterMissileSystem::SwitchTarget);
        Bind(u, in, in->LaunchMissileEvent, missile,
             viaAnimation ? &FighterMissileSystem::LaunchMissile_Animation : &FighterMissileSystem::LaunchMissile);
        Bind(u, in, in->ChangeMissileTypeEvent, missile,
             viaAnimation ? &FighterMissileSystem::SwitchMissileType_Animation
                          : &FighterMissileSystem::SwitchMissileType);
        Bind(u, in, in->ChangeCameraViewEvent, m_FighterCameraSystem, &FighterCameraSystem::ChangeViewInterface);
        Bind(u, in, in->ChangeMapEvent, this, &FighterCenterControlSystem::ChangeMap);
    }
    if (Live(anim)) {
        Bind(u, anim, anim->SwitchMissileTypeEvent, missile, &FighterMissileSystem::SwitchMissileType_AnimationEvent);
        Bind(u, anim, anim->LaunchGeneralMissileEvent, missile,
             &FighterMissileSystem::LaunchGeneralMissileAnimationEvent);
    }
    if (Live(m_FighterCameraSystem))
        Bind(u, m_FighterCameraSystem, m_FighterCameraSystem->IsInCockpitViewEvent, m_FighterHUDSystem,
             &FighterHUDSystem::ShowCockpitHUDInterface);
    if (Live(m_FighterFlightSystem)) {
        Bind(u, m_FighterFlightSystem, m_FighterFlightSystem->Throttle_Brake_Event, m_FighterCameraSystem,
             &FighterCameraSystem::CameraMoveUpdateInterface);
        Bind(u, m_FighterFlightSystem, m_FighterFlightSystem->Collision_Event, m_FighterCameraSystem,
             &FighterCameraSystem::CollisionInterace);
    }
    // Missile and radar are linked both ways: the attack target event goes to the radar, and the
    // radar's item animation event comes back to the missile system.
    if (Live(missile))
        Bind(u, missile, missile->AttackTargetEvent, m_FighterRadarSystem, &FighterRadarSystem::FadeScaleEvent);
    if (Live(m_FighterRadarSystem))
        Bind(u, m_FighterRadarSystem, m_FighterRadarSystem->RadarUIItemAnimationEvent, missile,
             &FighterMissileSystem::RadarSystemUIItemAnimationEvent);
}

// Sources destroyed in the meantime are skipped by the closures themselves. Clearing the list and
// the flag makes a new binding possible.
void FighterCenterControlSystem::FighterAllSystemUnbinding() {
    for (auto& undo : m_Unbind) undo();
    m_Unbind.clear();
    m_Bound = false;
}

// Reads the four controls once and gives the same values to flight and wing animation, so the two
// agree within a frame. Without a live input system neither is called.
void FighterCenterControlSystem::Update() {
    FighterBaseInputSystem* in = m_FighterInputSystem;
    if (!Live(in)) return;
    float speed = in->SpeedControlInput();
    float yaw = in->YawInput();
    float pitch = in->PitchInput();
    float roll = in->RollInput();
    if (Live(m_FighterFlightSystem)) m_FighterFlightSystem->FlightSystemInterface(speed, yaw, pitch, roll);
    if (Live(m_FighterAnimationSystem)) m_FighterAnimationSystem->WingAnimationInterface(speed, yaw, pitch, roll);
}

void FighterCenterControlSystem::ChangeMap() {
    // The index alternates 0, 1, 0: from the initial 0 the first call gives 1, which shows the
    // satellite map and hides the radar map. It advances even if one of the two systems is
    // missing.
    m_MapIndex = (m_MapIndex + 1) % 2;
    bool satellite = m_MapIndex == 1;
    if (Live(m_FighterRadarSystem)) m_FighterRadarSystem->ShowUIMapOnScreen(!satellite);
    if (Live(m_FighterSateliteSystem)) m_FighterSateliteSystem->ShowUIMapOnScreen(satellite);
}

void FighterCenterControlSystem::DisableAllSystem() {
    Component* systems[] = {m_FighterHardwareInputSystem, m_FighterMobileInputSystem, m_FighterFlightSystem,
                            m_FighterAnimationSystem,     m_FighterHUDSystem,         m_FighterCameraSystem,
                            m_FighterMachineGunSystem,    m_FighterMissileSystem,     m_FighterRadarSystem,
                            m_FighterSateliteSystem,
                            // Gamepad steering and the bot stop with the other inputs.
                            m_FighterGamepadInputSystem, m_AutoPilotInputSystem};
    // Entries that are null, such as the bot when none is installed, are passed over.
    for (Component* c : systems)
        if (Live(c)) c->SetEnabled(false);
}
