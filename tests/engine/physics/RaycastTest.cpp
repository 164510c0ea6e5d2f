// Ray casts: masks and triggers, nearest hit, long rays through thin
// colliders, heightfields, and what queries see after scene changes.

#include <random>

#include "tests/engine/physics/PhysicsFixture.h"

namespace physics_test {
namespace {

// Casts rays and segments into small scenes whose hit distances can be worked out by hand, then
// compares the hit record with those numbers. A test places colliders with the fixture's helpers
// and queries through the static Physics functions, often without stepping, since queries must
// reflect the scene as it is at the moment of the call. Physics::queriesHitTriggers is shared
// state outside the test world, so TearDown sets it back to true even after a failed ASSERT. The
// last test leaves the fixture out to see how queries and components behave with no PhysicsWorld.
class RaycastTest : public PhysicsFixture {
protected:
    void TearDown() override { Physics::queriesHitTriggers = true; }
};

TEST_F(RaycastTest, LayerMaskAndTriggerTable) {
    // The trigger stands in front of the solid box: their near faces are at z 4 and z 9. The
    // distance thus tells which was hit, and the solid is reached when the trigger is skipped.
    SceneObject* solid = Box("Solid", {0, 0, 10}, {2, 2, 2});
    solid->SetLayer(5);
    SceneObject* trigger = Box("Trigger", {0, 0, 5}, {2, 2, 2});
    trigger->SetLayer(6);
    trigger->GetComponent<BoxCollider>()->SetIsTrigger(true);

    struct Case {
        const char* name;
        int32_t mask;
        QueryTriggerInteraction q;
        // This value matters in the rows that use UseGlobal. The row with Collide and false shows
        // that an explicit choice wins over it.
        bool global;
        SceneObject* expected; // null: miss
    };
    const Case cases[] = {
        {"all layers, triggers collide", ALL_LAYERS, QueryTriggerInteraction::Collide, true, trigger},
        {"all layers, triggers ignored", ALL_LAYERS, QueryTriggerInteraction::Ignore, true, solid},
        {"use global (hit triggers)", ALL_LAYERS, QueryTriggerInteraction::UseGlobal, true, trigger},
        {"use global (ignore triggers)", ALL_LAYERS, QueryTriggerInteraction::UseGlobal, false, solid},
        {"collide overrides the global", ALL_LAYERS, QueryTriggerInteraction::Collide, false, trigger},
        {"solid layer only", LayerBit(5), QueryTriggerInteraction::Collide, true, solid},
        {"trigger layer only", LayerBit(6), QueryTriggerInteraction::Collide, true, trigger},
        {"trigger layer, triggers ignored", LayerBit(6), QueryTriggerInteraction::Ignore, true, nullptr},
        {"both masked out", ~(LayerBit(5) | LayerBit(6)), QueryTriggerInteraction::Collide, true, nullptr},
        {"layer 37 is layer 5 (mod 32)", LayerBit(37), QueryTriggerInteraction::Collide, true, solid},
        {"empty mask", 0, QueryTriggerInteraction::Collide, true, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Physics::queriesHitTriggers = c.global;
        RaycastHit hit;
        bool any = Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100.0f, c.mask, c.q);
        ASSERT_EQ(any, c.expected != nullptr);
        // After an expected miss there is no hit record to compare.
        if (!any) continue;
        EXPECT_EQ(hit.object, c.expected);
        EXPECT_NEAR(hit.distance, c.expected == trigger ? 4.0f : 9.0f, 1e-4f);
    }
}

TEST_F(RaycastTest, NearestHitAndAllHitsInOrder) {
    // The objects are created in the order far, near, middle, so neither the nearest hit nor the
    // sorted list can come out right by following creation order.
    Box("Far", {0, 0, 30}, {2, 2, 2});
    SceneObject* nearBox = Box("Near", {0, 0, 10}, {2, 2, 2});
    Sphere("Middle", {0, 0, 20}, 1.0f);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 3}, hit)); // direction need not be unit length
    EXPECT_EQ(hit.object, nearBox);
    // The distance is in world units and not in multiples of the direction: the ray has length 3,
    // yet the result is 9 and not 3.
    EXPECT_NEAR(hit.distance, 9.0f, 1e-4f);
    EXPECT_NEAR(hit.point.z, 9.0f, 1e-4f);
    EXPECT_NEAR(hit.normal.z, -1.0f, 1e-5f);
    EXPECT_EQ(hit.transform, nearBox->GetTransform());
    EXPECT_EQ(hit.collider, nearBox->GetComponent<BoxCollider>());
    EXPECT_EQ(hit.rigidbody, nullptr);

    std::vector<RaycastHit> all = Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 100.0f);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0].object->Name(), "Near");
    EXPECT_EQ(all[1].object->Name(), "Middle");
    EXPECT_EQ(all[2].object->Name(), "Far");
    // The near faces lie at 9, 19 and 29, so a limit of 15 keeps the first hit and drops the other
    // two.
    EXPECT_EQ(Physics::RaycastAll({0, 0, 0}, {0, 0, 1}, 15.0f).size(), 1u);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, 8.9f)) << "max distance ends before the first box";
}

