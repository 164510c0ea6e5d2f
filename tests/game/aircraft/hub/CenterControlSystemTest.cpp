#include <functional>

#include "game/aircraft/hub/FighterConfiguration.h"
#include "tests/game/aircraft/hub/AircraftTestSupport.h"

using namespace engine;
using namespace aircraft_test;

namespace {

class HubTest : public AircraftWorld {};

// One row of the wiring table: how many subscribers its event has, and
// whether exactly the expected (object, handler) pair is among them
// (removing it proves it; rows are checked on a fresh aircraft).
struct Row {
    const char* name;
    // Reads the subscriber count without changing it, so it can be asked before and after a
    // removal.
    std::function<size_t(Aircraft&)> count;
    // Returns whether the pair was found and takes it off the event, so a second call on the same
    // aircraft would fail.
    std::function<bool(Aircraft&)> removeExpected;
};

// The flag changes the expected handler in rows 3 and 4; the other eleven rows are the same in
// both variants.
std::vector<Row> Rows(bool viaAnimation) {
    using M = FighterMissileSystem;
    // The active system is looked up when a row runs, not when the table is built. It is
    // dereferenced unchecked, so the hub must already have chosen one.
    auto in = [](Aircraft& a) -> FighterBaseInputSystem& { return *a.hub->ActiveInputSystem(); };
    // The lambdas outlive this function, so those that need the helper or the flag capture them by
    // value; a reference would dangle after the return.
    return {
        {"1 gun", [=](Aircraft& a) { return in(a).MachineGunEvent.Count(); },
         [=](Aircraft& a) { return in(a).MachineGunEvent.Remove<FighterMachineGunSystem>(a.gun, &FighterMachineGunSystem::FireGun); }},
        {"2 target", [=](Aircraft& a) { return in(a).ChangeTargetEvent.Count(); },
         [=](Aircraft& a) { return in(a).ChangeTargetEvent.Remove(a.missile, &M::SwitchTarget); }},
        {"3 launch", [=](Aircraft& a) { return in(a).LaunchMissileEvent.Count(); },
         [=](Aircraft& a) {
             // With the flag set, the input event goes to the animation variant of the launch
             // method, otherwise straight to LaunchMissile. Subscribing the other one leaves the
             // count at 1 but makes the removal fail.
             return in(a).LaunchMissileEvent.Remove(a.missile, viaAnimation ? &M::LaunchMissile_Animation : &M::LaunchMissile);
         }},
        {"4 type", [=](Aircraft& a) { return in(a).ChangeMissileTypeEvent.Count(); },
         [=](Aircraft& a) {
             return in(a).ChangeMissileTypeEvent.Remove(
                 a.missile, viaAnimation ? &M::SwitchMissileType_Animation : &M::SwitchMissileType);
         }},
        {"5 view", [=](Aircraft& a) { return in(a).ChangeCameraViewEvent.Count(); },
         [=](Aircraft& a) {
             return in(a).ChangeCameraViewEvent.Remove<FighterCameraSystem>(a.camera, &FighterCameraSystem::ChangeViewInterface);
         }},
        {"6 map", [=](Aircraft& a) { return in(a).ChangeMapEvent.Count(); },
         [=](Aircraft& a) { return in(a).ChangeMapEvent.Remove(a.hub, &FighterCenterControlSystem::ChangeMap); }},
        {"7 anim type", [](Aircraft& a) { return a.animation->SwitchMissileTypeEvent.Count(); },
         [](Aircraft& a) { return a.animation->SwitchMissileTypeEvent.Remove(a.missile, &M::SwitchMissileType_AnimationEvent); }},
        {"8 anim launch", [](Aircraft& a) { return a.animation->LaunchGeneralMissileEvent.Count(); },
         [](Aircraft& a) {
             return a.animation->LaunchGeneralMissileEvent.Remove(a.missile, &M::LaunchGeneralMissileAnimationEvent);
         }},
        {"9 cockpit", [](Aircraft& a) { return a.camera->IsInCockpitViewEvent.Count(); },
         [](Aircraft& a) {
             return a.camera->IsInCockpitViewEvent.Remove<FighterHUDSystem>(a.hud, &FighterHUDSystem::ShowCockpitHUDInterface);
         }},
        {"10 throttle", [](Aircraft& a) { return a.flight->Throttle_Brake_Event.Count(); },
         [](Aircraft& a) {
             return a.flight->Throttle_Brake_Event.Remove<FighterCameraSystem>(a.camera,
                                                                              &FighterCameraSystem::CameraMoveUpdateInterface);
         }},
        {"11 collision", [](Aircraft& a) { return a.flight->Collision_Event.Count(); },
         [](Aircraft& a) {
             return a.flight->Collision_Event.Remove<FighterCameraSystem>(a.camera, &FighterCameraSystem::CollisionInterace);
         }},
        {"12 attack target", [](Aircraft& a) { return a.missile->AttackTargetEvent.Count(); },
         [](Aircraft& a) {
             return a.missile->AttackTargetEvent.Remove<FighterRadarSystem>(a.radar, &FighterRadarSystem::FadeScaleEvent);
         }},
        {"13 radar marker", [](Aircraft& a) { return a.radar->RadarUIItemAnimationEvent.Count(); },
         [](Aircraft& a) {
             return a.radar->RadarUIItemAnimationEvent.Remove(a.missile, &M::RadarSystemUIItemAnimationEvent);
         }},
    };
}

// Sums the six input events of the table, so a fully wired system gives 6 and an idle one 0.
size_t InputSubscribers(FighterBaseInputSystem* in) {
    return in->MachineGunEvent.Count() + in->LaunchMissileEvent.Count() + in->ChangeTargetEvent.Count() +
           in->ChangeMissileTypeEvent.Count() + in->ChangeCameraViewEvent.Count() + in->ChangeMapEvent.Count();
}

} // namespace

