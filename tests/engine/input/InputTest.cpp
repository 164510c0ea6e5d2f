/*
 * Feeds raw key, mouse, touch, gamepad and tilt input into the static Input class and checks what
 * game code would read back. The tests follow one cycle: setters record changes, queries see them
 * at once, and EndFrame drops the one-frame edges, deltas and pointer events while held state
 * stays. Most tests call EndFrame themselves; one lets the engine's module do it through a world
 * step. Mouse and touch also feed a shared list of pointer events, which is checked for order, ids
 * and positions.
 */
#include <gtest/gtest.h>

#include <SDL2/SDL_scancode.h>

#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/input/RegisterInput.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

// Input is static and outlives each test, so it is reset on both sides: before, to start from a
// known state, and after, so that held keys or touches don't leak into other tests.
class InputTest : public ::testing::Test {
protected:
    void SetUp() override { Input::Reset(); }
    void TearDown() override { Input::Reset(); }
};

} // namespace

TEST_F(InputTest, KeyEdgesAndHeldAcrossFrames) {
    Input::SetKey(Key::W, true);
    EXPECT_TRUE(Input::GetKey(Key::W));
    EXPECT_TRUE(Input::GetKeyDown(Key::W));
    EXPECT_FALSE(Input::GetKeyUp(Key::W));
    EXPECT_TRUE(Input::AnyKeyDown());
    Input::EndFrame();

    // Held on: no new edge; a repeated "down" from the platform is no new press.
    Input::SetKey(Key::W, true);
    // The down edge depends on a change of state, not on the call itself, so key repeat can't fire
    // an action twice.
    EXPECT_TRUE(Input::GetKey(Key::W));
    EXPECT_FALSE(Input::GetKeyDown(Key::W));
    EXPECT_TRUE(Input::AnyKey());
    Input::EndFrame();

    Input::SetKey(Key::W, false);
    EXPECT_FALSE(Input::GetKey(Key::W));
    EXPECT_TRUE(Input::GetKeyUp(Key::W));
    Input::EndFrame();
    EXPECT_FALSE(Input::GetKeyUp(Key::W));
    EXPECT_FALSE(Input::AnyKey());
}

TEST_F(InputTest, PressAndReleaseInOneFrameReportsBothEdgesAndIsNotHeld) {
    Input::SetKey(Key::Space, true);
    // Both edges must survive until EndFrame, or a press shorter than a frame would be lost to
    // code that polls once per frame.
    Input::SetKey(Key::Space, false);
    EXPECT_TRUE(Input::GetKeyDown(Key::Space));
    EXPECT_TRUE(Input::GetKeyUp(Key::Space));
    EXPECT_FALSE(Input::GetKey(Key::Space));
    Input::EndFrame();
    EXPECT_FALSE(Input::GetKeyDown(Key::Space));
    EXPECT_FALSE(Input::GetKeyUp(Key::Space));
    EXPECT_FALSE(Input::GetKey(Key::Space));
}

TEST_F(InputTest, ModuleClearsEdgesAtTheEndOfEachEngineFrame) {
    testing_support::TestWorld w;
    ASSERT_NE(InstallInputModule(), nullptr);
    EXPECT_EQ(InstallInputModule(), w.Engine().GetModule<InputModule>()); // idempotent
    Input::SetKey(Key::E, true);
    // No EndFrame call here: the edge goes away only because the installed module ends the input
    // frame during the step.
    w.Step();
    EXPECT_FALSE(Input::GetKeyDown(Key::E));
    EXPECT_TRUE(Input::GetKey(Key::E));
}

TEST_F(InputTest, KeyNamesRoundTripAndAliases) {
    // Walks the enum by number, so it relies on the values running without gaps up to Count. Two
    // keys sharing a name would fail here, as the name can lead back to only one of them.
    for (int i = 1; i < static_cast<int>(Key::Count); ++i) {
        Key k = static_cast<Key>(i);
        EXPECT_EQ(KeyFromName(KeyName(k)), k) << KeyName(k);
    }
    // Lookup accepts other spellings than KeyName's own: lower case, spaces, short forms and
    // single characters. Unknown and empty names give None.
    EXPECT_EQ(KeyFromName("w"), Key::W);
    EXPECT_EQ(KeyFromName("Left Control"), Key::LeftControl);
    EXPECT_EQ(KeyFromName("ctrl"), Key::LeftControl);
    EXPECT_EQ(KeyFromName("up"), Key::UpArrow);
    EXPECT_EQ(KeyFromName("7"), Key::Alpha7);
    EXPECT_EQ(KeyFromName("-"), Key::Minus);
    EXPECT_EQ(KeyFromName("NoSuchKey"), Key::None);
    EXPECT_EQ(KeyFromName(""), Key::None);
}

