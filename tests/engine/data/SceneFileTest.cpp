/*
 * Turns JSON text into scene objects, components and templates, and checks the resulting values or
 * the exact error line. The two test components and the nested record name their members in
 * Fields, and both loading and dumping work from those names, so a dump can be loaded again and
 * compared. The fixture sends the shared asset registry to a temporary folder, where a file
 * written as "Test/X" is loaded as "Assets/Test/X". Types, factories and root folder must be in
 * place before a load, and the registry is cleared and its root restored afterwards because it
 * outlives the test.
 */
#include "engine/data/SceneFile.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "engine/core/Core.h"
#include "engine/data/AssetRegistry.h"
#include "engine/data/Dump.h"
#include "tests/support/TestWorld.h"

namespace fs = std::filesystem;
using namespace engine;

namespace {

// The gap between 1 and 5 is used below: 3 lies inside the range but names no value, so it must be
// refused.
enum class Mode { Idle = 0, Cruise = 1, Attack = 5 };

struct TestAsset : Asset {
    // Holds the name the factory was given, so a test can see which part of the asset path reached
    // it.
    std::string made;
};
// Exists to be the wrong type for the asset field of Kinds.
struct OtherAsset : Asset {};

// A nested settings record.
struct Sub {
    // The default is not zero, so a record that leaves "a" out can be told apart from one that was
    // merely zeroed.
    float a = 1.0f;
    std::vector<int32_t> list;
    // The quoted names are the JSON keys. A key that is not listed here is reported as an unknown
    // field.
    void Fields(FieldVisitor& v) {
        Field(v, "a", a);
        Field(v, "list", list);
    }
};

// A target for references and scene events.
class ProbeTarget final : public Component {
    ENGINE_COMPONENT(ProbeTarget)
    int hits = 0;
    // Keeps the arguments in call order, so that a test can check the order of event targets as
    // well as their values.
    std::vector<float> values;
    int32_t weight = 0;
    void Hit() { ++hits; }
    void SetValue(float v) { values.push_back(v); }
    // Only weight belongs to the file format; hits and values are run-time records that are
    // neither loaded nor dumped.
    void Fields(FieldVisitor& v) override { Field(v, "weight", weight); }
};

// One field of every kind the format supports.
class Kinds final : public Component {
    ENGINE_COMPONENT(Kinds)
    bool b = false;
    int32_t i = 0;
    float f = 0.0f;
    double d = 0.0;
    std::string s;
    Vector2 v2{0.0f};
    Vector3 v3{0.0f};
    Vector4 v4{0.0f};
    Quaternion q{1, 0, 0, 0};
    Color col;
    Mode mode = Mode::Idle;
    Curve curve;
    // This pointer and the two below are filled from reference entries. They stay null if the
    // entry is absent, is null or cannot be resolved.
    SceneObject* obj = nullptr;
    Transform* tr = nullptr;
    ProbeTarget* probe = nullptr;
    std::shared_ptr<TestAsset> asset;
    std::vector<float> floats;
    std::vector<Sub> subs;
    Sub sub;
    SceneEvent onEvent;

    // A new member needs a line here, and should also get an entry in ALL_KINDS so that the round
    // trip covers it.
    void Fields(FieldVisitor& v) override {
        Field(v, "b", b);
        Field(v, "i", i);
        Field(v, "f", f);
        Field(v, "d", d);
        Field(v, "s", s);
        Field(v, "v2", v2);
        Field(v, "v3", v3);
        Field(v, "v4", v4);
        Field(v, "q", q);
        Field(v, "col", col);
        Field(v, "mode", mode);
        Field(v, "curve", curve);
        Field(v, "obj", obj);
        Field(v, "tr", tr);
        Field(v, "probe", probe);
        Field(v, "asset", asset);
        Field(v, "floats", floats);
        Field(v, "subs", subs);
        Field(v, "sub", sub);
        Field(v, "onEvent", onEvent);
    }
};

// Called from every SetUp, so registering the same type again has to be harmless. The strings are
// what scene files use as "type", "component" and "operation".
void RegisterTestTypes() {
    TypeRegistry::Register<Kinds>("Kinds");
    TypeRegistry::Register<ProbeTarget>("ProbeTarget")
        .Operation("Hit", &ProbeTarget::Hit)
        .Operation("SetValue", &ProbeTarget::SetValue);
}

} // namespace

// Placed between the two unnamed namespaces because a specialisation of an engine template cannot
// be declared inside one.
template <>
const EnumInfo* engine::EnumNames<Mode>() {
    // Static, so the returned pointer stays valid after the call. The order of the pairs shows in
    // error text, as "Idle = 0, Cruise = 1, Attack = 5".
    static EnumInfo info{{{"Idle", 0}, {"Cruise", 1}, {"Attack", 5}}};
    return &info;
}

namespace {

class SceneFileTest : public ::testing::Test {
protected:
    // Remembers the assets root that was set before the first test moved it, for TearDown and for
    // the test that loads the shipped examples.
    static std::string& RealRoot() {
        static std::string root;
        return root;
    }

