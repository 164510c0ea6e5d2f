// Transform maths against hand-computed cases (left-handed, z-x-y Euler).

#include <gtest/gtest.h>

#include "tests/support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

// Checks Transform against poses worked out by hand: axes, Euler angles, parent and child
// conversions, reparenting, paths, versions and move watchers. The comparison is made per
// component with an absolute tolerance, and checks of angles read back in degrees pass a wider one
// than the default. World poses follow from local position, rotation and scale through the chain
// of parents, so most tests set a parent's pose and then read the child's.
void ExpectVec(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

TEST(TransformTest, LeftHandedAxesAndLookRotation) {
    TestWorld w;
    Transform* t = w.Create("A")->GetTransform();
    ExpectVec(t->Forward(), {0, 0, 1});
    // The formula gives (0,0,1) x (0,1,0) = (0*0 - 1*1, 0, 0) = (-1,0,0). Right is therefore up x
    // forward, and swapping the operands flips the sign.
    ExpectVec(glm::cross(t->Forward(), t->Up()), {-1, 0, 0}); // forward x up points left

    t->SetRotation(LookRotation({1, 0, 0}));
    ExpectVec(t->Forward(), {1, 0, 0});
    // Up x forward is (0,1,0) x (1,0,0) = (0,0,-1).
    ExpectVec(t->Right(), {0, 0, -1});
    ExpectVec(t->EulerAngles(), {0, 90, 0}, 1e-3f);

    // The view goes straight up, parallel to the y axis, so another up vector is needed to settle
    // the roll.
    t->LookAt({0, 10, 0}, {0, 0, 1});
    ExpectVec(t->Forward(), {0, 1, 0});
}

TEST(TransformTest, EulerOrderIsRollThenPitchThenYaw) {
    TestWorld w;
    Transform* t = w.Create("A")->GetTransform();
    t->SetEulerAngles({90, 0, 0});
    ExpectVec(t->Forward(), {0, -1, 0}); // positive pitch puts the nose down
    t->SetEulerAngles({0, 0, 90});
    ExpectVec(t->Right(), {0, 1, 0}); // positive roll lifts the right wing
    // Roll 90 then yaw 90: right wing points up, nose to +x.
    t->SetEulerAngles({0, 90, 90});
    // The roll first turns the right wing to +y; the yaw is about that same axis, so it moves only
    // the nose. In the opposite order the result would differ.
    ExpectVec(t->Forward(), {1, 0, 0});
    ExpectVec(t->Right(), {0, 1, 0});
    ExpectVec(t->EulerAngles(), {0, 90, 90}, 1e-3f);
    t->SetEulerAngles({-10, 0, 0});
    // Angles are read back as positive values, so -10 returns as 350.
    ExpectVec(t->EulerAngles(), {350, 0, 0}, 1e-3f);
}

TEST(TransformTest, HierarchyPointsDirectionsAndVectors) {
    TestWorld w;
    SceneObject* p = w.Create("P");
    SceneObject* c = w.Create("C", p);
    Transform* pt = p->GetTransform();
    Transform* ct = c->GetTransform();
    pt->SetPosition({10, 0, 0});
    pt->SetEulerAngles({0, 90, 0});
    pt->SetLocalScale({2, 2, 2});
    ct->SetLocalPosition({0, 0, 1});

    ExpectVec(ct->Position(), {12, 0, 0});                      // 1 forward, scaled by 2, yawed to +x
    // Scale makes (1,0,0) into (2,0,0), the yaw of 90 turns that to (0,0,-2), and the parent's
    // position adds 10 in x.
    ExpectVec(pt->TransformPoint({1, 0, 0}), {10, 0, -2});
    ExpectVec(pt->InverseTransformPoint({10, 0, -2}), {1, 0, 0});
    ExpectVec(pt->TransformDirection({0, 0, 1}), {1, 0, 0});    // directions ignore scale
    ExpectVec(pt->TransformVector({0, 0, 1}), {2, 0, 0});       // vectors keep it
    ExpectVec(pt->InverseTransformDirection({1, 0, 0}), {0, 0, 1});

    ct->SetPosition({10, 4, 0});
    // The offset from the parent is (0,4,0); the yaw leaves y alone and the scale of 2 halves it.
    ExpectVec(ct->LocalPosition(), {0, 2, 0});
}

TEST(TransformTest, ReparentingKeepsOrResetsWorldPose) {
    TestWorld w;
    SceneObject* a = w.Create("A");
    SceneObject* b = w.Create("B");
    SceneObject* x = w.Create("X");
    a->GetTransform()->SetPosition({5, 0, 0});
    a->GetTransform()->SetEulerAngles({0, 180, 0});
    x->GetTransform()->SetPosition({1, 2, 3});
    x->GetTransform()->SetEulerAngles({0, 45, 0});

    x->GetTransform()->SetParent(a->GetTransform(), true);
    ExpectVec(x->GetTransform()->Position(), {1, 2, 3});
    ExpectVec(x->GetTransform()->EulerAngles(), {0, 45, 0}, 1e-3f);
    // The world offset is (1-5, 2, 3) = (-4,2,3), and undoing the parent's half turn flips x and
    // z.
    ExpectVec(x->GetTransform()->LocalPosition(), {4, 2, -3});
    EXPECT_EQ(a->GetTransform()->ChildCount(), 1u);

    x->GetTransform()->SetParent(b->GetTransform(), false); // keeps the local pose
    // "B" stands unrotated at the origin, so the kept local position is now the world position
    // too.
    ExpectVec(x->GetTransform()->Position(), {4, 2, -3});

    x->GetTransform()->SetParent(nullptr, true);
    ExpectVec(x->GetTransform()->Position(), {4, 2, -3});
    EXPECT_EQ(x->Parent(), nullptr);

    // A cycle is refused.
    LogCapture cap;
    a->GetTransform()->SetParent(b->GetTransform());
    // "B" is already the parent of "A", so this would close a loop; it logs one error and leaves
    // "B" a root.
    b->GetTransform()->SetParent(a->GetTransform());
    EXPECT_EQ(cap.Errors().size(), 1u);
    EXPECT_EQ(b->Parent(), nullptr);
}

TEST(TransformTest, FindByPathAndVersionChanges) {
    TestWorld w;
    SceneObject* root = w.Create("Root");
    SceneObject* body = w.Create("Body", root);
    SceneObject* gun = w.Create("GunPoint", body);
    EXPECT_EQ(root->GetTransform()->Find("Body/GunPoint"), gun->GetTransform());
    EXPECT_EQ(root->GetTransform()->Find("Body/Nope"), nullptr);
    // A scene path starts with the root's name, while a path given to a Transform starts below it.
    EXPECT_EQ(w.Scene().Find("Root/Body/GunPoint"), gun);
    uint64_t v = gun->GetTransform()->Version();
    root->GetTransform()->SetPosition({1, 0, 0});
    // The version of a descendant rises when an ancestor moves, even though its local pose is
    // unchanged.
    EXPECT_GT(gun->GetTransform()->Version(), v);
}

} // namespace