TEST_F(RaycastTest, ShapesGiveExactDistancesAndNormals) {
    struct Case {
        const char* name;
        // The shape is built when its row runs, not when the table is filled, so shapes of later
        // rows are not yet in the ray's path.
        std::function<SceneObject*()> make;
        Vector3 origin, dir;
        float distance;
        Vector3 normal;
    };
    const Case cases[] = {
        {"sphere head on", [&] { return Sphere("S", {0, 0, 10}, 2.0f); }, {0, 0, 0}, {0, 0, 1}, 8.0f, {0, 0, -1}},
        {"scaled sphere", [&] {
             // The radius becomes 1 * 3 = 3 in every direction, also along z where the scale is 1,
             // so the ray stops at 10 - 3 = 7.
             SceneObject* s = Sphere("S", {0, 0, 10}, 1.0f);
             s->GetTransform()->SetLocalScale({3, 1, 1}); // largest axis scales the radius
             return s;
         }, {0, 0, 0}, {0, 0, 1}, 7.0f, {0, 0, -1}},
        {"capsule side (z axis)", [&] {
             SceneObject* o = w.Create("C");
             o->GetTransform()->SetPosition({0, 0, 10});
             auto* c = o->AddComponent<CapsuleCollider>();
             c->SetDirection(2);
             c->SetRadius(1.0f);
             // The height includes both caps. The capsule spans z 7 to 13 with its straight part
             // from 8 to 12, so a ray at z 11 meets the side at x -1, 9 units from its start.
             c->SetHeight(6.0f);
             return o;
         }, {-10, 0, 11}, {1, 0, 0}, 9.0f, {-1, 0, 0}},
        {"capsule cap (z axis)", [&] {
             SceneObject* o = w.Create("C");
             o->GetTransform()->SetPosition({0, 0, 10});
             auto* c = o->AddComponent<CapsuleCollider>();
             c->SetDirection(2);
             c->SetRadius(1.0f);
             // Half the height reaches from the centre to the tip of the cap: 10 - 3 = 7. If the
             // caps were added on top of the height, the result would be 6.
             c->SetHeight(6.0f);
             return o;
         }, {0, 0, 0}, {0, 0, 1}, 7.0f, {0, 0, -1}},
        {"rotated box", [&] {
             SceneObject* b = Box("B", {0, 0, 10}, {4, 1, 1});
             // Turned, the box reaches 2 towards the origin, giving 8. Without the turn its half
             // depth of 0.5 would give 9.5.
             b->GetTransform()->SetEulerAngles({0, 90, 0}); // long axis now along z
             return b;
         }, {0, 0, 0}, {0, 0, 1}, 8.0f, {0, 0, -1}},
        {"box with center offset", [&] {
             SceneObject* b = Box("B", {0, 0, 10}, {2, 2, 2});
             // The offset moves the box centre to z 7 while the object stays at z 10, so the near
             // face is at z 6.
             b->GetComponent<BoxCollider>()->SetCenter({0, 0, -3});
             return b;
         }, {0, 0, 0}, {0, 0, 1}, 6.0f, {0, 0, -1}},
        {"box top from above", [&] { return Box("B", {5, 0, 5}, {2, 2, 2}); }, {5, 50, 5}, {0, -1, 0}, 49.0f,
         {0, 1, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SceneObject* o = c.make();
        RaycastHit hit;
        ASSERT_TRUE(Physics::Raycast(c.origin, c.dir, hit, 100.0f));
        EXPECT_EQ(hit.object, o);
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f);
        // For unit vectors the dot product is the cosine of the angle between them, so this allows
        // about 2.5 degrees. A normal of the wrong length along the expected direction fails too.
        EXPECT_NEAR(glm::dot(hit.normal, c.normal), 1.0f, 1e-3f);
        // Several rows share the same stretch of the z axis, so the shape has to leave the world
        // before the next one is cast at.
        o->SetActive(false);
    }
}

TEST_F(RaycastTest, OriginInsideAColliderDoesNotHitIt) {
    // This box surrounds the origin and its far wall is at z 2. Counting the way out as a hit
    // would return it instead of the box ahead.
    Box("Around", {0, 0, 0}, {4, 4, 4});
    SceneObject* ahead = Box("Ahead", {0, 0, 10}, {2, 2, 2});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.object, ahead);
}

