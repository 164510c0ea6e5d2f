// The player's camera rig: view cycling and placement, the cockpit flag and
// preference, the chase offset with throttle and brake, the continuous and
// contact shakes, and bad settings.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/audio/RegisterAudio.h"
#include "engine/data/Preferences.h"
#include "engine/physics/RegisterPhysics.h"
#include "engine/render/RegisterParticles.h"
#include "engine/render/RegisterRender.h"
#include "engine/math/Math.h"
#include "engine/math/Rotation.h"
#include "engine/render/Camera.h"
#include "engine/ui/CanvasGroup.h"
#include "game/aircraft/PlayerAircraft.h"
#include "game/aircraft/RegisterAircraft.h"
#include "game/aircraft/camera/CameraShakerManager.h"
#include "game/aircraft/camera/FighterCameraSystem.h"
#include "game/aircraft/camera/RegisterCamera.h"
#include "game/content/aircraft/PartNames.h"
#include "game/weapons/RegisterWeapons.h"
#include "tests/support/TestWorld.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// The chase offset in the rig's local space, 3 up and 15 back. Build puts the camera's holder here
// before anything wakes, so the system has to take its rest position from the scene, and the
// throttle and brake targets are measured from this value.
const Vector3 REST{0.0f, 3.0f, -15.0f};

