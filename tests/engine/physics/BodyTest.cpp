// Bodies: gravity, velocity, drag, kinematic motion and switching, bodies
// without colliders (projectiles), and the body/collider bookkeeping.

#include "tests/engine/physics/PhysicsFixture.h"

namespace physics_test {
namespace {

// Adds nothing to the shared fixture beyond a suite name of its own; the world w, the physics
// pointer and the helpers are inherited.
class BodyTest : public PhysicsFixture {};

TEST_F(BodyTest, DynamicBodyFallsAndWritesItsPoseBack) {
    SceneObject* o = Sphere("Ball", {0, 100, 0}, 0.5f);
    Rigidbody* rb = MakeBody(o, false);
    w.Run(1.0f); // 50 fixed steps of 0.02 s
    EXPECT_NEAR(rb->Velocity().y, -9.81f, 0.05f);
    // The tolerance leaves room for stepping error: updating velocity before position over 50
    // steps falls about 5.00 instead of the exact 4.905.
    EXPECT_NEAR(o->GetTransform()->Position().y, 100.0f - 0.5f * 9.81f, 0.15f);
    EXPECT_EQ(Physics::Gravity(), Vector3(0, -9.81f, 0));

    rb->SetUseGravity(false);
    // Replaces the whole velocity, so the fall speed gathered above is dropped and the height must
    // now stay constant.
    rb->SetVelocity({10, 0, 0});
    float y = o->GetTransform()->Position().y;
    w.Run(0.5f);
    EXPECT_NEAR(o->GetTransform()->Position().y, y, 1e-4f);
    EXPECT_NEAR(rb->Velocity().x, 10.0f, 1e-4f);

    Physics::SetGravity({0, 0, 5});
    rb->SetUseGravity(true);
    w.Run(1.0f);
    // The z velocity was 0, so one second of the new gravity brings it to 5.
    EXPECT_NEAR(rb->Velocity().z, 5.0f, 0.05f);
}

TEST_F(BodyTest, ProjectileWithoutCollidersFliesAndNeverCollides) {
    // A bullet: a body with no collider and collisions off, launched with a
    // velocity, moved by the physics alone.
    Box("Wall", {0, 0, 20}, {10, 10, 1});
    SceneObject* bullet = w.Create("Bullet");
    Rigidbody* rb = MakeBody(bullet, false, false);
    rb->SetDetectCollisions(false);
    rb->SetVelocity({0, 0, 300});
    w.Run(0.2f);
    // 300 * 0.2 = 60, well past the wall, whose faces are at z 19.5 and 20.5.
    EXPECT_NEAR(bullet->GetTransform()->Position().z, 60.0f, 1e-2f);
    EXPECT_NEAR(rb->Velocity().z, 300.0f, 1e-3f);
}

TEST_F(BodyTest, DragSlowsABody) {
    SceneObject* o = w.Create("Body");
    Rigidbody* rb = MakeBody(o, false, false);
    rb->SetDrag(1.0f);
    rb->SetVelocity({10, 0, 0});
    w.Run(1.0f);
    // Each of the 50 steps multiplies the velocity by 1 - 1.0 * 0.02 = 0.98, leaving about 3.64.
    // The continuous formula 10 / e gives 3.68 and would fail the tolerance.
    EXPECT_NEAR(rb->Velocity().x, 10.0f * std::pow(0.98f, 50.0f), 0.01f);
}

TEST_F(BodyTest, KinematicBodyReportsTheVelocityOfItsMotion) {
    SceneObject* o = Box("Plane", {0, 0, 0}, {1, 1, 1});
    Rigidbody* rb = MakeBody(o, true);
    o->AddComponent<Mover>()->velocity = {0, 0, 100};
    w.Run(0.2f);
    // Nobody sets this velocity on the body: it has to be derived from how far the Mover carried
    // the transform in each step.
    EXPECT_NEAR(rb->Velocity().z, 100.0f, 0.01f);
    EXPECT_NEAR(o->GetTransform()->Position().z, 20.0f, 1e-3f) << "the physics does not move a kinematic body";
    rb->SetVelocity({0, 50, 0}); // no effect on a kinematic body
    o->GetComponent<Mover>()->velocity = {0, 0, 0};
    // A single step without motion is enough to bring the reported velocity back to zero.
    w.Step(1);
    EXPECT_NEAR(o->GetTransform()->Position().y, 0.0f, 1e-5f);
    EXPECT_NEAR(glm::length(rb->Velocity()), 0.0f, 1e-3f);
}

TEST_F(BodyTest, MovePositionTakesEffectAtTheNextStep) {
    SceneObject* o = Box("Plane", {0, 0, 0}, {1, 1, 1});
    Rigidbody* rb = MakeBody(o, true);
    w.Step(1);
    rb->MovePosition({0, 0, 2});
    rb->MoveRotation(Quaternion(glm::radians(Vector3(0, 90, 0))));
    // The two calls above only record a target; the transform must stay put until the step runs.
    EXPECT_EQ(o->GetTransform()->Position(), Vector3(0, 0, 0));
    w.Step(1);
    EXPECT_NEAR(o->GetTransform()->Position().z, 2.0f, 1e-5f);
    // The move of 2 units within one step of 0.02 s counts as 100 units/s.
    EXPECT_NEAR(rb->Velocity().z, 100.0f, 0.01f);
    // A yaw of 90 degrees turns forward onto +x.
    EXPECT_NEAR(glm::dot(o->GetTransform()->Forward(), Vector3(1, 0, 0)), 1.0f, 1e-4f);
}

TEST_F(BodyTest, KinematicToDynamicLaunchKeepsThePose) {
    // A missile: kinematic on its mount (a child of the moving aircraft),
    // then made dynamic and given its launch velocity.
    SceneObject* aircraft = Box("Aircraft", {0, 100, 0}, {2, 1, 4});
    MakeBody(aircraft, true);
    SceneObject* missile = w.Create("Missile", aircraft);
    missile->GetTransform()->SetLocalPosition({1.5f, -0.5f, 0});
    Rigidbody* rb = MakeBody(missile, true, false);
    aircraft->AddComponent<Mover>()->velocity = {0, 0, 200};
    w.Run(0.2f);
    // 200 * 0.2 = 40: the missile is carried along by its parent although it has a body of its
    // own.
    EXPECT_NEAR(missile->GetTransform()->Position().z, 40.0f, 1e-3f);
    // Detached before it turns dynamic, so that the aircraft no longer carries it. The world pose
    // must survive this, as the checks on z and x below confirm.
    missile->GetTransform()->SetParent(nullptr);
    rb->SetIsKinematic(false);
    rb->SetUseGravity(true);
    rb->SetVelocity({0, 0, 200});
    w.Step(1);
    // One step on from 40 at 200 units/s adds 4.
    EXPECT_NEAR(missile->GetTransform()->Position().z, 44.0f, 1e-2f);
    EXPECT_LT(rb->Velocity().y, 0.0f);
    EXPECT_NEAR(missile->GetTransform()->Position().x, 1.5f, 1e-4f);
}

TEST_F(BodyTest, TeleportingADynamicBodyByItsTransform) {
    SceneObject* o = Sphere("Ball", {0, 0, 0}, 0.5f);
    Rigidbody* rb = MakeBody(o, false, false);
    rb->SetVelocity({1, 0, 0});
    w.Step(1);
    o->GetTransform()->SetPosition({500, 0, 0});
    w.Step(1);
    // The new position is taken over and the velocity kept, so the step adds 1 * 0.02 to 500.
    EXPECT_NEAR(o->GetTransform()->Position().x, 500.02f, 1e-3f);
    EXPECT_NEAR(rb->Velocity().x, 1.0f, 1e-4f);
}

TEST_F(BodyTest, ConstraintsFreezeAxes) {
    SceneObject* o = Sphere("Ball", {0, 10, 0}, 0.5f);
    Rigidbody* rb = MakeBody(o, false);
    // The constraints are bit flags joined with |. Gravity stays on, so the height below holds
    // only because y is frozen.
    rb->SetConstraints(FREEZE_POSITION_Y | FREEZE_ROTATION);
    rb->SetVelocity({3, 0, 0});
    rb->SetAngularVelocity({0, 5, 0});
    w.Run(0.5f);
    EXPECT_NEAR(o->GetTransform()->Position().y, 10.0f, 1e-4f);
    EXPECT_NEAR(o->GetTransform()->Position().x, 1.5f, 1e-3f);
    EXPECT_NEAR(glm::length(rb->AngularVelocity()), 0.0f, 1e-4f);
    // A w of 1 or -1 both mean no rotation, hence the abs.
    EXPECT_NEAR(std::abs(o->GetTransform()->Rotation().w), 1.0f, 1e-5f);
}

TEST_F(BodyTest, ForcesAndImpulses) {
    SceneObject* o = w.Create("Body");
    Rigidbody* rb = MakeBody(o, false, false);
    rb->SetMass(2.0f);
    w.Step(1);
    // Change of speed is force / mass * time: 100 / 2 * 0.02 = 1.
    rb->AddForce({0, 0, 2.0f / 0.02f}); // one step of this force: 1 m/s on 2 kg
    w.Step(1);
    EXPECT_NEAR(rb->Velocity().z, 1.0f, 1e-4f);
    rb->AddForce({4, 0, 0}, ForceMode::Impulse);
    // An impulse is divided by the mass, 4 / 2 = 2, and shows in the velocity at once, without a
    // step.
    EXPECT_NEAR(rb->Velocity().x, 2.0f, 1e-4f);
    rb->AddForce({1, 0, 0}, ForceMode::VelocityChange);
    // VelocityChange ignores the mass, so the full 1 is added to the 2.
    EXPECT_NEAR(rb->Velocity().x, 3.0f, 1e-4f);
    w.Step(1);
    EXPECT_NEAR(rb->Velocity().z, 1.0f, 1e-4f) << "forces last one step";
}

TEST_F(BodyTest, BadSettingsAreRefusedWithAnError) {
    SceneObject* o = w.Create("Body");
    Rigidbody* rb = MakeBody(o, false);
    // Opened after the body is made, so that only errors from the five calls below are counted.
    LogCapture cap;
    rb->SetMass(0.0f);
    rb->SetMass(-1.0f);
    rb->SetDrag(-1.0f);
    rb->SetVelocity({std::numeric_limits<float>::quiet_NaN(), 0, 0});
    o->AddComponent<CapsuleCollider>()->SetDirection(3);
    EXPECT_EQ(cap.Errors().size(), 5u);
    // A refused value leaves the previous one in place.
    EXPECT_EQ(rb->Mass(), 1.0f);
    EXPECT_EQ(rb->Velocity(), Vector3(0.0f));
}

TEST_F(BodyTest, CollidersFollowTheirBodyThroughChangesOfTheHierarchy) {
    SceneObject* root = w.Create("Plane");
    SceneObject* child = Box("Part", {0, 0, 0}, {1, 1, 1}, root);
    child->GetTransform()->SetLocalPosition({0, 0, 10});
    w.Step(1);
    // A collider without a Rigidbody adds no body, yet rays still hit it and report a null
    // rigidbody.
    EXPECT_EQ(physics->BodyCount(), 0u);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.rigidbody, nullptr);

