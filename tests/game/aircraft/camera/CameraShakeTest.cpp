// Shake instances (fades, states, offsets) and the scene's shaker (buffer,
// summing, the poses it gives the shaken objects).

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/Core.h"
#include "game/aircraft/camera/CameraShakerManager.h"
#include "game/aircraft/camera/RegisterCamera.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using State = CameraShakeInstanceState;

namespace {

// Also the length of one world step, which lets frames × DT stand for elapsed seconds below.
constexpr float DT = 0.02f;

bool Finite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }
// Largest single axis rather than the vector's length, because the shake limits hold per axis and
// the length could be up to √3 times larger.
float MaxAbs(const Vector3& v) { return std::max({std::fabs(v.x), std::fabs(v.y), std::fabs(v.z)}); }

TEST(CameraShakeInstanceTest, InitialValuesAndReset) {
    CameraShakeInstance s(3.0f, 4.0f, 1.0f, 2.0f);
    // Values are moved off their defaults first, so that Reset has something to undo. The scales
    // must return to 1 and not 0, or a reused instance would give no shake.
    s.ScaleMagnitude(2.0f);
    s.ScaleRoughness(5.0f);
    s.PositionInfluence = Vector3(1.0f);
    s.DeleteOnInactive = false;
    s.Reset();
    EXPECT_EQ(s.Magnitude, 0.0f);
    EXPECT_EQ(s.Roughness, 0.0f);
    EXPECT_EQ(s.PositionInfluence, Vector3(0.0f));
    EXPECT_EQ(s.RotationInfluence, Vector3(0.0f));
    EXPECT_TRUE(s.DeleteOnInactive);
    EXPECT_EQ(s.ScaleMagnitude(), 1.0f);
    EXPECT_EQ(s.ScaleRoughness(), 1.0f);
    EXPECT_EQ(s.NormalizedFadeTime(), 0.0f);
    EXPECT_EQ(s.Tick(), 0.0f);
    EXPECT_FALSE(s.Sustain());
    EXPECT_EQ(s.CurrentState(), State::Inactive);
}

TEST(CameraShakeInstanceTest, ConstructorsSetFadeAndTickRange) {
    // The starting tick is bounded but not fixed, so the range is checked over many instances.
    // Without fade times an instance is held at once. With a fade-out alone it starts at full
    // strength and is already falling; with a fade-in it starts at 0 and rises.
    for (int i = 0; i < 50; ++i) {
        CameraShakeInstance held(1.0f, 2.0f);
        EXPECT_TRUE(held.Sustain());
        EXPECT_EQ(held.CurrentState(), State::Sustained);
        EXPECT_LE(std::fabs(held.Tick()), 1000.0f);

        CameraShakeInstance once(1.0f, 2.0f, 0.0f, 1.0f);
        EXPECT_FALSE(once.Sustain());
        EXPECT_EQ(once.NormalizedFadeTime(), 1.0f);
        EXPECT_EQ(once.CurrentState(), State::FadingOut);
        EXPECT_LE(std::fabs(once.Tick()), 100.0f);

        CameraShakeInstance fading(1.0f, 2.0f, 0.5f, 1.0f);
        EXPECT_TRUE(fading.Sustain());
        EXPECT_EQ(fading.NormalizedFadeTime(), 0.0f);
        EXPECT_EQ(fading.CurrentState(), State::FadingIn);
    }
}

