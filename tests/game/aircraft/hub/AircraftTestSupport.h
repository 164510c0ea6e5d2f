#pragma once
// An aircraft assembled in code for the hub, flight and input tests: the
// real input, flight and missile systems, recording stand-ins for the
// camera, HUD, gun, radar, satellite map and animation system, and a life
// and battle-area stand-in that only count their steps.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/input/Input.h"
#include "engine/input/RegisterInput.h"
#include "game/aircraft/RegisterAircraft.h"
#include "game/aircraft/animation/FighterAnimationSystem.h"
#include "game/aircraft/camera/FighterCameraSystem.h"
#include "game/aircraft/flight/FighterFlightSystem.h"
#include "game/aircraft/hub/FighterCenterControlSystem.h"
#include "game/aircraft/hud/FighterHUDSystem.h"
#include "game/aircraft/input/FighterGamepadInputSystem.h"
#include "game/aircraft/input/FighterHardwareInputSystem.h"
#include "game/aircraft/input/FighterMobileInputSystem.h"
#include "game/core/AppPlatform.h"
#include "game/displays/FighterRadarSystem.h"
#include "game/displays/FighterSateliteSystem.h"
#include "game/weapons/FighterMachineGunSystem.h"
#include "game/weapons/FighterMissileSystem.h"
#include "game/weapons/RegisterWeapons.h"
#include "tests/support/TestWorld.h"