TEST_F(InputTest, SdlScancodesMapToKeys) {
    EXPECT_EQ(FromSdlScancode(SDL_SCANCODE_W), Key::W);
    // SDL numbers the digit row 1 to 9 and then 0, so 0 can't be reached by counting up from a
    // zero key.
    EXPECT_EQ(FromSdlScancode(SDL_SCANCODE_0), Key::Alpha0);
    EXPECT_EQ(FromSdlScancode(SDL_SCANCODE_1), Key::Alpha1);
    EXPECT_EQ(FromSdlScancode(SDL_SCANCODE_LCTRL), Key::LeftControl);
    EXPECT_EQ(FromSdlScancode(SDL_SCANCODE_F12), Key::F12);
    EXPECT_EQ(FromSdlScancode(SDL_SCANCODE_UP), Key::UpArrow);
    // Values outside SDL's scancode range, below or above, must give None.
    EXPECT_EQ(FromSdlScancode(-5), Key::None);
    EXPECT_EQ(FromSdlScancode(100000), Key::None);
}

TEST_F(InputTest, MouseIsPointerMinusOneAndLeftButtonMakesPointerEvents) {
    Input::SetMousePosition({10, 20});
    Input::SetMouseButton(MouseButton::Left, true);
    Input::SetMousePosition({15, 22});
    Input::SetMouseButton(MouseButton::Left, false);
    Input::SetMouseButton(MouseButton::Right, true); // not a UI pointer
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_TRUE(Input::GetMouseButton(MouseButton::Right));
    // The delta adds up over the frame from the reset position (0, 0): (10, 20) plus (5, 2) makes
    // (15, 22).
    EXPECT_EQ(Input::MouseDelta(), Vector2(15, 22));

    const auto& ev = Input::PointerEvents();
    // Two moves, a down and an up; the right button adds nothing. Each event keeps the position of
    // its own moment, so the down stays at (10, 20) after the later move.
    ASSERT_EQ(ev.size(), 4u);
    EXPECT_EQ(ev[0].type, PointerEvent::Type::Move);
    EXPECT_EQ(ev[1].type, PointerEvent::Type::Down);
    EXPECT_EQ(ev[1].position, Vector2(10, 20));
    EXPECT_EQ(ev[2].type, PointerEvent::Type::Move);
    EXPECT_EQ(ev[3].type, PointerEvent::Type::Up);
    EXPECT_EQ(ev[3].pointerId, -1);
    EXPECT_EQ(ev[3].position, Vector2(15, 22));

    Input::EndFrame();
    EXPECT_TRUE(Input::PointerEvents().empty());
    EXPECT_EQ(Input::MouseDelta(), Vector2(0, 0));
    // The position is lasting state, so EndFrame clears the delta but leaves this alone.
    EXPECT_EQ(Input::MousePosition(), Vector2(15, 22));
}

TEST_F(InputTest, TouchPhasesOverFrames) {
    Input::TouchBegin(3, {100, 100});
    Input::TouchBegin(7, {500, 100});
    ASSERT_EQ(Input::TouchCount(), 2);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
    Input::EndFrame();

    // EndFrame turns Began into Stationary when the finger has not moved. FindTouch takes the
    // finger id, whereas GetTouch takes an index into the current touches.
    EXPECT_EQ(Input::FindTouch(3)->phase, TouchPhase::Stationary);
    Input::TouchMove(3, {110, 105});
    EXPECT_EQ(Input::FindTouch(3)->phase, TouchPhase::Moved);
    EXPECT_EQ(Input::FindTouch(3)->deltaPosition, Vector2(10, 5));
    // The press position stays where the finger landed, so the whole drag can be measured from it,
    // while the delta covers only the latest movement.
    EXPECT_EQ(Input::FindTouch(3)->pressPosition, Vector2(100, 100));
    EXPECT_EQ(Input::FindTouch(7)->phase, TouchPhase::Stationary);
    Input::TouchCancel(7);
    Input::EndFrame();

    EXPECT_EQ(Input::TouchCount(), 1);
    Input::TouchEnd(3, {110, 105});
    // An ended touch can still be read until EndFrame removes it, which gives polling code one
    // frame to see the end.
    EXPECT_EQ(Input::FindTouch(3)->phase, TouchPhase::Ended);
    Input::EndFrame();
    EXPECT_EQ(Input::TouchCount(), 0);
}

TEST_F(InputTest, TapWithinOneFrameGivesDownAndUpPointerEvents) {
    Input::TouchBegin(1, {50, 60});
    Input::TouchEnd(1, {50, 60});
    // The touch is still listed though it has already ended, and its phase goes straight to Ended;
    // only the event list shows that it also began in this frame.
    ASSERT_EQ(Input::TouchCount(), 1);
    EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
    const auto& ev = Input::PointerEvents();
    ASSERT_EQ(ev.size(), 2u);
    EXPECT_EQ(ev[0].type, PointerEvent::Type::Down);
    EXPECT_EQ(ev[1].type, PointerEvent::Type::Up);
    EXPECT_EQ(ev[1].pointerId, 1);
}