    void SetUp() override {
        RegisterTestTypes();
        if (RealRoot().empty()) RealRoot() = AssetRegistry::AssetsRoot();
        static std::atomic<int> counter{0};
        // The pid keeps test processes that run side by side apart, and the counter keeps the
        // tests within one process apart.
        m_Dir = fs::temp_directory_path() /
                ("aeroduel_scenefile_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
        fs::create_directories(m_Dir);
        // The registry is shared by the whole process, so leftovers are cleared first, then the
        // root is moved, and only then are this test's assets registered.
        AssetRegistry::Clear();
        AssetRegistry::SetAssetsRoot(m_Dir.string());
        RegisterFactories();
    }

    static void RegisterFactories() {
        // The factory receives the name without its prefix: "test:Alpha" arrives as "Alpha".
        AssetRegistry::RegisterAssetFactory("test:", [](const std::string& name) -> AssetPtr {
            // Returning null is how a factory says that it has no such asset; the "unknown asset"
            // row below depends on it.
            if (name == "none") return nullptr;
            auto a = std::make_shared<TestAsset>();
            a->made = name;
            return a;
        });
        AssetRegistry::Register("other:Thing", std::make_shared<OtherAsset>());
    }

    void TearDown() override {
        AssetRegistry::Clear();
        AssetRegistry::SetAssetsRoot(RealRoot());
        std::error_code ec;
        fs::remove_all(m_Dir, ec);
    }

    // Writes <assets root>/<rel>.json.
    void Write(const std::string& rel, const std::string& text) {
        fs::path p = m_Dir / (rel + ".json");
        // The name may contain folders, as "Test/Target" does, and a file stream does not create
        // them.
        fs::create_directories(p.parent_path());
        // The stream is a temporary that closes at the end of the statement, so the text is on
        // disk before the next load.
        std::ofstream(p) << text;
    }

    Scene& S() { return m_World.Scene(); }

    fs::path m_Dir;
    // Built before SetUp and destroyed after TearDown, so the registry is cleared while the engine
    // that holds the loaded templates still exists.
    testing_support::TestWorld m_World;
};

// Holder refers to its own child and to Other, which comes later in the text, so references can be
// resolved only once the objects exist. Of the two floating-point numbers, 0.125 is exact in
// binary and 0.1 is not, which tests rounding to the nearest float.
const char* ALL_KINDS = R"({"objects": [
  {"name": "Holder", "tag": "Player", "layer": 9, "position": [1, 2, 3], "rotation": [0, 90, 0], "scale": [2, 2, 2],
   "components": [
    {"type": "Kinds", "b": true, "i": -7, "f": 0.1, "d": 0.125, "s": "text \"quoted\"",
     "v2": [1, 2], "v3": [1.5, -2, 3], "v4": [1, 2, 3, 4], "q": [0, 0, 0.6, 0.8],
     "col": "#FF800040", "mode": "Attack",
     "curve": [{"time": 0, "value": 1}, {"time": 2, "value": 3, "inTangent": 0.5, "outTangent": -1}],
     "obj": {"ref": "Holder/Child"}, "tr": {"ref": "Other"}, "probe": {"ref": "Other"},
     "asset": {"asset": "test:Alpha"}, "floats": [0.25, 0.5], "subs": [{"a": 2, "list": [1, 2]}, {"list": []}],
     "sub": {"a": 3}, "onEvent": {"targets": [{"target": {"ref": "Other"}, "component": "ProbeTarget",
                                                "operation": "Hit", "argMode": "None"}]}}],
   "children": [{"name": "Child", "active": false}]},
  {"name": "Other", "components": [{"type": "ProbeTarget", "enabled": false, "weight": 4}]}
]})";