namespace {
// A scale of 0 in z has no inverse, so a plain division would give infinite or undefined values.
// The flattened axis gives 0 instead, while x and y convert as usual: (90-100)/-1 = 10 and
// (60-50)/1 = 10. In the last check the z of 7 is lost in the same way.
TEST(TransformTest, ZeroScaleParentGivesFiniteLocalPoses) {
    TestWorld w;
    SceneObject* panel = w.Create("Panel");
    panel->GetTransform()->SetLocalScale({-1, 1, 0}); // a mirrored, flattened UI layout
    panel->GetTransform()->SetPosition({100, 50, 0});
    SceneObject* child = w.Create("Child");
    child->GetTransform()->SetPosition({90, 60, 0});
    child->GetTransform()->SetParent(panel->GetTransform(), true);
    ExpectVec(child->GetTransform()->LocalPosition(), {10, 10, 0});
    ExpectVec(child->GetTransform()->Position(), {90, 60, 0});
    ExpectVec(panel->GetTransform()->InverseTransformPoint({110, 40, 7}), {-10, -10, 0});
}
} // namespace

namespace {
// Only records the call and does not take the move, so the test decides when the next report may
// come.
struct MoveLog : TransformWatcher {
    std::vector<Transform*> told;
    void TransformMoved(Transform* t) override { told.push_back(t); }
};

// After one report the watcher hears nothing more until TakeMoved is called, however many moves
// follow. The cookie given to SetWatcher comes back unchanged from WatchCookie.
TEST(TransformTest, WatcherHearsOwnAndAncestorMovesOnceUntilTaken) {
    TestWorld w;
    SceneObject* root = w.Create("Root");
    SceneObject* wing = w.Create("Wing", root);
    SceneObject* flap = w.Create("Flap", wing);
    SceneObject* other = w.Create("Other", root);
    MoveLog log;
    Transform* ft = flap->GetTransform();
    ft->SetWatcher(&log, flap);
    EXPECT_EQ(ft->WatchCookie(), flap);

    // Reads in between leave some transforms clean, some dirty: every case reaches the watcher.
    root->GetTransform()->SetPosition({1, 0, 0});
    root->GetTransform()->SetPosition({2, 0, 0});
    ASSERT_EQ(log.told.size(), 1u); // not again before it is taken
    ft->TakeMoved();
    (void)root->GetTransform()->Position();
    root->GetTransform()->SetRotation(Euler(0, 90, 0));
    ASSERT_EQ(log.told.size(), 2u);
    ft->TakeMoved();
    // The move was taken just before, so a report would be possible here; silence shows that a
    // sibling's move does not concern the flap.
    other->GetTransform()->SetPosition({5, 5, 5}); // a sibling branch
    EXPECT_EQ(log.told.size(), 2u);
    (void)ft->Position();
    wing->GetTransform()->SetLocalPosition({0, 1, 0});
    EXPECT_EQ(log.told.size(), 3u);
    ft->SetWatcher(nullptr, nullptr);
    ft->SetLocalPosition({0, 0, 1});
    EXPECT_EQ(log.told.size(), 3u);
    ExpectVec(ft->Position(), {3, 1, 0}); // root (2,0,0) turned to +x, parts (0,1,0) and (0,0,1)
}

TEST(TransformTest, VersionNeverGoesBackWhenReparented) {
    TestWorld w;
    SceneObject* busy = w.Create("Busy");
    SceneObject* quiet = w.Create("Quiet");
    SceneObject* part = w.Create("Part", busy);
    // These moves raise the part's version through its parent, while "Quiet" has not moved. A
    // version simply taken over from the new parent would drop here, and code that compares
    // versions could miss the change.
    for (int i = 0; i < 50; ++i) busy->GetTransform()->SetPosition({float(i), 0, 0});
    const uint64_t before = part->GetTransform()->Version();
    part->GetTransform()->SetParent(quiet->GetTransform());
    EXPECT_GT(part->GetTransform()->Version(), before);
    const uint64_t moved = part->GetTransform()->Version();
    quiet->GetTransform()->SetPosition({0, 3, 0});
    EXPECT_GT(part->GetTransform()->Version(), moved);
    part->GetTransform()->SetParent(nullptr);
    // The move of "Quiet" raised the version to at least moved + 1, so detaching must raise it
    // once more.
    EXPECT_GT(part->GetTransform()->Version(), moved + 1);
}
} // namespace
