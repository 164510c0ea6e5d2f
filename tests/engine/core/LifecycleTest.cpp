// Lifecycle order, enable/disable, destruction and time scale.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

// Drives small components through a TestWorld and compares the hooks they ran, in order, with an
// expected list. Recorder and UpdateOnly append to this one shared list, which the fixture empties
// before each test; tests also clear it between phases so that a comparison covers one phase.
// Counter keeps its own totals for the tests about time. Step takes a number of frames and a frame
// length, so the fixed steps owed can be worked out by hand.
std::vector<std::string> g_Calls;

class Recorder : public Component {
    ENGINE_COMPONENT(Recorder)
    std::string id = "R";
    void Awake() override { g_Calls.push_back(id + ":Awake"); }
    void OnEnable() override { g_Calls.push_back(id + ":OnEnable"); }
    void Start() override { g_Calls.push_back(id + ":Start"); }
    void FixedUpdate() override { g_Calls.push_back(id + ":FixedUpdate"); }
    void OnCollisionEnter(const Collision&) override { g_Calls.push_back(id + ":OnCollisionEnter"); }
    void Update() override { g_Calls.push_back(id + ":Update"); }
    void LateUpdate() override { g_Calls.push_back(id + ":LateUpdate"); }
    void OnDisable() override { g_Calls.push_back(id + ":OnDisable"); }
    void OnDestroy() override { g_Calls.push_back(id + ":OnDestroy"); }
};

// Raises a contact on its sibling after each fixed step, as physics would.
class FakeContacts : public EngineModule {
public:
    // Not cleared when the target is destroyed, so no fixed step may run after that while it is
    // still set.
    Component* target = nullptr;
    void FixedStep(float) override {
        // Without the enabled check, a disabled Recorder would still log contacts, and the phase
        // that expects OnDisable alone would fail.
        if (target && target->IsActiveAndEnabled()) ComponentCaller::CollisionEnter(target, *reinterpret_cast<const Collision*>(this));
    }
};

struct Counter : public Component {
    ENGINE_COMPONENT(Counter)
    int updates = 0, fixed = 0;
    void Update() override { ++updates; }
    void FixedUpdate() override { ++fixed; }
};

class LifecycleTest : public ::testing::Test {
protected:
    void SetUp() override { g_Calls.clear(); }
};

TEST_F(LifecycleTest, CallsHooksInOrder) {
    TestWorld w;
    auto* contacts = w.Engine().AddModule(std::make_unique<FakeContacts>());
    SceneObject* o = w.Create("A");
    Recorder* r = o->AddComponent<Recorder>();
    contacts->target = r;
    // Adding to an active object runs Awake and OnEnable inside the call; Start waits for the
    // first step.
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"R:Awake", "R:OnEnable"}));
    g_Calls.clear();

    w.Step(1, 0.02f); // exactly one fixed step
    // The module's FixedStep runs after the components' FixedUpdate, which puts the contact
    // between FixedUpdate and Update.
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"R:Start", "R:FixedUpdate", "R:OnCollisionEnter", "R:Update",
                                                 "R:LateUpdate"}));
    g_Calls.clear();

    r->SetEnabled(false);
    w.Step(3, 0.02f);
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"R:OnDisable"}));
    g_Calls.clear();

    r->SetEnabled(true);
    Scene::Destroy(o);
    EXPECT_TRUE(Alive(o)); // until the end of the frame
    w.Step(1, 0.02f);
    // Start is absent because it already ran in the first phase. The object marked for destruction
    // still gets a whole frame, and its teardown follows LateUpdate.
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"R:OnEnable", "R:FixedUpdate", "R:OnCollisionEnter", "R:Update",
                                                 "R:LateUpdate", "R:OnDisable", "R:OnDestroy"}));
    EXPECT_FALSE(Alive(o));
    EXPECT_FALSE(Alive(r));
}