TEST_F(SceneFileTest, EveryValueKindLoadsAndSurvivesADumpRoundTrip) {
    Scene first("First");
    {
        LogCapture cap;
        ASSERT_TRUE(LoadSceneFromString(ALL_KINDS, "kinds.json", first));
        // front() is evaluated only if the check fails, so an empty list is no problem here or in
        // the same checks below.
        EXPECT_TRUE(cap.Errors().empty()) << cap.Errors().front();
    }
    SceneObject* holder = first.Find("Holder");
    SceneObject* other = first.Find("Other");
    ASSERT_TRUE(holder && other);
    EXPECT_EQ(holder->Tag(), "Player");
    EXPECT_EQ(holder->Layer(), 9);
    EXPECT_EQ(holder->GetTransform()->LocalPosition(), Vector3(1, 2, 3));
    // Three rotation numbers are Euler angles in degrees. The tolerance allows for rounding
    // between setting the rotation and reading the angles back.
    EXPECT_NEAR(holder->GetTransform()->LocalEulerAngles().y, 90.0f, 1e-3f);
    EXPECT_EQ(holder->GetTransform()->LocalScale(), Vector3(2, 2, 2));
    SceneObject* child = first.Find("Holder/Child");
    ASSERT_TRUE(child);
    EXPECT_FALSE(child->ActiveSelf());

    auto* k = holder->GetComponent<Kinds>();
    ASSERT_TRUE(k);
    EXPECT_TRUE(k->b);
    EXPECT_EQ(k->i, -7);
    EXPECT_EQ(k->f, 0.1f);
    EXPECT_EQ(k->d, 0.125);
    EXPECT_EQ(k->s, "text \"quoted\"");
    EXPECT_EQ(k->v2, Vector2(1, 2));
    EXPECT_EQ(k->v3, Vector3(1.5f, -2, 3));
    EXPECT_EQ(k->v4, Vector4(1, 2, 3, 4));
    // The file gives a quaternion as x, y, z, w, so 0.6 and 0.8 land in z and w. As 0.36 + 0.64 =
    // 1 the length is already 1, and normalising would not change the values beyond rounding.
    EXPECT_NEAR(k->q.z, 0.6f, 1e-6f);
    EXPECT_NEAR(k->q.w, 0.8f, 1e-6f);
    // The hex digits are red, green, blue, alpha: FF is 255, 80 is 128, 00 is 0 and 40 is 64, each
    // divided by 255.
    EXPECT_EQ(k->col, Color(1.0f, 128 / 255.0f, 0.0f, 64 / 255.0f));
    EXPECT_EQ(k->mode, Mode::Attack);
    ASSERT_EQ(k->curve.KeyCount(), 2);
    EXPECT_EQ(k->curve.Keys()[1].inTangent, 0.5f);
    EXPECT_EQ(k->curve.Keys()[1].outTangent, -1.0f);
    EXPECT_EQ(k->curve.Evaluate(0.0f), 1.0f);
    EXPECT_EQ(k->obj, child);
    // The same {"ref": "Other"} yields the Transform here and the ProbeTarget in the next line:
    // the type of the field decides what is taken from the object.
    EXPECT_EQ(k->tr, other->GetTransform());
    EXPECT_EQ(k->probe, other->GetComponent<ProbeTarget>());
    ASSERT_TRUE(k->asset);
    EXPECT_EQ(k->asset->made, "Alpha");
    EXPECT_EQ(k->asset->AssetPath(), "test:Alpha");
    EXPECT_EQ(k->floats, (std::vector<float>{0.25f, 0.5f}));
    ASSERT_EQ(k->subs.size(), 2u);
    EXPECT_EQ(k->subs[0].a, 2.0f);
    EXPECT_EQ(k->subs[0].list, (std::vector<int32_t>{1, 2}));
    EXPECT_EQ(k->subs[1].a, 1.0f); // default kept
    EXPECT_EQ(k->sub.a, 3.0f);
    ASSERT_EQ(k->onEvent.targets.size(), 1u);
    EXPECT_EQ(k->onEvent.targets[0].target, other);
    // The lookup finds the component although it is disabled.
    EXPECT_FALSE(other->GetComponent<ProbeTarget>()->Enabled());
    EXPECT_EQ(other->GetComponent<ProbeTarget>()->weight, 4);

    // Dump, reload, dump again: the same text, and the same values.
    std::string dump = DumpScene(first);
    // Set DUMP_PRINT in the environment to see the dump, for instance when the text comparison
    // below fails.
    if (std::getenv("DUMP_PRINT")) std::printf("%s\n", dump.c_str());
    Scene second("Second");
    {
        LogCapture cap;
        ASSERT_TRUE(LoadSceneFromString(dump, "dump.json", second));
        EXPECT_TRUE(cap.Errors().empty()) << cap.Errors().front() << "\n" << dump;
    }
    // Comparing the text catches any value that is written differently the second time. A value
    // dropped by both dumps would slip through, so the checks that follow compare members
    // directly.
    EXPECT_EQ(DumpScene(second), dump);
    auto* k2 = second.Find("Holder")->GetComponent<Kinds>();
    EXPECT_EQ(k2->f, k->f);
    EXPECT_EQ(k2->col, k->col);
    // The reference has to lead into the second scene, not back to the object of the first.
    EXPECT_EQ(k2->obj, second.Find("Holder/Child"));
    EXPECT_EQ(k2->probe, second.Find("Other")->GetComponent<ProbeTarget>());
    EXPECT_EQ(k2->asset, k->asset); // the same shared asset
    // The first key had no tangents in the original text, so this checks that the values it was
    // given on loading survive the dump.
    EXPECT_EQ(k2->curve.Keys()[0].inTangent, k->curve.Keys()[0].inTangent);
    // 1.3 lies between the keys at 0 and 2, where the tangents shape the curve; at a key the
    // result would be just its value.
    EXPECT_EQ(k2->curve.Evaluate(1.3f), k->curve.Evaluate(1.3f));
}

