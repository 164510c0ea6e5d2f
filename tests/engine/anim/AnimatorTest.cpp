/*
 * Plays small hand-built animator controllers in a test world and checks the state they reach, the
 * events they send and the poses they write. A test builds clips and a controller, hands it to an
 * AnimWorld, sets parameters on the animator and steps the world in fixed frames. Events reach the
 * EventProbe on the same object, which logs them as text, so order, arguments and repeats can be
 * compared at once. Parameter changes are followed by a step before the new state is read, since
 * transitions are taken while stepping. Warnings and errors are read through a LogCapture that
 * must exist before the call that logs them.
 */
#include "engine/anim/Animator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/RegisterAnim.h"
#include "engine/core/FieldIO.h"
#include "engine/math/Rotation.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

// 0.02 s per step; the times in the tests are multiples of it, so 0.5 s is 25 steps.
constexpr float FRAME = 1.0f / 50.0f;

// Receives animation events and records them with the time they arrived.
class EventProbe : public Component {
    ENGINE_COMPONENT(EventProbe)
public:
    // One entry per received event, in order of arrival, written as the operation's name with its
    // argument if it has one.
    std::vector<std::string> calls;
    void Mark(int32_t v) { calls.push_back("Mark:" + std::to_string(v)); }
    void Ping() { calls.push_back("Ping"); }
    // std::to_string prints a float with six decimals, so 0.5 is logged as "Scale:0.500000".
    void Scale(float v) { calls.push_back("Scale:" + std::to_string(v)); }
    void Say(const std::string& s) { calls.push_back("Say:" + s); }
    int Count(const std::string& c) const { return static_cast<int>(std::count(calls.begin(), calls.end(), c)); }
};

std::shared_ptr<AnimationClip> Clip(const std::string& name, float length, bool loop) {
    return std::make_shared<AnimationClip>(name, length, loop);
}

// One model with a probe and an animator in its own world. The raw pointers refer to objects made
// through w, so they must not be used after the AnimWorld is gone.
struct AnimWorld {
    testing_support::TestWorld w;
    SceneObject* model;
    Animator* animator;
    EventProbe* probe;

    // A null controller is accepted: tests that need child objects first pass nullptr and assign
    // the controller once the children exist.
    explicit AnimWorld(std::shared_ptr<AnimatorController> controller) {
        RegisterAnimTypes();
        // The operation names are the strings that clip events use as function names. An event
        // with a name not listed here finds no receiver on the model.
        TypeRegistry::Register<EventProbe>("EventProbe")
            .Operation("Mark", &EventProbe::Mark)
            .Operation("Ping", &EventProbe::Ping)
            .Operation("Scale", &EventProbe::Scale)
            .Operation("Say", &EventProbe::Say);
        model = w.Create("Model");
        probe = model->AddComponent<EventProbe>();
        animator = model->AddComponent<Animator>();
        animator->controller = std::move(controller);
    }
    // Adding 0.5 rounds to the nearest whole step. Without it, a quotient such as 0.14 / 0.02
    // landing just under 7 would be cut to 6 steps.
    void Seconds(float s) { w.Step(static_cast<int>(s / FRAME + 0.5f), FRAME); }
    std::string State() const { return std::string(animator->GetCurrentAnimatorStateInfo().name); }
};

} // namespace

