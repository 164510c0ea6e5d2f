// A distant unit keeps a readable size: past the distance where its model
// would drop below the minimum, an enlarged copy of its meshes shows (up to
// the largest scale); close up it is hidden; the colliders never change.

#include <gtest/gtest.h>

#include "engine/core/Core.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/RegisterPhysics.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RegisterRender.h"
#include "engine/render/Screen.h"
#include "game/effects/MinimumScreenSize.h"
#include "game/effects/RegisterEffects.h"
#include "tests/support/TestWorld.h"

using engine::SceneObject;
using engine::Vector3;

namespace {

TEST(MinimumScreenSize, EnlargedCopyShowsOnlyWhereTheModelWouldBeTooSmall) {
    engine::RegisterRenderTypes();
    engine::RegisterPhysicsTypes();
    RegisterEffectTypes();
    engine::Screen::SetSize(1280, 720);
    testing_support::TestWorld w;
    SceneObject* cam = w.Create("Main Camera");
    cam->SetTag("MainCamera");
    auto* camera = cam->AddComponent<engine::Camera>();
    camera->fieldOfView = 60.0f;

    SceneObject* unit = w.Scene().CreateObjectDeferred("Unit");
    SceneObject* body = w.Scene().CreateObjectDeferred("Body", unit);
    auto* mr = body->AddComponent<engine::MeshRenderer>();
    body->GetTransform()->SetLocalScale(Vector3(10.0f, 2.0f, 16.0f));
    mr->mesh = engine::Mesh::CreateCube(1.0f);
    mr->SetMaterial(std::make_shared<engine::Material>("Standard"));
    auto* box = unit->AddComponent<engine::BoxCollider>();
    box->SetSize(Vector3(10.0f, 2.0f, 16.0f));
    auto* keep = unit->AddComponent<MinimumScreenSize>();
    keep->minPixels = 16.0f;
    keep->maxScale = 6.0f;
    w.Scene().FinishConstruction(unit);
    w.Step(1);
    ASSERT_NE(keep->Silhouette(), nullptr);
    const float r = keep->Radius();
    EXPECT_NEAR(r, glm::length(Vector3(5.0f, 1.0f, 8.0f)), 0.5f);

    // Model size in pixels at distance d: 2r * 720 / (2 d tan 30°).
    auto pixelsAt = [&](float d) { return 2.0f * r * 720.0f / (2.0f * d * std::tan(0.5235988f)); };
    struct Case {
        float distance;
        bool shown;
    };
    for (const Case& c : {Case{300.0f, false}, Case{2000.0f, true}, Case{6000.0f, true}, Case{50000.0f, true}}) {
        unit->GetTransform()->SetPosition(Vector3(0.0f, 0.0f, c.distance));
        w.Step(1);
        EXPECT_EQ(keep->Silhouette()->ActiveSelf(), c.shown) << c.distance;
        const float expected = std::clamp(16.0f / pixelsAt(c.distance), 1.0f, 6.0f);
        EXPECT_NEAR(keep->CurrentScale(), expected, 1e-3f) << c.distance;
        if (c.shown) {
            EXPECT_NEAR(keep->Silhouette()->GetTransform()->LocalScale().x, expected, 1e-3f);
        }
        EXPECT_EQ(box->Size(), Vector3(10.0f, 2.0f, 16.0f));
    }
    // The copy has the model's mesh and no collider of its own.
    std::vector<engine::MeshRenderer*> copies;
    keep->Silhouette()->GetComponentsInChildren(copies, true);
    ASSERT_EQ(copies.size(), 1u);
    EXPECT_EQ(copies[0]->mesh, mr->mesh);
    EXPECT_EQ(keep->Silhouette()->GetComponentInChildren<engine::BoxCollider>(true), nullptr);
}

} // namespace