TEST_F(SceneFileTest, ReferencesResolveByPathTemplateAndAsset) {
    Write("Test/Target", R"({"object": {"name": "Target", "components": [{"type": "ProbeTarget", "weight": 3}]}})");
    // A has two children named Body. A plain "A/Body/GunPoint" goes through the first, and
    // "A/Body[1]" names the second, as the index counts from 0.
    const char* scene = R"({"objects": [
      {"name": "A", "children": [{"name": "Body", "children": [{"name": "GunPoint"}]},
                                 {"name": "Body", "components": [{"type": "ProbeTarget"}]}]},
      {"name": "B", "components": [
        {"type": "Kinds", "obj": {"ref": "A/Body/GunPoint"}, "probe": {"template": "Assets/Test/Target"},
         "asset": "test:Beta"},
        {"type": "Kinds", "obj": {"template": "Assets/Test/Target"}, "probe": {"ref": "A/Body[1]"}, "tr": {"ref": "B"}},
        {"type": "Kinds", "probe": {"ref": null}}]}
    ]})";
    LogCapture cap;
    ASSERT_TRUE(LoadSceneFromString(scene, "refs.json", S()));
    EXPECT_TRUE(cap.Errors().empty()) << cap.Errors().front();
    std::vector<Kinds*> ks;
    S().Find("B")->GetComponents(ks);
    ASSERT_EQ(ks.size(), 3u);
    EXPECT_EQ(ks[0]->obj, S().Find("A/Body/GunPoint"));
    // The scene load has already brought this template in, so the call returns the same object
    // that the fields point to.
    SceneObject* target = AssetRegistry::GetTemplate("Assets/Test/Target");
    ASSERT_TRUE(target);
    // Templates live in a scene of their own and never become part of the scene that refers to
    // them.
    EXPECT_EQ(target->GetScene(), &m_World.Engine().Scenes().TemplateScene());
    // A template reference in a component field gives the matching component on the template's
    // root.
    EXPECT_EQ(ks[0]->probe, target->GetComponent<ProbeTarget>());
    EXPECT_EQ(ks[0]->probe->weight, 3);
    EXPECT_EQ(ks[0]->asset->made, "Beta");
    EXPECT_EQ(ks[1]->obj, target); // loaded once, cached
    // Reached by child index, so the expected object does not depend on the path lookup being
    // tested.
    SceneObject* secondBody = S().Find("A")->GetTransform()->GetChild(1)->GetObject();
    EXPECT_EQ(ks[1]->probe, secondBody->GetComponent<ProbeTarget>());
    // An explicit null reference is valid and leaves the field null without an error.
    EXPECT_EQ(ks[2]->probe, nullptr);
    EXPECT_EQ(ks[1]->tr, S().Find("B")->GetTransform());
    // A dump names the second "Body" so that it reloads as the same one, and
    // the template by its asset path.
    Scene copy("Copy");
    ASSERT_TRUE(LoadSceneFromString(DumpScene(S()), "dump.json", copy));
    std::vector<Kinds*> kc;
    copy.Find("B")->GetComponents(kc);
    ASSERT_EQ(kc.size(), 3u);
    // If the dump wrote a plain "A/Body", the reload would pick the first Body, which has no
    // ProbeTarget.
    EXPECT_EQ(kc[1]->probe, copy.Find("A")->GetTransform()->GetChild(1)->GetObject()->GetComponent<ProbeTarget>());
    EXPECT_EQ(kc[0]->obj, copy.Find("A/Body/GunPoint"));
    // A template is shared, not copied into the new scene, so the pointer is the same one.
    EXPECT_EQ(kc[1]->obj, target);
    // A template's own references are relative to its root.
    Write("Test/Self", R"({"object": {"name": "Root", "components": [
        {"type": "Kinds", "obj": {"ref": "."}, "tr": {"ref": "Arm/Hand"}, "probe": {"ref": ""}},
        {"type": "ProbeTarget"}], "children": [{"name": "Arm", "children": [{"name": "Hand"}]}]}})");
    SceneObject* self = AssetRegistry::GetTemplate("Assets/Test/Self");
    ASSERT_TRUE(self);
    auto* k = self->GetComponent<Kinds>();
    // "." is the root itself, and "Arm/Hand" starts below it. In a scene, by contrast, a path
    // begins with the name of a top-level object.
    EXPECT_EQ(k->obj, self);
    EXPECT_EQ(k->tr->GetObject()->Name(), "Hand");
    EXPECT_EQ(k->probe, self->GetComponent<ProbeTarget>());
    EXPECT_EQ(AssetRegistry::TemplatePathOf(self), "Assets/Test/Self");
    EXPECT_TRUE(cap.Errors().empty()) << cap.Errors().front();
}