TEST(AnimatorTest, TriggerStartsStateWhoseEventsFireOnceAtTheirTimes) {
    auto launch = Clip("Launch", 1.0f, false);
    // Events sit at the start, the middle and the exact end of the clip, so both boundaries are
    // covered.
    launch->AddEvent(0.0f, "Mark", 1).AddEvent(0.5f, "Mark", 2).AddEvent(1.0f, "Mark", 3);
    auto controller = AnimatorController::Builder("Missile")
                          .Trigger("Go")
                          .State("Idle")
                          .State("Launch", launch)
                          .Transition("Idle", "Launch", {AnimatorCondition::Trigger("Go")})
                          .Transition("Launch", "Idle", {}, {.hasExitTime = true, .exitTime = 1.0f})
                          .Build();
    AnimWorld aw(controller);
    aw.Seconds(0.2f);
    EXPECT_EQ(aw.State(), "Idle");
    EXPECT_TRUE(aw.probe->calls.empty());

    aw.animator->SetTrigger("Go");
    // The step that takes the transition also plays the new state, so the event at time 0 fires in
    // this same step and the clip stands at 0.02 s afterwards.
    aw.w.Step(1, FRAME);
    EXPECT_EQ(aw.State(), "Launch");
    EXPECT_FALSE(aw.animator->GetBool("Go")); // consumed by the transition
    EXPECT_EQ(aw.probe->calls, (std::vector<std::string>{"Mark:1"}));

    aw.Seconds(0.4f); // 0.42 s into the clip
    EXPECT_EQ(aw.probe->Count("Mark:2"), 0);
    EXPECT_NEAR(aw.animator->GetCurrentAnimatorStateInfo().normalizedTime, 0.42f, 1e-4f);
    // From 0.42 s to 0.52 s, which passes the event at 0.5 s.
    aw.Seconds(0.1f);
    EXPECT_EQ(aw.probe->Count("Mark:2"), 1);
    // This would reach 1.12 s. The event at 1.0 s must still fire although the exit happens at the
    // same moment.
    aw.Seconds(0.6f); // past the end: back to Idle
    EXPECT_EQ(aw.State(), "Idle");
    EXPECT_EQ(aw.probe->calls, (std::vector<std::string>{"Mark:1", "Mark:2", "Mark:3"}));
    // A further second in Idle must not repeat an event of the state that was left.
    aw.Seconds(1.0f);
    EXPECT_EQ(aw.probe->calls.size(), 3u);
}

TEST(AnimatorTest, LoopingClipFiresItsEventsOncePerLoopEvenInLongSteps) {
    auto blink = Clip("Blink", 0.5f, true);
    // The later event is added first, so firing must not depend on the clip's events being added
    // in time order.
    blink->AddEvent(0.25f, "Ping").AddEvent(0.0f, "Mark", 0);
    auto controller = AnimatorController::Builder().State("Blink", blink).Build();
    // A 0.3 s step can pass two events at once: the first one, from 0 to 0.3, covers both 0 and
    // 0.25.
    for (float step : {FRAME, 0.3f}) {
        AnimWorld aw(controller);
        float t = 0.0f;
        // The small margin keeps accumulated rounding from adding a step. Frames of 0.02 s stop at
        // 1.6 s; steps of 0.3 s go from 1.5 s to 1.8 s.
        while (t < 1.6f - 1e-4f) {
            aw.w.Step(1, step);
            t += step;
        }
        // t in [1.6, 1.8): loops started at 0, 0.5, 1.0, 1.5; middles at 0.25, 0.75, 1.25 (1.75 only for the 0.3 s steps)
        const int middles = t >= 1.75f ? 4 : 3;
        EXPECT_EQ(aw.probe->Count("Ping"), middles) << step;
        EXPECT_EQ(aw.probe->Count("Mark:0"), 4) << step;
    }
}

// Opening is left at about 0.5 s, before its event at 0.8 s. The next second runs past the moment
// the event was due, which shows it is dropped and not delivered late.
TEST(AnimatorTest, LeavingAStateBeforeAnEventSkipsIt) {
    auto open = Clip("Open", 1.0f, false);
    open->AddEvent(0.8f, "Mark", 1);
    auto controller = AnimatorController::Builder("Door")
                          .Trigger("Open")
                          .Trigger("Close")
                          .State("Closed")
                          .State("Opening", open)
                          .Transition("Closed", "Opening", {AnimatorCondition::Trigger("Open")})
                          .AnyTransition("Closed", {AnimatorCondition::Trigger("Close")})
                          .Build();
    AnimWorld aw(controller);
    aw.animator->SetTrigger("Open");
    aw.Seconds(0.5f);
    EXPECT_EQ(aw.State(), "Opening");
    aw.animator->SetTrigger("Close");
    aw.Seconds(1.0f);
    EXPECT_EQ(aw.State(), "Closed");
    EXPECT_TRUE(aw.probe->calls.empty());
}