TEST(CameraShakeInstanceTest, FadesInHoldsThenFadesOutWithinItsMagnitude) {
    CameraShakeInstance s(4.0f, 5.0f, 0.2f, 0.4f);
    float lastFade = -1.0f;
    int fadingInSteps = 0;
    while (s.CurrentState() == State::FadingIn) {
        Vector3 o = s.UpdateShake(DT);
        // The fade must rise strictly on each update; starting lastFade at -1 lets the first
        // comparison pass.
        EXPECT_GT(s.NormalizedFadeTime(), lastFade);
        lastFade = s.NormalizedFadeTime();
        // Noise lies in 0..1, so each axis stays within half the magnitude at the fade level.
        EXPECT_LE(MaxAbs(o), 0.5f * 4.0f * s.NormalizedFadeTime() + 1e-5f);
        // Ends the loop with a failure if the state never changes, instead of hanging the test
        // run.
        ASSERT_LT(++fadingInSteps, 100);
    }
    // One step of slack, because adding 0.02 repeatedly in floating point may reach the end a step
    // early or late.
    EXPECT_NEAR(fadingInSteps, 10, 1); // 0.2 s at 0.02 s
    int fadingOutSteps = 0;
    // Nobody calls StartFadeOut here: an instance built with a fade-out time passes from its
    // fade-in to the fade-out by itself.
    while (s.CurrentState() != State::Inactive) {
        Vector3 o = s.UpdateShake(DT);
        // The last update can carry the fade slightly below zero, hence fabs here and the check
        // for at most 0 after the loop.
        EXPECT_LE(MaxAbs(o), 0.5f * 4.0f * std::fabs(s.NormalizedFadeTime()) + 1e-5f);
        ASSERT_LT(++fadingOutSteps, 100);
    }
    EXPECT_NEAR(fadingOutSteps, 20, 1); // 0.4 s
    EXPECT_LE(s.NormalizedFadeTime(), 0.0f);
}

TEST(CameraShakeInstanceTest, NoFadeOutTimeEndsAtOnceWithNoOffset) {
    CameraShakeInstance s(20.0f, 5.0f, 0.0f, 0.0f);
    // Even at magnitude 20 the first update gives nothing, as a fade-out of zero length leaves no
    // time in which to shake.
    EXPECT_EQ(s.UpdateShake(DT), Vector3(0.0f));
    EXPECT_EQ(s.CurrentState(), State::Inactive);

    CameraShakeInstance held(20.0f, 5.0f);
    // The state changes within this call, before any further update.
    held.StartFadeOut(0.0f);
    EXPECT_EQ(held.CurrentState(), State::Inactive);
    EXPECT_EQ(held.UpdateShake(DT), Vector3(0.0f));
}

TEST(CameraShakeInstanceTest, ZeroAndBadIntervalsNeverGiveNaN) {
    // Each interval is tried in three places: the constructor, StartFadeIn and StartFadeOut.
    // Dividing by a zero or NaN interval would put a bad number into the fade.
    const float bad[] = {0.0f, -1.0f, NAN, INFINITY};
    for (float t : bad) {
        CameraShakeInstance a(2.0f, 3.0f, t, t);
        CameraShakeInstance b(2.0f, 3.0f);
        b.StartFadeIn(t);
        CameraShakeInstance c(2.0f, 3.0f, 1.0f, 1.0f);
        c.StartFadeOut(t);
        // The same three instances go through these steps in turn, so a bad value kept from one
        // step would still show in the next.
        for (float dt : {0.0f, DT, -DT, NAN}) {
            for (CameraShakeInstance* s : {&a, &b, &c}) {
                EXPECT_TRUE(Finite(s->UpdateShake(dt))) << "interval " << t << " dt " << dt;
                EXPECT_TRUE(std::isfinite(s->NormalizedFadeTime()));
                EXPECT_TRUE(std::isfinite(s->Tick()));
            }
        }
    }
}

TEST(CameraShakeInstanceTest, RoughnessMovesThroughTheNoiseAndScalesApply) {
    CameraShakeInstance s(1.0f, 5.0f);
    // A known tick makes the advance exact: 10 + 0.1 × 5 × 2 = 11.
    s.SetTick(10.0f);
    s.ScaleRoughness(2.0f);
    s.UpdateShake(0.1f);
    EXPECT_NEAR(s.Tick(), 11.0f, 1e-4f); // held: tick += dt × roughness × scale
    s.ScaleMagnitude(0.0f);
    EXPECT_EQ(s.UpdateShake(0.1f), Vector3(0.0f));
}

// Sets up one shaker that moves one target object. MakeShaker() must come before Pos(), which
// reads the target it created.
class ShakerTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterCameraTypes(); }

    CameraShakerManager* MakeShaker(const Vector3& pos = Vector3(0.0f), const Vector3& euler = Vector3(0.0f)) {
        target = w.Create("Camera");
        target->GetTransform()->SetLocalPosition(pos);
        target->GetTransform()->SetLocalEulerAngles(euler);
        // Creation is deferred so that the list of shaken objects is filled before the component
        // starts. The target is posed first for the same reason: that pose is the rest pose to
        // which the shake is added.
        SceneObject* o = w.Scene().CreateObjectDeferred("Shaker");
        auto* m = o->AddComponent<CameraShakerManager>();
        m->beShakeTransformDataArray.push_back({.transform = target->GetTransform()});
        w.Scene().FinishConstruction(o);
        return m;
    }
    Vector3 Pos() const { return target->GetTransform()->LocalPosition(); }

    testing_support::TestWorld w;
    SceneObject* target = nullptr;
};