// Compares by straight-line distance, so eps bounds the error of all three axes together, not of
// each one.
bool Near(const Vector3& a, const Vector3& b, float eps = 1e-4f) { return Distance(a, b) <= eps; }
// The tolerance is an angle in degrees between the two rotations, so a test can widen it by an
// understandable amount, as the turn test does with 0.1.
bool Near(const Quaternion& a, const Quaternion& b, float degrees = 0.01f) { return Angle(a, b) <= degrees; }
bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// Fixture shared by the camera tests. A test calls Build once, steps the world and then reads the
// rig's world pose, the holder's local offset or the shaker's list. Build leaves its objects in
// the members below, which stay null in a test that never calls it.
class CameraTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterCameraTypes();
        // mkdtemp overwrites the six X characters in place, so the path must be a writable string
        // and is read back from it afterwards. Each test thus gets a directory of its own, and a
        // CockpitView value stored by one cannot steer another.
        std::string pattern = (fs::temp_directory_path() / "aeroduel-camera-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        m_Dir = pattern;
        Preferences::SetStorageDirectory(m_Dir.string());
    }
    void TearDown() override {
        // The preferences are pointed elsewhere before their directory is deleted. The error_code
        // overload reports a failed deletion through ec instead of throwing a filesystem_error out
        // of the teardown.
        Preferences::SetStorageDirectory("");
        std::error_code ec;
        fs::remove_all(m_Dir, ec);
    }

    // Position and rotation are local to the parent, and the default quaternion is the identity,
    // with w first. The object is created deferred, so it wakes only with the hierarchy it belongs
    // to.
    Transform* Point(SceneObject* parent, const char* name, const Vector3& pos, const Quaternion& rot = {1, 0, 0, 0}) {
        SceneObject* o = w.Scene().CreateObjectDeferred(name, parent);
        o->GetTransform()->SetLocalPosition(pos);
        o->GetTransform()->SetLocalRotation(rot);
        return o->GetTransform();
    }

    // A jet with the five points, a rig holding a camera, and the camera
    // system; `configure` runs before anything wakes.
    template <class F>
    FighterCameraSystem* Build(F configure, bool withShaker = false) {
        jet = w.Scene().CreateObjectDeferred("Jet");
        // The jet stands away from the origin so that mixing up local and world space shows: the
        // body point at local (0, 1, 0) must be met at world (100, 501, 0).
        jet->GetTransform()->SetPosition({100, 500, 0});
        body = Point(jet, "BodyPoint", {0, 1, 0});
        // The seat is pitched by 5 degrees and the HUD point by -20, so a test can tell which of
        // the two turned the rig.
        seat = Point(jet, "CockpitSeatPoint", {0, 1.5f, 4}, Euler(5, 0, 0));
        hud = Point(jet, "CockpitHUDPoint", {0, 1.46f, 4.45f}, Euler(-20, 0, 0));
        wing = Point(jet, "WingPoint", {4, 1.5f, 0.5f}, Euler(0, -10, 0));
        front = Point(jet, "FrontPoint", {0, 2, 15}, LookRotation({0, -0.08f, -1}));
        // The chain is jet, rig, holder, camera, and each level carries one effect: the rig takes
        // the view's position and rotation, the holder the chase offset, and the camera's own
        // local transform the shake. The checks rely on this separation.
        rig = w.Scene().CreateObjectDeferred("CameraRig", jet);
        holder = w.Scene().CreateObjectDeferred("Camera_Parent", rig);
        holder->GetTransform()->SetLocalPosition(REST);
        SceneObject* camObj = w.Scene().CreateObjectDeferred("Main Camera", holder);
        camera = camObj->AddComponent<Camera>();
        // The shaker's construction is finished before the jet's, so it already exists when the
        // camera system wakes. Without it the member stays null, and tests of the missing shaker
        // depend on that.
        if (withShaker) {
            SceneObject* s = w.Scene().CreateObjectDeferred("Shaker");
            shaker = s->AddComponent<CameraShakerManager>();
            shaker->beShakeTransformDataArray.push_back({.transform = camObj->GetTransform()});
            w.Scene().FinishConstruction(s);
        }
        auto* c = jet->AddComponent<FighterCameraSystem>();
        c->cameraRig = rig;
        c->camera_Parent = holder;
        c->bodyPoint = body;
        c->cockpitPointFar = seat;
        c->cockpitPointNear = hud;
        c->wingPoint = wing;
        c->frontPoint = front;
        // The listener is attached before construction finishes, so flags sent from the very first
        // frame are recorded as well.
        c->IsInCockpitViewEvent.Add([this](bool on) { cockpitFlags.push_back(on); });
        // This runs after the defaults are wired, so a test can clear a reference or change a
        // rate, and before FinishConstruction, so the component wakes with the changed settings.
        configure(*c);
        w.Scene().FinishConstruction(jet);
        return c;
    }
    FighterCameraSystem* Build() {
        return Build([](FighterCameraSystem&) {});
    }

    Transform* Rig() const { return rig->GetTransform(); }
    Vector3 Offset() const { return holder->GetTransform()->LocalPosition(); }

    testing_support::TestWorld w;
    fs::path m_Dir;
    SceneObject *jet = nullptr, *rig = nullptr, *holder = nullptr;
    Transform *body = nullptr, *seat = nullptr, *hud = nullptr, *wing = nullptr, *front = nullptr;
    Camera* camera = nullptr;
    CameraShakerManager* shaker = nullptr;
    std::vector<bool> cockpitFlags;
};

TEST_F(CameraTest, InitialValues) {
    // A bare component outside the scene never wakes or steps, so these are the values of
    // construction alone.
    FighterCameraSystem c;
    EXPECT_EQ(c.CurrentPointIndex(), 0);
    EXPECT_EQ(c.localZOffsetWhenAccelerate, 6.5f);
    EXPECT_EQ(c.localZOffsetWhenDecelerate, 3.5f);
    EXPECT_EQ(c.moveSpeed, 5.0f);
    EXPECT_EQ(c.turnSpeed, 10.0f);
    EXPECT_EQ(c.rollSpeed, 10.0f);
    EXPECT_EQ(c.shake_MaxMagnitude, 0.5f);
    EXPECT_EQ(c.shake_MinMagnitude, 0.3f);
    EXPECT_EQ(c.shake_MinRoughness, 1.5f);
    EXPECT_EQ(c.shake_MaxRoughness, 10.0f);
    EXPECT_EQ(c.shake_FadeInTime, 0.0f);
    EXPECT_EQ(c.shake_FadeOutTime, 1.0f);
    EXPECT_FALSE(c.openShakeEffect);
    EXPECT_EQ(c.shake_Collision_Magnitude, 20.0f);
    EXPECT_EQ(c.shake_Collision_Roughness, 5.0f);
    EXPECT_EQ(c.shake_Collision_FadeInTime, 0.0f);
    EXPECT_EQ(c.shake_Collision_FadeOutTime, 1.0f);
    EXPECT_EQ(c.IsInCockpitViewEvent.Count(), 0u);
}