TEST_F(HubTest, EachWiringRowSubscribesExactlyItsHandlerInBothVariants) {
    for (bool viaAnimation : {false, true}) {
        // Each variant needs its own aircraft, because the flag is read at binding and the checks
        // below strip the subscriptions.
        Aircraft a = Build({.animationEventLaunchMissile = viaAnimation});
        w.Step();
        ASSERT_TRUE(a.hub->IsBound());
        for (const Row& row : Rows(viaAnimation)) {
            SCOPED_TRACE(std::string(row.name) + (viaAnimation ? " (via animation)" : ""));
            // The three checks work together: one subscriber, the expected one could be removed,
            // and none is left. The count alone would accept a wrong handler, and the removal
            // alone would accept an extra one.
            EXPECT_EQ(row.count(a), 1u);
            EXPECT_TRUE(row.removeExpected(a));
            EXPECT_EQ(row.count(a), 0u);
        }
    }
}

TEST_F(HubTest, AnimationFlagIsReadOnceAtBinding) {
    Aircraft a = Build({.animationEventLaunchMissile = false});
    w.Step();
    a.animation->animationEventLaunchMissile = true; // too late to change the wiring
    // Removing succeeds just for a handler that is attached, so this shows the direct launch is
    // still wired although the flag now says otherwise.
    EXPECT_TRUE(a.keyboard->LaunchMissileEvent.Remove(a.missile, &FighterMissileSystem::LaunchMissile));
}

TEST_F(HubTest, EventsReachTheStandInHandlers) {
    Aircraft a = Build();
    w.Step();
    // Start-up frames can already log calls such as camera.move, so the list is emptied before the
    // events are raised.
    Calls().clear();
    SafeEvent::Invoke(a.keyboard->MachineGunEvent, true);
    SafeEvent::Invoke(a.keyboard->ChangeCameraViewEvent);
    SafeEvent::Invoke(a.camera->IsInCockpitViewEvent, true);
    SafeEvent::Invoke(a.flight->Collision_Event);
    SceneObject* target = w.Create("Bandit");
    SafeEvent::Invoke(a.missile->AttackTargetEvent, target);
    SafeEvent::Invoke(a.keyboard->ChangeMapEvent);
    ASSERT_FALSE(a.gun->fires.empty());
    // Earlier frames may have added entries of their own, so the check looks at the last one.
    EXPECT_TRUE(a.gun->fires.back());
    EXPECT_EQ(a.radar->lastTarget, target);
    // The last two entries come from a single map event: the map moves from index 0 to 1, which
    // hides the radar and then shows the satellite map.
    EXPECT_EQ(Calls(), (std::vector<std::string>{"camera.view", "hud.cockpit(1)", "camera.shake", "radar.fade",
                                                 "radar.show(0)", "satellite.show(1)"}));
    EXPECT_EQ(a.hub->MapIndex(), 1);
}

