// Pictures of the three player aircraft in flight over an area with their
// control surfaces deflected by the animation systems: one turning at full
// throttle, one braking. With $AERODUEL_SHOTS_DIR set they are written there
// for people to look at; each must at least not be blank.
#include <gtest/gtest.h>

#include "engine/anim/RegisterAnim.h"
#include "engine/core/Core.h"
#include "engine/math/Rotation.h"
#include "engine/render/Camera.h"
#include "engine/render/Image.h"
#include "engine/render/RegisterRender.h"
#include "engine/render/RenderSettings.h"
#include "game/aircraft/animation/FighterAnimationSystem.h"
#include "game/aircraft/animation/PlayerAircraftAnimation.h"
#include "game/aircraft/animation/RegisterAircraftAnimation.h"
#include "game/content/ContentScenes.h"
#include "game/content/RegisterContent.h"
#include "game/content/aircraft/AircraftModel.h"
#include "tests/game/content/ContentPictures.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

struct Pose {
    const char* name;
    float engine, yaw, pitch, roll;
    Vector3 view; // camera Euler angles relative to the aircraft
};

} // namespace

TEST(SurfacePictures, PlayerAircraftWithDeflectedSurfaces) {
    if (!content_test::HasGpu()) GTEST_SKIP() << "no offscreen GL context; surface pictures skipped";
    RegisterRenderTypes();
    RegisterAnimTypes();
    content::RegisterContentTypes();
    RegisterAircraftAnimationTypes();
    const Pose poses[] = {
        {"turn", 1.0f, 0.6f, 0.8f, 0.8f, {20.0f, 28.0f, 0.0f}},        // from behind, above, left
        {"airbrake", -1.0f, 0.0f, -0.3f, 0.0f, {12.0f, -32.0f, 0.0f}}, // from behind, right
    };
    for (const char* type : {"F18", "F22", "F35"}) {
        for (const Pose& pose : poses) {
            SCOPED_TRACE(std::string(type) + " " + pose.name);
            testing_support::TestWorld w("Surfaces");
            const content::AreaKind area = std::string(type) == "F35" ? content::AreaKind::Desert : content::AreaKind::Alps;
            ASSERT_TRUE(content::BuildAreaPreviewScene(w.Scene(), area, content::WeatherKind::Sunny));
            // The preview's own aircraft makes way for ours.
            for (SceneObject* o : std::vector<SceneObject*>(w.Scene().RootObjects()))
                if (o->Name() == "F18" || o->Name() == "F22") Scene::Destroy(o);
            Camera* cam = Camera::Main();
            ASSERT_NE(cam, nullptr);
            Transform* camT = cam->GetTransform();

            SceneObject* jet = content::BuildAircraft(w.Scene(), type);
            ASSERT_NE(jet, nullptr);
            FighterAnimationSystem* anim = AddPlayerAircraftAnimation(jet, type);
            ASSERT_NE(anim, nullptr);
            const Vector3 at = camT->Position() + camT->Forward() * 400.0f;
            const Quaternion attitude = camT->Rotation() * Euler(-4.0f, 20.0f, pose.roll * -25.0f);
            jet->GetTransform()->SetPositionAndRotation(at, attitude);
            // The camera looks at the aircraft from the pose's angle.
            auto plan = content::GetModelPlan(type);
            const float dist = std::max(plan->length, plan->span) * 1.25f;
            const Quaternion look = attitude * Euler(pose.view.x, pose.view.y, pose.view.z);
            camT->SetPositionAndRotation(at - look * Vector3(0, 0, 1) * dist, look);
            cam->fieldOfView = 32.0f;

            anim->WingAnimationInterface(pose.engine, pose.yaw, pose.pitch, pose.roll);
            std::vector<uint8_t> px;
            ASSERT_TRUE(content_test::RenderMainCamera(w.Scene(), 1280, 720, px, 40)); // surfaces settle
            EXPECT_GT(content_test::DistinctColours(px), 100u);
            std::string dir = content_test::ShotsDir();
            if (!dir.empty()) {
                EXPECT_TRUE(WritePng(dir + "/surfaces_" + type + "_" + pose.name + ".png", 1280, 720, px));
            }
        }
    }
    RenderSettings::Reset();
}