TEST_F(SceneFileTest, DerivedTemplateMergesOverridesAndAppends) {
    // Two children named Wing, the second one tagged, make it visible which of them an override
    // with the same name reaches.
    Write("Test/Base", R"({"object": {"name": "Base", "tag": "Enemy", "components": [
        {"type": "Kinds", "f": 1, "s": "base", "sub": {"a": 2, "list": [1, 2]}, "floats": [1, 2, 3]},
        {"type": "ProbeTarget", "weight": 1}],
      "children": [{"name": "Body", "layer": 3, "components": [{"type": "ProbeTarget", "weight": 5}],
                    "children": [{"name": "GunPoint", "position": [0, 0, 4]}]},
                   {"name": "Wing"}, {"name": "Wing", "tag": "Second"}]}})");
    // A middle layer, so that values have to pass through two steps of inheritance.
    Write("Test/Mid", R"({"object": {"base": "Assets/Test/Base", "name": "Mid",
        "components": [{"type": "Kinds", "i": 4}]}})");
    // Entries pair up with inherited ones in order, components by type and children by name. The
    // first Kinds and both Wings find a partner; the second Kinds and Tail do not, so they are
    // added at the end.
    Write("Test/Derived", R"({"object": {"base": "Assets/Test/Mid", "name": "Derived",
      "components": [{"type": "Kinds", "s": "derived", "sub": {"list": [9]}, "floats": [7], "obj": {"ref": "Body/GunPoint"}},
                     {"type": "Kinds", "s": "extra"}],
      "children": [{"name": "Body", "tag": "Player", "children": [{"name": "GunPoint", "position": [0, 1, 5]}]},
                   {"name": "Wing"}, {"name": "Wing", "layer": 7}, {"name": "Tail"}]}})");
    LogCapture cap;
    SceneObject* t = AssetRegistry::GetTemplate("Assets/Test/Derived");
    ASSERT_TRUE(t);
    EXPECT_TRUE(cap.Errors().empty()) << cap.Errors().front();
    EXPECT_EQ(t->Name(), "Derived");
    // Neither Mid nor Derived sets a tag, so the one from Base comes through both.
    EXPECT_EQ(t->Tag(), "Enemy");
    std::vector<Kinds*> ks;
    t->GetComponents(ks);
    ASSERT_EQ(ks.size(), 2u);
    EXPECT_EQ(ks[0]->f, 1.0f);      // from the base
    EXPECT_EQ(ks[0]->i, 4);         // from the middle
    EXPECT_EQ(ks[0]->s, "derived"); // overridden
    EXPECT_EQ(ks[0]->sub.a, 2.0f);  // record merged member by member
    EXPECT_EQ(ks[0]->sub.list, (std::vector<int32_t>{9}));
    EXPECT_EQ(ks[0]->floats, (std::vector<float>{7})); // arrays replaced
    EXPECT_EQ(ks[1]->s, "extra");                      // appended
    ASSERT_TRUE(t->GetComponent<ProbeTarget>());
    EXPECT_EQ(t->GetComponent<ProbeTarget>()->weight, 1);

    const auto& children = t->GetTransform()->Children();
    // Body, two Wings and Tail: three merged and one added. Treating the overrides as new children
    // would give seven.
    ASSERT_EQ(children.size(), 4u);
    SceneObject* body = children[0]->GetObject();
    EXPECT_EQ(body->Tag(), "Player");
    EXPECT_EQ(body->Layer(), 3);
    EXPECT_EQ(body->GetComponent<ProbeTarget>()->weight, 5);
    // Still a single GunPoint, since merging goes on below the first level of children.
    ASSERT_EQ(body->GetTransform()->ChildCount(), 1u);
    EXPECT_EQ(body->GetTransform()->GetChild(0)->LocalPosition(), Vector3(0, 1, 5));
    // The reference in Derived resolves against the merged tree, whose Body comes from Base.
    EXPECT_EQ(ks[0]->obj, body->GetTransform()->GetChild(0)->GetObject());
    // Layer 7 belongs to the second Wing, so the first must keep the default.
    EXPECT_EQ(children[1]->GetObject()->Layer(), 0);
    EXPECT_EQ(children[2]->GetObject()->Tag(), "Second"); // second Wing matched the second Wing
    EXPECT_EQ(children[2]->GetObject()->Layer(), 7);
    EXPECT_EQ(children[3]->GetObject()->Name(), "Tail");

    // The base loads on its own, unchanged.
    SceneObject* base = AssetRegistry::GetTemplate("Assets/Test/Base");
    ASSERT_TRUE(base);
    // Loading the derived templates must not write through into the base: it keeps its own text
    // and has no Tail.
    EXPECT_EQ(base->GetComponent<Kinds>()->s, "base");
    EXPECT_EQ(base->GetTransform()->ChildCount(), 3u);
}

TEST_F(SceneFileTest, InstantiatedTemplateCopiesAreIndependent) {
    Write("Test/Turret", R"({"object": {"name": "Turret", "components": [
        {"type": "Kinds", "f": 2, "obj": {"ref": "Barrel/Muzzle"}, "probe": {"ref": "Barrel"},
         "onEvent": {"targets": [{"target": {"ref": "Barrel"}, "component": "ProbeTarget", "operation": "Hit"}]}}],
      "children": [{"name": "Barrel", "components": [{"type": "ProbeTarget"}], "children": [{"name": "Muzzle"}]}]}})");
    SceneObject* tpl = AssetRegistry::GetTemplate("Assets/Test/Turret");
    ASSERT_TRUE(tpl);
    // A second request returns the cached object, so changing a template changes it for all its
    // users.
    EXPECT_EQ(AssetRegistry::GetTemplate("Assets/Test/Turret"), tpl);
    SceneObject* a = S().Instantiate(tpl, Vector3(1, 0, 0), Quaternion(1, 0, 0, 0));
    SceneObject* b = S().Instantiate(tpl, Vector3(2, 0, 0), Quaternion(1, 0, 0, 0));
    ASSERT_TRUE(a && b);
    auto* ka = a->GetComponent<Kinds>();
    auto* kb = b->GetComponent<Kinds>();
    // References that stay inside the copied tree are redirected to the copy's own objects.
    // Otherwise both turrets would share the muzzle of the template.
    EXPECT_EQ(ka->obj, a->GetTransform()->Find("Barrel/Muzzle")->GetObject());
    EXPECT_EQ(kb->obj, b->GetTransform()->Find("Barrel/Muzzle")->GetObject());
    EXPECT_EQ(ka->probe, a->GetTransform()->Find("Barrel")->GetObject()->GetComponent<ProbeTarget>());
    EXPECT_NE(ka->probe, kb->probe);
    // Making copies must leave the template's own references as they were.
    EXPECT_EQ(tpl->GetComponent<Kinds>()->obj, tpl->GetTransform()->Find("Barrel/Muzzle")->GetObject());
    ka->f = 9.0f;
    EXPECT_EQ(kb->f, 2.0f);
    EXPECT_EQ(tpl->GetComponent<Kinds>()->f, 2.0f);
    // Event targets are redirected in the same way: the hit is counted on the barrel of the first
    // copy, and the second copy and the template stay at 0.
    ka->onEvent.Invoke();
    EXPECT_EQ(ka->probe->hits, 1);
    EXPECT_EQ(kb->probe->hits, 0);
    EXPECT_EQ(tpl->GetComponent<Kinds>()->probe->hits, 0);
}

