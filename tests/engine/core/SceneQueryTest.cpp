// Look-ups: tag index, components on self/descendants/ancestors, copies.

#include <gtest/gtest.h>

#include "tests/support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

// Tests how a scene finds objects by tag and components by type, and how Instantiate copies a
// template. Marker lists its copied fields in Fields, and its Awake saves value in awakeValue, so
// a test can tell whether the fields were filled in before Awake; -1 means that Awake has not run.
// Tag searches, scene-wide component searches and, by default, searches among children skip
// objects that are inactive in the hierarchy.
struct Marker : public Component {
    ENGINE_COMPONENT(Marker)
    int value = 0;
    SceneObject* target = nullptr;
    Marker* partner = nullptr;
    int awakeValue = -1;
    void Fields(FieldVisitor& v) override {
        Field(v, "value", value);
        Field(v, "target", target);
        Field(v, "partner", partner);
    }
    void Awake() override { awakeValue = value; }
};

// Not registered with TypeRegistry here, which the last test relies on.
struct Other : public Component {
    ENGINE_COMPONENT(Other)
};

TEST(SceneQueryTest, TagIndexFollowsActivationAndTagChanges) {
    TestWorld w;
    SceneObject* a = w.Create("A");
    SceneObject* b = w.Create("B");
    SceneObject* child = w.Create("Child", b);
    a->SetTag("Enemy");
    child->SetTag("Enemy");
    EXPECT_EQ(w.Scene().FindObjectsWithTag("Enemy").size(), 2u);

    b->SetActive(false); // deactivates the child in the hierarchy
    ASSERT_EQ(w.Scene().FindObjectsWithTag("Enemy").size(), 1u);
    EXPECT_EQ(w.Scene().FindObjectsWithTag("Enemy")[0], a);

    b->SetActive(true);
    a->SetTag("Ally");
    // The child is back in the index after its parent's activation, and "A" has moved to another
    // tag, so the one left is the child.
    EXPECT_EQ(w.Scene().FindObjectsWithTag("Enemy").size(), 1u);
    EXPECT_EQ(w.Scene().FindWithTag("Ally"), a);

    Scene::Destroy(child);
    w.Step();
    EXPECT_TRUE(w.Scene().FindObjectsWithTag("Enemy").empty());
}

TEST(SceneQueryTest, ComponentLookups) {
    TestWorld w;
    SceneObject* root = w.Create("Root");
    SceneObject* a = w.Create("A", root);
    SceneObject* a1 = w.Create("A1", a);
    SceneObject* b = w.Create("B", root);
    Marker* m1 = a1->AddComponent<Marker>();
    Marker* mb = b->AddComponent<Marker>();
    EXPECT_EQ(root->GetComponent<Marker>(), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<Marker>(), m1); // depth first
    a->SetActive(false);
    EXPECT_EQ(root->GetComponentInChildren<Marker>(), mb); // inactive skipped
    EXPECT_EQ(root->GetComponentInChildren<Marker>(true), m1);
    // The search upwards begins at the object itself, and finds the component although the object
    // is inactive through its parent.
    EXPECT_EQ(a1->GetComponentInParent<Marker>(), m1);
    b->AddComponent<Other>();
    EXPECT_EQ(mb->GetComponent<Other>(), b->GetComponent<Other>());

    std::vector<Marker*> all;
    w.Scene().FindComponents(all);
    // The marker under the inactive "A" is left out.
    EXPECT_EQ(all, std::vector<Marker*>{mb});
}

TEST(SceneQueryTest, InstantiateCopiesDeclaredFieldsAndRemapsInternalReferences) {
    TypeRegistry::Register<Marker>("Marker");
    TestWorld w;
    Scene& templates = w.Engine().Scenes().TemplateScene();
    SceneObject* tpl = templates.CreateObject("Jet");
    SceneObject* gun = templates.CreateObject("Gun", tpl);
    SceneObject* outside = w.Create("Outside");
    tpl->SetTag("Enemy");
    tpl->SetLayer(9);
    gun->GetTransform()->SetLocalPosition({0, 0, 4});
    Marker* tm = tpl->AddComponent<Marker>();
    Marker* gm = gun->AddComponent<Marker>();
    tm->value = 7;
    // These two point inside the template's own tree, so a copy must point to its own gun and that
    // gun's Marker. The reference to the outside object has no counterpart in the copy and is kept
    // as it is.
    tm->target = gun;
    tm->partner = gm;
    gm->target = outside;
    EXPECT_EQ(tm->awakeValue, -1); // templates never run

    SceneObject* c1 = w.Scene().Instantiate(tpl, Vector3(100, 0, 0), IdentityRotation());
    SceneObject* c2 = w.Scene().Instantiate(tpl);
    ASSERT_NE(c1, nullptr);
    EXPECT_EQ(c1->Name(), "Jet(Clone)");
    EXPECT_EQ(c1->Tag(), "Enemy");
    EXPECT_EQ(c1->Layer(), 9);
    Marker* m = c1->GetComponent<Marker>();
    EXPECT_EQ(m->value, 7);
    EXPECT_EQ(m->awakeValue, 7); // fields were set before Awake
    SceneObject* cgun = c1->GetTransform()->Find("Gun")->GetObject();
    EXPECT_EQ(m->target, cgun);
    EXPECT_EQ(m->partner, cgun->GetComponent<Marker>());
    EXPECT_EQ(cgun->GetComponent<Marker>()->target, outside); // outside references stay
    // The copied root stands at x = 100 without rotation and the gun keeps its local offset of 4
    // along z, so its world position is (100, 0, 4).
    EXPECT_FLOAT_EQ(cgun->GetTransform()->Position().x, 100.0f);
    EXPECT_FLOAT_EQ(cgun->GetTransform()->Position().z, 4.0f);
    // The second copy has a gun of its own, not shared with the first.
    EXPECT_NE(c2->GetComponent<Marker>()->target, cgun);
    EXPECT_EQ(c1->SourceTemplate(), tpl);
}

TEST(SceneQueryTest, UnregisteredComponentIsReportedWhenCopied) {
    TestWorld w;
    SceneObject* tpl = w.Engine().Scenes().TemplateScene().CreateObject("T");
    tpl->AddComponent<Other>();
    LogCapture cap;
    SceneObject* c = w.Scene().Instantiate(tpl);
    // Only the component is left out; the object itself is still copied.
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(cap.Errors(), std::vector<std::string>{"Cannot copy component Other on T: its type is not registered"});
}

} // namespace
