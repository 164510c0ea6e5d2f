/*
 * Drives the keyboard and gamepad input systems through simulated device state and checks the
 * control values and events they give out. A test sets keys or axes, then steps the world, because
 * the systems take in the change during a step. Keyboard axes ramp by 3 units a second, 0.06 per
 * 0.02 s frame, and stop at 0 and at plus or minus 1; most expected numbers follow from that.
 * Gamepad axes take their value within a single frame. Several tests cover key changes that happen
 * within one frame or while the system is off.
 */
#include <cmath>

#include "tests/game/aircraft/hub/AircraftTestSupport.h"

using namespace engine;
using namespace aircraft_test;

namespace {

// A keyboard system on its own, switched on, stepped at 50 frames a second.
class KeyboardTest : public AircraftWorld {
protected:
    // The base class prepares the world in which the object is created, so it goes first. The flag
    // has to be set as well, since the system ignores keys while it is false.
    void SetUp() override {
        AircraftWorld::SetUp();
        keyboard = w.Create("Jet")->AddComponent<FighterHardwareInputSystem>();
        keyboard->m_ActiveHardwareFlag = true;
        keyboard->MachineGunEvent.Add([this](bool held) { gun.push_back(held); });
        keyboard->LaunchMissileEvent.Add([this] { events.push_back("launch"); });
        keyboard->ChangeTargetEvent.Add([this] { events.push_back("target"); });
        keyboard->ChangeMissileTypeEvent.Add([this] { events.push_back("type"); });
        keyboard->ChangeCameraViewEvent.Add([this] { events.push_back("view"); });
        keyboard->ChangeMapEvent.Add([this] { events.push_back("map"); });
    }
    FighterHardwareInputSystem* keyboard = nullptr;
    // Gun reports arrive every frame and are kept apart, so that the other list shows just the
    // one-shot events in the order they were raised.
    std::vector<bool> gun;
    std::vector<std::string> events;
};

} // namespace

TEST_F(KeyboardTest, AxisReachesFullDeflectionInAThirdOfASecondAndReturns) {
    Input::SetKey(Key::W, true);
    // 16 frames give 16 x 0.06 = 0.96. The 17th would make 1.02 and is clamped, which is why the
    // next check can ask for exactly 1.
    w.Step(16); // 0.32 s
    EXPECT_NEAR(keyboard->SpeedControlInput(), 0.96f, 1e-4f);
    w.Step(1);
    EXPECT_EQ(keyboard->SpeedControlInput(), 1.0f);
    w.Step(33); // held for one second in all
    EXPECT_EQ(keyboard->SpeedControlInput(), 1.0f);
    Input::SetKey(Key::W, false);
    // The way back has the same rate: 1 - 0.96 = 0.04, and the 17th frame stops at 0 instead of
    // overshooting to -0.02.
    w.Step(16);
    EXPECT_NEAR(keyboard->SpeedControlInput(), 0.04f, 1e-4f);
    w.Step(1);
    EXPECT_EQ(keyboard->SpeedControlInput(), 0.0f);
}

TEST_F(KeyboardTest, BothKeysHoldTheValue) {
    Input::SetKey(Key::I, true);
    w.Step(5); // 0.3
    Input::SetKey(Key::K, true);
    // Opposite keys freeze the axis rather than cancel it. If K won, 20 frames would take it from
    // 0.3 to -0.9; if the axis were returning, it would be 0.
    w.Step(20);
    EXPECT_NEAR(keyboard->PitchInput(), 0.3f, 1e-4f);
}

TEST_F(KeyboardTest, KeyTable) {
    struct Case {
        Key key;
        float speed, yaw, pitch, roll;
    } cases[] = {{Key::W, 1, 0, 0, 0},  {Key::S, -1, 0, 0, 0}, {Key::D, 0, 1, 0, 0},  {Key::A, 0, -1, 0, 0},
                 {Key::I, 0, 0, 1, 0},  {Key::K, 0, 0, -1, 0}, {Key::J, 0, 0, 0, 1},  {Key::L, 0, 0, 0, -1}};
    // 20 frames cover 1.2 units, more than the full range, so exact comparison works. The 20
    // frames after the release bring the axis back to 0 before the next key. All four values are
    // compared, so a key that also moved another axis would show up.
    for (const Case& c : cases) {
        SCOPED_TRACE(KeyName(c.key));
        Input::SetKey(c.key, true);
        w.Step(20);
        EXPECT_EQ(keyboard->SpeedControlInput(), c.speed);
        EXPECT_EQ(keyboard->YawInput(), c.yaw);
        EXPECT_EQ(keyboard->PitchInput(), c.pitch);
        EXPECT_EQ(keyboard->RollInput(), c.roll);
        Input::SetKey(c.key, false);
        w.Step(20);
    }
}

