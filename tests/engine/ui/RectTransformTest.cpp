/*
 * Checks how anchors, pivot, size and offset become a local position and a rect, and how that
 * layout follows changes. A table covers the static cases; the other tests resize parents, move or
 * re-parent the plain transform behind the layout's back, and scale the canvas. Changes to rects
 * and transforms are read back at once, without a step, while canvas scaler and screen changes are
 * read after one. Expected world positions rely on a 1280 by 720 screen with its centre at (640,
 * 360).
 */
#include "tests/engine/ui/UITestSupport.h"

using namespace engine;
using ui_test::UIWorld;

namespace {

// The expected local position is where the element's pivot lies relative to the parent's pivot.
// The expected rect is measured from the element's own pivot, so its minimum is minus pivot times
// size.
struct LayoutCase {
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, sizeDelta, anchoredPosition;
    Vector2 expectLocal;  // Transform local x, y
    Rect expectRect;      // local rect
};

void ExpectNear(const Vector2& a, const Vector2& b, const char* what) {
    EXPECT_NEAR(a.x, b.x, 1e-3f) << what;
    EXPECT_NEAR(a.y, b.y, 1e-3f) << what;
}

class RectTransformTest : public UIWorld {
protected:
    // A 400x200 parent centred on the canvas: its rect is (-200, -100) .. (200, 100).
    RectTransform* Parent() { return Element("Parent", nullptr, {400, 200}); }
};

} // namespace

// The size is the anchor span times the parent's size, plus sizeDelta. The pivot lands at the
// point that lies at the pivot's fraction between the two anchors, plus the anchored position. For
// the horizontal stretch that is 400 - 20 = 380 wide, starting at -190; for the partial stretch
// the anchor box is 200 by 100 and its centre lies at y = -100 + 50 = -50.
TEST_F(RectTransformTest, AnchorCasesTable) {
    const LayoutCase cases[] = {
        {"point centre", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 50}, {10, 20}, {10, 20}, {-50, -25, 100, 50}},
        {"point bottom-left, pivot bottom-left", {0, 0}, {0, 0}, {0, 0}, {100, 50}, {5, 5}, {-195, -95}, {0, 0, 100, 50}},
        {"point top-right, pivot top-right", {1, 1}, {1, 1}, {1, 1}, {100, 50}, {-10, -10}, {190, 90}, {-100, -50, 100, 50}},
        {"point top-left, pivot centre", {0, 1}, {0, 1}, {0.5f, 0.5f}, {40, 40}, {20, -20}, {-180, 80}, {-20, -20, 40, 40}},
        {"stretch horizontally", {0, 0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {-20, 30}, {5, 0}, {5, 0}, {-190, -15, 380, 30}},
        {"stretch vertically", {0.5f, 0}, {0.5f, 1}, {0.5f, 0.5f}, {40, -10}, {0, -3}, {0, -3}, {-20, -95, 40, 190}},
        {"stretch both, pivot bottom-left", {0, 0}, {1, 1}, {0, 0}, {-20, -20}, {10, 10}, {-190, -90}, {0, 0, 380, 180}},
        {"stretch both, pivot right-middle", {0, 0}, {1, 1}, {1, 0.5f}, {-20, -20}, {0, 0}, {200, 0}, {-380, -90, 380, 180}},
        {"stretch part of the parent", {0.25f, 0}, {0.75f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {0, 0}, {0, -50}, {-100, -50, 200, 100}},
    };
    RectTransform* parent = Parent();
    for (const LayoutCase& c : cases) {
        RectTransform* rt = Element(c.name, parent->GetObject(), c.sizeDelta, c.anchoredPosition, c.anchorMin,
                                    c.anchorMax, c.pivot);
        ExpectNear(Vector2(rt->GetTransform()->LocalPosition()), c.expectLocal, c.name);
        Rect r = rt->GetRect();
        ExpectNear(r.Min(), c.expectRect.Min(), c.name);
        ExpectNear(r.Size(), c.expectRect.Size(), c.name);
        // Reading the position back must give the value that was set, so the layout loses nothing
        // on the way.
        ExpectNear(rt->AnchoredPosition(), c.anchoredPosition, c.name);
        // World corners: the parent sits at the screen centre of the overlay canvas.
        Vector3 corners[4];
        rt->GetWorldCorners(corners);
        // Corner 0 is the minimum and corner 2 the maximum. For the first case the minimum is (640
        // + 10 - 50, 360 + 20 - 25) = (600, 355).
        ExpectNear(Vector2(corners[0]), Vector2(640, 360) + c.expectLocal + c.expectRect.Min(), c.name);
        ExpectNear(Vector2(corners[2]), Vector2(640, 360) + c.expectLocal + c.expectRect.Max(), c.name);
    }
}

TEST_F(RectTransformTest, ParentResizeRelaysOutChildrenAtOnce) {
    RectTransform* parent = Parent();
    RectTransform* stretched = Element("S", parent->GetObject(), {-20, -20}, {0, 0}, {0, 0}, {1, 1}, {0, 0});
    RectTransform* grandChild = Element("G", stretched->GetObject(), {0, 0}, {0, 0}, {1, 1}, {1, 1}, {1, 1});
    parent->SetSizeDelta({600, 300});
    // The Transforms already follow, without asking the children anything.
    EXPECT_EQ(Vector2(stretched->GetTransform()->LocalPosition()), Vector2(-300, -150));
    // The grandchild hangs on the top-right corner of an element whose pivot is bottom-left, so
    // its local position equals that element's new size, 600 - 20 by 300 - 20. This proves the
    // resize travels two levels down.
    EXPECT_EQ(Vector2(grandChild->GetTransform()->LocalPosition()), Vector2(580, 280));
    EXPECT_EQ(stretched->GetRect().Size(), Vector2(580, 280));
}

TEST_F(RectTransformTest, SetSizeWithCurrentAnchorsAndOffsets) {
    RectTransform* parent = Parent();
    RectTransform* rt = Element("S", parent->GetObject(), {-20, 0}, {0, 0}, {0, 0}, {1, 0}, {0.5f, 0.5f});
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 100);
    rt->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, 30);
    EXPECT_EQ(rt->GetRect().Size(), Vector2(100, 30));
    // The horizontal anchors span the parent's 400, so a width of 100 needs 100 - 400 = -300. The
    // vertical anchors coincide, so there the delta is the height itself.
    EXPECT_EQ(rt->SizeDelta(), Vector2(-300, 30));

    RectTransform* full = Element("F", parent->GetObject(), {0, 0}, {0, 0}, {0, 0}, {1, 1});
    full->SetOffsetMin({10, 20});
    full->SetOffsetMax({-30, -40});
    Vector3 c[4];
    full->GetLocalCorners(c);
    Rect r = full->GetRect();
    Vector2 lp(full->GetTransform()->LocalPosition());
    // Local position plus rect minimum gives the corner in the parent's space whatever the pivot
    // is: (-200 + 10, -100 + 20).
    EXPECT_EQ(lp + r.Min(), Vector2(-190, -80));
    EXPECT_EQ(lp + r.Max(), Vector2(170, 60));
}