TEST_F(RaycastTest, BadRaysMissWithoutNaN) {
    Box("B", {0, 0, 10}, {2, 2, 2});
    RaycastHit hit;
    // The marker value shows whether a miss writes to the record. It must be checked before the
    // successful casts below, which overwrite it.
    hit.distance = 123.0f;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // A zero direction cannot be normalised; dividing by its length would give NaN.
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 0}, hit));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, nan}, hit));
    EXPECT_FALSE(Physics::Raycast({nan, 0, 0}, {0, 0, 1}, hit));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, -1.0f));
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, nan));
    // A segment between equal points has no length and no direction, so it counts as a miss like
    // the zero direction above.
    EXPECT_FALSE(Physics::Linecast({0, 0, 0}, {0, 0, 0}, hit));
    EXPECT_EQ(hit.distance, 123.0f) << "a miss leaves the hit record alone";
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit)); // infinite distance
    EXPECT_TRUE(Physics::Linecast({0, 0, 0}, {0, 0, 20}, hit));
    // The box begins at z 9, so a segment ending at z 8 stops 1 short of it, while the one to z 20
    // passes through.
    EXPECT_FALSE(Physics::Linecast({0, 0, 0}, {0, 0, 8}, hit));
}

TEST_F(RaycastTest, LongRayFindsAThinBoxInOneCast) {
    // A 5 cm plate 400 m away; a bullet's path of 500 m in one frame.
    SceneObject* plate = Box("Plate", {0, 100, 400}, {3, 3, 0.05f});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 100, 0}, {0, 0, 1}, hit, 500.0f));
    EXPECT_EQ(hit.object, plate);
    // The plate is 0.05 thick, so its near face is at 400 - 0.025 = 399.975.
    EXPECT_NEAR(hit.distance, 399.975f, 1e-3f);
    // Slanted, and from the other side.
    Vector3 from(-200, 90, 100), to(200, 110, 700);
    // The midpoint of this segment is (0, 100, 400), the plate's centre, so it passes through both
    // large faces. Cast backwards it must find the other face, at 400.025; the tolerance of 0.01
    // is small enough to tell the two apart.
    ASSERT_TRUE(Physics::Linecast(from, to, hit));
    EXPECT_NEAR(hit.point.z, 399.975f, 1e-2f);
    ASSERT_TRUE(Physics::Linecast(to, from, hit));
    EXPECT_NEAR(hit.point.z, 400.025f, 1e-2f);
    EXPECT_NEAR(hit.normal.z, 1.0f, 1e-4f);
}