TEST_F(CameraTest, ViewsCycleAndTheCockpitFlagIsSentEveryStep) {
    FighterCameraSystem* c = Build();
    w.Step();
    EXPECT_EQ(c->CurrentPointIndex(), 0);
    // The expected flags follow the cycle of views 0, 1, 2, 3 and 0 again: chase, wing, cockpit,
    // front, chase. Only view 2 reports true.
    const bool expected[] = {false, false, true, false, false};
    for (int i = 0; i < 5; ++i) {
        cockpitFlags.clear();
        w.Step(3);
        // The whole vector is compared, so three steps must give exactly three flags. An event
        // sent only on a change of view, or twice in a step, would fail here.
        EXPECT_EQ(cockpitFlags, std::vector<bool>(3, expected[i])) << "view " << c->CurrentPointIndex();
        c->ChangeViewInterface();
    }
    EXPECT_EQ(c->CurrentPointIndex(), 1); // four changes came back to the chase view, the fifth went on
}

TEST_F(CameraTest, EachViewStandsAtItsPoint) {
    FighterCameraSystem* c = Build();
    w.Step();
    // Chase: at the body point, camera at the chase offset, turned with the aircraft.
    EXPECT_TRUE(Near(Rig()->Position(), body->Position()));
    EXPECT_TRUE(Near(Offset(), REST));
    EXPECT_TRUE(Near(Rig()->Rotation(), body->Rotation()));
    struct Case {
        Transform* at;
        Transform* turnedAs;
    };
    // The order of the rows must match the cycle, because each pass advances by one view. A single
    // step is enough to arrive: these views take the point's pose at once, and the holder's offset
    // drops to zero so the camera sits on the point itself.
    const Case cases[] = {{wing, wing}, {seat, seat}, {front, front}};
    for (const Case& k : cases) {
        c->ChangeViewInterface();
        w.Step();
        EXPECT_TRUE(Near(Rig()->Position(), k.at->Position())) << k.at->GetObject()->Name();
        EXPECT_TRUE(Near(Rig()->Rotation(), k.turnedAs->Rotation())) << k.at->GetObject()->Name();
        EXPECT_TRUE(Near(Offset(), Vector3(0.0f))) << k.at->GetObject()->Name();
    }
}

TEST_F(CameraTest, CockpitPreferenceChoosesTheEyePointButTheSeatTurnsBoth) {
    struct Case {
        bool set;
        float value;
        bool nearEye;
    };
    // The rows cover a missing key, zero, one and a negative fraction. A missing key behaves like
    // zero and picks the far point, while a value other than zero, even -2.5, picks the near one.
    const Case cases[] = {{false, 0.0f, false}, {true, 0.0f, false}, {true, 1.0f, true}, {true, -2.5f, true}};
    FighterCameraSystem* c = Build();
    w.Step();
    c->ChangeViewInterface();
    c->ChangeViewInterface();
    for (const Case& k : cases) {
        // The view is not changed between rows, so the preference has to be read again while the
        // cockpit view is active.
        if (k.set) Preferences::SetFloat("CockpitView", k.value);
        else Preferences::DeleteKey("CockpitView");
        w.Step();
        Transform* eye = k.nearEye ? hud : seat;
        EXPECT_TRUE(Near(Rig()->Position(), eye->Position())) << k.set << " " << k.value;
        // The rotation is checked against the seat in both cases. With the HUD point as the eye
        // the rig moves there but keeps the seat's 5 degrees instead of taking the point's -20.
        EXPECT_TRUE(Near(Rig()->Rotation(), seat->Rotation())) << k.set << " " << k.value;
    }
}

