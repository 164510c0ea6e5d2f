/*
 * Checks the conversions between screen points, world points and an element's local points for
 * overlay, camera and world-space canvases. The tests place an element with a known scale,
 * rotation or camera, then compare RectTransformUtility's answers with positions worked out by
 * hand. Two of them also tap the element, so that real hit-testing has to agree with the
 * conversions. Input is queued first and takes effect in the following w.Step().
 */
#include "engine/render/Camera.h"
#include "engine/ui/RectTransformUtility.h"
#include "engine/math/Rotation.h"
#include "tests/engine/ui/UITestSupport.h"

using namespace engine;
using ui_test::UIWorld;

namespace {

class ScreenConversionTest : public UIWorld {};

// One row of the conversion table: a transform for a 200x100 element and a screen offset, with the
// local point expected from undoing the rotation and then dividing by the scale. For "rotated 90
// and mirrored", (0, 50) turns back to (50, 0), and dividing x by -1 gives (-50, 0). The z scale
// must not matter, because the element is flat.
struct ConversionCase {
    const char* name;
    Vector3 scale;
    float rotationZ;   // degrees
    Vector2 screen;    // relative to the element's pivot on screen
    Vector2 expectLocal;
};

} // namespace

TEST_F(ScreenConversionTest, ScreenToLocalForPlainMirroredZeroZAndRotatedElements) {
    const ConversionCase cases[] = {
        {"plain", {1, 1, 1}, 0, {50, 25}, {50, 25}},
        {"mirrored x", {-1, 1, 1}, 0, {50, 25}, {-50, 25}},
        {"zero z scale", {1, 1, 0}, 0, {50, 25}, {50, 25}},
        {"mirrored with zero z", {-2, 1, 0}, 0, {50, 25}, {-25, 25}},
        {"rotated 90", {1, 1, 1}, 90, {0, 50}, {50, 0}},
        {"rotated 90 and mirrored", {-1, 1, 0}, 90, {0, 50}, {-50, 0}},
    };
    for (const ConversionCase& c : cases) {
        RectTransform* rt = Element(c.name, nullptr, {200, 100}, {100, 50});
        rt->GetTransform()->SetLocalScale(c.scale);
        rt->GetTransform()->SetLocalEulerAngles({0, 0, c.rotationZ});
        // The default pivot is the element's middle, so it lands at (740, 410) whatever the scale
        // and rotation. Each offset in the table stays inside the 200x100 rectangle, which the
        // containment check below relies on.
        Vector2 pivotOnScreen = Centre(100, 50);
        Vector2 local;
        // An overlay canvas has no camera, hence the null. A failed conversion ends the whole
        // test, since the checks after it need a valid local point.
        ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, pivotOnScreen + c.screen, nullptr, local))
            << c.name;
        EXPECT_NEAR(local.x, c.expectLocal.x, 1e-3f) << c.name;
        EXPECT_NEAR(local.y, c.expectLocal.y, 1e-3f) << c.name;
        EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(rt, pivotOnScreen + c.screen, nullptr)) << c.name;
        // Back again: the local point maps to the same screen point.
        Vector3 world = rt->GetTransform()->TransformPoint(Vector3(local, 0));
        Vector2 screen = RectTransformUtility::WorldToScreenPoint(nullptr, world);
        EXPECT_NEAR(screen.x, pivotOnScreen.x + c.screen.x, 1e-3f) << c.name;
        EXPECT_NEAR(screen.y, pivotOnScreen.y + c.screen.y, 1e-3f) << c.name;
        rt->GetObject()->SetActive(false);
    }
}

// The panel stretches over the whole canvas, so its pivot is the screen centre and mirroring turns
// the button's +400 offset into -400. The button's centre then sits at x = 640 - 400 = 240, and
// its old place must no longer react.
TEST_F(ScreenConversionTest, MirroredParentMovesChildToTheOtherSideAndHitsFollow) {
    // The left-handed layout: the panel is mirrored with scale (-1, 1, 0).
    RectTransform* panel = Element("Panel", nullptr, {0, 0}, {0, 0}, {0, 0}, {1, 1});
    Image* button = ImageElement("Button", panel->GetObject(), {100, 100}, {400, 0});
    auto* rec = button->GetObject()->AddComponent<ui_test::Recorder>();
    panel->GetTransform()->SetLocalScale({-1, 1, 0});

    Vector3 world = button->GetTransform()->Position();
    EXPECT_NEAR(world.x, 640 - 400, 1e-3f);
    // The zero z scale has no inverse, so a division by it would show up here as an infinity or
    // NaN.
    EXPECT_TRUE(std::isfinite(world.z));
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(button->GetRectTransform(), Centre(400, 0), nullptr));
    EXPECT_TRUE(RectTransformUtility::RectangleContainsScreenPoint(button->GetRectTransform(), Centre(-400, 0), nullptr));

    // This is 30 left of and 20 above the mirrored button's centre, inside its half size of 50.
    Tap(0, Centre(-430, 20));
    w.Step();
    EXPECT_EQ(rec->events, (std::vector<std::string>{"Button:down", "Button:up", "Button:click"}));
}

