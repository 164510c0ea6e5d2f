// Scene-configurable events and scene loading.

#include <gtest/gtest.h>

#include "tests/support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

// Tests events that call operations by object, component type name and operation name, and scene
// loading through the build list. Receiver's operations add a text to calls, so a test can compare
// both the order and the arguments. The names are looked up in TypeRegistry, so RegisterReceiver
// has to come before Invoke. Scenes load either at once or in the background, where a flag can
// hold back the switch.
struct Receiver : public Component {
    ENGINE_COMPONENT(Receiver)
    std::vector<std::string> calls;
    void Fail() { calls.push_back("Fail"); }
    void SetSpeed(float v) { calls.push_back("Speed " + ToText(v)); }
    void SetCount(int32_t v) { calls.push_back("Count " + ToText(v)); }
    void Aim(Vector2 v) { calls.push_back("Aim " + ToText(v.x) + "," + ToText(v.y)); }
};

// Each event test calls this itself, so the tests do not depend on the order they run in, and
// registering the same type again has to work.
void RegisterReceiver() {
    TypeRegistry::Register<Receiver>("Receiver")
        .Operation("Fail", &Receiver::Fail)
        .Operation("SetSpeed", &Receiver::SetSpeed)
        .Operation("SetCount", &Receiver::SetCount)
        .Operation("Aim", &Receiver::Aim);
}

TEST(SceneEventTest, CallsTargetsInListOrderWithFixedOrRaisedArguments) {
    RegisterReceiver();
    TestWorld w;
    SceneObject* o = w.Create("Manager");
    SceneObject* panel = w.Create("Panel");
    auto* r = o->AddComponent<Receiver>();

    SceneEventOf<float> ev;
    ev.AddTarget(o, "Receiver", "Fail");
    ev.AddTarget(o, "Receiver", "SetSpeed", SceneEventTarget::ArgMode::Dynamic);
    // A fixed argument is stored in the target: Int mode passes intArgument, so SetCount gets 3
    // and not the raised 0.25.
    SceneEventTarget fixed;
    fixed.target = o;
    fixed.component = "Receiver";
    fixed.operation = "SetCount";
    fixed.argMode = SceneEventTarget::ArgMode::Int;
    fixed.intArgument = 3;
    ev.targets.push_back(fixed);
    // The name "SceneObject" addresses the object itself instead of one of its components.
    ev.AddTarget(panel, "SceneObject", "SetActive", SceneEventTarget::ArgMode::Bool);
    float listened = 0;
    // std::get throws if the argument holds another type, so this also checks that the value
    // arrives as a float.
    ev.AddListener([&](const OperationArg& a) { listened = std::get<float>(a); });

    ev.Invoke(0.25f);
    EXPECT_EQ(r->calls, (std::vector<std::string>{"Fail", "Speed 0.25", "Count 3"}));
    EXPECT_FALSE(panel->ActiveSelf()); // boolArgument false
    EXPECT_FLOAT_EQ(listened, 0.25f);

    SceneEventOf<Vector2> stick;
    stick.AddTarget(o, "Receiver", "Aim", SceneEventTarget::ArgMode::Dynamic);
    stick.Invoke(Vector2(0.5f, -1.0f));
    EXPECT_EQ(r->calls.back(), "Aim 0.5,-1");
}

TEST(SceneEventTest, BadTargetsAreReportedAndSkipped) {
    RegisterReceiver();
    TestWorld w;
    SceneObject* o = w.Create("Manager");
    auto* r = o->AddComponent<Receiver>();
    SceneObject* gone = w.Create("Gone");
    SceneEvent ev;
    ev.AddTarget(o, "Receiver", "Nope");
    ev.AddTarget(o, "Missing", "Fail");
    ev.AddTarget(gone, "Receiver", "Fail");
    ev.AddTarget(o, "Receiver", "Fail");
    Scene::Destroy(gone);
    // Destroy takes effect in the step, so without it the target would still be alive at Invoke.
    w.Step();
    LogCapture cap;
    ev.Invoke();
    // Four targets give two errors: the destroyed one is skipped silently, and the bad ones do not
    // keep the last from being called.
    EXPECT_EQ(cap.Errors(), (std::vector<std::string>{"Scene event: Receiver has no operation Nope",
                                                      "Scene event: unknown component type Missing on Manager"}));
    EXPECT_EQ(r->calls, std::vector<std::string>{"Fail"});
}

TEST(SceneLoadTest, BuildListAndBackgroundLoadWithActivationHold) {
    TestWorld w;
    SceneManager& sm = w.Engine().Scenes();
    EXPECT_EQ(sm.AddToBuildList("MainMenu", [](Scene& s) { s.CreateObject("Menu"); return true; }), 0);
    // An entry without a builder still takes its place in the list, so the next one gets index 2.
    EXPECT_EQ(sm.AddToBuildList("LoadScene", nullptr), 1);
    EXPECT_EQ(sm.AddToBuildList("F18", [](Scene& s) { s.CreateObject("Jet"); return true; }), 2);
    EXPECT_EQ(sm.NameOf(2), "F18");
    EXPECT_EQ(sm.BuildIndexOf("MainMenu"), 0);

    sm.LoadScene(0);
    EXPECT_EQ(sm.ActiveScene()->Name(), "MainMenu");
    EXPECT_EQ(sm.ActiveScene()->BuildIndex(), 0);

    auto load = sm.LoadSceneAsync("F18");
    ASSERT_TRUE(load);
    // Has to be set before the next step, or the load could finish and switch scenes.
    load->allowSceneActivation = false;
    EXPECT_FLOAT_EQ(load->Progress(), 0.0f);
    w.Step(3);
    // A held load waits at 0.9 with the old scene still active; the switch comes in the first step
    // after the flag is set again.
    EXPECT_FLOAT_EQ(load->Progress(), 0.9f);
    EXPECT_FALSE(load->IsDone());
    EXPECT_EQ(sm.ActiveScene()->Name(), "MainMenu");
    load->allowSceneActivation = true;
    w.Step();
    EXPECT_TRUE(load->IsDone());
    EXPECT_FLOAT_EQ(load->Progress(), 1.0f);
    EXPECT_NE(sm.ActiveScene()->Find("Jet"), nullptr);

    LogCapture cap;
    EXPECT_FALSE(sm.LoadScene("Nowhere"));
    EXPECT_EQ(cap.Errors().size(), 1u);
}

} // namespace
