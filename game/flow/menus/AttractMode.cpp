/*
 * Runs a three-state machine, from waiting to flying to leaving, in one update per frame. Waiting
 * adds up idle time until a flight begins; flying watches for input and for a change in the count
 * of finished missions; leaving lasts until the menu scene is active, and then the object destroys
 * itself. In between, the object outlives its scene, so it must not keep pointers into the menu.
 * Who put the bot in the seat decides which keys end the flight and whether the bot stays for the
 * next one.
 */
#include "game/flow/menus/AttractMode.h"

#include "engine/audio/AudioModule.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "game/core/AutoPilot.h"
#include "game/flow/menus/LoadingHelper.h"
#include "game/flow/menus/PlaneSelector.h"
#include "game/flow/mission/MissionManager.h"

using engine::Input;
using engine::Key;

// Only compared with the value noted at take-off, never reset: if a flight begins at 3, the change
// to 4 starts its result timer.
int64_t AttractMode::ms_MissionEnds = 0;

namespace {

// Sticks rarely rest at exactly zero; an axis at 0.15 is ignored, one at 0.25 keeps the menu
// awake.
constexpr float STICK_DEAD_ZONE = 0.2f;

bool AnyGamepadButton(bool down) {
    for (int b = 0; b < static_cast<int>(engine::GamepadButton::Count); ++b) {
        const auto button = static_cast<engine::GamepadButton>(b);
        if (down ? Input::GetGamepadButtonDown(button) : Input::GetGamepadButton(button)) return true;
    }
    return false;
}

bool AnyMouseButton(bool down) {
    for (int b = 0; b < 3; ++b)
        if (down ? Input::GetMouseButtonDown(b) : Input::GetMouseButton(b)) return true;
    return false;
}

} // namespace

void AttractMode::Fields(engine::FieldVisitor& v) {
    engine::Field(v, "idleSeconds", idleSeconds);
    engine::Field(v, "resultSeconds", resultSeconds);
    engine::Field(v, "planeSelector", planeSelector);
}

void AttractMode::TraceFields(engine::FieldVisitor& v) {
    engine::Field(v, "state", m_State);
    engine::Field(v, "idle", m_Idle);
}

// Reacts only to things that begin in this frame, unlike `AnyInput`: a key held since before the
// flight, a mouse move or a stick does not end it.
bool AttractMode::WakeInput(bool watcherKeysFree) {
    for (int k = 1; k < static_cast<int>(Key::Count); ++k) {
        const Key key = static_cast<Key>(k);
        if (watcherKeysFree && (key == Key::V || key == Key::R)) continue;
        if (Input::GetKeyDown(key)) return true;
    }
    if (AnyMouseButton(true) || AnyGamepadButton(true)) return true;
    for (const engine::Touch& t : Input::Touches())
        if (t.phase == engine::TouchPhase::Began) return true;
    return false;
}

bool AttractMode::AnyInput() {
    if (Input::AnyKey() || Input::AnyKeyDown() || AnyMouseButton(false) || AnyMouseButton(true)) return true;
    if (Input::MouseDelta() != engine::Vector2(0.0f) || Input::MouseScrollDelta() != engine::Vector2(0.0f)) return true;
    if (Input::TouchCount() > 0 || AnyGamepadButton(false) || AnyGamepadButton(true)) return true;
    for (int a = 0; a < static_cast<int>(engine::GamepadAxis::Count); ++a)
        if (std::abs(Input::GetGamepadAxis(static_cast<engine::GamepadAxis>(a))) > STICK_DEAD_ZONE) return true;
    return false;
}

void AttractMode::Start() {
    // The bot is already in the seat: the run asked for it (--autoplay),
    // or an unattended session is flying one mission after another.
    m_StartAtOnce = AutoPilot::IsInstalled();
}