TEST_F(RectTransformTest, TransformMovedOrReparentedFromOutsideIsAdopted) {
    RectTransform* parent = Parent();
    RectTransform* rt = Element("E", parent->GetObject(), {10, 10}, {0, 0}, {0, 0}, {0, 0});
    rt->GetTransform()->SetLocalPosition({-150, -60, 0});
    // The anchor is the parent's bottom-left corner at (-200, -100), so the offset is (50, 40).
    // After the resize below that corner is (-100, -50), which gives (-50, -10).
    EXPECT_EQ(rt->AnchoredPosition(), Vector2(50, 40));
    // A parent resize keeps the anchored position, not the local position.
    parent->SetSizeDelta({200, 100});
    EXPECT_EQ(Vector2(rt->GetTransform()->LocalPosition()), Vector2(-50, -10));

    // Re-parented with its world pose kept: the anchored position follows the new parent.
    RectTransform* other = Element("Other", nullptr, {100, 100}, {300, 0});
    Vector3 world = rt->GetTransform()->Position();
    rt->GetTransform()->SetParent(other->GetTransform(), true);
    EXPECT_EQ(rt->GetTransform()->Position(), world);
    // The new parent's bottom-left corner is at (890, 310) and the element stays at (590, 350), so
    // the anchored position becomes (-300, 40).
    EXPECT_EQ(rt->AnchoredPosition(), Vector2(world) - Vector2(640 + 300 - 50, 360 - 50));
}

TEST_F(RectTransformTest, CanvasRootCoversTheScreenWithItsScaleFactor) {
    auto* scaler = canvasObject->AddComponent<CanvasScaler>();
    scaler->uiScaleMode = CanvasScaleMode::ScaleWithScreenSize;
    scaler->referenceResolution = {640, 480};
    scaler->matchWidthOrHeight = 0.0f; // width: 1280 / 640
    RectTransform* full = Element("Full", nullptr, {0, 0}, {0, 0}, {0, 0}, {1, 1});
    w.Step();
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 2.0f);
    // The root rect is in canvas units, 1280 / 2 by 720 / 2, while the world corners below stay in
    // pixels.
    EXPECT_EQ(full->GetRect().Size(), Vector2(640, 360));
    Vector3 c[4];
    full->GetWorldCorners(c);
    EXPECT_EQ(Vector2(c[0]), Vector2(0, 0));
    EXPECT_EQ(Vector2(c[2]), Vector2(1280, 720));

    scaler->matchWidthOrHeight = 1.0f; // height: 720 / 480
    Screen::SetSize(1280, 720);
    w.Step();
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 1.5f);
    scaler->matchWidthOrHeight = 0.5f; // geometric mean of 2 and 1.5
    w.Step();
    // The tolerance is tight enough to tell the geometric mean, about 1.732, from the arithmetic
    // one, 1.75.
    EXPECT_NEAR(canvas->ScaleFactor(), std::sqrt(3.0f), 1e-5f);

    // A screen resize re-lays out the stretched element.
    scaler->uiScaleMode = CanvasScaleMode::ConstantPixelSize;
    Screen::SetSize(800, 600);
    w.Step();
    EXPECT_EQ(full->GetRect().Size(), Vector2(800, 600));
    // The screen size is shared state that outlives this test, so it is put back for tests that
    // count on the centre at (640, 360).
    Screen::SetSize(1280, 720);
}