TEST_F(CameraTest, ChaseOffsetFollowsThrottleAndBrake) {
    FighterCameraSystem* c = Build();
    w.Step();
    // With the rest at z -15, full throttle aims at -15 - 6.5 = -21.5 and braking at -15 + 3.5 =
    // -11.5. Throttle lets the camera fall back and the brake brings it closer.
    EXPECT_TRUE(Near(c->AccelerateTarget(), REST - Vector3(0, 0, 6.5f)));
    EXPECT_TRUE(Near(c->DecelerateTarget(), REST + Vector3(0, 0, 3.5f)));

    c->CameraMoveUpdateInterface(1.0f, 0.0f);
    w.Step();
    // One step moves a tenth of the way (dt × moveSpeed = 0.1).
    EXPECT_TRUE(Near(Offset(), REST - Vector3(0, 0, 0.65f)));
    // Each step leaves nine tenths of the remaining way, so the offset nears its target without
    // landing on it. After 101 steps about 6.5 × 0.9^101 = 0.00016 is left, hence the wider
    // tolerance of 1e-3.
    w.Step(100);
    EXPECT_TRUE(Near(Offset(), c->AccelerateTarget(), 1e-3f));

    struct Case {
        float throttle, brake;
        Vector3 target;
    };
    // Each row starts from where the last one ended. Negative and NaN inputs count as no input and
    // lead back to the rest position, so a bad reading cannot push the offset away or poison it.
    const Case cases[] = {{1.0f, 1.0f, c->DecelerateTarget()}, // braking wins over throttle
                          {0.0f, 0.5f, c->DecelerateTarget()},
                          {0.0f, 0.0f, REST},
                          {-1.0f, -1.0f, REST},
                          {NAN, NAN, REST}};
    for (const Case& k : cases) {
        c->CameraMoveUpdateInterface(k.throttle, k.brake);
        w.Step(100);
        EXPECT_TRUE(Near(Offset(), k.target, 1e-3f)) << k.throttle << " " << k.brake;
    }
    // The offset is the chase view's alone.
    c->ChangeViewInterface();
    c->CameraMoveUpdateInterface(1.0f, 0.0f);
    w.Step(100);
    EXPECT_TRUE(Near(Offset(), Vector3(0.0f)));
    // The smoothed offset is kept apart from the holder's position: it goes on following the
    // throttle in the wing view, although the holder itself stays at zero.
    EXPECT_TRUE(Near(c->CameraParentCurrentLocalPosition(), c->AccelerateTarget(), 1e-3f));
}

TEST_F(CameraTest, ChaseViewLagsBehindTurnsAndCatchesUp) {
    FighterCameraSystem* c = Build();
    w.Step();
    ASSERT_EQ(c->CurrentPointIndex(), 0);
    jet->GetTransform()->SetRotation(Euler(0, 90, 0));
    w.Step();
    // One step after a 90 degree turn the rig must have begun to follow, so the lag is below 90,
    // but must not have covered half the way, so it is above 45.
    float lag = Angle(Rig()->Rotation(), body->Rotation());
    EXPECT_GT(lag, 45.0f);
    EXPECT_LT(lag, 90.0f);
    w.Step(100);
    EXPECT_TRUE(Near(Rig()->Rotation(), body->Rotation(), 0.1f));
    // Only the rotation is smoothed. The position is held to the tight default tolerance.
    EXPECT_TRUE(Near(Rig()->Position(), body->Position()));
}