TEST_F(ShakerTest, InitialValuesAndInstance) {
    CameraShakerManager* m = MakeShaker();
    EXPECT_EQ(CameraShakerManager::GetInstance(), m);
    EXPECT_EQ(m->DefaultPosInfluence, Vector3(0.15f));
    EXPECT_EQ(m->DefaultRotInfluence, Vector3(1.0f));
    EXPECT_EQ(m->RestPositionOffset, Vector3(0.0f));
    EXPECT_EQ(m->RestRotationOffset, Vector3(0.0f));
    EXPECT_EQ(m->bufferStartSize, 3);
    // The buffer is filled up front, and its size matches bufferStartSize.
    EXPECT_EQ(m->BufferedCount(), 3u);
    EXPECT_EQ(CameraShakerManager::MultiplyVectors({1, 2, 3}, {4, 5, 6}), Vector3(4, 10, 18));

    // A later manager replaces it; destroying it leaves no dangling instance.
    auto* later = w.Create("Later")->AddComponent<CameraShakerManager>();
    EXPECT_EQ(CameraShakerManager::GetInstance(), later);
    Scene::Destroy(later->GetObject());
    w.Step();
    // The first manager is still alive but does not become the instance again; losing the current
    // one leaves null.
    EXPECT_EQ(CameraShakerManager::GetInstance(), nullptr);
}

TEST_F(ShakerTest, RestPoseWithNoShakePlusRestOffsets) {
    CameraShakerManager* m = MakeShaker({1, 2, 3}, {10, 20, 0});
    m->RestPositionOffset = {0.5f, 0.0f, -1.0f};
    m->RestRotationOffset = {0.0f, 5.0f, 0.0f};
    m->beShakeTransformDataArray[0].restPosOffsetScale = 2.0f;
    // Three frames show that the offsets are added to the rest pose and do not pile up from frame
    // to frame.
    w.Step(3);
    EXPECT_EQ(m->PosAddShake(), Vector3(0.0f));
    Vector3 p = Pos();
    // The scale of 2 applies to the position offset: 1 + 0.5 × 2 = 2 and 3 - 1 × 2 = 1. The
    // rotation offset is added unscaled, 20 + 5 = 25.
    EXPECT_NEAR(p.x, 2.0f, 1e-5f);
    EXPECT_NEAR(p.y, 2.0f, 1e-5f);
    EXPECT_NEAR(p.z, 1.0f, 1e-5f);
    Vector3 e = target->GetTransform()->LocalEulerAngles();
    EXPECT_NEAR(e.x, 10.0f, 1e-3f);
    EXPECT_NEAR(e.y, 25.0f, 1e-3f);
}

