// Scene entries that are copies of templates, changed in place by the entry.
#include <gtest/gtest.h>

#include "engine/core/Core.h"
#include "engine/core/Log.h"
#include "engine/data/AssetRegistry.h"
#include "engine/data/SceneFile.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

// Holds one field of each kind the scene entries set: a number, a string, an object reference and
// an event. The values of level differ by source, so a check can tell where one came from: 1 is
// the default, 3 and 7 come from the template objects, 9 from the entry.
class Gauge final : public Component {
    ENGINE_COMPONENT(Gauge)
public:
    float level = 1.0f;
    std::string label = "template";
    SceneObject* other = nullptr;
    SceneEvent onEmpty;
    // No level used here converts to -1, so a copy that never woke can't pass for one that did.
    int awakeLevelSeen = -1;
    int hits = 0;
    void Hit() { ++hits; }
    void Fields(FieldVisitor& v) override {
        Field(v, "level", level);
        Field(v, "label", label);
        Field(v, "other", other);
        Field(v, "onEmpty", onEmpty);
    }

protected:
    // Freezes the level as it stands on waking. A copy that woke before its entry was applied
    // would record the template's 3 instead of 9.
    void Awake() override { awakeLevelSeen = static_cast<int>(level); }
};

class InstanceTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Must come before any load, since the scene text refers to both the component and the
        // operation by these strings.
        TypeRegistry::Register<Gauge>("Gauge").Operation("Hit", &Gauge::Hit);
        // A template made in code, as the aircraft's are.
        Scene& templates = m_World.Engine().Scenes().TemplateScene();
        SceneObject* root = templates.CreateObject("Tank");
        root->SetTag("Enemy");
        root->GetTransform()->SetLocalPosition(Vector3(0, 5, 0));
        root->AddComponent<Gauge>()->level = 3.0f;
        SceneObject* valve = templates.CreateObject("Valve", root);
        valve->AddComponent<Gauge>()->level = 7.0f;
        AssetRegistry::RegisterTemplate("Assets/Test/Tank", root);
    }

    testing_support::TestWorld m_World;
};

TEST_F(InstanceTest, CopiesTheTemplateAndAppliesTheEntrysChangesBeforeItWakes) {
    // Valve matches a child of the template by name and is changed, while Extra matches none and
    // is added. The last entry gives only the template path, so it shows what an unchanged copy
    // looks like.
    const char* scene = R"({"objects": [
      {"name": "Listener", "components": [{"type": "Gauge"}]},
      {"instance": "Assets/Test/Tank", "name": "TankA", "position": [1, 2, 3],
       "components": [{"type": "Gauge", "level": 9,
                       "onEmpty": {"targets": [{"target": {"ref": "Listener"}, "component": "Gauge", "operation": "Hit"}]}}],
       "children": [{"name": "Valve", "components": [{"type": "Gauge", "other": {"ref": "Listener"}}]},
                    {"name": "Extra"}]},
      {"instance": "Assets/Test/Tank"}
    ]})";
    LogCapture cap;
    Scene& s = m_World.Scene();
    ASSERT_TRUE(LoadSceneFromString(scene, "instances.json", s));
    // The message is evaluated only when the check fails, so front() is never called on an empty
    // list.
    EXPECT_TRUE(cap.Errors().empty()) << cap.Errors().front();

    SceneObject* a = s.Find("TankA");
    ASSERT_TRUE(a);
    EXPECT_EQ(a->Tag(), "Enemy"); // kept from the template
    EXPECT_EQ(a->GetTransform()->LocalPosition(), Vector3(1, 2, 3));
    auto* g = a->GetComponent<Gauge>();
    std::vector<Gauge*> all;
    a->GetComponents(all);
    EXPECT_EQ(all.size(), 1u); // changed, not added
    EXPECT_EQ(g->level, 9.0f);
    EXPECT_EQ(g->awakeLevelSeen, 9);
    EXPECT_EQ(g->label, "template");
    SceneObject* valve = s.Find("TankA/Valve");
    ASSERT_TRUE(valve);
    // The entry sets only the reference on this child, so its level stays at the template's 7.
    EXPECT_EQ(valve->GetComponent<Gauge>()->level, 7.0f);
    EXPECT_EQ(valve->GetComponent<Gauge>()->other, s.Find("Listener"));
    EXPECT_TRUE(s.Find("TankA/Extra"));
    // The count of 1 shows that the event reached the Gauge on the scene's Listener.
    g->onEmpty.Invoke();
    EXPECT_EQ(s.Find("Listener")->GetComponent<Gauge>()->hits, 1);

    // A plain copy keeps the template's name and pose; the template is untouched.
    SceneObject* b = s.Find("Tank");
    // The first copy was renamed to TankA, so this name finds the second one.
    ASSERT_TRUE(b);
    EXPECT_EQ(b->GetTransform()->LocalPosition(), Vector3(0, 5, 0));
    EXPECT_EQ(b->GetComponent<Gauge>()->level, 3.0f);
    EXPECT_EQ(AssetRegistry::GetTemplate("Assets/Test/Tank")->GetComponent<Gauge>()->level, 3.0f);
}

TEST_F(InstanceTest, AnUnknownTemplateIsOneErrorAndTheRestLoads) {
    LogCapture cap;
    Scene& s = m_World.Scene();
    // A bad entry does not fail the load: it still returns true and carries on with the entries
    // after it.
    ASSERT_TRUE(LoadSceneFromString(R"({"objects": [{"instance": "Assets/Test/Nothing"}, {"name": "Fine"},
                                                   {"instance": 5}]})",
                                    "bad.json", s));
    ASSERT_EQ(cap.Errors().size(), 2u);
    EXPECT_NE(cap.Errors()[0].find("bad.json: objects[0].instance:"), std::string::npos) << cap.Errors()[0];
    // The index is the place in the objects array, counting the good entry between the two bad
    // ones, hence 2 and not 1.
    EXPECT_NE(cap.Errors()[1].find("objects[2].instance: expected string"), std::string::npos) << cap.Errors()[1];
    EXPECT_TRUE(s.Find("Fine"));
}

} // namespace