TEST_F(InputTest, BadTouchCallsAreHarmless) {
    LogCapture cap;
    Input::TouchMove(9, {1, 1});  // never began
    Input::TouchEnd(9, {1, 1});
    Input::TouchBegin(-2, {1, 1}); // negative ids belong to the mouse
    EXPECT_EQ(Input::TouchCount(), 0);
    EXPECT_EQ(Input::GetTouch(4).fingerId, 0);
    EXPECT_EQ(cap.Errors().size(), 2u);

    // A second begin without an end cancels the first in the event stream.
    Input::TouchBegin(2, {1, 1});
    Input::TouchBegin(2, {5, 5});
    EXPECT_EQ(Input::TouchCount(), 1);
    const auto& ev = Input::PointerEvents();
    // The events are the first down, its cancel and the new down, so a listener never gets two
    // downs in a row for one pointer.
    ASSERT_EQ(ev.size(), 3u);
    EXPECT_EQ(ev[1].type, PointerEvent::Type::Cancel);
}

TEST_F(InputTest, GamepadAxesButtonsAndDisconnect) {
    Input::SetGamepadAxis(GamepadAxis::LeftX, 0.5f); // not connected: reads 0
    EXPECT_EQ(Input::GetGamepadAxis(GamepadAxis::LeftX), 0.0f);
    Input::SetGamepadConnected(true);
    // The 0.5 set while disconnected was kept and shows up once the pad connects.
    EXPECT_EQ(Input::GamepadLeftStick(), Vector2(0.5f, 0.0f));
    Input::SetGamepadAxis(GamepadAxis::RightY, -3.0f);
    Input::SetGamepadAxis(GamepadAxis::LeftTrigger, -0.5f);
    // Sticks are clamped to -1..1 and triggers to 0..1, so -3 reads as -1 and a trigger at -0.5
    // reads as 0.
    EXPECT_EQ(Input::GetGamepadAxis(GamepadAxis::RightY), -1.0f);
    EXPECT_EQ(Input::GetGamepadAxis(GamepadAxis::LeftTrigger), 0.0f);
    Input::SetGamepadButton(GamepadButton::A, true);
    EXPECT_TRUE(Input::GetGamepadButtonDown(GamepadButton::A));
    Input::EndFrame();
    EXPECT_TRUE(Input::GetGamepadButton(GamepadButton::A));
    Input::SetGamepadConnected(false);
    EXPECT_FALSE(Input::GetGamepadButton(GamepadButton::A));
    // Disconnecting releases held buttons with an up edge, so code waiting for the release is not
    // left hanging.
    EXPECT_TRUE(Input::GetGamepadButtonUp(GamepadButton::A));
}

TEST_F(InputTest, SimulatedTiltFromKeys) {
    Input::SetAcceleration({0.1f, 0.2f, -0.9f});
    Input::Update(0.1f); // simulation off: the fed value stays
    EXPECT_EQ(Input::Acceleration(), Vector3(0.1f, 0.2f, -0.9f));

    auto& sim = Input::Simulation();
    sim.enabled = true;
    // A step of zero time is enough to replace the fed value with the rest pose.
    Input::Update(0.0f);
    // At rest the device leans back by restPitchDegrees: rotating the reading
    // forward by that angle about x gives a level y of 0.
    Vector3 a = Input::Acceleration();
    float th = glm::radians(sim.restPitchDegrees);
    // A reading of (0, -sin th, -cos th) meets this: -sin th cos th + cos th sin th = 0. The
    // length check below confirms gravity stays at 1 g.
    EXPECT_NEAR(a.y * std::cos(th) - a.z * std::sin(th), 0.0f, 1e-5f);
    EXPECT_NEAR(a.x, 0.0f, 1e-6f);
    EXPECT_NEAR(glm::length(a), 1.0f, 1e-5f);

    Input::SetKey(sim.tiltRight, true);
    // 100 steps of 0.02 make 2 seconds, long enough for the tilt to reach its limit, where x is
    // the sine of the largest angle.
    for (int i = 0; i < 100; ++i) Input::Update(0.02f);
    EXPECT_NEAR(Input::Acceleration().x, std::sin(glm::radians(sim.maxTiltDegrees)), 1e-5f);
    Input::SetKey(sim.tiltRight, false);
    // With the key up, the same 2 seconds bring the tilt back to level.
    for (int i = 0; i < 100; ++i) Input::Update(0.02f);
    EXPECT_NEAR(Input::Acceleration().x, 0.0f, 1e-5f);
}