TEST_F(CameraTest, ContinuousShakeFollowsTheChaseOffset) {
    FighterCameraSystem* c = Build([](FighterCameraSystem& s) { s.openShakeEffect = true; }, true);
    w.Step();
    // The pointer is kept across steps and compared through its public values, which works because
    // the same instance is adjusted while the shake goes on, not replaced.
    CameraShakeInstance* s = c->ShakeInstance();
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->CurrentState(), CameraShakeInstanceState::Sustained);
    EXPECT_NEAR(s->Roughness, 1.5f, 1e-4f); // at rest: slow and wide
    EXPECT_NEAR(s->Magnitude, 0.5f, 1e-4f);

    c->CameraMoveUpdateInterface(1.0f, 0.0f);
    w.Step(5);
    EXPECT_GT(s->Roughness, 1.5f);
    // Five steps cover 1 - 0.9^5, about 41 percent, of the drop back, so the roughness must lie
    // strictly between its two limits.
    EXPECT_LT(s->Roughness, 10.0f);
    w.Step(150);
    EXPECT_NEAR(s->Roughness, 10.0f, 0.01f); // fully dropped back: fast and narrower
    EXPECT_NEAR(s->Magnitude, 0.3f, 0.01f);

    c->CameraMoveUpdateInterface(0.0f, 1.0f);
    w.Step(150);
    // The brake target at z -11.5 is on the other side of the rest from the throttle target at
    // -21.5. The shake must hold its rest values there and not continue past them to a roughness
    // below 1.5.
    EXPECT_NEAR(s->Roughness, 1.5f, 1e-4f); // braking lies beyond the rest position
    EXPECT_NEAR(s->Magnitude, 0.5f, 1e-4f);

    // Switched off, the shake fades out and goes back to the shaker.
    c->openShakeEffect = false;
    w.Step();
    // The system gives up its instance in the step that sees the switch off, while the shaker
    // still runs the fade. The list is therefore checked only after 50 more steps.
    EXPECT_EQ(c->ShakeInstance(), nullptr);
    w.Step(50);
    EXPECT_TRUE(shaker->RunningInstances().empty());
}

TEST_F(CameraTest, NoChaseDropBackKeepsRestShakeWithoutNaN) {
    FighterCameraSystem* c = Build(
        [](FighterCameraSystem& s) {
            s.openShakeEffect = true;
            // With no drop back the throttle target equals the rest position, so the distance the
            // shake is scaled by is zero. Dividing by it would give 0/0, and the expected result
            // is the rest roughness and magnitude.
            s.localZOffsetWhenAccelerate = 0.0f;
        },
        true);
    c->CameraMoveUpdateInterface(1.0f, 0.0f);
    w.Step(20);
    ASSERT_NE(c->ShakeInstance(), nullptr);
    EXPECT_NEAR(c->ShakeInstance()->Roughness, 1.5f, 1e-5f);
    EXPECT_NEAR(c->ShakeInstance()->Magnitude, 0.5f, 1e-5f);
}

TEST_F(CameraTest, ContactShakesTheCamera) {
    FighterCameraSystem* c = Build([](FighterCameraSystem&) {}, true);
    w.Step();
    c->CollisionInterace();
    // No step lies between the call and this check, so the shake has to be started inside the
    // call.
    ASSERT_EQ(shaker->RunningInstances().size(), 1u);
    const auto& s = shaker->RunningInstances()[0];
    EXPECT_EQ(s->Magnitude, 20.0f);
    EXPECT_EQ(s->Roughness, 5.0f);
    // The fade-in time is 0, so the shake begins at full strength and is already fading out. The
    // instance is read only before the steps below, which remove it from the list.
    EXPECT_EQ(s->CurrentState(), CameraShakeInstanceState::FadingOut);
    w.Step(40);
    EXPECT_TRUE(shaker->RunningInstances().empty());
    // The camera was created with no local offset, so any remainder here would be shake that was
    // never taken back.
    EXPECT_TRUE(Near(camera->GetTransform()->LocalPosition(), Vector3(0.0f)));
}

TEST_F(CameraTest, DisablingFadesTheContinuousShakeOutAndEnablingRestartsIt) {
    FighterCameraSystem* c = Build([](FighterCameraSystem& s) { s.openShakeEffect = true; }, true);
    w.Step();
    c->SetEnabled(false);
    // Disabling drops the instance at once, without a step, and leaves the fade to the shaker.
    // Enabling is just as immediate, and the count of one below shows that no second shake is
    // started beside it.
    EXPECT_EQ(c->ShakeInstance(), nullptr);
    w.Step(50);
    EXPECT_TRUE(shaker->RunningInstances().empty());
    c->SetEnabled(true);
    ASSERT_NE(c->ShakeInstance(), nullptr);
    EXPECT_EQ(shaker->RunningInstances().size(), 1u);
}

