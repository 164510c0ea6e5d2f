/*
 * Checks how engine, yaw, pitch and roll inputs become angles on the moving parts of the three
 * player aircraft. The pure target functions are tested first with plain numbers. The fixture then
 * builds a model, attaches its animation system, feeds inputs through WingAnimationInterface,
 * steps the world and reads the angles back from the parts through the same binding table that
 * names them. Further tests cover smoothing over several frames, the order in which parts are
 * written, and what is logged when parts are missing.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/anim/RegisterAnim.h"
#include "engine/core/Core.h"
#include "game/aircraft/animation/F18AnimationSystem.h"
#include "game/aircraft/animation/F22AnimationSystem.h"
#include "game/aircraft/animation/F35AnimationSystem.h"
#include "game/aircraft/animation/PlayerAircraftAnimation.h"
#include "game/aircraft/animation/RegisterAircraftAnimation.h"
#include "game/aircraft/animation/WingTargets.h"
#include "game/content/aircraft/AircraftModel.h"
#include "game/content/aircraft/PartNames.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

// Euler angles read back in 0..360; the systems' angles are signed.
float Signed(float a) { return a > 180.0f ? a - 360.0f : a; }

// The name is printed on failure, so a broken row can be told from its neighbours in the shared
// loop.
struct TargetCase {
    const char* what;
    float got, want;
};

} // namespace

TEST(WingTargetsTest, TableCases) {
    using namespace wing_targets;
    // The first argument is the maximum angle; the order of the inputs after it differs by
    // function. Rudders take yaw then engine, nozzles engine then pitch, slats pitch then engine,
    // elevators pitch then roll. Signs worked through: a left rudder with yaw 0.2 and engine -0.5
    // gets -3 from yaw and +7.5 from braking, so 4.5, while the right one gets -3 - 7.5 = -10.5.
    // The aileron row packs two results into one number, -7.5 for the left and 100 × 7.5 for the
    // right.
    const TargetCase cases[] = {
        // Full brake, no yaw (F-18 maxima): rudders splay, flaps down, nozzles at rest, slats droop.
        {"F18 brake left rudder", LeftRudder(15, 0, -1), 15},
        {"F18 brake right rudder", RightRudder(15, 0, -1), -15},
        {"F18 brake flap", BrakeFlap(20, -1), 20},
        {"F18 brake exhaust", Exhaust(15, -1), 0},
        {"F18 brake slat", Slat(30, 0, -1), -30},
        // Full throttle with full pitch-up on the F-22's nozzles.
        {"F22 up nozzle", UpNozzle(15, 1, 1), -7.5f},
        {"F22 down nozzle", DownNozzle(15, 1, 1), -22.5f},
        {"F22 flame root", FlameRoot(7.5f, 1), 7.5f},
        {"F22 braking nozzles follow pitch only", UpNozzle(15, -0.5f, 0.4f), -6},
        {"F22 braking down nozzle", DownNozzle(15, -0.5f, 0.4f), -6},
        // F-35 rolling right while braking, and in flight.
        {"F35 brake roll left flap", F35LeftFlap(20, -1, 1), 0},
        {"F35 brake roll right flap", F35RightFlap(20, -1, 1), 20},
        {"F35 flight roll left flap", F35LeftFlap(20, 0.5f, 0.5f), -10},
        {"F35 flight roll right flap", F35RightFlap(20, 0.5f, 0.5f), 10},
        // Flight: no flap, nozzles open with throttle, slats droop only pitching down.
        {"flap in flight", BrakeFlap(20, 0.7f), 0},
        {"exhaust half throttle", Exhaust(15, 0.5f), 7.5f},
        {"slat pitch up", Slat(30, 1, 1), 0},
        {"slat pitch down and brake saturate", Slat(30, -0.8f, -0.8f), -30},
        {"ailerons", LeftAileron(15, 0.5f) + 100 * RightAileron(15, 0.5f), -7.5f + 750},
        {"left elevator pitch and roll", LeftElevator(15, 0.5f, 0.25f), 3.75f},
        {"right elevator pitch and roll", RightElevator(15, 0.5f, 0.25f), 11.25f},
        {"rudders yaw in flight", LeftRudder(15, 0.5f, 0) + RightRudder(15, 0.5f, 0), -15},
        {"rudders yaw while braking", LeftRudder(15, 0.2f, -0.5f), 4.5f},
        {"right rudder yaw while braking", RightRudder(15, 0.2f, -0.5f), -10.5f},
    };
    for (const TargetCase& c : cases) EXPECT_NEAR(c.got, c.want, 1e-4f) << c.what;

    // Smoothing: a factor of dt x D, capped at 1 and never negative.
    EXPECT_FLOAT_EQ(Approach(0, 10, 0.02f, 10), 2);
    // 0.5 × 10 would be a factor of 5 and overshoot to 50; the cap stops it at the target.
    EXPECT_FLOAT_EQ(Approach(0, 10, 0.5f, 10), 10);
    // A factor of -0.2 would move away from the target, so it counts as 0 and the value stays at
    // 4.
    EXPECT_FLOAT_EQ(Approach(4, 10, 0.02f, -10), 4);
}

namespace {

// Builds one model per test and reads its parts back by setting name. Model() has to run before
// Angle(), which searches the object that Model() stored.
class WingAnimationTest : public ::testing::Test {
protected:
    // Runs before each test, so both registrations are repeated within one process.
    void SetUp() override {
        RegisterAnimTypes();
        RegisterAircraftAnimationTypes();
    }
    // A player model with its animation put together; damping high enough
    // that one frame reaches the targets.
    template <class T>
    T* Model(const std::string& type, bool instant = true) {
        model = content::BuildAircraft(w.Scene(), type);
        EXPECT_NE(model, nullptr);
        auto* s = dynamic_cast<T*>(AddPlayerAircraftAnimation(model, type));
        EXPECT_NE(s, nullptr);
        // 1000 × 0.02 s gives a factor of 20, which is capped at 1, so the angles land exactly on
        // their targets in one frame.
        if (instant) SetDamping(s, 1000);
        return s;
    }
    template <class T>
    static void SetDamping(T* s, float d) {
        s->wingsAnimationDamping = d;
        // The requires test lets the template compile for a system that has no separate exhaust
        // rate, such as one where the wing rate drives the nozzles too.
        if constexpr (requires { s->exhaustsAnimationDamping; }) s->exhaustsAnimationDamping = d;
    }
    Vector3 Euler(const char* part) { return content::parts::FindPart(model, part)->GetTransform()->LocalEulerAngles(); }
    // The part's angle about its hinge axis, undoing the binding's inversion.
    float Angle(const std::string& type, const std::string& setting, size_t index = 0) {
        // Array settings hold several parts, and index picks one of them; at() throws if the index
        // is past the end. The axis and the inversion come from the same binding, so the result
        // compares directly with the wing_targets values whichever way the part is hinged.
        for (const auto& b : content::parts::AnimationBindings(type)) {
            if (b.setting != setting) continue;
            SceneObject* o = content::parts::FindPart(model, b.parts.at(index));
            float a = Signed(o->GetTransform()->LocalEulerAngles()[b.axis]);
            return b.invert ? -a : a;
        }
        // NAN fails any EXPECT_NEAR it reaches, so a misspelt setting name cannot pass as an angle
        // of 0.
        ADD_FAILURE() << "no binding " << setting;
        return NAN;
    }

    testing_support::TestWorld w;
    SceneObject* model = nullptr;
};

} // namespace

TEST_F(WingAnimationTest, F18FullBrakeMovesThePartsToTheirTargets) {
    auto* s = Model<F18AnimationSystem>("F18");
    w.Step();
    s->WingAnimationInterface(-1, 0, 0, 0);
    w.Step();
    // The angles are read while this table is being built, so it has to come after the step that
    // moves the parts. Index 7 samples a petal other than the first, to show that the array is
    // driven beyond its first entry.
    const TargetCase cases[] = {
        {"leftRudder", Angle("F18", "leftRudder"), 15},       {"rightRudder", Angle("F18", "rightRudder"), -15},
        {"leftFlap", Angle("F18", "leftFlap"), 20},           {"rightFlap", Angle("F18", "rightFlap"), 20},
        {"leftExhaust", Angle("F18", "leftExhaustArray"), 0}, {"rightExhaust7", Angle("F18", "rightExhaustArray", 7), 0},
        {"leftSlat", Angle("F18", "leftSlat"), -30},          {"rightSlat", Angle("F18", "rightSlat"), -30},
        {"leftAileron", Angle("F18", "leftAileron"), 0},      {"leftElevator", Angle("F18", "leftElevator"), 0},
    };
    for (const TargetCase& c : cases) EXPECT_NEAR(c.got, c.want, 1e-3f) << c.what;

    // Full throttle opens every petal of both nozzles the same way.
    s->WingAnimationInterface(1, 0, 0, 0);
    w.Step();
    for (int k = 0; k < content::parts::EXHAUST_PETALS; ++k) {
        EXPECT_NEAR(Angle("F18", "leftExhaustArray", k), 15, 1e-3f);
        EXPECT_NEAR(Angle("F18", "rightExhaustArray", k), 15, 1e-3f);
    }
}

// Throttle spreads the two nozzle halves by 7.5 either way and pitch turns both by -15: the upper
// ends at 7.5 - 15 = -7.5 and the lower at -7.5 - 15 = -22.5.
TEST_F(WingAnimationTest, F22FullThrottlePitchUpVectorsTheNozzles) {
    auto* s = Model<F22AnimationSystem>("F22");
    w.Step();
    s->WingAnimationInterface(1, 0, 1, 0);
    w.Step();
    EXPECT_NEAR(Angle("F22", "leftEngineUpExhaust"), -7.5f, 1e-3f);
    EXPECT_NEAR(Angle("F22", "rightEngineUpExhaust"), -7.5f, 1e-3f);
    EXPECT_NEAR(Angle("F22", "leftEngineDownExhaust"), -22.5f, 1e-3f);
    EXPECT_NEAR(Angle("F22", "rightEngineDownExhaust"), -22.5f, 1e-3f);
    EXPECT_NEAR(Angle("F22", "leftTailFlameRoot"), 7.5f, 1e-3f);
    EXPECT_NEAR(Angle("F22", "rightTailFlameRoot"), 7.5f, 1e-3f);
    EXPECT_NEAR(Angle("F22", "leftElevator"), 15, 1e-3f);
}

// Braking lowers the flaps while the roll takes the left one back up, 20 - 20 = 0; the right one
// stays at its maximum of 20. With no pitch, roll alone sends the elevators to opposite ends.
TEST_F(WingAnimationTest, F35RollRightWhileBrakingDroopsOnlyTheRightFlap) {
    auto* s = Model<F35AnimationSystem>("F35");
    w.Step();
    s->WingAnimationInterface(-1, 0, 0, 1);
    w.Step();
    EXPECT_NEAR(Angle("F35", "leftFlap"), 0, 1e-3f);
    EXPECT_NEAR(Angle("F35", "rightFlap"), 20, 1e-3f);
    EXPECT_NEAR(Angle("F35", "leftElevator"), -15, 1e-3f);
    EXPECT_NEAR(Angle("F35", "rightElevator"), 15, 1e-3f);
    EXPECT_NEAR(Angle("F35", "exhaustArray", 3), 0, 1e-3f);
}

TEST_F(WingAnimationTest, AnglesAreSmoothedByTheirDampingRates) {
    // Keeps the default damping, since the rates themselves are under test here.
    auto* s = Model<F18AnimationSystem>("F18", false);
    w.Step();
    s->WingAnimationInterface(1, 0, 0, 1); // ailerons to -/+15, nozzles to 15
    w.Step();                              // dt 0.02: wings 0.2 of the way, exhausts 0.1
    // 0.2 × 15 = 3 for the ailerons and 0.1 × 15 = 1.5 for the petals.
    EXPECT_NEAR(Angle("F18", "rightAileron"), 3.0f, 1e-3f);
    EXPECT_NEAR(Angle("F18", "leftAileron"), -3.0f, 1e-3f);
    EXPECT_NEAR(Angle("F18", "leftExhaustArray"), 1.5f, 1e-3f);
    w.Step();
    // The second frame covers a fifth of what is left, 15 - 3 = 12, and so reaches 5.4.
    EXPECT_NEAR(Angle("F18", "rightAileron"), 3.0f + 12.0f * 0.2f, 1e-3f);
    // Values that are not numbers are taken as 0 instead of freezing the parts at NaN.
    s->WingAnimationInterface(NAN, NAN, NAN, NAN);
    // Each smoothed angle builds on the one before, so a NaN let in once would never leave. After
    // 100 frames the 5.4 has shrunk by 0.8^100, far below the tolerance.
    w.Step(100);
    EXPECT_NEAR(Angle("F18", "rightAileron"), 0, 1e-3f);
}

TEST_F(WingAnimationTest, UpdateLocalEulerAnglesReplacesOneComponentAndKeepsTheOthers) {
    LogCapture quiet; // most parts are unset here
    SceneObject* o = w.Create("Surface");
    o->GetTransform()->SetLocalEulerAngles({10, 20, 30});
    F18AnimationSystem* s = w.Create("Model")->AddComponent<F18AnimationSystem>();
    using A = F18AnimationSystem::RotateAxis;
    struct Case {
        A axis;
        bool invert;
        Vector3 want;
    } cases[] = {
        {A::X, false, {12, 20, 30}}, {A::X, true, {-12, 20, 30}}, {A::Y, false, {10, 12, 30}},
        {A::Y, true, {10, -12, 30}}, {A::Z, false, {10, 20, 12}}, {A::Z, true, {10, 20, -12}},
    };
    // The call returns the new angles without writing them to the transform: the third case
    // expects x to be 10 again after two cases that replaced x.
    for (const Case& c : cases) {
        Vector3 e = s->UpdateLocalEulerAngles(o->GetTransform(), 12, c.axis, c.invert);
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(Signed(e[i]), c.want[i], 1e-3f) << int(c.axis) << c.invert << i;
    }
    // A null transform yields a zero vector, so an unset part can go through this call.
    EXPECT_EQ(s->UpdateLocalEulerAngles(nullptr, 12, A::X, false), Vector3(0));

    // Through a frame: an inverted part turns the other way; its other two angles stay.
    s->leftAileron = o;
    s->leftAileronAxis = A::Y;
    s->leftAileronAxisInvert = true;
    s->wingsAnimationDamping = 1000;
    s->WingAnimationInterface(0, 0, 0, 1); // left aileron target -15, written as +15 about y
    w.Step();
    Vector3 e = o->GetTransform()->LocalEulerAngles();
    EXPECT_NEAR(Signed(e.x), 10, 1e-3f);
    EXPECT_NEAR(Signed(e.y), 15, 1e-3f);
    EXPECT_NEAR(Signed(e.z), 30, 1e-3f);
}

// One object given to several settings shows which write comes last.
TEST_F(WingAnimationTest, PartsAreWrittenInTheirFixedOrder) {
    LogCapture quiet; // most parts are unset here
    using A18 = F18AnimationSystem::RotateAxis;
    SceneObject* shared = w.Create("Shared");
    SceneObject* root = w.Create("Root");
    auto* f18 = root->AddComponent<F18AnimationSystem>();
    f18->wingsAnimationDamping = f18->exhaustsAnimationDamping = 1000;
    f18->WingAnimationInterface(1, 0, 0.5f, 0); // flaps 0, elevators 7.5, exhausts 15
    // The flap wants 0 and the elevator 7.5 on the same object and axis, so the angle left after
    // the frame tells which was written last.
    f18->rightFlap = shared;
    f18->leftElevator = shared;
    w.Step();
    EXPECT_NEAR(Signed(shared->GetTransform()->LocalEulerAngles().x), 7.5f, 1e-3f); // elevator after flap
    f18->rightRudder = shared;
    // The rudder has to turn about x as well, or its write would land on another component and
    // could not compete with the exhaust's.
    f18->rightRudderAxis = A18::X;
    f18->rightExhaustArray = {shared};
    w.Step();
    EXPECT_NEAR(Signed(shared->GetTransform()->LocalEulerAngles().x), 15, 1e-3f); // exhausts last
    // With the maximum at 0 the exhaust target is 0. Reading 0 and not the elevator's 7.5 shows
    // that the exhaust still overwrites it.
    f18->rightExhaustsMaxAngle = 0;
    w.Step();
    EXPECT_NEAR(Signed(shared->GetTransform()->LocalEulerAngles().x), 0, 1e-3f);

    auto* f22 = w.Create("F22")->AddComponent<F22AnimationSystem>();
    f22->wingsAnimationDamping = 1000;
    f22->WingAnimationInterface(1, 0, 1, 0);
    SceneObject* s22 = w.Create("Shared22");
    // The targets differ, with the upper nozzle at -7.5, the lower at -22.5 and the flame root at
    // 7.5, so the reading identifies the writer. Clearing the last writer below uncovers the one
    // before it.
    f22->rightRudder = f22->leftEngineUpExhaust = f22->rightEngineDownExhaust = f22->rightTailFlameRoot = s22;
    w.Step();
    EXPECT_NEAR(Signed(s22->GetTransform()->LocalEulerAngles().x), 7.5f, 1e-3f); // flame root last
    f22->rightTailFlameRoot = nullptr;
    w.Step();
    EXPECT_NEAR(Signed(s22->GetTransform()->LocalEulerAngles().x), -22.5f, 1e-3f); // then the right down nozzle

    auto* f35 = w.Create("F35")->AddComponent<F35AnimationSystem>();
    f35->wingsAnimationDamping = f35->exhaustsAnimationDamping = 1000;
    f35->WingAnimationInterface(1, 0, 0, 0.5f); // flaps -/+10, elevators -/+7.5, exhaust 15
    SceneObject* s35 = w.Create("Shared35");
    // Slat 0, right flap 10 and right elevator 7.5 compete here; 7.5 means the elevator comes
    // after the flap.
    f35->leftSlat = f35->rightFlap = f35->rightElevator = s35;
    w.Step();
    EXPECT_NEAR(Signed(s35->GetTransform()->LocalEulerAngles().x), 7.5f, 1e-3f);
    f35->exhaustArray = {s35};
    w.Step();
    EXPECT_NEAR(Signed(s35->GetTransform()->LocalEulerAngles().x), 15, 1e-3f);
}

TEST_F(WingAnimationTest, BindingsReachEveryPartOfEachModelAndMissingPartsAreReported) {
    for (const char* type : {"F18", "F22", "F35"}) {
        SCOPED_TRACE(type);
        // A fresh capture per type keeps one model's messages out of the next one's check.
        LogCapture cap;
        SceneObject* m = content::BuildAircraft(w.Scene(), type);
        FighterAnimationSystem* s = AddPlayerAircraftAnimation(m, type);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(std::string(s->TypeName()), std::string(type) + "AnimationSystem");
        EXPECT_NE(s->GetAnimator(), nullptr);
        w.Step();
        // The message after << is evaluated only on failure, so front() is not called on an empty
        // list.
        EXPECT_TRUE(cap.Errors().empty()) << cap.Errors().front();
        EXPECT_TRUE(cap.Warnings().empty()) << cap.Warnings().front();
    }
    // A model without its ailerons: bound without them, and said so once each.
    LogCapture cap;
    SceneObject* bare = w.Create("F18");
    // Held inactive until the parts are bound, so that the start-up check sees the settings as
    // binding left them.
    bare->SetActive(false);
    auto* s = bare->AddComponent<F18AnimationSystem>();
    int bound = BindPlayerAircraftParts(s, bare, "F18");
    // An array setting counts as bound even when none of its parts is found, which is why a model
    // with no parts still gives 2.
    EXPECT_EQ(bound, 2); // the two exhaust arrays (their petals are all missing)
    bare->SetActive(true);
    w.Step();
    EXPECT_EQ(cap.Errors().size(), 1u);
    EXPECT_EQ(cap.Warnings().size(), 1u); // the unset part settings, named once at start
    // An unknown type gives null. It comes after the log counts, so anything it logs cannot
    // disturb them.
    EXPECT_EQ(AddPlayerAircraftAnimation(bare, "Mig"), nullptr);
}