TEST_F(RaycastTest, HeightfieldHitsAgreeWithSampleHeight) {
    SceneObject* ground = w.Create("Ground");
    ground->GetTransform()->SetPosition({-300, 20, -200});
    HeightfieldCollider* hf = Terrain(ground, 129, 97, {5.0f, 2.0f, 4.0f});
    // The origin shifts the grid inside its object. With 128 cells of 5 and 96 cells of 4 it
    // covers x -290 to 350 and z -200 to 184, and the ranges drawn below stay at least 4 inside
    // that.
    hf->SetOrigin({10, 0, 0});
    // A fixed seed repeats the same points on each run, so a failure can be reproduced.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> ux(-285.0f, 345.0f), uz(-195.0f, 180.0f), ua(-1.0f, 1.0f);
    for (int i = 0; i < 300; ++i) {
        float x = ux(rng), z = uz(rng);
        RaycastHit hit;
        // A vertical ray from inside the grid has to hit, so a miss fails here, unlike for the
        // slanted rays further down.
        ASSERT_TRUE(Physics::Raycast({x, 500, z}, {0, -1, 0}, hit)) << x << ", " << z;
        EXPECT_EQ(hit.object, ground);
        EXPECT_NEAR(hit.point.y, hf->SampleHeight(x, z), 2e-3f) << x << ", " << z;
        EXPECT_GT(hit.normal.y, 0.0f);
        // Slanted rays land on the surface too.
        Vector3 dir = glm::normalize(Vector3(ua(rng), -1.0f, ua(rng)));
        // Going back 400 along the direction makes the ray pass through (x, 0, z). Its downward
        // part is at least 0.577, so it starts at a height of about 231 or more.
        Vector3 origin = Vector3(x, 0, z) - dir * 400.0f;
        if (!hf->Contains(x, z)) continue;
        // The ray is aimed at height 0 but the surface lies around 20, so it can cross that level
        // some 20 units to the side on either axis. Near the edge that is off the grid, so a miss
        // is accepted here.
        if (Physics::Raycast(origin, dir, hit, 1000.0f) && hf->Contains(hit.point.x, hit.point.z)) {
            EXPECT_NEAR(hit.point.y, hf->SampleHeight(hit.point.x, hit.point.z), 5e-3f);
        }
    }
    // Outside the grid: nothing.
    EXPECT_FALSE(Physics::Raycast({-400, 500, 0}, {0, -1, 0}, 1000.0f));
}