TEST(AnimatorTest, ConditionsOnBoolIntAndFloatParameters) {
    struct Case {
        AnimatorCondition condition;
        // A plain function pointer is enough because the lambdas in the table capture nothing.
        void (*set)(Animator*);
        bool transitions;
    };
    // Setters with an empty body test the default value, which is false for "b". Greater and Less
    // are also tried with a value equal to the threshold, and must then not pass.
    const Case cases[] = {
        {AnimatorCondition::IsTrue("b"), [](Animator* a) { a->SetBool("b", true); }, true},
        {AnimatorCondition::IsTrue("b"), [](Animator* a) {}, false},
        {AnimatorCondition::IsFalse("b"), [](Animator* a) {}, true},
        {AnimatorCondition::IsFalse("b"), [](Animator* a) { a->SetBool("b", true); }, false},
        {AnimatorCondition::Equals("i", 2), [](Animator* a) { a->SetInteger("i", 2); }, true},
        {AnimatorCondition::Equals("i", 2), [](Animator* a) { a->SetInteger("i", 3); }, false},
        {AnimatorCondition::NotEqual("i", 2), [](Animator* a) { a->SetInteger("i", 3); }, true},
        {AnimatorCondition::NotEqual("i", 2), [](Animator* a) { a->SetInteger("i", 2); }, false},
        {AnimatorCondition::Greater("i", 2), [](Animator* a) { a->SetInteger("i", 3); }, true},
        {AnimatorCondition::Greater("i", 2), [](Animator* a) { a->SetInteger("i", 2); }, false},
        {AnimatorCondition::Less("i", 2), [](Animator* a) { a->SetInteger("i", 1); }, true},
        {AnimatorCondition::Less("i", 2), [](Animator* a) { a->SetInteger("i", 2); }, false},
        {AnimatorCondition::Greater("f", 0.5f), [](Animator* a) { a->SetFloat("f", 0.75f); }, true},
        {AnimatorCondition::Greater("f", 0.5f), [](Animator* a) { a->SetFloat("f", 0.25f); }, false},
        {AnimatorCondition::Less("f", 0.5f), [](Animator* a) { a->SetFloat("f", 0.25f); }, true},
        {AnimatorCondition::Less("f", 0.5f), [](Animator* a) { a->SetFloat("f", 0.5f); }, false},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        auto controller = AnimatorController::Builder()
                              .Bool("b")
                              .Int("i")
                              .Float("f")
                              .State("A")
                              .State("B")
                              .Transition("A", "B", {cases[i].condition})
                              .Build();
        AnimWorld aw(controller);
        cases[i].set(aw.animator);
        // The second step cannot spoil the result, since B has no way out and A leaves only by the
        // condition under test.
        aw.w.Step(2, FRAME);
        EXPECT_EQ(aw.State(), cases[i].transitions ? "B" : "A") << "case " << i;
    }
}

// Hit is entered from Walk through the any-state transition, though no transition from Walk is
// declared. While Hit is current the same transition must not fire again, and its trigger stays
// set.
TEST(AnimatorTest, AnyStateTransitionInterruptsEveryStateButDoesNotRestartItself) {
    auto hit = Clip("Hit", 1.0f, false);
    hit->AddEvent(0.0f, "Mark", 9);
    auto controller = AnimatorController::Builder()
                          .Trigger("Hit")
                          .Bool("Walk")
                          .State("Idle")
                          .State("Walk")
                          .State("Hit", hit)
                          .Transition("Idle", "Walk", {AnimatorCondition::IsTrue("Walk")})
                          .AnyTransition("Hit", {AnimatorCondition::Trigger("Hit")})
                          .Build();
    AnimWorld aw(controller);
    aw.animator->SetBool("Walk", true);
    aw.w.Step(1, FRAME);
    EXPECT_EQ(aw.State(), "Walk");
    aw.animator->SetTrigger("Hit");
    aw.w.Step(1, FRAME);
    EXPECT_EQ(aw.State(), "Hit");
    aw.Seconds(0.3f);
    aw.animator->SetTrigger("Hit"); // already in Hit: no restart, the trigger waits
    aw.Seconds(0.3f);
    // A restart would fire the event at time 0 again and leave the clip near 0.3; without one it
    // stands at 0.02 + 0.3 + 0.3 = 0.62.
    EXPECT_EQ(aw.probe->Count("Mark:9"), 1);
    EXPECT_GT(aw.animator->GetCurrentAnimatorStateInfo().normalizedTime, 0.5f);
    // GetBool on a trigger tells whether it is still waiting to be consumed.
    EXPECT_TRUE(aw.animator->GetBool("Hit"));
}