TEST_F(CameraTest, MissingShakerIsReportedOnce) {
    // The capture begins before Build so that errors logged while the jet wakes are counted too.
    LogCapture cap;
    FighterCameraSystem* c = Build([](FighterCameraSystem& s) { s.openShakeEffect = true; });
    w.Step(3);
    c->CollisionInterace();
    c->CollisionInterace();
    // Three steps with the continuous shake on and two contacts all need the shaker, yet they may
    // add only one error between them.
    EXPECT_EQ(cap.Errors().size(), 1u);
    EXPECT_EQ(c->ShakeInstance(), nullptr);
}

TEST_F(CameraTest, MissingReferencesAreReportedAndTheRigStaysPut) {
    LogCapture cap;
    FighterCameraSystem* c = Build([](FighterCameraSystem& s) {
        s.bodyPoint = nullptr;
        s.wingPoint = nullptr;
    });
    w.Step(3);
    // Two references were cleared and three steps have run, so the count must not grow from frame
    // to frame.
    EXPECT_EQ(cap.Errors().size(), 2u);
    c->ChangeViewInterface();
    w.Step(3);
    // A working system would have zeroed the offset after the change of view. Without a body point
    // neither the holder is moved nor a cockpit flag sent, whichever view is chosen.
    EXPECT_TRUE(Near(Offset(), REST)); // untouched without a body point
    EXPECT_TRUE(cockpitFlags.empty());
}

TEST_F(CameraTest, MissingViewPointFallsBackToTheBodyPoint) {
    FighterCameraSystem* c = Build([](FighterCameraSystem& s) { s.frontPoint = nullptr; });
    c->ChangeViewInterface();
    w.Step();
    c->ChangeViewInterface();
    c->ChangeViewInterface();
    c->ChangeViewInterface(); // front view
    w.Step();
    EXPECT_TRUE(Near(Rig()->Position(), body->Position()));
}

TEST_F(CameraTest, ZeroIntervalsAndRatesStayFinite) {
    FighterCameraSystem* c = Build(
        [](FighterCameraSystem& s) {
            s.openShakeEffect = true;
            // Zero, NaN and infinite rates, together with a fade-out of 0, feed the smoothing and
            // the fade with the values most likely to turn a pose into NaN or infinity.
            s.moveSpeed = 0.0f;
            s.turnSpeed = NAN;
            s.rollSpeed = INFINITY;
            s.shake_FadeInTime = 0.0f;
            s.shake_FadeOutTime = 0.0f;
        },
        true);
    c->CameraMoveUpdateInterface(1.0f, 0.0f);
    // The second argument is the step's length. The zero-length frames come once at the start and
    // again right after a contact, so that both shakes meet an interval of 0.
    w.Step(3, 0.0f); // frames with no time
    w.Step(5);
    c->CollisionInterace();
    w.Step(5, 0.0f);
    w.Step(5);
    EXPECT_TRUE(Finite(Rig()->Position()));
    EXPECT_TRUE(Finite(Rig()->EulerAngles()));
    EXPECT_TRUE(Finite(Offset()));
    EXPECT_TRUE(Finite(camera->GetTransform()->LocalPosition()));
    EXPECT_TRUE(Finite(camera->GetTransform()->LocalEulerAngles()));
    EXPECT_TRUE(Near(Offset(), REST)); // moveSpeed 0: never moves
}

