// Contact-start reports: once per new contact, to both objects, for every
// pairing the game relies on (kinematic aircraft against terrain, boxes and
// each other; falling bodies against static geometry).

#include "tests/engine/physics/PhysicsFixture.h"

namespace physics_test {
namespace {

// Drives pairs of colliders into and out of contact and counts the reports that ContactRecorder
// components keep on both objects. A test builds its scene with the fixture's helpers, moves an
// object through its transform or lets it fall, then steps the world so that reports land in the
// received lists. A position change therefore shows in the counts after the next Step or Run.
// ExpectOncePerTouch holds the sequence of touching, staying, leaving and touching again for the
// three kinematic pairings. The other tests check report contents, settings that silence a pair,
// and handlers that change the scene during delivery.
class ContactTest : public PhysicsFixture {
protected:
    // Puts `mover` at `apart`, then into contact at `touch` and keeps it
    // there, then apart and back: each object must get exactly one report
    // per touch.
    void ExpectOncePerTouch(SceneObject* mover, SceneObject* other, const Vector3& touch, const Vector3& apart) {
        ContactRecorder* rm = Record(mover);
        ContactRecorder* ro = Record(other);
        mover->GetTransform()->SetPosition(apart);
        // Stepping while apart shows that being in the same world is not enough for a report, so
        // the counts below start from zero.
        w.Step(3);
        ASSERT_EQ(rm->received.size(), 0u);
        mover->GetTransform()->SetPosition(touch);
        w.Step(1);
        // These two checks must stop the helper on failure, because the lines after them index
        // received[0]. An ASSERT returns from this helper and not from the calling test, so
        // callers put nothing after the call.
        ASSERT_EQ(rm->received.size(), 1u) << "no report when the contact started";
        ASSERT_EQ(ro->received.size(), 1u) << "the other object got no report";
        EXPECT_EQ(rm->received[0].collider->GetObject(), other);
        EXPECT_EQ(ro->received[0].collider->GetObject(), mover);
        // i % 2 makes the offset alternate between 0 and 0.01 on x, so the mover really moves in
        // every pass while the overlap stays.
        for (int i = 0; i < 10; ++i) {
            // Small moves while staying in contact do not start a new one.
            mover->GetTransform()->SetPosition(touch + Vector3(0.01f * (i % 2), 0, 0));
            w.Step(1);
        }
        EXPECT_EQ(rm->received.size(), 1u) << "reported again while still touching";
        EXPECT_EQ(ro->received.size(), 1u);
        mover->GetTransform()->SetPosition(apart);
        // The world has to step while the objects are apart. Moving away and back between two
        // steps would leave it no step in which to see the contact end.
        w.Step(2);
        mover->GetTransform()->SetPosition(touch);
        w.Step(1);
        EXPECT_EQ(rm->received.size(), 2u) << "no report for the second touch";
        EXPECT_EQ(ro->received.size(), 2u);
    }
};

TEST_F(ContactTest, KinematicIntoStaticBoxReportsOncePerTouch) {
    SceneObject* wall = Box("Wall", {0, 0, 0}, {4, 4, 4});
    SceneObject* plane = Box("Plane", {0, 0, 10}, {1, 1, 2});
    MakeBody(plane, true);
    // Along z the half sizes are 2 for the wall and 1 for the plane, so centres 2.5 apart overlap
    // by 0.5 and centres 10 apart leave a gap of 7.
    ExpectOncePerTouch(plane, wall, {0, 0, 2.5f}, {0, 0, 10});
}

TEST_F(ContactTest, KinematicIntoHeightfieldReportsOncePerTouch) {
    SceneObject* ground = w.Create("Ground");
    ground->GetTransform()->SetPosition({-50, 0, -50});
    HeightfieldCollider* hf = Terrain(ground, 64, 64, {2.0f, 1.0f, 2.0f});
    SceneObject* plane = Box("Plane", {0, 50, 0}, {2, 1, 2});
    MakeBody(plane, true);
    // The relief is uneven, so the touch height is taken from the collider at the same x and z.
    // The box is 1 high: at h + 0.2 its underside is 0.3 below the surface there, and at h + 20 it
    // clears the whole terrain.
    float h = hf->SampleHeight(3.0f, 7.0f);
    ExpectOncePerTouch(plane, ground, {3, h + 0.2f, 7}, {3, h + 20.0f, 7});
}

TEST_F(ContactTest, KinematicIntoKinematicReportsOncePerTouch) {
    SceneObject* a = Box("A", {0, 0, 0}, {2, 2, 2});
    SceneObject* b = Box("B", {10, 0, 0}, {2, 2, 2});
    MakeBody(a, true);
    MakeBody(b, true);
    // Both boxes are 2 wide, so centres 1.5 apart overlap by 0.5, and the helper's 0.01 shifts
    // keep that overlap.
    ExpectOncePerTouch(b, a, {1.5f, 0, 0}, {10, 0, 0});
}

TEST_F(ContactTest, DynamicFallingOntoStaticReportsOnceWhileResting) {
    SceneObject* ground = Box("Ground", {0, -0.5f, 0}, {20, 1, 20});
    SceneObject* crate = Box("Crate", {0, 3, 0}, {1, 1, 1});
    MakeBody(crate, false);
    ContactRecorder* rc = Record(crate);
    ContactRecorder* rg = Record(ground);
    // The crate drops 2.5 m, from centre height 3 to 0.5. At 9.81 m/s² that takes about 0.7 s,
    // which leaves over 2 s of resting contact in which a repeated report would be counted.
    w.Run(3.0f);
    ASSERT_EQ(rc->received.size(), 1u);
    ASSERT_EQ(rg->received.size(), 1u);
    EXPECT_NEAR(crate->GetTransform()->Position().y, 0.5f, 0.05f) << "the crate should rest on the ground";
    // The report about the ground: ground's collider, no body, normal up
    // (from the ground towards the crate), the ground seen rising.
    const Collision& c = rc->received[0];
    EXPECT_EQ(c.object, ground);
    EXPECT_EQ(c.rigidbody, nullptr);
    EXPECT_GT(c.normal.y, 0.9f);
    // The relative velocity is the other object's velocity minus the receiver's own. A fall of 2.5
    // m ends near 7 m/s, so the crate sees 0 - (-7) = 7 and the ground sees -7; the limit of 5
    // leaves room for step size.
    EXPECT_GT(c.relativeVelocity.y, 5.0f);
    ASSERT_FALSE(c.contacts.empty());
    EXPECT_NEAR(c.point.y, 0.0f, 0.1f);
    // The ground's report names the crate and its body; the normal points up
    // into the ground's side reversed.
    const Collision& g = rg->received[0];
    EXPECT_EQ(g.object, crate);
    EXPECT_EQ(g.rigidbody, crate->GetComponent<Rigidbody>());
    EXPECT_LT(g.normal.y, -0.9f);
    EXPECT_LT(g.relativeVelocity.y, -5.0f);

    // Lifted and dropped again: a new contact.
    crate->GetTransform()->SetPosition({0, 3, 0});
    crate->GetComponent<Rigidbody>()->SetVelocity({0, 0, 0});
    // c and g refer to elements of the received lists. New reports can move that storage, so
    // neither reference may be read after this run.
    w.Run(3.0f);
    EXPECT_EQ(rc->received.size(), 2u);
    EXPECT_EQ(rg->received.size(), 2u);
}

TEST_F(ContactTest, MovingKinematicReportsItsVelocity) {
    SceneObject* wall = Box("Wall", {0, 0, 0}, {10, 10, 1});
    SceneObject* plane = Box("Plane", {0, 0, -10}, {1, 1, 1});
    MakeBody(plane, true);
    plane->AddComponent<Mover>()->velocity = {0, 0, 50};
    ContactRecorder* rp = Record(plane);
    Vector3 atContact(0.0f);
    // The position is taken inside the handler because the plane keeps flying: 0.4 s at 50 m/s
    // carries it from z -10 to about z 10, far from where it touched.
    rp->onContact = [&](const Collision&) { atContact = plane->GetTransform()->Position(); };
    w.Run(0.4f); // it flies on through the wall: one report
    ASSERT_EQ(rp->received.size(), 1u);
    const Collision& c = rp->received[0];
    EXPECT_EQ(c.object, wall);
    EXPECT_LT(c.normal.z, -0.9f) << "normal should point from the wall towards the plane";
    // The wall stands still, so its velocity minus the plane's is 0 - 50 = -50.
    EXPECT_NEAR(c.relativeVelocity.z, -50.0f, 1.0f);
    // (own position - contact point) points back out of the wall.
    EXPECT_LT((atContact - c.point).z, 0.0f);
}

TEST_F(ContactTest, ChildCollidersReportToTheBodyObject) {
    SceneObject* wall = Box("Wall", {0, 0, 0}, {4, 4, 4});
    SceneObject* plane = w.Create("Plane");
    plane->GetTransform()->SetPosition({0, 0, 20});
    Rigidbody* rb = MakeBody(plane, true);
    SceneObject* wing = Box("Wing", {0, 0, 0}, {6, 0.2f, 1}, plane);
    // Box placed the wing by world position; this local offset replaces it, so the wing sits 1 m
    // behind the plane's origin on z and follows the plane.
    wing->GetTransform()->SetLocalPosition({0, 0, -1});
    ContactRecorder* rp = Record(plane);
    ContactRecorder* rw = Record(wing);
    ContactRecorder* rwall = Record(wall);
    w.Step(1);
    plane->GetTransform()->SetPosition({0, 0, 3.2f}); // only the wing (at z 2.2 +- 0.5) reaches the wall
    w.Step(1);
    ASSERT_EQ(rp->received.size(), 1u);
    EXPECT_EQ(rw->received.size(), 0u) << "a child collider without its own body does not receive reports";
    // The report goes to the body's object, but thisCollider still names the child, so a handler
    // can tell which part was hit.
    EXPECT_EQ(rp->received[0].thisCollider, wing->GetComponent<BoxCollider>());
    ASSERT_EQ(rwall->received.size(), 1u);
    EXPECT_EQ(rwall->received[0].object, plane);
    EXPECT_EQ(rwall->received[0].collider, wing->GetComponent<BoxCollider>());
    EXPECT_EQ(rwall->received[0].rigidbody, rb);
}

TEST_F(ContactTest, NothingIsReportedForTriggersIgnoredLayersOrBodiesWithoutCollisions) {
    struct Case {
        const char* name;
        std::function<void(SceneObject* wall, Rigidbody* body)> setup;
    };
    const Case cases[] = {
        {"trigger wall", [](SceneObject* wall, Rigidbody*) { wall->GetComponent<BoxCollider>()->SetIsTrigger(true); }},
        {"ignored layers",
         [](SceneObject* wall, Rigidbody* body) {
             wall->SetLayer(8);
             body->GetObject()->SetLayer(9);
             Physics::IgnoreLayerCollision(8, 9, true);
         }},
        {"detectCollisions off", [](SceneObject*, Rigidbody* body) { body->SetDetectCollisions(false); }},
        {"wall deactivated", [](SceneObject* wall, Rigidbody*) { wall->SetActive(false); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new world per row keeps one row's layer, trigger and active settings out of the next.
        // The fixture's own world stays idle here.
        testing_support::TestWorld local;
        PhysicsWorld* pw = local.Engine().AddModule(std::make_unique<PhysicsWorld>());
        SceneObject* wall = local.Create("Wall");
        wall->AddComponent<BoxCollider>()->SetSize({4, 4, 4});
        SceneObject* plane = local.Create("Plane");
        plane->GetTransform()->SetPosition({0, 0, 10});
        plane->AddComponent<BoxCollider>();
        auto* rb = plane->AddComponent<Rigidbody>();
        rb->SetIsKinematic(true);
        auto* rp = plane->AddComponent<ContactRecorder>();
        c.setup(wall, rb);
        local.Step(1);
        // This puts the plane's centre on the wall's face at z 2, which would start a contact if
        // the row's setup had not prevented it.
        plane->GetTransform()->SetPosition({0, 0, 2});
        local.Step(3);
        EXPECT_EQ(rp->received.size(), 0u);
        // Two PhysicsWorld modules are alive at this point, the fixture's and this one; the static
        // Physics calls in setup rely on Instance() being the newer.
        EXPECT_EQ(pw, PhysicsWorld::Instance());
    }
}

TEST_F(ContactTest, LayerMatrixKeepsOtherPairsColliding) {
    Physics::IgnoreLayerCollision(8, 9, true);
    // The pair was set as (8, 9) and is read as (9, 8), so the order of the two layers must not
    // matter.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 8));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(8, 10));
    SceneObject* wall = Box("Wall", {0, 0, 0}, {4, 4, 4});
    wall->SetLayer(8);
    SceneObject* plane = Box("Plane", {0, 0, 10}, {1, 1, 1});
    plane->SetLayer(10);
    MakeBody(plane, true);
    ContactRecorder* rp = Record(plane);
    w.Step(1);
    plane->GetTransform()->SetPosition({0, 0, 2});
    w.Step(1);
    EXPECT_EQ(rp->received.size(), 1u);
}

TEST_F(ContactTest, ReactivatedObjectInContactReportsAgain) {
    SceneObject* wall = Box("Wall", {0, 0, 0}, {4, 4, 4});
    SceneObject* plane = Box("Plane", {0, 0, 2}, {1, 1, 1});
    MakeBody(plane, true);
    ContactRecorder* rp = Record(plane);
    w.Step(2);
    ASSERT_EQ(rp->received.size(), 1u);
    wall->SetActive(false);
    // Neither object moves. The steps with the wall inactive must drop the old contact, so that
    // its return counts as a new one.
    w.Step(2);
    wall->SetActive(true);
    w.Step(1);
    EXPECT_EQ(rp->received.size(), 2u);
}

TEST_F(ContactTest, HandlerMayDeactivateOrDestroyObjectsDuringDelivery) {
    SceneObject* wall = Box("Wall", {0, 0, 0}, {4, 4, 4});
    SceneObject* a = Box("A", {0, 0, 10}, {1, 1, 1});
    SceneObject* b = Box("B", {3, 0, 10}, {1, 1, 1});
    MakeBody(a, true);
    MakeBody(b, true);
    ContactRecorder* rw = Record(wall);
    // The wall hears first (its collider is the oldest); its handler takes
    // both planes and itself out before their reports are delivered.
    rw->onContact = [&](const Collision&) {
        a->SetActive(false);
        b->SetActive(false);
        Scene::Destroy(b);
        wall->SetActive(false);
    };
    ContactRecorder* ra = Record(a);
    ContactRecorder* rb = Record(b);
    w.Step(1);
    a->GetTransform()->SetPosition({0, 0, 2});
    b->GetTransform()->SetPosition({1, 0, 2});
    w.Step(1);
    // Both planes reach the wall in the same step, yet it records one report, because its handler
    // deactivated it before the second was delivered.
    EXPECT_EQ(rw->received.size(), 1u);
    EXPECT_EQ(ra->received.size() + rb->received.size(), 0u) << "deactivated objects receive nothing";
    w.Step(3);
    // The counts cover what is active in the physics world, so a and the wall, deactivated but not
    // destroyed, must be gone from them as well as b.
    EXPECT_EQ(physics->ColliderCount(), 0u);
    EXPECT_EQ(physics->BodyCount(), 0u);
}

} // namespace
} // namespace physics_test