TEST_F(HubTest, PlatformAndSceneSettingChooseTheInputSystem) {
    struct Case {
        bool mobilePlatform;
        bool openMobile;
        // Touch is expected when either of the two flags is set, so the keyboard wins in just one
        // of the four cases.
        bool expectTouch;
    } cases[] = {{false, false, false}, {false, true, true}, {true, false, true}, {true, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mobile platform " << c.mobilePlatform << ", OpenMobileInputMode "
                                        << c.openMobile);
        // Forced before Build, because the hub makes its choice when it binds and the first frame
        // already does that.
        if (c.mobilePlatform) AppPlatform::Force(AppPlatform::Kind::Android);
        else AppPlatform::Force(AppPlatform::Kind::Desktop);
        Aircraft a = Build({.openMobileInputMode = c.openMobile});
        w.Step();
        // The two branches have different pointer types, so one is cast to the shared base to give
        // the conditional a common type.
        FighterBaseInputSystem* active = c.expectTouch ? static_cast<FighterBaseInputSystem*>(a.touch) : a.keyboard;
        FighterBaseInputSystem* idle = c.expectTouch ? static_cast<FighterBaseInputSystem*>(a.keyboard) : a.touch;
        EXPECT_EQ(a.hub->ActiveInputSystem(), active);
        EXPECT_EQ(a.keyboard->m_ActiveHardwareFlag, !c.expectTouch);
        EXPECT_EQ(a.touch->IsActiveMobileInput(), c.expectTouch);
        // Both sides are counted: all six events wired on the chosen system, and none on the
        // other, which is still present on the aircraft.
        EXPECT_EQ(InputSubscribers(active), 6u);
        EXPECT_EQ(InputSubscribers(idle), 0u); // keys on a phone fire nothing
    }
    AppPlatform::Force(AppPlatform::Kind::IOS);
    EXPECT_TRUE(AppPlatform::IsMobilePlatform());
    // Without a forced kind the real platform is reported, so the next check holds on a desktop
    // machine only.
    AppPlatform::ClearForced();
    EXPECT_FALSE(AppPlatform::IsMobilePlatform()); // this machine is a desktop
}

TEST_F(HubTest, ConnectedGamepadTakesOverKeyboardPlayOnDesktopOnly) {
    struct Case {
        bool connected;
        bool openMobile;
        AppPlatform::Kind platform;
        // Serves both as the text in a failure trace and as the key that selects the expected
        // system below.
        const char* expect;
    } cases[] = {{true, false, AppPlatform::Kind::Desktop, "gamepad"},
                 {false, false, AppPlatform::Kind::Desktop, "keyboard"},
                 {true, true, AppPlatform::Kind::Desktop, "touch"},
                 {true, false, AppPlatform::Kind::Android, "touch"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expect);
        AppPlatform::Force(c.platform);
        // Set before the aircraft exists, since the connection has to be known when the hub
        // chooses.
        Input::SetGamepadConnected(c.connected);
        Aircraft a = Build({.openMobileInputMode = c.openMobile, .withGamepad = true});
        w.Step();
        FighterBaseInputSystem* expected = std::string(c.expect) == "gamepad"    ? static_cast<FighterBaseInputSystem*>(a.gamepad)
                                           : std::string(c.expect) == "keyboard" ? static_cast<FighterBaseInputSystem*>(a.keyboard)
                                                                                 : a.touch;
        EXPECT_EQ(a.hub->ActiveInputSystem(), expected);
        // In the touch and keyboard cases the gamepad component is present but must stay inactive,
        // even when a pad is connected.
        EXPECT_EQ(a.gamepad->IsActiveGamepadInput(), expected == a.gamepad);
        EXPECT_EQ(InputSubscribers(expected), 6u);
        for (FighterBaseInputSystem* other : {static_cast<FighterBaseInputSystem*>(a.keyboard),
                                              static_cast<FighterBaseInputSystem*>(a.touch),
                                              static_cast<FighterBaseInputSystem*>(a.gamepad)})
            if (other != expected) {
                EXPECT_EQ(InputSubscribers(other), 0u);
            }
    }
}

TEST_F(HubTest, ControlValuesFlowToFlightAndAnimationEachFrame) {
    Aircraft a = Build();
    w.Step();
    Input::SetKey(Key::W, true);
    Input::SetKey(Key::J, true);
    // The checks below compare exactly, so the held keys must have reached their full value within
    // these twenty frames.
    w.Step(20);
    EXPECT_EQ(a.keyboard->SpeedControlInput(), 1.0f);
    EXPECT_EQ(a.keyboard->RollInput(), 1.0f);
    EXPECT_EQ(a.flight->Controls().throttle, 1.0f);
    EXPECT_EQ(a.flight->Controls().rot, Vector3(0.0f, 0.0f, 1.0f)); // (pitch, yaw, roll)
    // The same command in another order: W shows up first as engine, and J last as roll.
    EXPECT_EQ(a.animation->last, (std::vector<float>{1.0f, 0.0f, 0.0f, 1.0f})); // engine, yaw, pitch, roll
    int calls = a.animation->calls;
    w.Step(3);
    // The hub passes the values on once per frame, also when they have not changed.
    EXPECT_EQ(a.animation->calls, calls + 3);
}

