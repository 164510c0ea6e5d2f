#pragma once
// A test world with a PhysicsWorld module and helpers to build bodies and
// colliders and to record contact reports.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include "engine/core/Core.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collision.h"
#include "engine/physics/HeightfieldCollider.h"
#include "engine/physics/Physics.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/RegisterPhysics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/support/TestWorld.h"

namespace physics_test {

using namespace engine;

// Keeps every contact report its object receives.
class ContactRecorder : public Component {
    ENGINE_COMPONENT(ContactRecorder)
    std::vector<Collision> received;
    std::function<void(const Collision&)> onContact;

protected:
    void OnCollisionEnter(const Collision& c) override {
        received.push_back(c);
        if (onContact) onContact(c);
    }
};

// Moves its object by a constant velocity in each fixed step, as the game's
// flight code moves its kinematic aircraft.
class Mover : public Component {
    ENGINE_COMPONENT(Mover)
    Vector3 velocity{0.0f};

protected:
    void FixedUpdate() override { GetTransform()->Translate(velocity * Time::DeltaTime(), true); }
};

class PhysicsFixture : public ::testing::Test {
protected:
    PhysicsFixture() {
        RegisterPhysicsTypes();
        physics = w.Engine().AddModule(std::make_unique<PhysicsWorld>());
    }

    SceneObject* Box(const std::string& name, const Vector3& pos, const Vector3& size, SceneObject* parent = nullptr) {
        SceneObject* o = w.Create(name, parent);
        o->GetTransform()->SetPosition(pos);
        o->AddComponent<BoxCollider>()->SetSize(size);
        return o;
    }
    SceneObject* Sphere(const std::string& name, const Vector3& pos, float radius) {
        SceneObject* o = w.Create(name);
        o->GetTransform()->SetPosition(pos);
        o->AddComponent<SphereCollider>()->SetRadius(radius);
        return o;
    }
    static Rigidbody* MakeBody(SceneObject* o, bool kinematic, bool gravity = true) {
        auto* rb = o->AddComponent<Rigidbody>();
        rb->SetIsKinematic(kinematic);
        rb->SetUseGravity(gravity);
        return rb;
    }
    static ContactRecorder* Record(SceneObject* o) { return o->AddComponent<ContactRecorder>(); }

    // A heightfield of w x d points with a gentle, non-planar relief.
    HeightfieldCollider* Terrain(SceneObject* o, int wd, int dp, const Vector3& cell, float base = 0.0f) {
        std::vector<float> h(static_cast<size_t>(wd) * dp);
        for (int z = 0; z < dp; ++z)
            for (int x = 0; x < wd; ++x)
                h[static_cast<size_t>(z) * wd + x] =
                    base + 3.0f * std::sin(0.37f * x) * std::cos(0.23f * z) + 0.05f * ((x * 7 + z * 13) % 11);
        auto* hf = o->AddComponent<HeightfieldCollider>();
        hf->SetHeights(wd, dp, std::move(h), cell);
        return hf;
    }

    testing_support::TestWorld w;
    PhysicsWorld* physics = nullptr;
};

} // namespace physics_test