TEST_F(KeyboardTest, GunEveryFrameAndOneShotKeysInOrder) {
    Input::SetKey(Key::LeftControl, true);
    w.Step(3);
    Input::SetKey(Key::LeftControl, false);
    w.Step(2);
    EXPECT_EQ(gun, (std::vector<bool>{true, true, true, false, false}));

    // All five keys go down before the same step, so the expected list also fixes the order of
    // events raised within one frame.
    for (Key k : {Key::R, Key::V, Key::Q, Key::E, Key::Space}) Input::SetKey(k, true);
    w.Step(3); // held keys fire once, on the frame they go down
    EXPECT_EQ(events, (std::vector<std::string>{"launch", "target", "type", "view", "map"}));
}

TEST_F(KeyboardTest, QuickTapDoesNotLeaveTheAxisStuck) {
    w.Step();
    // Both changes fall between two steps, so the system has to handle a press and a release in
    // the same frame. The press still counts for one step of 0.06; if the release were lost, the
    // axis would go on climbing.
    Input::SetKey(Key::J, true);
    Input::SetKey(Key::J, false); // pressed and released within one frame
    w.Step();
    EXPECT_NEAR(keyboard->RollInput(), 0.06f, 1e-4f); // a nudge for that frame
    w.Step(5);
    EXPECT_EQ(keyboard->RollInput(), 0.0f);
    EXPECT_FALSE(keyboard->rollAxis.negativeButtonIsDown);
}

TEST_F(KeyboardTest, KeyReleasedWhileOffDoesNotHoldTheAxis) {
    // Both ways of switching off must behave alike. Each pass ends with the system on, the key up
    // and the axis at 0, which is where the next one starts.
    for (bool viaDisable : {false, true}) {
        SCOPED_TRACE(viaDisable ? "component disabled" : "flag off");
        Input::SetKey(Key::I, true);
        w.Step(20);
        ASSERT_EQ(keyboard->PitchInput(), 1.0f);
        if (viaDisable) keyboard->SetEnabled(false);
        else keyboard->m_ActiveHardwareFlag = false;
        Input::SetKey(Key::I, false);
        w.Step(3); // the release happens unseen
        if (viaDisable) keyboard->SetEnabled(true);
        else keyboard->m_ActiveHardwareFlag = true;
        w.Step();
        // 1 - 0.06 = 0.94: the value stood still during the three frames off and began to fall on
        // the first frame back. Had it kept falling while off, it would be lower.
        EXPECT_NEAR(keyboard->PitchInput(), 0.94f, 1e-4f); // already returning
        w.Step(17);
        EXPECT_EQ(keyboard->PitchInput(), 0.0f);
    }
}

TEST_F(KeyboardTest, KeyHeldWhenSwitchedOnCountsAsUpUntilPressedAgain) {
    keyboard->m_ActiveHardwareFlag = false;
    Input::SetKey(Key::K, true);
    w.Step(3);
    keyboard->m_ActiveHardwareFlag = true;
    w.Step(10);
    // If the held key counted, ten frames would have brought the axis to -0.6.
    EXPECT_EQ(keyboard->PitchInput(), 0.0f);
    Input::SetKey(Key::K, false);
    // This step puts the release and the new press in separate frames.
    w.Step();
    Input::SetKey(Key::K, true);
    w.Step(20);
    EXPECT_EQ(keyboard->PitchInput(), -1.0f);
}

