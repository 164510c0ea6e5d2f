// Camera projections against hand-computed cases (no GPU needed).
#include <gtest/gtest.h>

#include "engine/math/Rotation.h"
#include "engine/render/Camera.h"
#include "engine/render/RegisterRender.h"
#include "engine/render/Screen.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {
// Checks how Camera maps between world, viewport and screen space, and how cameras are found and
// ordered. A table of hand-computed points goes through WorldToScreenPoint and, for points in
// front, back through ScreenToWorldPoint. Later tests cover rays, pixel rectangles, the main
// camera and depth order. Screen::SetSize comes before the projections because pixel results and
// aspect depend on it. Screen y runs upwards here, and screen z is the distance along the view
// direction.
void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-3f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// One camera set-up and one point. fovOrSize is the vertical field of view in degrees, or half the
// view height when ortho is true.
struct CameraCase {
    const char* name;
    bool ortho;
    float fovOrSize;
    Vector4 rect;
    Vector3 yawPitchRoll; // Euler x, y, z
    Vector3 world;
    Vector3 screen;
};
} // namespace

TEST(CameraProjection, WorldToScreenMatchesHandComputedPoints) {
    Screen::SetSize(640, 360);
    testing_support::TestWorld w;
    Camera* cam = w.Create("Cam")->AddComponent<Camera>();
    const float A = 640.0f / 360.0f; // aspect
    // Traced for "ortho": the half height is 5 and the half width 5 * 16/9 = 8.89, so x = 1 lands
    // at 320 + 320 / 8.89 = 356, and y = 2.5 is halfway up the upper half, at 180 + 90 = 270.
    const CameraCase cases[] = {
        // fov 90: tan(45) = 1, so x = 10 at z = 10 sits at ndc 1/aspect.
        {"centre", false, 90, {0, 0, 1, 1}, {0, 0, 0}, {0, 0, 10}, {320, 180, 10}},
        {"right", false, 90, {0, 0, 1, 1}, {0, 0, 0}, {10, 0, 10}, {320 + 320 / A, 180, 10}},
        {"top edge", false, 90, {0, 0, 1, 1}, {0, 0, 0}, {0, 10, 10}, {320, 360, 10}},
        {"ortho", true, 5, {0, 0, 1, 1}, {0, 0, 0}, {1, 2.5f, 3}, {320 + 320 * (1 / (5 * A)), 270, 3}},
        // Right half of the screen: 320 x 360 pixels, aspect 8/9.
        {"rect centre", false, 90, {0.5f, 0, 0.5f, 1}, {0, 0, 0}, {0, 0, 5}, {480, 180, 5}},
        {"rect right", false, 90, {0.5f, 0, 0.5f, 1}, {0, 0, 0}, {5 * (320.0f / 360.0f), 0, 5}, {640, 180, 5}},
        {"ortho rect", true, 2, {0, 0.5f, 1, 0.5f}, {0, 0, 0}, {0, -2, 7}, {320, 180, 7}},
        // Yaw 90: looking along +x, right is -z.
        {"yawed", false, 90, {0, 0, 1, 1}, {0, 90, 0}, {10, 0, -10}, {320 + 320 / A, 180, 10}},
        // Pitch 90: looking straight down, a point below is in the centre.
        {"pitched", false, 60, {0, 0, 1, 1}, {90, 0, 0}, {0, -4, 0}, {320, 180, 4}},
        {"behind", false, 90, {0, 0, 1, 1}, {0, 0, 0}, {0, 0, -3}, {320, 180, -3}},
    };
    for (const CameraCase& c : cases) {
        SCOPED_TRACE(c.name);
        // One camera serves every case, so each pass must set all the fields that a previous case
        // may have changed.
        cam->orthographic = c.ortho;
        if (c.ortho) cam->orthographicSize = c.fovOrSize;
        else cam->fieldOfView = c.fovOrSize;
        cam->rect = c.rect;
        cam->GetTransform()->SetRotation(Euler(c.yawPitchRoll));
        ExpectNear(cam->WorldToScreenPoint(c.world), c.screen);
        // The return trip is skipped for the point behind the camera, whose z is -3.
        if (c.screen.z > 0) ExpectNear(cam->ScreenToWorldPoint(c.screen), c.world, 2e-3f);
    }
}

TEST(CameraProjection, RaysViewportAndTargetSize) {
    Screen::SetSize(640, 360);
    testing_support::TestWorld w;
    Camera* cam = w.Create("Cam")->AddComponent<Camera>();
    cam->GetTransform()->SetPosition({1, 2, 3});
    cam->GetTransform()->SetRotation(Euler(0, 90, 0));
    Ray r = cam->ScreenPointToRay({320, 180, 0});
    ExpectNear(r.direction, {1, 0, 0});
    // The ray starts on the near plane, not at the camera's position; yaw 90 turns that offset
    // towards +x.
    ExpectNear(r.origin, Vector3(1, 2, 3) + Vector3(cam->nearClipPlane, 0, 0));
    // Top-right corner ray of a 90 degree camera at 16:9 leans right and up.
    cam->fieldOfView = 90;
    Ray corner = cam->ViewportPointToRay({1, 1, 0});
    // Undoing the camera's rotation lets the slopes be read directly: tan(45) = 1 upwards, and 1 *
    // 16/9 sideways.
    Vector3 local = glm::inverse(cam->GetTransform()->Rotation()) * corner.direction;
    EXPECT_NEAR(local.x / local.z, 640.0f / 360.0f, 1e-3f);
    EXPECT_NEAR(local.y / local.z, 1.0f, 1e-3f);
    // Orthographic rays are parallel to forward.
    cam->orthographic = true;
    ExpectNear(cam->ScreenPointToRay({0, 0, 0}).direction, {1, 0, 0});

    // The camera stands at x = 1 facing +x, so a point at x = 5 is 4 units deep.
    ExpectNear(cam->WorldToViewportPoint({5, 2, 3}), {0.5f, 0.5f, 4});
    cam->rect = {0.25f, 0.5f, 0.5f, 0.5f};
    Vector4 pr = cam->PixelRect();
    EXPECT_EQ(pr, Vector4(160, 180, 320, 180));
    // Rectangles past the edge are clipped to the target.
    cam->rect = {0.5f, 0.5f, 1.0f, 1.0f};
    // Unclipped, the rectangle would run from x = 320 to 960 and y = 180 to 540; cutting at 640
    // and 360 leaves 320 x 180.
    EXPECT_EQ(cam->PixelRect(), Vector4(320, 180, 320, 180));
}

TEST(CameraProjection, MainCameraAndDepthOrder) {
    RegisterRenderTypes();
    testing_support::TestWorld w;
    auto* a = w.Create("A")->AddComponent<Camera>();
    auto* b = w.Create("B")->AddComponent<Camera>();
    auto* c = w.Create("C")->AddComponent<Camera>();
    a->depth = 5;
    b->depth = -1;
    c->depth = 0;
    EXPECT_EQ(Camera::Main(), nullptr);
    c->GetObject()->SetTag("MainCamera");
    EXPECT_EQ(Camera::Main(), c);
    std::vector<Camera*> all;
    Camera::AllCameras(all);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(all[0], b);
    EXPECT_EQ(all[1], c);
    EXPECT_EQ(all[2], a);
    c->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), nullptr);
    Camera::AllCameras(all);
    // The vector still held three entries, so a size of 2 also shows that the call replaces its
    // contents.
    EXPECT_EQ(all.size(), 2u);
}
