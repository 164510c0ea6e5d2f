// Missile and bullet models: the points weapons code uses, and missiles
// hung on an aircraft's mounts touch them with their attach points.
#include <gtest/gtest.h>

#include "engine/core/Core.h"
#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RegisterRender.h"
#include "game/content/aircraft/AircraftModel.h"
#include "game/content/aircraft/PartNames.h"
#include "game/content/weapons/WeaponModels.h"
#include "tests/support/TestWorld.h"

using namespace content;
using engine::SceneObject;

// Builds weapon models in a small test world and measures them through their named parts. For both
// missile kinds it checks the points, the directions they face and the body's length against the
// stated dimensions. It then hangs missiles on an F18 and compares world positions of mounts and
// attach points. A second test looks at the bullet's material and shape. Render types are
// registered before a model is built.
TEST(WeaponModels, MissilesHaveTheirPointsAndHangFromTheMounts) {
    engine::RegisterRenderTypes();
    testing_support::TestWorld w;
    for (MissileKind kind : {MissileKind::General, MissileKind::Special}) {
        SceneObject* m = BuildMissileModel(w.Scene(), kind);
        ASSERT_NE(m, nullptr);
        for (const char* p : {"Body", "AttachPoint", "CollisionDetectPoint", "TrailMountPoint"})
            EXPECT_NE(parts::FindPart(m, p), nullptr) << p;
        // The trail leaves backwards; the seeker looks forwards.
        EXPECT_LT(parts::FindPart(m, "TrailMountPoint")->GetTransform()->Forward().z, -0.99f);
        EXPECT_GT(parts::FindPart(m, "CollisionDetectPoint")->GetTransform()->Position().z, 1.0f);
        auto bounds = parts::FindPart(m, "Body")->GetComponent<engine::MeshRenderer>()->mesh->GetBounds();
        EXPECT_NEAR(bounds.Size().z, GetMissileDimensions(kind).length, 0.05f);
    }
    SceneObject* jet = BuildAircraft(w.Scene(), "F18");
    // Moving the jet before hanging shows that the mount's place in the world is used: a missile
    // left at the origin would be about 300 units off.
    jet->GetTransform()->SetPosition({0, 300, 0});
    HangMissiles(w.Scene(), jet);
    for (int i = 0; i < 4; ++i) {
        SceneObject* mount = parts::FindPart(jet, parts::GeneralMissileMount(i));
        ASSERT_NE(mount, nullptr);
        // Exactly one child is required, so a mount left empty or filled twice stops the test
        // before the child is read.
        ASSERT_EQ(mount->GetTransform()->Children().size(), 1u);
        SceneObject* missile = mount->GetTransform()->Children()[0]->GetObject();
        engine::Vector3 attach = parts::FindPart(missile, "AttachPoint")->GetTransform()->Position();
        // The attach point must meet the mount, not the missile's own origin, so the model has to
        // be shifted by its attach offset.
        EXPECT_LT(glm::length(attach - mount->GetTransform()->Position()), 1e-3f);
    }
}

TEST(WeaponModels, BulletIsAGlowingTracer) {
    engine::RegisterRenderTypes();
    testing_support::TestWorld w;
    SceneObject* b = BuildBulletModel(w.Scene());
    ASSERT_NE(parts::FindPart(b, "DetectPoint"), nullptr);
    auto* mr = parts::FindPart(b, "Tracer")->GetComponent<engine::MeshRenderer>();
    ASSERT_NE(mr, nullptr);
    EXPECT_EQ(mr->GetMaterial()->GetBlendMode(), engine::BlendMode::Additive);
    EXPECT_GT(mr->mesh->GetBounds().Size().z, 2.0f) << "stretched along its flight";
    EXPECT_NE(BuildDropTankModel(w.Scene()), nullptr);
}
