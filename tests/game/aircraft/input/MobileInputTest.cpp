/*
 * Drives the fighter's touch input system through simulated touches, device tilt, stored
 * preferences and handedness changes, and checks what it reports. A test stores its preferences,
 * calls Build to create the controls and the input system, activates the mobile input and then
 * steps the world so that the input is computed. Continuous values such as pitch, roll and thrust
 * are read back from the input system, while its events are collected in two vectors of the
 * fixture. The order matters: handedness is read at creation, so a value meant for the start must
 * be stored before Build. The two tilt functions are also checked alone, without a scene.
 */
#include <gmock/gmock.h>

#include <cmath>
#include <filesystem>

#include "engine/data/Preferences.h"
#include "engine/ui/Slider.h"
#include "game/aircraft/RegisterAircraft.h"
#include "game/aircraft/controls/VirtualButton.h"
#include "game/aircraft/controls/VirtualJoyStick.h"
#include "game/aircraft/input/FighterMobileInputSystem.h"
#include "game/weapons/hud/MachineGunStateUISettings.h"
#include "game/weapons/hud/MissileStateUISettings.h"
#include "game/weapons/RegisterWeapons.h"
#include "tests/game/aircraft/controls/ControlsTestSupport.h"

using namespace engine;

namespace {

// The touch controls of a mission scene on a 1280x720 overlay: a full-screen
// panel with a stick on the right, five buttons, a gun button, a slider,
// the state displays and the widgets that follow the handedness.
class MobileInputTest : public controls_test::ControlsWorld {
protected:
    // Gives the test an empty preference store of its own. The test name is part of the folder
    // name, so tests of this fixture do not read each other's values.
    void SetUp() override {
        ControlsWorld::SetUp();
        RegisterAircraftTypes();
        RegisterWeaponTypes();
        m_Dir = std::filesystem::temp_directory_path() /
                ("aeroduel-mobile-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Removes what an earlier run that broke off may have left under the same name.
        std::filesystem::remove_all(m_Dir);
        Preferences::SetStorageDirectory(m_Dir.string());
        Preferences::DeleteAll();
    }
    // Undoes SetUp, with the base world last because it was set up first.
    void TearDown() override {
        Preferences::SetStorageDirectory("");
        std::filesystem::remove_all(m_Dir);
        ControlsWorld::TearDown();
    }

    // Makes a 100 by 100 picture under the panel and puts the button on the same object. The panel
    // is dereferenced here, so it must exist before the first call.
    VirtualButton* Button(const std::string& name, Vector2 pos) {
        Image* picture = ImageElement(name, panel->GetObject(), {100, 100}, pos);
        picture->GetObject()->AddComponent<CanvasGroup>();
        return AddConfigured<VirtualButton>(picture->GetObject(), [&](VirtualButton* b) { b->BGImage = picture; });
    }

    // Builds the controls and the input system (awake after its settings are in).
    void Build() {
        // The panel comes first because the stick, the buttons, the slider and the yaw control
        // become its children and so take part in its mirroring.
        panel = Element("MobileInputPanel", nullptr, {1280, 720});
        stick = MakeStick<VirtualJoyStick>(panel->GetObject(), {400, -150});
        gunButton = Button("Gun", {500, 100});
        missileButton = Button("Missile", {400, -300}); // lower right
        targetButton = Button("Target", {250, 100});
        typeButton = Button("Type", {100, 100});
        viewButton = Button("View", {-100, 250});
        mapButton = Button("Map", {-250, 250});
        slider = Element("Thrust", panel->GetObject(), {40, 300}, {-550, 0})->GetObject()->AddComponent<Slider>();
        // Lets the slider go below zero, so the 0 that SliderEndDrag restores lies inside the
        // range and not at its lower end.
        slider->SetMinValue(-1.0f);
        // Both state displays start directly on the canvas, not in the panel. Activating the
        // mobile input moves them under their buttons.
        gunState = Element("GunState", nullptr, {80, 30}, {300, 300})->GetObject()->AddComponent<MachineGunStateUISettings>();
        missileState = Element("MissileState", nullptr, {80, 30}, {-300, 300})->GetObject()->AddComponent<MissileStateUISettings>();
        yaw = Element("Yaw", panel->GetObject(), {200, 60}, {0, -300});
        // The radar lies outside the panel, so the panel's mirror does not reach it and it needs
        // one of its own. The background is a child of this root: with both at x scale -1 the two
        // flips cancel for the background.
        radarRoot = Element("RadarRoot", nullptr, {200, 200}, {-500, 250});
        radarBackground = Element("RadarBackground", radarRoot->GetObject(), {200, 200});

        SceneObject* jet = w.Create("Jet");
        // The references are filled in before the component awakes, because it already applies the
        // handedness to these widgets at creation.
        input = AddConfigured<FighterMobileInputSystem>(jet, [&](FighterMobileInputSystem* m) {
            m->mobileInputPanel = panel;
            m->ThrustSlider = slider;
            m->MachineGunButton = gunButton;
            m->MissileButton = missileButton;
            m->ChangeTargetButton = targetButton;
            m->ChangeMissileTypeButton = typeButton;
            m->ChangeViewButton = viewButton;
            m->ChangeMapButton = mapButton;
            m->RightJoyStick = stick;
            m->YawControl = yaw;
            m->RadarRoot = radarRoot;
            m->RadarBackground = radarBackground;
            m->machineGunStateUISettings = gunState;
            m->missileStateUISettings = missileState;
        });
        // Stores one entry per raised event, so the length of the vector tells how often it fired
        // as well as with which values.
        input->MachineGunEvent.Add([this](bool b) { gun.push_back(b); });
        input->LaunchMissileEvent.Add([this] { events.push_back("launch"); });
        input->ChangeTargetEvent.Add([this] { events.push_back("target"); });
        input->ChangeMissileTypeEvent.Add([this] { events.push_back("type"); });
        input->ChangeCameraViewEvent.Add([this] { events.push_back("view"); });
        input->ChangeMapEvent.Add([this] { events.push_back("map"); });
    }

    // Reads the local scale only; a mirror on a parent does not show in it.
    Vector3 Scale(Component* c) { return c->GetTransform()->LocalScale(); }

    // Presses on the stick's centre and then drags, with a frame after each so that both are
    // processed. Finger 5 is still down on return, so a test can go on moving it. The base is the
    // unmirrored place of the stick.
    void HoldStickAt(Vector2 screenOffset) {
        Vector2 base = Centre(400, -150);
        Input::TouchBegin(5, base);
        w.Step();
        Input::TouchMove(5, base + screenOffset);
        w.Step();
    }

    std::filesystem::path m_Dir;
    RectTransform* panel = nullptr;
    VirtualJoyStick* stick = nullptr;
    VirtualButton *gunButton = nullptr, *missileButton = nullptr, *targetButton = nullptr, *typeButton = nullptr,
                  *viewButton = nullptr, *mapButton = nullptr;
    Slider* slider = nullptr;
    MachineGunStateUISettings* gunState = nullptr;
    MissileStateUISettings* missileState = nullptr;
    RectTransform *yaw = nullptr, *radarRoot = nullptr, *radarBackground = nullptr;
    FighterMobileInputSystem* input = nullptr;
    std::vector<bool> gun;
    std::vector<std::string> events;
};

} // namespace

TEST(TiltShapeTest, ShapingAndPitchOffset) {
    struct Case {
        float v, f;
    } cases[] = {{0.3f, 0.6f}, {0.6f, 1.0f}, {-0.2f, -0.4f}, {-0.7f, -1.0f}, {0.5f, 1.0f}, {0.0f, 0.0f}};
    for (const Case& c : cases) EXPECT_FLOAT_EQ(FighterMobileInputSystem::TiltShape(c.v), c.f) << c.v;

    // Offset 0 leaves the reading as it is.
    EXPECT_EQ(FighterMobileInputSystem::TiltCorrected({0.1f, 0.3f, -0.9f}, 0.0f), Vector3(0.1f, 0.3f, -0.9f));
    // A device leaning back by 30 degrees, held still: gravity along its -y and -z.
    Vector3 leaning(0.0f, -std::sin(glm::radians(30.0f)), -std::cos(glm::radians(30.0f)));
    // The reading is about (0, -0.5, -0.866). Turning it by the 30 degree offset brings it to (0,
    // 0, -1), the reading of a level device.
    Vector3 a = FighterMobileInputSystem::TiltCorrected(leaning, 30.0f);
    EXPECT_NEAR(a.y, 0.0f, 1e-6f); // reads as level
    EXPECT_NEAR(a.z, -1.0f, 1e-6f);
    // An offset that is not a number leaves the reading unchanged instead of spreading NaN into
    // the steering.
    EXPECT_EQ(FighterMobileInputSystem::TiltCorrected({0, 1, 0}, NAN), Vector3(0, 1, 0));
}

// With tilt steering, pitch is the shaped y reading times its sensitivity, and roll is the negated
// shaped x reading times its own. For x = -0.2 the shape gives -0.4, so roll is 0.4 * 1.5 = 0.6.
TEST_F(MobileInputTest, TiltSteeringFollowsTheDeviceWithTheSensitivities) {
    Preferences::SetFloat("UseGyroSystem", 1);
    Preferences::SetFloat("PitchOffset", 0);
    Preferences::SetFloat("PitchSensivity", 2.0f);
    Preferences::SetFloat("RollSensivity", 1.5f);
    Build();
    input->ActiveMobileInput(true);
    struct Case {
        Vector3 accel;
        float pitch, roll;
    } cases[] = {{{0.0f, 0.3f, -0.9f}, 0.6f * 2, 0.0f},
                 {{0.0f, 0.6f, -0.8f}, 1.0f * 2, 0.0f},
                 {{-0.2f, 0.0f, -1.0f}, 0.0f, 0.4f * 1.5f},
                 {{0.9f, -0.7f, 0.0f}, -1.0f * 2, -1.0f * 1.5f}};
    for (const Case& c : cases) {
        Input::SetAcceleration(c.accel);
        w.Step();
        EXPECT_NEAR(input->PitchInput(), c.pitch, 1e-5f) << c.accel.x << "," << c.accel.y;
        EXPECT_NEAR(input->RollInput(), c.roll, 1e-5f);
    }
    EXPECT_FALSE(stick->GetObject()->ActiveSelf()); // the stick hides with tilt steering
    EXPECT_EQ(input->YawInput(), 0.0f);              // never written
}

// Stick steering multiplies the deflection by the stored sensitivity, so a missing preference
// silences an axis even at full deflection.
TEST_F(MobileInputTest, StickSteeringAndMissingPreferencesReadZero) {
    Build();
    input->ActiveMobileInput(true);
    w.Step();
    HoldStickAt({0, 100}); // full up
    EXPECT_NEAR(stick->Vertical(), 1.0f, 1e-4f);
    // No preferences stored: both sensitivities read 0.
    EXPECT_EQ(input->PitchInput(), 0.0f);
    EXPECT_EQ(input->RollInput(), 0.0f);
    EXPECT_TRUE(stick->GetObject()->ActiveSelf());

    // The sensitivities are changed after Build and count from the next frame, so they are not
    // fixed at creation.
    Preferences::SetFloat("PitchSensivity", 0.5f);
    Preferences::SetFloat("RollSensivity", 2.0f);
    // Finger 5 is still down from HoldStickAt. Full left is -1 on the stick, and the negated value
    // times 2 gives a roll of +2.
    Input::TouchMove(5, Centre(400, -150) + Vector2(-100, 0)); // full left
    w.Step();
    EXPECT_NEAR(input->PitchInput(), 0.0f, 1e-4f);
    EXPECT_NEAR(input->RollInput(), 2.0f, 1e-4f); // stick left rolls left (+)
}

TEST_F(MobileInputTest, ThrustSliderGunButtonAndSliderEndDrag) {
    Build();
    input->ActiveMobileInput(true);
    slider->SetValue(0.75f);
    w.Step();
    EXPECT_EQ(input->SpeedControlInput(), 0.75f);
    // Ending the drag puts the slider back to 0; the thrust value follows when the next frame
    // reads the slider.
    input->SliderEndDrag();
    w.Step();
    EXPECT_EQ(slider->Value(), 0.0f);
    EXPECT_EQ(input->SpeedControlInput(), 0.0f);

    // Drops the entries of the frames stepped so far, since the event is raised with false too
    // while the button is up.
    gun.clear();
    Input::TouchBegin(1, Centre(500, 100));
    // One entry is expected per frame: three while the finger is down, two after it has lifted.
    w.Step(3);
    Input::TouchEnd(1, Centre(500, 100));
    w.Step(2);
    EXPECT_THAT(gun, testing::ElementsAre(true, true, true, false, false));
    EXPECT_TRUE(events.empty()); // the gun button is polled, not subscribed
}

// The taps follow the places given in Build, in the order missile, target, type, view, map. The
// exact comparison also shows that a tap raises its event once and no other.
TEST_F(MobileInputTest, ButtonsRaiseTheirEventsOnPress) {
    Build();
    input->ActiveMobileInput(true);
    w.Step();
    for (Vector2 p : {Vector2(400, -300), Vector2(250, 100), Vector2(100, 100), Vector2(-100, 250), Vector2(-250, 250)}) {
        Tap(0, Centre(p.x, p.y));
        w.Step();
    }
    EXPECT_EQ(events, (std::vector<std::string>{"launch", "target", "type", "view", "map"}));
}

TEST_F(MobileInputTest, ActivationShowsThePanelAndMovesTheStateDisplays) {
    Build();
    w.Step();
    // Remembered to show that changing the parent keeps the display where it was on the screen.
    Vector3 gunStateAt = gunState->GetTransform()->Position();
    input->ActiveMobileInput(false);
    EXPECT_FALSE(panel->GetObject()->ActiveSelf());
    EXPECT_FALSE(gunState->IsMobileColor());
    EXPECT_EQ(gunState->GetTransform()->Parent(), canvasObject->GetTransform());

    input->ActiveMobileInput(true);
    EXPECT_TRUE(panel->GetObject()->ActiveSelf());
    EXPECT_TRUE(gunState->IsMobileColor());
    EXPECT_EQ(gunState->GetTransform()->Parent(), gunButton->GetTransform());
    EXPECT_EQ(missileState->GetTransform()->Parent(), missileButton->GetTransform());
    EXPECT_THAT(glm::length(gunState->GetTransform()->Position() - gunStateAt), testing::Lt(1e-3f));

    // Off: the panel is hidden, nothing is computed, but the stick still
    // follows the tilt preference.
    input->ActiveMobileInput(false);
    // The slider is moved while the input is off; a thrust of 0 afterwards shows that it was not
    // read.
    slider->SetValue(0.5f);
    Preferences::SetFloat("UseGyroSystem", 1);
    gun.clear();
    w.Step();
    EXPECT_EQ(input->SpeedControlInput(), 0.0f);
    EXPECT_TRUE(gun.empty());
    EXPECT_FALSE(stick->GetObject()->ActiveSelf());
    Preferences::SetFloat("UseGyroSystem", 0);
    w.Step();
    EXPECT_TRUE(stick->GetObject()->ActiveSelf());
}

// Handedness 1 mirrors the widgets by a negative x scale and 0 restores them. A value between the
// two changes no scale but is still remembered as the last one applied.
TEST_F(MobileInputTest, HandednessMirrorsRestoresAndRemembersInBetweenValues) {
    Preferences::SetFloat("HandeNess", 1);
    Build(); // read at creation
    EXPECT_EQ(Scale(panel), Vector3(-1, 1, 0));
    EXPECT_EQ(Scale(stick), Vector3(-0.5f, 1, 0));
    for (Component* c : std::initializer_list<Component*>{yaw, radarRoot, radarBackground})
        EXPECT_EQ(Scale(c), Vector3(-1, 1, 0)) << c->Name();
    // The state read-outs keep reading left to right: outside the mirrored
    // panel they stay as drawn, under its buttons they flip back.
    for (Component* c : std::initializer_list<Component*>{gunState, missileState})
        EXPECT_GT(c->GetTransform()->LocalScale().x, 0.0f) << c->Name();
    input->ActiveMobileInput(true);
    for (Component* c : std::initializer_list<Component*>{gunState, missileState}) {
        float net = 1.0f;
        // Multiplies the signs of the x scales up to the root. The panel contributes -1 under the
        // buttons, so the display needs another -1 on its way up for the text to read normally.
        for (engine::Transform* t = c->GetTransform(); t; t = t->Parent()) net *= t->LocalScale().x < 0 ? -1.0f : 1.0f;
        EXPECT_GT(net, 0.0f) << c->Name();
    }
    Preferences::SetFloat("HandeNess", 0);
    w.Step(); // follows within one frame
    EXPECT_EQ(Scale(panel), Vector3(1, 1, 0));
    EXPECT_EQ(Scale(stick), Vector3(0.5f, 1, 0));
    EXPECT_EQ(Scale(radarBackground), Vector3(1, 1, 0));

    Preferences::SetFloat("HandeNess", 0.5f); // between the slider's stops
    w.Step();
    EXPECT_EQ(Scale(panel), Vector3(1, 1, 0));
    EXPECT_EQ(input->HandednessApplied(), 0.5f);
    panel->GetTransform()->SetLocalScale({2, 1, 1}); // so that the next change shows
    // Going from the remembered 0.5 to 0 counts as a change, so the scale is written anew and the
    // 2 set by hand disappears. Had 0.5 not been remembered, 0 would look unchanged and the 2
    // would stay.
    Preferences::SetFloat("HandeNess", 0);
    w.Step();
    EXPECT_EQ(Scale(panel), Vector3(1, 1, 0));
}

// Touches must hit the widgets where they are drawn after mirroring: x = 400 becomes -400, and the
// old place no longer reacts.
TEST_F(MobileInputTest, MirroredLayoutStillRoutesPresses) {
    Preferences::SetFloat("HandeNess", 1);
    Preferences::SetFloat("PitchSensivity", 1);
    Preferences::SetFloat("RollSensivity", 1);
    Build();
    input->ActiveMobileInput(true);
    w.Step();
    // The missile button moved from the lower right to the lower left.
    Tap(0, Centre(400, -300));
    w.Step();
    EXPECT_TRUE(events.empty());
    Tap(0, Centre(-400, -300));
    w.Step();
    EXPECT_EQ(events, std::vector<std::string>{"launch"});

    // The stick sits on the left now; its own mirror keeps right as right.
    Vector2 base = Centre(-400, -150);
    Input::TouchBegin(5, base);
    w.Step();
    Input::TouchMove(5, base + Vector2(50, 0));
    w.Step();
    EXPECT_NEAR(stick->Horizontal(), 1.0f, 1e-4f);
    EXPECT_NEAR(input->RollInput(), -1.0f, 1e-4f); // stick right rolls right
}

// The button lives on under the panel while the input system sits on the jet. Destroying the jet
// must therefore remove the subscription, or a later tap would call into a destroyed object.
TEST_F(MobileInputTest, ButtonsOutlivingTheAircraftAreLetGo) {
    Build();
    input->ActiveMobileInput(true);
    w.Step();
    EXPECT_EQ(missileButton->PointerDownCallbacks.Count(), 1u);
    Scene::Destroy(input->GetObject());
    w.Step();
    EXPECT_EQ(missileButton->PointerDownCallbacks.Count(), 0u);
    Tap(0, Centre(400, -300));
    w.Step(); // no call into the destroyed input
}