TEST_F(HubTest, ChangeMapCallsTheRadarFirstAndAlternates) {
    Aircraft a = Build();
    w.Step(2);
    // Picks the map calls out of the shared list, which also holds others such as camera.move, and
    // keeps their order.
    auto shows = [] {
        std::vector<std::string> out;
        for (const std::string& c : Calls())
            if (c.find(".show(") != std::string::npos) out.push_back(c);
        return out;
    };
    EXPECT_TRUE(shows().empty()); // no call at start
    // The first call goes from index 0 to 1 and the second back to 0. The radar is called first
    // both times, whether it is being hidden or shown.
    a.hub->ChangeMap();
    a.hub->ChangeMap();
    EXPECT_EQ(shows(), (std::vector<std::string>{"radar.show(0)", "satellite.show(1)", "radar.show(1)",
                                                 "satellite.show(0)"}));
    EXPECT_EQ(a.hub->MapIndex(), 0);
}

TEST_F(HubTest, DisableAllSystemStopsExactlyTheAircraftSystems) {
    Aircraft a = Build({.openMobileInputMode = true});
    w.Step(2);
    // Reached through the scene-event operation, as a scene would call it.
    const ComponentType* type = TypeRegistry::Of(*a.hub);
    ASSERT_NE(type, nullptr);
    const OperationInfo* op = type->FindOperation("DisableAllSystem");
    ASSERT_NE(op, nullptr);
    op->call(a.hub, OperationArg{});

    // Ten systems, among them the keyboard, which is idle here because touch mode is on; the stop
    // is not limited to the active input system.
    Component* stopped[] = {a.keyboard, a.touch, a.flight, a.animation, a.hud,
                            a.camera,   a.gun,   a.missile, a.radar,    a.satelite};
    for (Component* c : stopped) EXPECT_FALSE(c->Enabled()) << c->TypeName();
    EXPECT_TRUE(a.hub->Enabled());
    EXPECT_TRUE(a.life->Enabled());
    EXPECT_TRUE(a.battleArea->Enabled());

    // Counters and position are saved after the stop and before the next frames, so the
    // differences below come from those five frames alone.
    int lifeFrames = a.life->frames, lifeSteps = a.life->fixedSteps, areaFrames = a.battleArea->frames;
    int cameraFrames = a.camera->frames;
    Vector3 pos = a.root->GetTransform()->Position();
    int animCalls = a.animation->calls;
    w.Step(5);
    EXPECT_EQ(a.life->frames, lifeFrames + 5);
    // Fixed steps are not tied one to one to frames, so this asks for an increase and not for an
    // exact number.
    EXPECT_GT(a.life->fixedSteps, lifeSteps);
    EXPECT_EQ(a.battleArea->frames, areaFrames + 5);
    EXPECT_EQ(a.camera->frames, cameraFrames);                // no frame step
    EXPECT_EQ(a.root->GetTransform()->Position(), pos);       // flight stopped moving it
    EXPECT_EQ(a.animation->calls, animCalls + 5);             // the hub still calls it
    // Subscriptions stay: an input event still reaches the disabled camera.
    Calls().clear();
    SafeEvent::Invoke(a.touch->ChangeCameraViewEvent);
    EXPECT_EQ(Calls(), std::vector<std::string>{"camera.view"});
}

TEST_F(HubTest, UnbindingRemovesExactlyWhatBindingMade) {
    for (bool viaAnimation : {false, true}) {
        Aircraft a = Build({.animationEventLaunchMissile = viaAnimation});
        w.Step();
        // Someone else's subscriptions survive.
        int mine = 0;
        // These share an event with the hub's own handlers, so an unbinding that cleared whole
        // events would lose them.
        a.keyboard->LaunchMissileEvent.Add([&] { ++mine; });
        a.flight->Collision_Event.Add([&] { ++mine; });
        a.hub->FighterAllSystemUnbinding();
        // The input rows go through ActiveInputSystem, so the hub must still name its input system
        // after it has unbound.
        for (const Row& row : Rows(viaAnimation)) {
            SCOPED_TRACE(row.name);
            // Rows 3 and 11 keep the one subscriber added above; the other eleven must be empty.
            size_t expected = (std::string(row.name) == "3 launch" || std::string(row.name) == "11 collision") ? 1u : 0u;
            EXPECT_EQ(row.count(a), expected);
        }
        SafeEvent::Invoke(a.keyboard->LaunchMissileEvent);
        SafeEvent::Invoke(a.flight->Collision_Event);
        // One call from each of the two events, which shows that the remaining subscribers are the
        // ones added here and still work.
        EXPECT_EQ(mine, 2);
        EXPECT_FALSE(a.hub->IsBound());
    }
}