namespace aircraft_test {

// Calls of the stand-ins, in order, across all of them ("radar.show(1)").
inline std::vector<std::string>& Calls() {
    // A static local of an inline function is one object for the whole program, so it outlives a
    // single test and has to be cleared between them.
    static std::vector<std::string> calls;
    return calls;
}

class TestCamera : public FighterCameraSystem {
    ENGINE_COMPONENT(TestCamera)
    void ChangeViewInterface() override { Calls().push_back("camera.view"); }
    void CameraMoveUpdateInterface(float t, float b) override {
        lastThrottle = t;
        lastBrake = b;
        Calls().push_back("camera.move");
    }
    void CollisionInterace() override { Calls().push_back("camera.shake"); }
    // The value -1 lies outside the 0 to 1 used for throttle and brake, so a camera that was never
    // called differs from one told 0.
    float lastThrottle = -1, lastBrake = -1;
    int frames = 0;

protected:
    // Counts the component's own frame updates, which stop when it is disabled; calls made from
    // outside do not show here.
    void Update() override { ++frames; }
};

class TestHUD : public FighterHUDSystem {
    ENGINE_COMPONENT(TestHUD)
    void ShowCockpitHUDInterface(bool show) override { Calls().push_back(show ? "hud.cockpit(1)" : "hud.cockpit(0)"); }
};

class TestGun : public FighterMachineGunSystem {
    ENGINE_COMPONENT(TestGun)
    void FireGun(bool fire) override { fires.push_back(fire); }
    // Kept apart from Calls(), so that shots do not appear in the sequences that tests compare
    // word for word.
    std::vector<bool> fires;
};

class TestRadar : public FighterRadarSystem {
    ENGINE_COMPONENT(TestRadar)
    void ShowUIMapOnScreen(bool show) override { Calls().push_back(show ? "radar.show(1)" : "radar.show(0)"); }
    void FadeScaleEvent(engine::SceneObject* target) override { lastTarget = target, Calls().push_back("radar.fade"); }
    engine::SceneObject* lastTarget = nullptr;
};

class TestSatelite : public FighterSateliteSystem {
    ENGINE_COMPONENT(TestSatelite)
    void ShowUIMapOnScreen(bool show) override { Calls().push_back(show ? "satellite.show(1)" : "satellite.show(0)"); }
};

class TestAnimation : public FighterAnimationSystem {
    ENGINE_COMPONENT(TestAnimation)
    void WingAnimationInterface(float e, float y, float p, float r) override {
        // The order is engine, yaw, pitch, roll, unlike the flight system's rotation vector, which
        // is pitch, yaw, roll.
        last = {e, y, p, r};
        ++calls;
    }
    std::vector<float> last{0, 0, 0, 0};
    // Counts calls from outside, so it keeps rising after the component itself has been disabled.
    int calls = 0;
};

// Stands in for the life system and the battle-area monitor: counts steps.
class StepCounter : public engine::Component {
    ENGINE_COMPONENT(StepCounter)
    int frames = 0, fixedSteps = 0;

protected:
    void Update() override { ++frames; }
    void FixedUpdate() override { ++fixedSteps; }
};

// Plain pointers into the scene, which holds the objects; copying an Aircraft copies no component.
// The gamepad pointer stays null unless AircraftOptions::withGamepad is set.
struct Aircraft {
    engine::SceneObject* root = nullptr;
    FighterCenterControlSystem* hub = nullptr;
    FighterHardwareInputSystem* keyboard = nullptr;
    FighterMobileInputSystem* touch = nullptr;
    FighterGamepadInputSystem* gamepad = nullptr;
    FighterFlightSystem* flight = nullptr;
    TestHUD* hud = nullptr;
    TestCamera* camera = nullptr;
    TestGun* gun = nullptr;
    FighterMissileSystem* missile = nullptr;
    TestAnimation* animation = nullptr;
    TestRadar* radar = nullptr;
    TestSatelite* satelite = nullptr;
    StepCounter* life = nullptr;
    StepCounter* battleArea = nullptr;
};

// Tests fill this with designated initialisers, which C++ requires in declaration order, so
// reordering the fields breaks those calls.
struct AircraftOptions {
    bool openMobileInputMode = false;
    bool animationEventLaunchMissile = false;
    bool withGamepad = false;
};

class AircraftWorld : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterAircraftTypes();
        RegisterWeaponTypes();
        engine::Input::Reset();
        engine::InstallInputModule();
        AppPlatform::ClearForced();
        // Comes last in the set-up, so each test starts from an empty list.
        Calls().clear();
    }
    void TearDown() override {
        AppPlatform::ClearForced();
        engine::Input::Reset();
    }

    // Builds the aircraft with every component set up before any wakes, as
    // a template copy does; the animation system sits on a child model.
    Aircraft Build(const AircraftOptions& o = {}) {
        engine::Scene& s = w.Scene();
        Aircraft a;
        a.root = s.CreateObjectDeferred("Jet");
        // The model is a child of the root, so the hub has to find the animation system below its
        // own object.
        engine::SceneObject* model = s.CreateObjectDeferred("Model", a.root);
        a.keyboard = a.root->AddComponent<FighterHardwareInputSystem>();
        a.touch = a.root->AddComponent<FighterMobileInputSystem>();
        if (o.withGamepad) a.gamepad = a.root->AddComponent<FighterGamepadInputSystem>();
        a.flight = a.root->AddComponent<FighterFlightSystem>();
        a.hud = a.root->AddComponent<TestHUD>();
        a.camera = a.root->AddComponent<TestCamera>();
        a.gun = a.root->AddComponent<TestGun>();
        a.missile = a.root->AddComponent<FighterMissileSystem>();
        a.animation = model->AddComponent<TestAnimation>();
        // Must be set before FinishConstruction, because the hub reads the flag once when it
        // binds.
        a.animation->animationEventLaunchMissile = o.animationEventLaunchMissile;
        a.radar = a.root->AddComponent<TestRadar>();
        a.satelite = a.root->AddComponent<TestSatelite>();
        a.life = a.root->AddComponent<StepCounter>();
        a.battleArea = a.root->AddComponent<StepCounter>();
        a.hub = a.root->AddComponent<FighterCenterControlSystem>();
        a.hub->OpenMobileInputMode = o.openMobileInputMode;
        s.FinishConstruction(a.root);
        return a;
    }

    testing_support::TestWorld w;
};

} // namespace aircraft_test