TEST(AnimatorTest, UnknownParametersWarnLikeTheEditorAndChangeNothing) {
    auto controller = AnimatorController::Builder().Bool("flash").State("A").Build();
    AnimWorld aw(controller);
    LogCapture cap;
    aw.animator->SetBool("Nope", true);
    aw.animator->SetTrigger("Nope");
    EXPECT_EQ(aw.animator->GetInteger("Nope"), 0);
    // Setting a bool, setting a trigger and reading an integer each warn once with the same text;
    // the read falls back to 0.
    EXPECT_EQ(cap.Warnings(), (std::vector<std::string>(3, "Parameter 'Nope' does not exist.")));
    cap.Clear();
    // The parameter exists but is a Bool, so the setter has to refuse it with its own message and
    // leave the value false.
    aw.animator->SetInteger("flash", 1); // wrong kind
    EXPECT_EQ(cap.Warnings(), (std::vector<std::string>{"SetInteger: parameter 'flash' is of type Bool, not Int."}));
    EXPECT_FALSE(aw.animator->GetBool("flash"));
}

TEST(AnimatorTest, EventWithoutReceiverIsReportedAndArgumentsMatchTheOperation) {
    auto clip = Clip("Launch", 1.0f, false);
    clip->AddEvent(0.0f, "Missing");
    // One event object is changed and added again. By the second add it still carries the float
    // 0.5, yet Say must receive only the string, because the operation's parameter type picks the
    // argument.
    AnimationEvent e;
    e.time = 0.1f;
    e.functionName = "Scale";
    e.floatParameter = 0.5f;
    clip->AddEvent(e);
    e.time = 0.2f;
    e.functionName = "Say";
    e.stringParameter = "hi";
    clip->AddEvent(e);
    clip->AddEvent(0.3f, "Ping");
    auto controller = AnimatorController::Builder().State("Launch", clip).Build();
    // Created before the world, so that errors logged from its construction onwards are caught
    // too.
    LogCapture cap;
    AnimWorld aw(controller);
    aw.Seconds(0.5f);
    // Exactly one error is expected, naming the object, the function and the clip. The events
    // after the failed one must still arrive.
    EXPECT_EQ(cap.Errors(), (std::vector<std::string>{
                                "'Model' AnimationEvent 'Missing' on animation 'Launch' has no receiver! Are you "
                                "missing a component?"}));
    EXPECT_EQ(aw.probe->calls, (std::vector<std::string>{"Scale:0.500000", "Say:hi", "Ping"}));
}

TEST(AnimatorTest, CurvesMoveChildPoseAsKeyedAndKeepUnanimatedAngles) {
    auto clip = Clip("OpenDoor", 1.0f, false);
    // The path names the objects from the animator's child downwards, separated by slashes, and
    // has to match the hierarchy built below.
    clip->AddCurve("Body/Door", "localEulerAngles.x", Curve{{0.0f, 0.0f}, {1.0f, 90.0f}});
    clip->AddCurve("Body/Door", "localPosition.y", Curve{{0.0f, 0.0f}, {1.0f, 2.0f}});
    clip->AddCurve("", "localScale.z", Curve{{0.0f, 1.0f}, {1.0f, 3.0f}});
    auto controller = AnimatorController::Builder().State("Open", clip).Build();
    // The world starts without a controller so that Body and Door exist, and Door has its starting
    // pose, before the clip is assigned.
    AnimWorld aw(nullptr);
    SceneObject* body = aw.w.Create("Body", aw.model);
    SceneObject* door = aw.w.Create("Door", body);
    // The clip keys only the x angle and the y position. The 30 degrees about y and the x position
    // of 5 must therefore survive every frame.
    door->GetTransform()->SetLocalEulerAngles({0, 30, 0});
    door->GetTransform()->SetLocalPosition({5, 0, 0});
    aw.animator->controller = controller;

    // Halfway through the clip: the angle is 45 of 90 degrees, the y position 1 of 2, and the
    // scale 2 between 1 and 3.
    aw.Seconds(0.5f);
    Quaternion expected = Euler(45, 30, 0);
    // A quaternion and its negative are the same rotation, so the absolute value of the dot
    // product is compared with 1.
    EXPECT_GT(std::fabs(glm::dot(door->GetTransform()->LocalRotation(), expected)), 0.99999f);
    EXPECT_NEAR(door->GetTransform()->LocalPosition().y, 1.0f, 1e-4f);
    EXPECT_NEAR(door->GetTransform()->LocalPosition().x, 5.0f, 1e-6f);
    EXPECT_NEAR(aw.model->GetTransform()->LocalScale().z, 2.0f, 1e-4f);
    // Now 1.5 s in, past the end of a clip that does not loop: the last keys must be held.
    aw.Seconds(1.0f);
    expected = Euler(90, 30, 0);
    EXPECT_GT(std::fabs(glm::dot(door->GetTransform()->LocalRotation(), expected)), 0.99999f);
    EXPECT_NEAR(door->GetTransform()->LocalPosition().y, 2.0f, 1e-4f);
}