TEST_F(HubTest, BindingTwiceIsRefused) {
    Aircraft a = Build();
    w.Step();
    // Starts after the first binding, so the single error counted below comes from the second
    // attempt.
    LogCapture cap;
    a.hub->FighterAllSystemBinding();
    EXPECT_EQ(cap.Errors().size(), 1u);
    // A second subscription would make one key press launch twice.
    EXPECT_EQ(a.keyboard->LaunchMissileEvent.Count(), 1u);
}

TEST_F(HubTest, IncompleteAircraftIsReportedAndKeepsFlying) {
    // Created before the aircraft, because the missing systems are reported during its first
    // frame.
    LogCapture cap;
    SceneObject* o = w.Scene().CreateObjectDeferred("Glider");
    auto* keyboard = o->AddComponent<FighterHardwareInputSystem>();
    auto* flight = o->AddComponent<FighterFlightSystem>();
    o->AddComponent<FighterCenterControlSystem>();
    w.Scene().FinishConstruction(o);
    w.Step();
    // Eight of the ten systems are missing; each is named once.
    EXPECT_EQ(cap.Errors().size(), 8u);
    Input::SetKey(Key::W, true);
    w.Step(20);
    SafeEvent::Invoke(keyboard->ChangeMapEvent); // the hub's own handler, with no displays
    EXPECT_EQ(flight->Controls().throttle, 1.0f);
    // The count has not grown after twenty more frames and a map change, so missing systems are
    // not reported again while flying.
    EXPECT_EQ(cap.Errors().size(), 8u);
}

TEST(FighterConfigurationTest, InitialValues) {
    FighterConfiguration c;
    struct Case {
        const char* name;
        // Whole-number settings are converted to float to share one table; values this small
        // convert exactly, so EXPECT_EQ stays valid.
        float value, expected;
    } cases[] = {{"speedMax", c.speedMax, 2850},          {"speedCruising", c.speedCruising, 600},
                 {"speedMin", c.speedMin, 150},          {"acceleR", c.acceleR, 2.4f},
                 {"deceleR", c.deceleR, 9.5f},           {"thrustMinWait", c.thrustMinWait, 0},
                 {"powerAfterBurnerR", c.powerAfterBurnerR, 1.5f}, {"pitchUpToDownR", c.pitchUpToDownR, 0.8f},
                 {"fadeSpeedDamping", c.fadeSpeedDamping, 10},   {"fadePitchSpeed", c.fadePitchSpeed, 0.6f},
                 {"lifeMax", float(c.lifeMax), 200},      {"collideLossPercent", float(c.collideLossPercent), 50},
                 {"specialMissileMaxNum", float(c.specialMissileMaxNum), 30},
                 {"generalMissileMaxNum", float(c.generalMissileMaxNum), 100},
                 {"bulletMaxNum", float(c.bulletMaxNum), 1000}, {"openFireFPS", float(c.openFireFPS), 8}};
    for (const Case& k : cases) EXPECT_EQ(k.value, k.expected) << k.name;
    EXPECT_EQ(c.addRotR, Vector3(8.5f, 8.0f, 6.5f));
    EXPECT_EQ(c.generalMissileDisplayName, "MSL");
    EXPECT_EQ(c.specialMissileDisplayName, "AAM");
    EXPECT_EQ(c.lifeMode, FighterConfiguration::LifeMode::Normal);
    // In -1 every bit is set, so as a layer mask it covers all layers.
    EXPECT_EQ(c.collideLossLayerMask, -1);
    EXPECT_EQ(FighterConfiguration::DamageEffectInfo{}.triggerLife, 50);
    EXPECT_EQ(FighterConfiguration::MissileMountInfo{}.stateUI_Index, 0);
    // Pins the number behind the name, so inserting or reordering modes ahead of it fails here.
    EXPECT_EQ(static_cast<int>(FighterConfiguration::LifeMode::Recover), 1);
}