TEST_F(SceneFileTest, SceneEventBoundInDataCallsTargetsWithFixedAndRaisedValues) {
    // The four targets cover a fixed value, the value passed at the call, no argument, and an
    // operation on the object itself, which is addressed as the component "SceneObject".
    const char* scene = R"({"objects": [
      {"name": "Target", "components": [{"type": "ProbeTarget"}]},
      {"name": "Source", "components": [{"type": "Kinds", "onEvent": {"targets": [
        {"target": {"ref": "Target"}, "component": "ProbeTarget", "operation": "SetValue", "argMode": "Float",
         "floatArgument": 2.5},
        {"target": {"ref": "Target"}, "component": "ProbeTarget", "operation": "SetValue", "argMode": "Dynamic"},
        {"target": {"ref": "Target"}, "component": "ProbeTarget", "operation": "Hit"},
        {"target": {"ref": "Target"}, "component": "SceneObject", "operation": "SetActive", "argMode": "Bool",
         "boolArgument": false}]}}]}
    ]})";
    LogCapture cap;
    ASSERT_TRUE(LoadSceneFromString(scene, "events.json", S()));
    EXPECT_TRUE(cap.Errors().empty()) << cap.Errors().front();
    auto* probe = S().Find("Target")->GetComponent<ProbeTarget>();
    S().Find("Source")->GetComponent<Kinds>()->onEvent.Invoke(OperationArg{7.0f});
    // The fixed target keeps its 2.5 and ignores the raised 7, while the dynamic one receives it.
    // The order of the values shows that targets run in list order.
    EXPECT_EQ(probe->values, (std::vector<float>{2.5f, 7.0f}));
    EXPECT_EQ(probe->hits, 1);
    EXPECT_FALSE(S().Find("Target")->ActiveSelf());
}

// The example files that ship with the game load without a complaint.
TEST_F(SceneFileTest, ExampleFilesLoadCleanly) {
    // Undoes the move to the temporary folder, because the examples lie under the real assets
    // root. The capture then covers both the scene and the template load.
    AssetRegistry::SetAssetsRoot(RealRoot());
    LogCapture cap;
    SceneManager& sm = m_World.Engine().Scenes();
    // The scene has to be listed under a name before LoadScene can find it by that name.
    AddSceneFileToBuildList(sm, "Spinner", "Assets/AeroDuel/Examples/Spinner");
    ASSERT_TRUE(sm.LoadScene("Spinner"));
    ASSERT_TRUE(sm.ActiveScene());
    EXPECT_EQ(sm.ActiveScene()->Name(), "Spinner");
    EXPECT_TRUE(sm.ActiveScene()->Find("Spinner/Blade"));
    SceneObject* tall = AssetRegistry::GetTemplate("Assets/AeroDuel/Examples/PylonTall");
    ASSERT_TRUE(tall);
    EXPECT_EQ(tall->GetTransform()->ChildCount(), 2u);
    EXPECT_TRUE(cap.Errors().empty()) << cap.Errors().front();
}

struct BadInput {
    const char* name;
    bool isTemplate;
    std::string json;
    // The complete text of the error line, including the file name and the path to the faulty
    // entry.
    const char* error;
    // True if only the faulty part is skipped and the rest loads; false if the whole input is
    // refused.
    bool loads;
};