TEST_F(LifecycleTest, InactiveObjectWakesWhenFirstActivated) {
    TestWorld w;
    SceneObject* parent = w.Create("P");
    parent->SetActive(false);
    SceneObject* child = w.Create("C", parent);
    // Setting the id after adding works only because the parent is inactive: Awake has not run
    // yet, so it will log "C" and not the default "R".
    child->AddComponent<Recorder>()->id = "C";
    EXPECT_TRUE(g_Calls.empty());
    EXPECT_FALSE(child->ActiveInHierarchy());
    // The object's own flag stays true; only the state combined with its ancestors is false.
    EXPECT_TRUE(child->ActiveSelf());

    parent->SetActive(true);
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"C:Awake", "C:OnEnable"}));
    g_Calls.clear();
    parent->SetActive(false);
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"C:OnDisable"}));
    w.Step(2);
    EXPECT_EQ(g_Calls.size(), 1u); // nothing runs while inactive
}

TEST_F(LifecycleTest, DisabledComponentStartsOnlyWhenEnabled) {
    TestWorld w;
    SceneObject* o = w.Create("A");
    auto* r = o->AddComponent<Recorder>();
    // Awake and OnEnable ran while adding, so the list is cleared after this. Start is still owed,
    // because no step has passed.
    r->SetEnabled(false);
    g_Calls.clear();
    w.Step(2);
    EXPECT_TRUE(g_Calls.empty());
    r->SetEnabled(true);
    w.Step(1, 0.01f); // no fixed step owed yet
    // OnEnable comes from SetEnabled itself, and the owed Start comes from the step, ahead of the
    // first Update.
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"R:OnEnable", "R:Start", "R:Update", "R:LateUpdate"}));
}

TEST_F(LifecycleTest, TimeScaleZeroStopsFixedStepsAndGameTime) {
    TestWorld w;
    auto* c = w.Create("A")->AddComponent<Counter>();
    w.Step(10, 0.02f);
    EXPECT_EQ(c->fixed, 10);
    EXPECT_EQ(c->updates, 10);
    double game = Time::GameTime();
    double real = Time::RealTime();

    Time::SetTimeScale(0.0f);
    w.Step(10, 0.02f);
    EXPECT_EQ(c->fixed, 10);
    EXPECT_EQ(c->updates, 20); // frames go on
    EXPECT_DOUBLE_EQ(Time::GameTime(), game);
    EXPECT_NEAR(Time::RealTime(), real + 0.2, 1e-6);

    // Half speed turns 10 frames of 0.02 s into 0.1 s of game time, which is 5 fixed steps of 0.02
    // s, so the total goes from 10 to 15.
    Time::SetTimeScale(0.5f);
    w.Step(10, 0.02f);
    EXPECT_EQ(c->fixed, 15);
}

TEST_F(LifecycleTest, FixedStepsFollowScaledTimeAndSettableStep) {
    TestWorld w;
    auto* c = w.Create("A")->AddComponent<Counter>();
    Time::SetFixedDeltaTime(0.01f);
    // Each frame owes 2.5 steps of 0.01 s, so the left-over half must carry into the next frame.
    // Dropping it would give 8 steps instead of 10.
    w.Step(4, 0.025f); // 0.1 s of game time
    EXPECT_EQ(c->fixed, 10);
    LogCapture cap;
    // A zero step is refused with one error, and the last valid value stays in force.
    Time::SetFixedDeltaTime(0.0f);
    EXPECT_EQ(cap.Errors().size(), 1u);
    EXPECT_FLOAT_EQ(Time::FixedDeltaTime(), 0.01f);
}

TEST_F(LifecycleTest, DestroyComponentOnlyAndChildrenWithParent) {
    TestWorld w;
    SceneObject* p = w.Create("P");
    SceneObject* c = w.Create("C", p);
    auto* rp = p->AddComponent<Recorder>();
    rp->id = "P";
    c->AddComponent<Recorder>()->id = "C";
    g_Calls.clear();

    // Destroying a component leaves its object alive, while destroying the object further down
    // takes the child with it.
    Scene::Destroy(rp);
    w.Step(1, 0.001f);
    EXPECT_FALSE(Alive(rp));
    EXPECT_TRUE(Alive(p));
    EXPECT_EQ(p->GetComponent<Recorder>(), nullptr);

    Scene::Destroy(p);
    w.Step(1, 0.001f);
    EXPECT_FALSE(Alive(c));
    EXPECT_TRUE(w.Scene().RootObjects().empty());
}