TEST_F(CameraTest, FarPlaneReachesAcrossTheTerrainAndPanelsHideInFrontView) {
    // The panels are created before Build because its callback captures them by reference and
    // wires them in before the system wakes.
    SceneObject* canvas = w.Create("HUD");
    CanvasGroup* speed = w.Create("Speed", canvas)->AddComponent<CanvasGroup>();
    CanvasGroup* gun = w.Create("Gun", canvas)->AddComponent<CanvasGroup>();
    FighterCameraSystem* c = Build([&](FighterCameraSystem& s) {
        s.speedPanel = speed;
        s.mGPanel = gun;
    });
    w.Step();
    EXPECT_GE(camera->farClipPlane, 30000.0f);
    for (int view = 0; view < 4; ++view) {
        // View 3 is the front view, the only one expected to hide the panels. Each pass checks
        // first and then changes the view, and the step after the change lets the system write the
        // new alpha.
        float alpha = view == 3 ? 0.0f : 1.0f;
        EXPECT_EQ(speed->alpha, alpha) << view;
        EXPECT_EQ(gun->alpha, alpha) << view;
        c->ChangeViewInterface();
        w.Step();
    }
}

TEST_F(CameraTest, OperationsAreRegistered) {
    // Types and operations are looked up by text, so the compiler cannot catch a renamed member
    // here. The strings must keep the registered spelling, including CollisionInterace.
    const ComponentType* t = TypeRegistry::Find("FighterCameraSystem");
    ASSERT_NE(t, nullptr);
    EXPECT_NE(t->FindOperation("ChangeViewInterface"), nullptr);
    EXPECT_NE(t->FindOperation("CollisionInterace"), nullptr);
    EXPECT_NE(TypeRegistry::Find("CameraShakerManager"), nullptr);
}

TEST_F(CameraTest, PlayerTemplatesCarryAConfiguredRig) {
    // The templates hold components from all these modules, so their types are registered before
    // the first Spawn. The camera types come from SetUp.
    RegisterPhysicsTypes();
    RegisterRenderTypes();
    RegisterParticleTypes();
    RegisterAudioTypes();
    RegisterAircraftTypes();
    RegisterWeaponTypes();
    for (const std::string& type : player_aircraft::Types()) {
        SceneObject* a = player_aircraft::Spawn(w.Scene(), type, Vector3(0, 1000, 0));
        ASSERT_NE(a, nullptr) << type;
        auto* c = a->GetComponent<FighterCameraSystem>();
        ASSERT_NE(c, nullptr) << type;
        namespace parts = content::parts;
        // The expected points are searched for inside the spawned aircraft, so a reference that
        // still led to the template or to another copy would fail.
        EXPECT_EQ(c->bodyPoint, parts::FindPart(a, parts::BODY_POINT)->GetTransform()) << type;
        EXPECT_EQ(c->cockpitPointFar, parts::FindPart(a, parts::COCKPIT_SEAT_POINT)->GetTransform()) << type;
        EXPECT_EQ(c->cockpitPointNear, parts::FindPart(a, parts::COCKPIT_HUD_POINT)->GetTransform()) << type;
        EXPECT_EQ(c->wingPoint, parts::FindPart(a, parts::WING_POINT)->GetTransform()) << type;
        EXPECT_EQ(c->frontPoint, parts::FindPart(a, parts::FRONT_POINT)->GetTransform()) << type;
        // These two stop the test on null, because the lines below dereference both.
        ASSERT_NE(c->cameraRig, nullptr);
        ASSERT_NE(c->camera_Parent, nullptr);
        EXPECT_EQ(c->cameraRig->GetTransform()->Root(), a->GetTransform()) << type; // the copy's own rig
        EXPECT_EQ(c->camera_Parent->GetTransform()->Parent(), c->cameraRig->GetTransform()) << type;
    }
    w.Step();
    std::vector<FighterCameraSystem*> systems;
    w.Scene().FindComponents(systems);
    // None of the spawned aircraft is removed, so the scene must hold one system for each type,
    // three in all.
    ASSERT_EQ(systems.size(), 3u);
    for (auto* c : systems)
        EXPECT_TRUE(Near(c->cameraRig->GetTransform()->Position(), c->bodyPoint->Position(), 0.5f));
}

} // namespace