TEST_F(RaycastTest, SampleHeightOnAFlatAndASlopedCell) {
    SceneObject* ground = w.Create("Ground");
    auto* hf = ground->AddComponent<HeightfieldCollider>();
    // 2 x 2 grid: h00 0, h10 1, h01 2, h11 10; split along (0,0)-(1,1), the
    // diagonal the drawn terrain uses.
    ASSERT_TRUE(hf->SetHeights(2, 2, {0.0f, 1.0f, 2.0f, 10.0f}, {1, 1, 1}));
    // Here x is larger than z, so the point lies in the triangle h00, h10, h11: 0.75 along x and
    // then 0.25 of the rise from 1 to 10 gives 3.
    EXPECT_FLOAT_EQ(hf->SampleHeight(0.75f, 0.25f), 0.75f * 1.0f + 0.25f * (10.0f - 1.0f));
    // This is the other triangle, h00, h01, h11: 0.75 along z and 0.25 of the rise from 2 to 10
    // gives 3.5.
    EXPECT_FLOAT_EQ(hf->SampleHeight(0.25f, 0.75f), 0.75f * 2.0f + 0.25f * (10.0f - 2.0f));
    // The middle is the average of h00 and h11, which is 5. A split along the other diagonal would
    // average 1 and 2 and give 1.5.
    EXPECT_FLOAT_EQ(hf->SampleHeight(0.5f, 0.5f), 5.0f) << "on the diagonal";
    EXPECT_FLOAT_EQ(hf->SampleHeight(-5.0f, -5.0f), 0.0f) << "clamped to the edge";
    RaycastHit hit;
    // One point from each triangle checks that the ray shape uses the same split as SampleHeight.
    // The y of these 2D points is world z.
    for (Vector2 p : {Vector2(0.75f, 0.25f), Vector2(0.25f, 0.75f)}) {
        ASSERT_TRUE(Physics::Raycast({p.x, 50, p.y}, {0, -1, 0}, hit));
        EXPECT_NEAR(hit.point.y, hf->SampleHeight(p.x, p.y), 1e-4f);
    }

    LogCapture cap;
    // The four refused calls are: too few values for 9 points, a grid one point wide that has no
    // cells, a height that is not finite, and a cell of zero width. Each logs one error.
    EXPECT_FALSE(hf->SetHeights(3, 3, {1.0f, 2.0f}, {1, 1, 1}));
    EXPECT_FALSE(hf->SetHeights(1, 5, {1, 2, 3, 4, 5}, {1, 1, 1}));
    EXPECT_FALSE(hf->SetHeights(2, 2, {0, 0, 0, std::numeric_limits<float>::infinity()}, {1, 1, 1}));
    EXPECT_FALSE(hf->SetHeights(2, 2, {0, 0, 0, 0}, {0, 1, 1}));
    EXPECT_EQ(cap.Errors().size(), 4u);
    EXPECT_EQ(hf->Width(), 2) << "refused data leaves the old grid";
}

TEST_F(RaycastTest, DeactivatedAndDestroyedCollidersLeaveQueries) {
    SceneObject* box = Box("B", {0, 0, 10}, {2, 2, 2});
    // No step runs between the changes and the casts that follow, so activating and enabling must
    // take effect at once.
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
    box->SetActive(false);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
    box->SetActive(true);
    EXPECT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
    box->GetComponent<BoxCollider>()->SetEnabled(false);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
    box->GetComponent<BoxCollider>()->SetEnabled(true);
    // A parent's deactivation takes its child colliders out too.
    SceneObject* parent = w.Create("Parent");
    box->GetTransform()->SetParent(parent->GetTransform());
    parent->SetActive(false);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
    // The parent is active again before it is destroyed, so the final miss comes from the
    // destruction. That check, unlike those before it, is made after a step.
    parent->SetActive(true);
    Scene::Destroy(parent);
    w.Step(1);
    EXPECT_FALSE(Physics::Raycast({0, 0, 0}, {0, 0, 1}));
}