TEST(AnimatorTest, RegisteredPropertiesAndActiveFlagAreAnimated) {
    // Static because the handler registered below uses it without a capture and may stay
    // registered after the test. It is cleared so that a repeated run starts empty.
    static std::vector<float> written;
    written.clear();
    AnimationPropertyRegistry::RegisterSimple("Probe.alpha", [](SceneObject*, float v) { written.push_back(v); });
    auto blink = Clip("Blink", 1.0f, true);
    blink->AddCurve("", "Probe.alpha", Curve{{0.0f, 0.0f}, {1.0f, 1.0f}});
    // The infinite tangents between the two keys make a step instead of a slope: 1 is held until
    // 0.5 s, then 0.
    blink->AddCurve("Light", "active", Curve{std::vector<Keyframe>{{0.0f, 1.0f, 0, INFINITY}, {0.5f, 0.0f, INFINITY, 0}}});
    blink->AddCurve("", "Unknown.property", Curve{{0.0f, 0.0f}});
    auto controller = AnimatorController::Builder().State("Blink", blink).Build();
    AnimWorld aw(nullptr);
    SceneObject* light = aw.w.Create("Light", aw.model);
    LogCapture cap;
    aw.animator->controller = controller;
    aw.Seconds(0.2f);
    ASSERT_FALSE(written.empty());
    EXPECT_NEAR(written.back(), 0.2f, 1e-3f);
    EXPECT_TRUE(light->ActiveSelf());
    // At 0.6 s the step has switched Light off. The animator sits on the parent, so it keeps
    // running and can switch Light on again at 1.1 s, which is 0.1 s into the second loop.
    aw.Seconds(0.4f);
    EXPECT_FALSE(light->ActiveSelf());
    aw.Seconds(0.5f);
    EXPECT_TRUE(light->ActiveSelf());
    // The unknown property is reported once, although the clip has been played for 55 steps by
    // now.
    EXPECT_EQ(cap.Warnings(), (std::vector<std::string>{
                                  "Animator on 'Model': clip 'Blink' animates unknown property 'Unknown.property'"}));
}

TEST(AnimatorTest, CrossFadeBlendsTransformsOverTheDuration) {
    // Both curves are constant, so any movement of x comes from the blend alone.
    auto left = Clip("Left", 1.0f, true);
    left->AddCurve("", "localPosition.x", Curve{{0.0f, 0.0f}, {1.0f, 0.0f}});
    auto right = Clip("Right", 1.0f, true);
    right->AddCurve("", "localPosition.x", Curve{{0.0f, 10.0f}, {1.0f, 10.0f}});
    auto controller = AnimatorController::Builder()
                          .Bool("Right")
                          .State("Left", left)
                          .State("Right", right)
                          .Transition("Left", "Right", {AnimatorCondition::IsTrue("Right")}, {.duration = 0.5f})
                          .Build();
    AnimWorld aw(controller);
    aw.w.Step(1, FRAME);
    aw.animator->SetBool("Right", true);
    // Twelve steps are 0.24 s of the 0.5 s fade, a weight of 0.48, so x is 0.48 * 10 = 4.8. One
    // step more or less would move it by 0.4, well outside the tolerance.
    aw.Seconds(0.24f);
    EXPECT_TRUE(aw.animator->IsInTransition());
    EXPECT_NEAR(aw.model->GetTransform()->LocalPosition().x, 4.8f, 0.05f);
    // 0.64 s after the change the fade is over and only Right contributes.
    aw.Seconds(0.4f);
    EXPECT_FALSE(aw.animator->IsInTransition());
    EXPECT_NEAR(aw.model->GetTransform()->LocalPosition().x, 10.0f, 1e-5f);
}