TEST_F(KeyboardTest, SwitchedOffDoesNothing) {
    keyboard->m_ActiveHardwareFlag = false;
    Input::SetKey(Key::W, true);
    Input::SetKey(Key::Space, true);
    Input::SetKey(Key::LeftControl, true);
    w.Step(20);
    EXPECT_EQ(keyboard->SpeedControlInput(), 0.0f);
    // Not even the false reports that an active system sends on each frame may arrive.
    EXPECT_TRUE(gun.empty());
    EXPECT_TRUE(events.empty());
}

TEST_F(KeyboardTest, GamepadFeedsTheSameValuesAndEvents) {
    auto* pad = w.Create("Pad")->AddComponent<FighterGamepadInputSystem>();
    pad->ActiveGamepadInput(true);
    std::vector<std::string> padEvents;
    std::vector<bool> padGun;
    // These callbacks hold references to the local lists, so the world must not be stepped once
    // this test body has ended.
    pad->MachineGunEvent.Add([&](bool b) { padGun.push_back(b); });
    pad->LaunchMissileEvent.Add([&] { padEvents.push_back("launch"); });
    pad->ChangeTargetEvent.Add([&] { padEvents.push_back("target"); });
    pad->ChangeMissileTypeEvent.Add([&] { padEvents.push_back("type"); });
    pad->ChangeCameraViewEvent.Add([&] { padEvents.push_back("view"); });
    pad->ChangeMapEvent.Add([&] { padEvents.push_back("map"); });
    Input::SetGamepadConnected(true);

    // The dead zone's edge follows from the half-travel check further down: (0.575 - 0.15) / 0.85
    // = 0.5, so the last row's 0.1 lies inside it.
    struct Case {
        GamepadAxis axis;
        float value;
        float speed, yaw, pitch, roll;
    } cases[] = {
        {GamepadAxis::LeftY, -1.0f, 0, 0, 1, 0},        // stick back: nose up
        {GamepadAxis::LeftY, 1.0f, 0, 0, -1, 0},        // stick forward: nose down
        {GamepadAxis::LeftX, -1.0f, 0, 0, 0, 1},        // stick left: roll left, as J
        {GamepadAxis::RightX, 1.0f, 0, 1, 0, 0},        // yaw right, as D
        {GamepadAxis::RightTrigger, 1.0f, 1, 0, 0, 0},  // throttle, as W
        {GamepadAxis::LeftTrigger, 1.0f, -1, 0, 0, 0},  // brake, as S
        {GamepadAxis::LeftX, 0.1f, 0, 0, 0, 0},         // inside the dead zone
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.axis));
        Input::SetGamepadAxis(c.axis, c.value);
        // One step is enough because a gamepad axis does not ramp. The reset to 0 below is picked
        // up by the next case's step, together with its new value.
        w.Step();
        EXPECT_FLOAT_EQ(pad->SpeedControlInput(), c.speed);
        EXPECT_FLOAT_EQ(pad->YawInput(), c.yaw);
        EXPECT_FLOAT_EQ(pad->PitchInput(), c.pitch);
        EXPECT_FLOAT_EQ(pad->RollInput(), c.roll);
        Input::SetGamepadAxis(c.axis, 0.0f);
    }
    // Half travel past the dead zone, shaped for fine control.
    EXPECT_NEAR(pad->Shape(0.575f), std::pow(0.5f, 1.5f), 1e-5f);
    // NaN fails every ordered comparison, so it can slip past a plain range check and would then
    // spread into the controls.
    EXPECT_EQ(pad->Shape(NAN), 0.0f);

    // The steps in the loop above have already reported the gun as released, once per frame.
    padGun.clear();
    Input::SetGamepadButton(GamepadButton::RightShoulder, true);
    w.Step(2);
    Input::SetGamepadButton(GamepadButton::RightShoulder, false);
    w.Step();
    EXPECT_EQ(padGun, (std::vector<bool>{true, true, false}));
    // The event list was not cleared, so the check below also shows that moving the axes raised
    // none of these events.
    for (GamepadButton b : {GamepadButton::Back, GamepadButton::Y, GamepadButton::LeftShoulder, GamepadButton::X,
                            GamepadButton::A})
        Input::SetGamepadButton(b, true);
    w.Step(2);
    EXPECT_EQ(padEvents, (std::vector<std::string>{"launch", "target", "type", "view", "map"}));
}