TEST_F(RaycastTest, QueriesSeeObjectsMovedByCodeBeforeTheNextStep) {
    SceneObject* plane = Box("Plane", {0, 0, 10}, {2, 2, 2});
    MakeBody(plane, true);
    SceneObject* rock = Box("Rock", {50, 0, 0}, {2, 2, 2});
    w.Step(1);
    plane->GetTransform()->SetPosition({0, 0, 30});
    rock->GetTransform()->SetPosition({0, 0, 20});
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    // The rock's near face is now at 19, in front of the plane's at 29. Positions from the last
    // step would have left the plane at z 10 and the rock out of the path.
    EXPECT_EQ(hit.object, rock);
    rock->GetTransform()->SetPosition({50, 0, 0});
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.object, plane);
    EXPECT_NEAR(hit.distance, 29.0f, 1e-4f);
    // A static collider moved through its parent.
    SceneObject* carrier = w.Create("Carrier");
    rock->GetTransform()->SetParent(carrier->GetTransform());
    // The rock was at x 50 with the carrier at the origin, so this brings it to (0, 0, 15), ahead
    // of the plane, though its own transform was not set.
    carrier->GetTransform()->SetPosition({-50, 0, 15});
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.object, rock);
    carrier->GetTransform()->SetPosition({0, 0, 0});
    // Two colliders on one object with no body both follow it.
    SceneObject* pair = Box("Pair", {50, 0, 0}, {2, 2, 2});
    pair->AddComponent<SphereCollider>()->SetRadius(0.5f);
    pair->GetComponent<SphereCollider>()->SetIsTrigger(true);
    // This cast runs while the pair is still off to the side, so the query after the move has to
    // pick up new positions for both of its colliders.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    pair->GetTransform()->SetPosition({0, 0, 5});
    std::vector<RaycastHit> all = Physics::RaycastAll({0, 0, 0}, {0, 0, 1});
    // The plane behind the pair is hit as well, so the list may hold more than two entries. The
    // box face at 4 comes before the sphere at 4.5.
    ASSERT_GE(all.size(), 2u);
    EXPECT_EQ(all[0].object, pair);
    EXPECT_NEAR(all[0].distance, 4.0f, 1e-4f);
    EXPECT_EQ(all[1].object, pair);
    EXPECT_NEAR(all[1].distance, 4.5f, 1e-4f);
    pair->GetTransform()->SetPosition({50, 0, 0});
    // Collider size changes apply at once too.
    plane->GetComponent<BoxCollider>()->SetSize({2, 2, 10});
    // The plane is centred at z 30 and is now 10 deep, so its near face is at 30 - 5 = 25.
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_NEAR(hit.distance, 25.0f, 1e-4f);
}

TEST_F(RaycastTest, ChildColliderHitNamesTheBodyObject) {
    SceneObject* plane = w.Create("Plane");
    plane->GetTransform()->SetPosition({0, 0, 10});
    plane->GetTransform()->SetLocalScale({2, 2, 2});
    Rigidbody* rb = MakeBody(plane, true);
    SceneObject* wing = Box("Wing", {0, 0, 0}, {1, 1, 1}, plane);
    wing->GetTransform()->SetLocalPosition({3, 0, 0}); // world x 6, scaled to 2 m
    wing->SetLayer(4);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({6, 0, 0}, {0, 0, 1}, hit));
    // The object is the one with the body, while the collider remains the wing's, so a caller can
    // find both the whole and the part. The doubled scale puts the wing's face at 10 - 1 = 9.
    EXPECT_EQ(hit.object, plane);
    EXPECT_EQ(hit.rigidbody, rb);
    EXPECT_EQ(hit.collider, wing->GetComponent<BoxCollider>());
    EXPECT_NEAR(hit.distance, 9.0f, 1e-4f);
    EXPECT_EQ(wing->GetComponent<BoxCollider>()->AttachedRigidbody(), rb);
    // The mask tests the collider's own layer, not the body's.
    EXPECT_FALSE(Physics::Raycast({6, 0, 0}, {0, 0, 1}, 100.0f, ~LayerBit(4)));
    // Once the body goes, the collider is static geometry.
    rb->SetEnabled(false);
    ASSERT_TRUE(Physics::Raycast({6, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.object, wing);
    EXPECT_EQ(hit.rigidbody, nullptr);
}

TEST_F(RaycastTest, TriggerOnABodyIsFoundAsThatBodyAndNeverPushes) {
    SceneObject* missile = w.Create("Missile");
    missile->GetTransform()->SetPosition({0, 0, 10});
    // The body is dynamic with gravity off, so a velocity after the run could come only from a
    // push between the trigger and the rock.
    Rigidbody* rb = MakeBody(missile, false, false);
    SceneObject* fuse = w.Create("Fuse", missile);
    auto* sensor = fuse->AddComponent<SphereCollider>();
    sensor->SetRadius(3.0f);
    sensor->SetIsTrigger(true);
    SceneObject* rock = Box("Rock", {0, 0, 12}, {1, 1, 1}); // inside the trigger
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100.0f, ALL_LAYERS, QueryTriggerInteraction::Collide));
    EXPECT_EQ(hit.collider, sensor);
    EXPECT_EQ(hit.rigidbody, rb);
    EXPECT_EQ(hit.object, missile);
    w.Run(0.5f);
    EXPECT_NEAR(glm::length(rb->Velocity()), 0.0f, 1e-5f) << "a trigger must not push its body off the rock";
    // The trigger follows its body.
    rock->SetActive(false);
    missile->GetTransform()->SetPosition({0, 0, 50});
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit, 100.0f, ALL_LAYERS, QueryTriggerInteraction::Collide));
    EXPECT_NEAR(hit.distance, 47.0f, 1e-3f);
}

