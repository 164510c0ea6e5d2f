/*
 * Drives on-screen buttons with simulated touches and checks their press events, picture size and
 * opacity, then the two-axis vector that a D_Pad derives from four such buttons. MakeButton builds
 * the picture, its CanvasGroup and the VirtualButton; touches enter through Tap or
 * Input::TouchBegin and TouchEnd, and w.Step() runs the frame that handles them. D_PadTest reuses
 * the builder for its four buttons. The picture tests depend on exact frame counts, because
 * IsPressed changes one frame before the picture does.
 */
#include "game/aircraft/controls/D_Pad.h"
#include "game/aircraft/controls/VirtualButton.h"
#include "tests/game/aircraft/controls/ControlsTestSupport.h"

using namespace engine;

namespace {

class VirtualButtonTest : public controls_test::ControlsWorld {
protected:
    VirtualButton* MakeButton(Vector2 pos = {0, 0}, const std::string& name = "Button") {
        Image* picture = ImageElement(name, nullptr, {100, 100}, pos);
        picture->GetObject()->AddComponent<CanvasGroup>();
        return AddConfigured<VirtualButton>(picture->GetObject(), [&](VirtualButton* b) {
            b->BGImage = picture;
            // The value comes from the fixture field when the button is built, so a test that
            // wants another opacity has to set normalAlpha before it calls MakeButton.
            b->normalAlpha = normalAlpha;
        });
    }
    float normalAlpha = 1.0f;
    Vector2 Size(VirtualButton* b) { return b->BGImage->GetRectTransform()->SizeDelta(); }
};

} // namespace

TEST_F(VirtualButtonTest, TapWithinOneFrameRaisesDownUpAndClickAndEndsReleased) {
    VirtualButton* b = MakeButton();
    std::vector<std::string> seen;
    // IsPressed is read inside the handler, which pins the order: the button already counts as
    // pressed when down is raised and no longer does when up is raised.
    b->OnPointerDownEvent.AddListener([&](const OperationArg&) { seen.push_back(b->IsPressed() ? "down(pressed)" : "down"); });
    b->OnPointerUpEvent.AddListener([&](const OperationArg&) { seen.push_back(b->IsPressed() ? "up(pressed)" : "up"); });
    b->OnPointerClickEvent.AddListener([&](const OperationArg&) { seen.push_back("click"); });
    int codeDowns = 0, codeUps = 0;
    b->PointerDownCallbacks.Add([&] { ++codeDowns; });
    b->PointerUpCallbacks.Add([&] { ++codeUps; });
    w.Step();

    Tap(0, Centre());
    w.Step();
    EXPECT_EQ(seen, (std::vector<std::string>{"down(pressed)", "up", "click"}));
    EXPECT_EQ(codeDowns, 1);
    EXPECT_EQ(codeUps, 1);
    EXPECT_FALSE(b->IsPressed());

    // A press outside the picture reaches nothing.
    Tap(0, Centre(300, 0));
    // The button is 100 units wide and sits at 0, so a touch 300 units to the right is far beyond
    // its edge at 50.
    w.Step();
    EXPECT_EQ(seen.size(), 3u);
}

TEST_F(VirtualButtonTest, PressedPictureJumpsOrShrinksByTheAnimationSpeed) {
    VirtualButton* jump = MakeButton({-300, 0}, "Jump");
    VirtualButton* anim = MakeButton({300, 0}, "Anim");
    anim->useAnimation = true;
    w.Step();
    Input::TouchBegin(0, Centre(-300, 0));
    Input::TouchBegin(1, Centre(300, 0));
    w.Step(); // the press lands after this frame's physics step
    EXPECT_TRUE(jump->IsPressed());
    EXPECT_EQ(Size(jump), Vector2(100, 100));
    w.Step();
    EXPECT_EQ(Size(jump), Vector2(70, 70));
    // One straight-line step of 30 units in size space towards (70, 70).
    float d = 30.0f / std::sqrt(2.0f);
    // The way from (100, 100) to (70, 70) is about 42.4 units long, so a step of 30 takes 21.2 off
    // each axis and leaves about 78.8. The next step has just 12.4 units to go and has to stop at
    // the target.
    EXPECT_NEAR(Size(anim).x, 100 - d, 1e-3f);
    EXPECT_NEAR(Size(anim).y, 100 - d, 1e-3f);
    w.Step();
    EXPECT_EQ(Size(anim), Vector2(70, 70)); // never past the target

    Input::TouchEnd(0, Centre(-300, 0));
    Input::TouchEnd(1, Centre(300, 0));
    w.Step(2);
    EXPECT_EQ(Size(jump), Vector2(100, 100));
    EXPECT_NEAR(Size(anim).x, 70 + d, 1e-3f);
}