TEST_F(SceneFileTest, MalformedInputGivesOneExactErrorLine) {
    // Two files that name each other as base. The template under test starts at CycleA, so the
    // chain closes when CycleB asks for CycleA again, and the error is reported against CycleB.
    Write("Test/CycleA", R"({"object": {"base": "Assets/Test/CycleB"}})");
    Write("Test/CycleB", R"({"object": {"base": "Assets/Test/CycleA"}})");
    // 200 nested arrays exceed the limit of 128 levels.
    const std::string deep = "{\"objects\": " + std::string(200, '[') + std::string(200, ']') + "}";
    // Paths count entries as they stand in the file, from 0. In the syntax row the stray brace is
    // the 14th character, hence column 14. The "too large" rows use numbers that fit a double but
    // exceed the float maximum of about 3.4e38, and 1e10 does not fit a 32-bit int.
    const BadInput rows[] = {
        {"nested too deep", false, deep, "s.json: invalid JSON: nested deeper than 128 levels", false},
        {"syntax", false, "{\"objects\": [}", "s.json: invalid JSON at line 1, column 14: syntax error while parsing "
         "value - unexpected '}'; expected '[', '{', or a literal", false},
        {"root not an object", false, "[1, 2]", "s.json: the root must be a JSON object", false},
        {"not a scene", false, R"({"object": {}})", "s.json: expected \"objects\": [ ... ] (a scene)", false},
        {"float of wrong type", false, R"({"objects": [{"components": [{"type": "Kinds", "f": "fast"}]}]})",
         "s.json: objects[0].components[0].f: expected number", true},
        {"vector of 2", false, R"({"objects": [{"components": [{"type": "Kinds", "v3": [1, 2]}]}]})",
         "s.json: objects[0].components[0].v3: expected array of 3 numbers", true},
        {"unknown field", false, R"({"objects": [{"components": [{"type": "Kinds", "sub": {"b": 1}}]}]})",
         "s.json: objects[0].components[0].sub.b: unknown field", true},
        {"unknown object field", false, R"({"objects": [{"name": "A", "colour": 1}]})",
         "s.json: objects[0].colour: unknown field", true},
        {"unknown component type", false, R"({"objects": [{"components": [{"type": "Kinds"}, {"type": "Nope"}]}]})",
         "s.json: objects[0].components[1]: unknown component type \"Nope\"", true},
        {"dangling reference", false, R"({"objects": [{"name": "A", "components": [{"type": "Kinds",
            "subs": [{}, {}], "obj": {"ref": "A/Missing"}}]}]})",
         "s.json: objects[0].components[0].obj: no object at path \"A/Missing\"", true},
        {"object lacks the component type", false, R"({"objects": [{"name": "A", "children": [{"name": "B"}],
            "components": [{"type": "Kinds", "probe": {"ref": "A/B"}}]}]})",
         "s.json: objects[0].components[0].probe: object \"B\" has no component of the field's type", true},
        {"plain string as reference", false, R"({"objects": [{"components": [{"type": "Kinds", "obj": "A"}]}]})",
         "s.json: objects[0].components[0].obj: expected {\"ref\": path} or {\"template\": asset path}", true},
        {"unknown enum name", false, R"({"objects": [{"components": [{"type": "Kinds", "mode": "Sideways"}]}]})",
         "s.json: objects[0].components[0].mode: unknown value \"Sideways\"", true},
        // Enumerations take only their own values as numbers: any other
        // would be an undefined cast.
        {"enum number out of int range", false, R"({"objects": [{"components": [{"type": "Kinds", "mode": 1e10}]}]})",
         "s.json: objects[0].components[0].mode: 1e+10 is not a value of the enumeration "
         "(Idle = 0, Cruise = 1, Attack = 5)", true},
        {"enum number not named", false, R"({"objects": [{"components": [{"type": "Kinds", "mode": 3}]}]})",
         "s.json: objects[0].components[0].mode: 3 is not a value of the enumeration "
         "(Idle = 0, Cruise = 1, Attack = 5)", true},
        {"enum number not whole", false, R"({"objects": [{"components": [{"type": "Kinds", "mode": 1.5}]}]})",
         "s.json: objects[0].components[0].mode: expected enumeration name or whole number", true},
        // Numbers a float cannot hold would load as infinities.
        {"float too large", false, R"({"objects": [{"components": [{"type": "Kinds", "f": -1e308}]}]})",
         "s.json: objects[0].components[0].f: number too large (a float holds at most 3.4e38)", true},
        {"position too large", false, R"({"objects": [{"position": [0, 1e39, 0]}]})",
         "s.json: objects[0].position[1]: number too large (a float holds at most 3.4e38)", true},
        {"scale too large", false, R"({"objects": [{"scale": [1e300, 1, 1]}]})",
         "s.json: objects[0].scale[0]: number too large (a float holds at most 3.4e38)", true},
        {"rotation too large", false, R"({"objects": [{"rotation": [0, 0, 0, 1e100]}]})",
         "s.json: objects[0].rotation[3]: number too large (a float holds at most 3.4e38)", true},
        {"list element too large", false, R"({"objects": [{"components": [{"type": "Kinds", "floats": [1, 1e40]}]}]})",
         "s.json: objects[0].components[0].floats[1]: number too large (a float holds at most 3.4e38)", true},
        {"curve key too large", false, R"({"objects": [{"components": [{"type": "Kinds",
            "curve": [{"time": 0, "value": 1e39}]}]}]})",
         "s.json: objects[0].components[0].curve[0].value: number too large (a float holds at most 3.4e38)", true},
        {"unknown asset", false, R"({"objects": [{"components": [{"type": "Kinds", "asset": "test:none"}]}]})",
         "s.json: objects[0].components[0].asset: unknown asset \"test:none\"", true},
        {"asset of another type", false, R"({"objects": [{"components": [{"type": "Kinds", "asset": "other:Thing"}]}]})",
         "s.json: objects[0].components[0].asset: asset \"other:Thing\" is not of the field's type", true},
        {"layer out of range", false, R"({"objects": [{"name": "A", "layer": 40}]})",
         "s.json: objects[0].layer: layer must be between 0 and 31", true},
        {"nested array element", false, R"({"objects": [{"children": [{}, {"components": [{"type": "Kinds",
            "subs": [{}, {"list": [1, "x"]}]}]}]}]})",
         "s.json: objects[0].children[1].components[0].subs[1].list[1]: expected integer", true},
        {"missing template", false, R"({"objects": [{"components": [{"type": "Kinds", "obj": {"template": "Assets/Test/Gone"}}]}]})",
         "s.json: objects[0].components[0].obj: cannot load template \"Assets/Test/Gone\": "
         "assets/Test/Gone.json: cannot open file", true},
        {"not a template", true, R"({"objects": []})", "t.json: expected \"object\": { ... } (a template)", false},
        {"missing base", true, R"({"object": {"base": "Assets/Test/Nope"}})",
         "t.json: object.base: cannot load base template \"Assets/Test/Nope\": assets/Test/Nope.json: cannot open file",
         false},
        {"base cycle", true, R"({"object": {"base": "Assets/Test/CycleA"}})",
         "assets/Test/CycleB.json: object.base: base templates form a cycle: t.json -> assets/Test/CycleA.json -> "
         "assets/Test/CycleB.json -> assets/Test/CycleA.json", false},
    };
    for (const BadInput& row : rows) {
        SCOPED_TRACE(row.name);
        // A new scene for each row, so the object count below is not affected by earlier rows.
        Scene scene("Bad");
        LogCapture cap;
        bool loaded = row.isTemplate ? LoadTemplateFromString(row.json, "t.json", scene) != nullptr
                                     : LoadSceneFromString(row.json, "s.json", scene);
        EXPECT_EQ(loaded, row.loads);
        // Comparing the whole list checks the text and also that there is no second, follow-on
        // error.
        EXPECT_EQ(cap.Errors(), std::vector<std::string>{row.error});
        if (!row.loads) {
            // A refused input must not leave half-built objects behind.
            EXPECT_EQ(scene.ObjectCount(), 0u);
        }
    }

    // Values that failed keep their defaults; the rest of the entry loads.
    Scene scene("Defaults");
    LogCapture cap;
    ASSERT_TRUE(LoadSceneFromString(R"({"objects": [{"name": "A", "layer": 40, "components": [
        {"type": "Nope"}, {"type": "Kinds", "f": "fast", "i": 3, "obj": {"ref": "Gone"}}]}]})", "s.json", scene));
    // One error each for layer 40, the type Nope, the text in "f" and the reference to Gone: a
    // mistake does not stop the rest of the entry from being read.
    EXPECT_EQ(cap.Errors().size(), 4u);
    SceneObject* a = scene.Find("A");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->Layer(), 0);
    // The unknown type is left out without a placeholder, so Kinds is the only component.
    ASSERT_EQ(a->Components().size(), 1u);
    auto* k = a->GetComponent<Kinds>();
    EXPECT_EQ(k->f, 0.0f);
    EXPECT_EQ(k->i, 3);
    EXPECT_EQ(k->obj, nullptr);

    // Refused numbers keep the defaults too: nothing infinite gets in.
    Scene big("Big");
    ASSERT_TRUE(LoadSceneFromString(R"({"objects": [{"name": "B", "position": [1e39, 2, 3], "components": [
        {"type": "Kinds", "mode": 1e10, "v3": [1, 1e39, 1]}]}]})", "s.json", big));
    SceneObject* b = big.Find("B");
    ASSERT_TRUE(b);
    // One number that is too large refuses the whole vector: the result is 0, 0, 0 and not 0, 2,
    // 3. The same holds for v3 below.
    EXPECT_EQ(b->GetTransform()->LocalPosition(), Vector3(0.0f));
    EXPECT_EQ(b->GetComponent<Kinds>()->mode, Mode::Idle);
    EXPECT_EQ(b->GetComponent<Kinds>()->v3, Vector3(0.0f));
}