TEST_F(ShakerTest, ContactShakeStartsStrongFallsAndEndsInHalfItsFadeOut) {
    CameraShakerManager* m = MakeShaker({0, 1, 0});
    CameraShakerManager::InstancePtr s = m->ShakeOnce(20.0f, 5.0f, 0.0f, 1.0f);
    // The instance is taken out of the buffer and not newly made, so three idle ones become two.
    EXPECT_EQ(m->BufferedCount(), 2u);
    ASSERT_EQ(m->RunningInstances().size(), 1u);
    EXPECT_EQ(s->PositionInfluence, m->DefaultPosInfluence);
    EXPECT_EQ(s->CurrentState(), State::FadingOut);

    float fade = s->NormalizedFadeTime();
    int frames = 0;
    float maxDeviation = 0.0f;
    while (s->CurrentState() != State::Inactive) {
        w.Step();
        ++frames;
        // Two updates per frame: the fade falls by 2 × dt / fadeOut each frame.
        EXPECT_NEAR(fade - s->NormalizedFadeTime(), 2 * DT, 1e-4f);
        fade = s->NormalizedFadeTime();
        float dev = MaxAbs(Pos() - Vector3(0, 1, 0));
        // Within half the magnitude × influence at the (falling) fade level;
        // the last update may take it just below zero.
        EXPECT_LE(dev, 0.5f * 20.0f * 0.15f * (std::fabs(fade) + 2 * DT) + 1e-4f);
        maxDeviation = std::max(maxDeviation, dev);
        ASSERT_LT(frames, 100);
    }
    // From 1 down by 0.04 a frame takes 25 frames, or 0.5 s, half of the requested fade-out.
    EXPECT_NEAR(frames * DT, 0.5f, 0.03f);
    EXPECT_GT(maxDeviation, 0.05f); // it did shake
    w.Step();                       // the ended instance goes back to the buffer
    EXPECT_TRUE(m->RunningInstances().empty());
    EXPECT_EQ(m->BufferedCount(), 3u);
    EXPECT_EQ(Pos(), Vector3(0, 1, 0));

    // The oldest idle instance is handed out next, reset.
    CameraShakerManager::InstancePtr again = m->GetCameraShakeInstance();
    // The ended instance joined the back of the queue behind two idle ones, so one of those is
    // handed out first.
    EXPECT_NE(again, s);
    EXPECT_EQ(again->Magnitude, 0.0f);
}

TEST_F(ShakerTest, FadeInWithoutFadeOutHoldsForEver) {
    CameraShakerManager* m = MakeShaker();
    CameraShakerManager::InstancePtr s = m->ShakeOnce(2.0f, 3.0f, 1.0f, 0.0f);
    EXPECT_EQ(s->CurrentState(), State::FadingIn);
    int frames = 0;
    while (s->CurrentState() == State::FadingIn) {
        w.Step();
        ASSERT_LT(++frames, 100);
    }
    // The 1 s fade-in also takes half its time because of the two updates per frame.
    EXPECT_NEAR(frames * DT, 0.5f, 0.03f);
    w.Step(200);
    // A zero fade-out combined with a fade-in means hold, unlike the instance built with both
    // times at 0, which ends at once.
    EXPECT_EQ(s->CurrentState(), State::Sustained);
    EXPECT_EQ(m->RunningInstances().size(), 1u);
}

TEST_F(ShakerTest, StartShakeWithoutFadeInIsFullAndHeldUntilFadedOut) {
    CameraShakerManager* m = MakeShaker();
    // The last two arguments set the influences. Position at 1 replaces the default 0.15, so the
    // limit below is half the magnitude with no further reduction.
    CameraShakerManager::InstancePtr s = m->StartShake(1.0f, 2.0f, 0.0f, Vector3(1.0f), Vector3(0.0f));
    EXPECT_EQ(s->NormalizedFadeTime(), 1.0f);
    EXPECT_EQ(s->CurrentState(), State::Sustained);
    EXPECT_LE(std::fabs(s->Tick()), 1000.0f);
    w.Step(100);
    EXPECT_EQ(s->CurrentState(), State::Sustained);
    EXPECT_LE(MaxAbs(Pos()), 0.5f * 1.0f + 1e-5f);
    EXPECT_GT(MaxAbs(Pos()), 0.0f);

    s->StartFadeOut(0.2f);
    // The 0.2 s fade-out loses 0.04 s a frame and needs five frames; the sixth allows for
    // rounding.
    w.Step(6); // 0.1 s of double updates
    EXPECT_EQ(s->CurrentState(), State::Inactive);
    // One more frame lets the manager drop the ended instance and put the target back at rest.
    w.Step();
    EXPECT_TRUE(m->RunningInstances().empty());
    EXPECT_EQ(Pos(), Vector3(0.0f));
}

TEST_F(ShakerTest, MissingShakenObjectIsReportedAndSkipped) {
    LogCapture cap;
    SceneObject* o = w.Scene().CreateObjectDeferred("Shaker");
    auto* m = o->AddComponent<CameraShakerManager>();
    // Adds an entry without giving it a transform.
    m->beShakeTransformDataArray.resize(1);
    w.Scene().FinishConstruction(o);
    m->ShakeOnce(1.0f, 1.0f, 0.0f, 1.0f);
    w.Step(5);
    // Five frames with a running shake still log one error, so the missing object is not reported
    // again each frame.
    EXPECT_EQ(cap.Errors().size(), 1u);
}

} // namespace