TEST_F(VirtualButtonTest, OpacityFollowsPressWithOptionalFade) {
    normalAlpha = 0.4f;
    VirtualButton* b = MakeButton();
    b->pressedAlpha = 1.0f;
    b->buttonFadeAlpha = true;
    auto* g = b->GetComponent<CanvasGroup>();
    w.Step();
    EXPECT_FLOAT_EQ(g->alpha, 0.4f); // set at creation
    Input::TouchBegin(0, Centre());
    w.Step(2);
    // The first of the two frames registers the press and the second makes one fade step of 0.1,
    // from 0.4 to 0.5. The ten frames that follow are more than the five needed for the rest.
    EXPECT_NEAR(g->alpha, 0.5f, 1e-5f);
    w.Step(10);
    EXPECT_FLOAT_EQ(g->alpha, 1.0f);
    b->buttonFadeAlpha = false;
    Input::TouchEnd(0, Centre());
    w.Step(2);
    // With the fade switched off the opacity jumps straight back, so two frames are enough: one
    // for the release and one for the change.
    EXPECT_FLOAT_EQ(g->alpha, 0.4f);
}

// BGImage is left unset and there is no CanvasGroup, so size and opacity have nothing to act on,
// yet the press state and callbacks must still work.
TEST_F(VirtualButtonTest, ButtonWithoutPictureOrGroupStillReportsPresses) {
    RectTransform* rt = Element("Bare", nullptr, {100, 100});
    rt->GetObject()->AddComponent<Image>();
    auto* b = rt->GetObject()->AddComponent<VirtualButton>();
    int downs = 0;
    b->PointerDownCallbacks.Add([&] { ++downs; });
    w.Step();
    Input::TouchBegin(0, Centre());
    w.Step(3);
    EXPECT_TRUE(b->IsPressed());
    EXPECT_EQ(downs, 1);
}

// D-pad: four buttons around the centre.
class D_PadTest : public VirtualButtonTest {
protected:
    void SetUp() override {
        VirtualButtonTest::SetUp();
        // The buttons are 100 units wide and 150 from the centre, so they do not overlap and a
        // touch at one centre presses one button.
        up = MakeButton({0, 150}, "Up");
        down = MakeButton({0, -150}, "Down");
        left = MakeButton({-150, 0}, "Left");
        right = MakeButton({150, 0}, "Right");
        pad = w.Create("Pad")->AddComponent<D_Pad>();
        pad->upButton = up;
        pad->downButton = down;
        pad->leftButton = left;
        pad->rightButton = right;
    }
    VirtualButton *up, *down, *left, *right;
    D_Pad* pad;
};

TEST_F(D_PadTest, AxesMoveBySensitiveWhileHeldAndReturnByGravity) {
    pad->sensitive = 2.0f; // 0.04 per 20 ms frame
    pad->gravity = 1.0f;
    w.Step();
    Input::TouchBegin(0, Centre(0, 150));
    Input::TouchBegin(1, Centre(-150, 0));
    w.Step(5);
    // Five frames of 0.04 make 0.2, so the axis already moves in the frame in which the touch
    // arrives.
    EXPECT_NEAR(pad->GetInputVector().y, 0.2f, 1e-5f);
    EXPECT_NEAR(pad->GetInputVector().x, -0.2f, 1e-5f);
    w.Step(50);
    EXPECT_FLOAT_EQ(pad->GetInputVector().y, 1.0f); // capped at full deflection
    EXPECT_FLOAT_EQ(pad->GetInputVector().x, -1.0f);

    // Up and down together: the two steps cancel, the value stays put.
    Input::TouchEnd(1, Centre(-150, 0));
    w.Step(10); // horizontal back by gravity: -1 + 10 x 0.02
    EXPECT_NEAR(pad->GetInputVector().x, -0.8f, 1e-4f);
    Input::TouchEnd(0, Centre(0, 150));
    w.Step(10); // vertical 1 - 0.2
    Input::TouchBegin(0, Centre(0, 150));
    Input::TouchBegin(1, Centre(0, -150));
    w.Step();
    float held = pad->GetInputVector().y;
    EXPECT_NEAR(held, 0.8f, 1e-4f);
    w.Step(20);
    EXPECT_NEAR(pad->GetInputVector().y, held, 1e-5f);
}

TEST_F(D_PadTest, WithoutSpeedsTheAxesNeverMove) {
    w.Step();
    Input::TouchBegin(0, Centre(0, 150));
    Input::TouchBegin(1, Centre(150, 0));
    w.Step(50);
    EXPECT_EQ(pad->GetInputVector(), Vector2(0, 0));
    // Negative speeds from the data count as 0 rather than driving the value away.
    pad->sensitive = -5.0f;
    // Both touches are still held here, so the negative speed is applied to pressed buttons.
    w.Step(50);
    EXPECT_EQ(pad->GetInputVector(), Vector2(0, 0));
}
