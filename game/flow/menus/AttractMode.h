#pragma once
// The main menu's attract mode. After a minute without input the bot pilot
// flies a mission with the stored aircraft, area and weather, the way PLAY
// opens it; any key, click, touch or gamepad button brings the menu back,
// and so does the end of the mission once its result has been on screen a
// while. A run started with the bot already in the seat (--autoplay) opens
// straight into a mission and, until the player takes over, flies the next
// one whenever the menu is back; its watcher keys (V view, R map) do not
// end it.
//
// Its object sits at the root of the menu scene; for a session it survives
// the scene changes and goes once the menu is back (the new menu brings its
// own).

#include <cstdint>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"

class MissionManager;
class PlaneSelector;

class AttractMode : public engine::Component {
    ENGINE_COMPONENT(AttractMode)
public:
    enum class State : int32_t { Waiting = 0, Flying = 1, Leaving = 2 };

    // Seconds without input in the menu before the bot takes off.
    float idleSeconds = 60.0f;
    // Seconds an attract mission's result stays on screen before the menu returns.
    float resultSeconds = 6.0f;
    // The menu's aircraft choice, whose play operation opens the mission.
    PlaneSelector* planeSelector = nullptr;

    void Fields(engine::FieldVisitor& v) override;
    void TraceFields(engine::FieldVisitor& v) override;

    State CurrentState() const { return m_State; }
    float IdleTime() const { return m_Idle; }

    // Hands the aircraft to the bot and opens the mission now; false (with
    // an error logged) when there is no mission or no bot to fly it.
    bool BeginFlight();
    // Back to the main menu; `byPlayer` when input asked for it (the bot
    // then leaves the seat for good).
    void EndFlight(bool byPlayer);

    // Input that ends an attract flight: a key going down (V and R too
    // unless `watcherKeysFree`), a click, a new touch, a gamepad button.
    static bool WakeInput(bool watcherKeysFree);
    // Any input at all, held keys, mouse moves and sticks included: what
    // keeps the menu from going idle.
    static bool AnyInput();

protected:
    void Start() override;
    void Update() override;

private:
    void HookMission();

    State m_State = State::Waiting;
    float m_Idle = 0.0f;
    float m_ResultTime = 0.0f;
    bool m_StartAtOnce = false;    // the bot was in the seat when the menu opened
    bool m_InstalledPilot = false; // this session put the bot in the seat
    int64_t m_EndsAtBegin = 0;
    MissionManager* m_Hooked = nullptr;

    // Results of missions flown in any session, counted by listeners on the
    // mission manager's result events (a count, so no listener ever points
    // at a component that is gone).
    static int64_t ms_MissionEnds;
};

template <>
inline const engine::EnumInfo* engine::EnumNames<AttractMode::State>() {
    static EnumInfo info{{{"Waiting", 0}, {"Flying", 1}, {"Leaving", 2}}};
    return &info;
}