bool AttractMode::BeginFlight() {
    if (m_State != State::Waiting) return false;
    // Reset before the checks, so a failed attempt waits another full `idleSeconds` instead of
    // trying again, and logging, every frame.
    m_Idle = 0.0f;
    if (!planeSelector || !engine::Alive(planeSelector)) {
        engine::Log::Error("AttractMode on {0}: planeSelector is not set; the attract mode has no mission to open",
                           Name());
        return false;
    }
    engine::Engine* e = engine::Engine::Current();
    if (!e) {
        engine::Log::Error("AttractMode on {0}: no engine is running", Name());
        return false;
    }
    const bool seated = AutoPilot::IsInstalled();
    if (!seated && !AutoPilot::InstallDefault()) {
        engine::Log::Error("AttractMode on {0}: there is no bot pilot to fly the mission; staying in the menu", Name());
        return false;
    }
    planeSelector->LoadGame();
    if (!planeSelector->IsLoading()) { // it said why
        // Undoes only an installation made a few lines above; a bot that was already seated stays.
        if (!seated) AutoPilot::Uninstall();
        return false;
    }
    m_InstalledPilot = !seated;
    planeSelector = nullptr; // it goes with the menu
    // Noted before the flight, so results of earlier missions do not count for this one.
    m_EndsAtBegin = ms_MissionEnds;
    m_ResultTime = 0.0f;
    m_Hooked = nullptr;
    m_State = State::Flying;
    // Without this the scene change would destroy this component and nobody would watch the flight
    // or bring the menu back.
    e->Scenes().DontDestroyOnLoad(GetObject());
    return true;
}

void AttractMode::EndFlight(bool byPlayer) {
    if (m_State != State::Flying) return;
    m_State = State::Leaving;
    // A player who asked for the menu has the aircraft back for good; an
    // unattended session gives the seat back to whoever had it.
    if (byPlayer || m_InstalledPilot) AutoPilot::Uninstall();
    if (MissionManager* mission = MissionManager::GetInstance(); mission && mission->IsPaused())
        mission->UnPauseGame();
    // A demo's end is no player's visit to the menu: no advert occasion.
    LoadingHelper::SetName(LoadingHelper::MAIN_MENU_SCENE);
    if (engine::Engine* e = engine::Engine::Current()) e->Scenes().LoadScene(LoadingHelper::LOADING_SCENE_INDEX);
}

// Called every frame of the flight, since the mission manager may appear only after the loading
// screen. The remembered pointer keeps one manager from being hooked twice in a row, which would
// count each result double; a different manager gets its own listeners.
void AttractMode::HookMission() {
    MissionManager* mission = MissionManager::GetInstance();
    if (!mission || mission == m_Hooked) return;
    m_Hooked = mission;
    auto count = [](const engine::OperationArg&) { ++ms_MissionEnds; };
    mission->missionSuccessEvent.AddListener(count);
    mission->missionFailureEvent.AddListener(count);
}

void AttractMode::Update() {
    // Unscaled time, so the idle and result timers also run while the game is paused.
    const float dt = engine::Time::UnscaledDeltaTime();
    switch (m_State) {
    case State::Waiting:
        if (m_StartAtOnce) {
            // Cleared before the attempt: if it fails, the menu falls back to the normal idle
            // wait.
            m_StartAtOnce = false;
            BeginFlight();
            return;
        }
        m_Idle = AnyInput() ? 0.0f : m_Idle + dt;
        if (m_Idle >= idleSeconds) BeginFlight();
        return;
    case State::Flying:
        HookMission();
        if (WakeInput(!m_InstalledPilot)) {
            EndFlight(true);
            return;
        }
        if (ms_MissionEnds != m_EndsAtBegin) {
            m_ResultTime += dt;
            if (m_ResultTime >= resultSeconds) EndFlight(false);
        }
        return;
    case State::Leaving: {
        // A pause asked for in the frame that left would hold the loading
        // scene, which waits in game time.
        if (engine::Time::TimeScale() == 0.0f) {
            engine::Time::SetTimeScale(1.0f);
            engine::Audio::SetPauseAll(false);
        }
        engine::Engine* e = engine::Engine::Current();
        engine::Scene* active = e ? e->Scenes().ActiveScene() : nullptr;
        // The session ends here once the menu is back, or when there is no active scene; until
        // then the state repeats each frame.
        if (!active || active->Name() == LoadingHelper::MAIN_MENU_SCENE) engine::Scene::Destroy(GetObject());
        return;
    }
    }
}