TEST_F(LifecycleTest, ObjectsSurviveSceneLoadsWhenMarked) {
    TestWorld w;
    SceneObject* keep = w.Create("Keep");
    SceneObject* lose = w.Create("Lose");
    keep->AddComponent<Counter>();
    w.Engine().Scenes().DontDestroyOnLoad(keep);
    w.Engine().Scenes().AddToBuildList("Next", [](Scene& s) {
        s.CreateObject("Fresh");
        return true;
    });
    w.Engine().Scenes().LoadScene("Next");
    // The load has switched scenes before any step runs: the unmarked object is already dead and
    // the marked one lives on.
    EXPECT_TRUE(Alive(keep));
    EXPECT_FALSE(Alive(lose));
    EXPECT_EQ(w.Engine().Scenes().ActiveScene()->Name(), "Next");
    w.Step(3);
    EXPECT_EQ(keep->GetComponent<Counter>()->updates, 3);
}

} // namespace

namespace {
// Looks at its first child from inside Awake, so the flags show the hierarchy as it was at that
// moment. The object needs a child before it wakes, as GetChild(0) is used without a check.
struct ChildFinder : public Component {
    ENGINE_COMPONENT(ChildFinder)
    bool sawChild = false, childActive = false;
    void Awake() override {
        sawChild = GetComponentInChildren<Counter>() != nullptr;
        SceneObject* c = GetTransform()->GetChild(0)->GetObject();
        childActive = c->ActiveInHierarchy();
    }
};

// The root is inactive while it is built, so ChildFinder wakes only after the child and its
// Counter exist. Both flags need the whole branch to be active before the parent's Awake runs,
// since the search among children skips inactive objects by default.
TEST_F(LifecycleTest, AwakeOfAParentSeesItsActivatedChildren) {
    TestWorld w;
    SceneObject* root = w.Create("Root");
    root->SetActive(false);
    SceneObject* child = w.Create("Child", root);
    child->AddComponent<Counter>();
    auto* finder = root->AddComponent<ChildFinder>();
    root->SetActive(true);
    EXPECT_TRUE(finder->childActive);
    EXPECT_TRUE(finder->sawChild);
}
} // namespace

namespace {
// Update only; the other step hooks are the base ones.
struct UpdateOnly : public Component {
    ENGINE_COMPONENT(UpdateOnly)
    std::string id;
    // Runs in the middle of an Update pass, which lets a test change the scene while it is being
    // stepped.
    std::function<void()> during;
    void Update() override {
        g_Calls.push_back(id);
        if (during) during();
    }
};
// Has no step hooks of its own. One sits between every two UpdateOnly components, so the order is
// tested with other components in between.
struct Idle : public Component {
    ENGINE_COMPONENT(Idle)
};

TEST_F(LifecycleTest, StepOrderStaysCreationOrderAsComponentsComeAndGo) {
    TestWorld w;
    auto add = [&](const char* id) {
        auto* c = w.Create(id)->AddComponent<UpdateOnly>();
        c->id = id;
        w.Create(std::string(id) + "-idle")->AddComponent<Idle>();
        return c;
    };
    UpdateOnly* a = add("a");
    add("b");
    UpdateOnly* c = add("c");
    w.Step(2);
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"a", "b", "c", "a", "b", "c"}));

    // Removed during a pass: a later one is not called; one added waits a frame.
    g_Calls.clear();
    // In the first frame "a" removes "c" before its turn and adds "d" too late for that pass,
    // giving a, b. The hook then clears itself, so the second frame gives a, b, d.
    a->during = [&] {
        w.Scene().DestroyImmediate(c->GetObject());
        add("d");
        a->during = nullptr;
    };
    w.Step(2);
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"a", "b", "a", "b", "d"}));

    // A component that moves to another scene is stepped there only.
    g_Calls.clear();
    // The other objects go away with the old scene. A single "a" also shows that the moved
    // component is not stepped twice.
    w.Engine().Scenes().DontDestroyOnLoad(a->GetObject());
    w.Engine().Scenes().AddToBuildList("Next", [](Scene&) { return true; });
    w.Engine().Scenes().LoadScene("Next");
    w.Step(1);
    EXPECT_EQ(g_Calls, (std::vector<std::string>{"a"}));
}
} // namespace