TEST(AnimatorTest, ControllerReadsBackFromItsFieldsAndBadReferencesAreReported) {
    auto original = AnimatorController::Builder("Marker")
                        .Bool("flash")
                        .Int("mode", 2)
                        .State("Still")
                        .State("Flash", Clip("Flash", 0.5f, true))
                        .Transition("Still", "Flash", {AnimatorCondition::IsTrue("flash")})
                        .Transition("Flash", "Still", {AnimatorCondition::IsFalse("flash")})
                        .Build();
    // The same Fields method writes and reads the controller, so a field it leaves out would be
    // lost on loading without a reader error. The checks therefore also play the loaded copy.
    FieldWriter writer;
    original->Fields(writer);
    auto loaded = std::make_shared<AnimatorController>();
    FieldReader reader(writer.Result(), "test");
    loaded->Fields(reader);
    reader.Finish();
    EXPECT_EQ(reader.ErrorCount(), 0);
    // Fatal on a wrong size, because the next line indexes the second parameter.
    ASSERT_EQ(loaded->parameters.size(), 2u);
    EXPECT_EQ(loaded->parameters[1].defaultInt, 2);

    AnimWorld aw(loaded);
    EXPECT_EQ(aw.animator->GetInteger("mode"), 2);
    aw.animator->SetBool("flash", true);
    aw.w.Step(1, FRAME);
    EXPECT_EQ(aw.State(), "Flash");
    aw.animator->SetBool("flash", false);
    aw.w.Step(1, FRAME);
    EXPECT_EQ(aw.State(), "Still");

    LogCapture cap;
    // Filled in by hand, without the builder, so that Resolve is what meets the bad references.
    // The layer is left unnamed and is reported under its default name, "Base Layer".
    AnimatorController broken;
    broken.name = "Broken";
    broken.parameters = {AnimatorParameter::Trigger("t")};
    broken.layers.resize(1);
    broken.layers[0].states.resize(1);
    broken.layers[0].states[0].name = "A";
    AnimatorTransition t;
    t.destination = "Nowhere";
    // An ordering comparison makes no sense for a trigger, which gives the transition a second
    // fault besides its missing destination.
    t.conditions = {AnimatorCondition::Greater("t", 1)};
    broken.layers[0].states[0].transitions = {t};
    EXPECT_EQ(broken.Resolve(), 1); // one unusable transition, with each of its faults named
    const std::string where = "AnimatorController 'Broken', layer 'Base Layer', transition A -> Nowhere: ";
    EXPECT_EQ(cap.Errors(), (std::vector<std::string>{where + "no state named 'Nowhere'",
                                                      where + "condition Greater does not apply to Trigger parameter 't'"}));
}

TEST(AnimatorTest, DeactivationRestartsFromDefaultsUnlessStateIsKept) {
    auto controller = AnimatorController::Builder()
                          .Bool("on")
                          .State("Off")
                          .State("On")
                          .Transition("Off", "On", {AnimatorCondition::IsTrue("on")})
                          .Build();
    // Without keeping, both the state and the parameter go back to their defaults; with it, both
    // survive. The state is read straight after reactivation, with no step between.
    for (bool keep : {false, true}) {
        AnimWorld aw(controller);
        aw.animator->keepAnimatorStateOnDisable = keep;
        aw.animator->SetBool("on", true);
        aw.w.Step(1, FRAME);
        ASSERT_EQ(aw.State(), "On");
        aw.model->SetActive(false);
        aw.model->SetActive(true);
        EXPECT_EQ(aw.State(), keep ? "On" : "Off");
        EXPECT_EQ(aw.animator->GetBool("on"), keep);
    }
}

// Being past the exit time is not enough: the condition must hold while playback crosses it. The
// bool is set at 0.7 s, so Idle still lasts at 1.4 s and ends only after 1.5 s.
TEST(AnimatorTest, ExitTimeInsideALoopFiresOnlyWhenALoopPassesIt) {
    auto idle = Clip("Idle", 1.0f, true);
    auto controller = AnimatorController::Builder()
                          .Bool("leave")
                          .State("Idle", idle)
                          .State("Out")
                          .Transition("Idle", "Out", {AnimatorCondition::IsTrue("leave")},
                                      {.hasExitTime = true, .exitTime = 0.5f})
                          .Build();
    AnimWorld aw(controller);
    aw.Seconds(0.7f);
    aw.animator->SetBool("leave", true); // past this loop's half: waits for the next one
    aw.Seconds(0.7f);
    EXPECT_EQ(aw.State(), "Idle");
    aw.Seconds(0.14f); // 1.54 s: the second loop's half has passed
    EXPECT_EQ(aw.State(), "Out");
}