TEST_F(RaycastTest, CopiesOfAnObjectKeepTheirColliderSettings) {
    SceneObject* original = Box("Crate", {0, 0, 10}, {2, 4, 6});
    original->GetComponent<BoxCollider>()->SetCenter({0, 1, 0});
    auto* cap = original->AddComponent<CapsuleCollider>();
    cap->SetDirection(0);
    cap->SetHeight(9.0f);
    cap->SetIsTrigger(true);
    auto* rb = original->AddComponent<Rigidbody>();
    rb->SetIsKinematic(true);
    rb->SetMass(7.0f);
    // The copy is placed 100 to the side, so the cast along x 100 below cannot hit the original.
    SceneObject* copy = w.Scene().Instantiate(original, {100, 0, 10}, Quaternion(1, 0, 0, 0));
    ASSERT_NE(copy, nullptr);
    auto* box = copy->GetComponent<BoxCollider>();
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->Size(), Vector3(2, 4, 6));
    EXPECT_EQ(box->Center(), Vector3(0, 1, 0));
    auto* capCopy = copy->GetComponent<CapsuleCollider>();
    ASSERT_NE(capCopy, nullptr);
    EXPECT_EQ(capCopy->Direction(), 0);
    EXPECT_TRUE(capCopy->IsTrigger());
    EXPECT_EQ(capCopy->Height(), 9.0f);
    auto* rbCopy = copy->GetComponent<Rigidbody>();
    ASSERT_NE(rbCopy, nullptr);
    EXPECT_TRUE(rbCopy->IsKinematic());
    EXPECT_EQ(rbCopy->Mass(), 7.0f);
    RaycastHit hit;
    // The height of 2.5 is chosen to test the centre offset: the box covers y -1 to 3 with it and
    // -2 to 2 without, where the ray would miss. Triggers are ignored so the copied capsule cannot
    // be hit in place of the box.
    ASSERT_TRUE(Physics::Raycast({100, 2.5f, 0}, {0, 0, 1}, hit, 100.0f, ALL_LAYERS, QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.object, copy);
    EXPECT_NEAR(hit.distance, 7.0f, 1e-4f);
}

TEST(PhysicsWithoutWorld, QueriesMissAndComponentsStillWork) {
    // This also needs the worlds of earlier tests to have cleared the instance when they were
    // destroyed.
    ASSERT_EQ(PhysicsWorld::Instance(), nullptr);
    testing_support::TestWorld w;
    SceneObject* o = w.Create("Box");
    o->AddComponent<BoxCollider>()->SetSize({2, 2, 2});
    auto* rb = o->AddComponent<Rigidbody>();
    rb->SetVelocity({1, 2, 3});
    // The velocity is read back with no world to simulate it, so the component must keep the value
    // itself.
    EXPECT_EQ(rb->Velocity(), Vector3(1, 2, 3));
    w.Step(2);
    RaycastHit hit;
    EXPECT_FALSE(Physics::Raycast({0, 0, -10}, {0, 0, 1}, hit));
    LogCapture cap;
    // The layer matrix needs a world, so without one the call logs a single error and returns,
    // while the cast above misses quietly.
    Physics::IgnoreLayerCollision(1, 2, true);
    EXPECT_EQ(cap.Errors().size(), 1u);
}

} // namespace
} // namespace physics_test