// With an x scale of 0 the element collapses to a line, and no single local x belongs to a screen
// point. Both calls must report failure even at the element's own centre.
TEST_F(ScreenConversionTest, EdgeOnElementDoesNotConvert) {
    RectTransform* rt = Element("Edge", nullptr, {100, 100});
    rt->GetTransform()->SetLocalScale({0, 1, 1});
    Vector2 local;
    EXPECT_FALSE(RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, Centre(), nullptr, local));
    EXPECT_FALSE(RectTransformUtility::RectangleContainsScreenPoint(rt, Centre(), nullptr));
}

TEST_F(ScreenConversionTest, CameraCanvasLinesUpWithTheCameraProjection) {
    SceneObject* camObject = w.Create("Camera");
    auto* cam = camObject->AddComponent<Camera>();
    camObject->GetTransform()->SetPosition({10, 5, -3});
    camObject->GetTransform()->SetRotation(Euler(10, 30, 0));
    canvas->renderMode = RenderMode::ScreenSpaceCamera;
    canvas->worldCamera = cam;
    canvas->planeDistance = 50;
    RectTransform* rt = Element("Marker", nullptr, {40, 40}, {200, -100});
    // The new render mode and camera get a frame to take effect before positions are read.
    w.Step();

    // The element's world position projects onto the pixel it is drawn at.
    Vector2 screen = RectTransformUtility::WorldToScreenPoint(cam, rt->GetTransform()->Position());
    EXPECT_NEAR(screen.x, 640 + 200, 0.05f);
    EXPECT_NEAR(screen.y, 360 - 100, 0.05f);
    // And a screen point converts back into the element through the camera.
    Vector2 local;
    // The marker's pivot is at offset (200, -100), so (210, -95) lies 10 right and 5 up from it in
    // local units.
    ASSERT_TRUE(RectTransformUtility::ScreenPointToLocalPointInRectangle(rt, Centre(210, -95), cam, local));
    EXPECT_NEAR(local.x, 10, 0.05f);
    EXPECT_NEAR(local.y, 5, 0.05f);
    // The draw list is in the camera's pixel space.
    auto* img = rt->GetObject()->AddComponent<Image>();
    // The image was added after the previous step, so another frame is needed before the draw list
    // holds its quad.
    w.Step();
    const DrawList2D& list = canvas->GetDrawList();
    ASSERT_EQ(list.vertices.size(), 4u);
    // The first vertex is the lower left corner: half of the 40 pixel size away from the centre at
    // (840, 260), which gives (820, 240).
    EXPECT_NEAR(list.vertices[0].position.x, 640 + 200 - 20, 1e-2f);
    EXPECT_NEAR(list.vertices[0].position.y, 360 - 100 - 20, 1e-2f);
    (void)img;
}

TEST_F(ScreenConversionTest, WorldCanvasHitThroughTheMainCamera) {
    SceneObject* camObject = w.Create("Main Camera");
    // No worldCamera is set on the canvas in this test, so the hit has to find its camera through
    // this tag.
    camObject->SetTag("MainCamera");
    auto* cam = camObject->AddComponent<Camera>();
    canvas->renderMode = RenderMode::WorldSpace;
    canvasObject->GetTransform()->SetPosition({0, 0, 10});
    // At this scale the 200x200 panel covers 200 x 0.01 = 2 world units each way.
    canvasObject->GetTransform()->SetLocalScale({0.01f, 0.01f, 0.01f});
    canvasObject->GetComponent<RectTransform>()->SetSizeDelta({400, 400});
    Image* img = ImageElement("Panel", nullptr, {200, 200});
    auto* rec = img->GetObject()->AddComponent<ui_test::Recorder>();
    w.Step();
    Vector2 centre = Vector2(cam->WorldToScreenPoint({0, 0, 10}));
    Tap(1, centre);
    w.Step();
    // One tap gives three notifications: down, up and click.
    EXPECT_EQ(rec->events.size(), 3u);
    const PointerEventData* d = ui->Pointer(1);
    EXPECT_EQ(d, nullptr); // a lifted finger is forgotten
    // Far outside the 2x2 world-unit panel: no hit.
    Tap(2, centre + Vector2(400, 0));
    w.Step();
    EXPECT_EQ(rec->events.size(), 3u);
}
