// The attract mode's sense of input, and what it does when it has nothing
// to fly. Whole sessions from the real menu are in tests/app.

#include <gtest/gtest.h>

#include <functional>

#include "engine/core/Core.h"
#include "engine/input/Input.h"
#include "game/core/AutoPilot.h"
#include "game/flow/menus/AttractMode.h"
#include "tests/support/TestWorld.h"

using engine::Input;
using engine::Key;

namespace {

TEST(AttractModeInput, KeysClicksTouchesAndButtonsWakeTheMenuMovesOnlyKeepItAwake) {
    struct Case {
        const char* what;
        std::function<void()> feed;
        bool wakes;        // ends a flight the idle menu started
        bool wakesAutoplay; // ends a flight --autoplay started (V and R are the watcher's)
        bool busy;         // keeps the menu from going idle
    };
    const Case cases[] = {
        {"nothing", [] {}, false, false, false},
        {"a key press", [] { Input::SetKey(Key::W, true); }, true, true, true},
        {"the view key", [] { Input::SetKey(Key::V, true); }, true, false, true},
        {"the map key", [] { Input::SetKey(Key::R, true); }, true, false, true},
        {"a click", [] { Input::SetMouseButton(engine::MouseButton::Left, true); }, true, true, true},
        {"a touch", [] { Input::TouchBegin(3, engine::Vector2(100, 100)); }, true, true, true},
        {"a gamepad button", [] { Input::SetGamepadButton(engine::GamepadButton::A, true); }, true, true, true},
        {"a mouse move", [] { Input::SetMousePosition(engine::Vector2(40, 40)); }, false, false, true},
        {"a stick pushed",
         [] {
             Input::SetGamepadConnected(true);
             Input::SetGamepadAxis(engine::GamepadAxis::LeftX, 0.8f);
         },
         false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Input::Reset();
        Input::SetMousePosition(engine::Vector2(10, 10));
        Input::EndFrame(); // the pointer's rest position is no movement
        c.feed();
        EXPECT_EQ(AttractMode::WakeInput(false), c.wakes);
        EXPECT_EQ(AttractMode::WakeInput(true), c.wakesAutoplay);
        EXPECT_EQ(AttractMode::AnyInput(), c.busy);
    }
    Input::Reset();
}

TEST(AttractModeIdle, WithoutAMissionToOpenItSaysSoStaysInTheMenuAndLeavesTheSeatAlone) {
    AutoPilot::Uninstall();
    AutoPilot::SetDefault([](engine::SceneObject&) -> engine::Component* { return nullptr; });
    Input::Reset();
    testing_support::TestWorld w;
    auto* attract = w.Create("AttractMode")->AddComponent<AttractMode>();
    attract->idleSeconds = 1.0f;
    engine::LogCapture log;
    // Input holds the idle clock at zero.
    for (int i = 0; i < 100; ++i) {
        Input::SetKey(Key::Space, i % 2 == 0);
        w.Step(1, 0.02f);
    }
    EXPECT_LT(attract->IdleTime(), 0.05f);
    Input::Reset();
    w.Step(60, 0.02f);
    EXPECT_TRUE(log.Contains("AttractMode on AttractMode: planeSelector is not set; the attract mode has no mission to open"));
    EXPECT_EQ(attract->CurrentState(), AttractMode::State::Waiting);
    EXPECT_LT(attract->IdleTime(), 0.5f); // the count starts again
    EXPECT_FALSE(AutoPilot::IsInstalled());
    AutoPilot::SetDefault(nullptr);
}

} // namespace