// A template cached for one engine is not handed out once that engine is gone.
TEST_F(SceneFileTest, TemplateCacheFollowsTheCurrentEngine) {
    Write("Test/Cached", R"({"object": {"name": "Cached", "components": [{"type": "ProbeTarget"}]}})");
    {
        // While this second world exists, its engine is the current one, and templates are loaded
        // into its template scene.
        testing_support::TestWorld other;
        SceneObject* t = AssetRegistry::GetTemplate("Assets/Test/Cached");
        ASSERT_TRUE(t);
        EXPECT_EQ(t->GetScene(), &other.Engine().Scenes().TemplateScene());
    }
    // The first object went away with its engine. Handing out the cached pointer would leave it
    // dangling, so the file is loaded again for the remaining engine.
    SceneObject* t = AssetRegistry::GetTemplate("Assets/Test/Cached");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->GetScene(), &m_World.Engine().Scenes().TemplateScene());
    EXPECT_TRUE(t->GetComponent<ProbeTarget>());
    // Templates built in code are found the same way.
    SceneObject* coded = m_World.Engine().Scenes().TemplateScene().CreateObject("Coded");
    // No file with this name exists, so the lookup below can succeed only through the
    // registration.
    AssetRegistry::RegisterTemplate("Assets/Test/Coded", coded);
    EXPECT_EQ(AssetRegistry::GetTemplate("Assets/Test/Coded"), coded);
    EXPECT_EQ(AssetRegistry::TemplatePathOf(coded), "Assets/Test/Coded");
}

TEST_F(SceneFileTest, MissingFileFailsWithOneLine) {
    LogCapture cap;
    Scene scene("Missing");
    EXPECT_FALSE(LoadSceneFile("Assets/Test/NoSuchScene", scene));
    // The message names the file relative to the assets root, without the temporary folder, which
    // is why it can be compared in full.
    EXPECT_EQ(cap.Errors(), std::vector<std::string>{"assets/Test/NoSuchScene.json: cannot open file"});
    EXPECT_EQ(AssetRegistry::GetTemplate("Assets/Test/NoSuchTemplate"), nullptr);
    // The missing template adds exactly one line to the one from the missing scene.
    EXPECT_EQ(cap.Errors().size(), 2u);

    // A folder where the file should be cannot be opened either (it is not broken JSON).
    fs::create_directories(m_Dir / "Test" / "Folder.json");
    LogCapture dirCap;
    EXPECT_FALSE(LoadSceneFile("Assets/Test/Folder", scene));
    // Takes a real file path, not an asset path. Its message therefore contains the temporary
    // folder, and only the end of it is compared below.
    EXPECT_EQ(LoadTemplateFile((m_Dir / "Test" / "Folder.json").string(), scene), nullptr);
    ASSERT_EQ(dirCap.Errors().size(), 2u);
    EXPECT_EQ(dirCap.Errors()[0], "assets/Test/Folder.json: cannot open file");
    EXPECT_NE(dirCap.Errors()[1].find("Folder.json: cannot open file"), std::string::npos) << dirCap.Errors()[1];
}

} // namespace