    Rigidbody* rb = MakeBody(root, true); // adopts the existing child collider
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.rigidbody, rb);
    EXPECT_EQ(physics->BodyCount(), 1u);
    // Moving the body moves its child collider in the world.
    root->GetTransform()->SetPosition({0, 0, 5});
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    // The part is now centred at z 15, with its near face at 14.5. No step runs in between, so the
    // query itself has to see the moved transform.
    EXPECT_NEAR(hit.distance, 14.5f, 1e-4f);

    // A nested body claims the colliders below it.
    SceneObject* pod = Box("Pod", {0, 0, 0}, {1, 1, 1}, root);
    pod->GetTransform()->SetLocalPosition({5, 0, 0});
    Rigidbody* podBody = MakeBody(pod, true);
    // The pod sits at x 5, clear of the ray along x 0, so each ray meets one collider and shows
    // which body owns it.
    ASSERT_TRUE(Physics::Raycast({5, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.rigidbody, podBody);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.rigidbody, rb);

    Scene::Destroy(rb);
    // After the step the part must still be hit, but without a body; the pod keeps its own, which
    // leaves a count of 1.
    w.Step(1);
    ASSERT_TRUE(Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_EQ(hit.rigidbody, nullptr);
    EXPECT_EQ(physics->BodyCount(), 1u);
}

TEST_F(BodyTest, DynamicBodyCanBeSwitchedKinematicAndBack) {
    // Centred half a unit down with a height of 1, so its top is at y 0.
    SceneObject* ground = Box("Ground", {0, -0.5f, 0}, {20, 1, 20});
    (void)ground;
    SceneObject* crate = Box("Crate", {0, 5, 0}, {1, 1, 1});
    Rigidbody* rb = MakeBody(crate, false);
    // Only about 0.45 units are fallen in this time, so the switch happens in mid-air.
    w.Run(0.3f);
    rb->SetIsKinematic(true);
    float y = crate->GetTransform()->Position().y;
    w.Run(0.5f);
    EXPECT_NEAR(crate->GetTransform()->Position().y, y, 1e-5f) << "kinematic: gravity no longer moves it";
    rb->SetIsKinematic(false);
    w.Run(3.0f);
    // At rest on the ground the crate's centre is half its height above y 0. The remaining drop
    // takes about 0.9 s, so 3 s also leaves time to settle.
    EXPECT_NEAR(crate->GetTransform()->Position().y, 0.5f, 0.05f);
}

} // namespace
} // namespace physics_test
