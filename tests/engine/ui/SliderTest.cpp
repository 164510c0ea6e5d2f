/*
 * Checks that a slider's value, its fill and handle, and its pointer input stay in step. The
 * fixture builds the element tree and collects each ValueChanged notification in changes. Tests
 * then either set values and read the layout, or move a touch and read the value after each
 * w.Step(). The track runs from x = 540 to 740 on screen, so a horizontal press is worth its
 * distance from 540 divided by 200.
 */
#include "engine/ui/Slider.h"
#include "tests/engine/ui/UITestSupport.h"

using namespace engine;
using ui_test::UIWorld;

namespace {

// A 200x20 slider at the screen centre with a stretched fill and a 20x20
// handle in a slide area as wide as the slider.
class SliderTest : public UIWorld {
protected:
    // The base SetUp has to come first, because it creates the canvas these elements are parented
    // to.
    void SetUp() override {
        UIWorld::SetUp();
        Image* bg = ImageElement("Slider", nullptr, {200, 20});
        slider = bg->GetObject()->AddComponent<Slider>();
        RectTransform* fillArea = Element("Fill Area", bg->GetObject(), {0, 0}, {0, 0}, {0, 0}, {1, 1});
        fill = Element("Fill", fillArea->GetObject(), {0, 0}, {0, 0}, {0, 0}, {1, 1});
        RectTransform* slideArea = Element("Handle Area", bg->GetObject(), {0, 0}, {0, 0}, {0, 0}, {1, 1});
        // The anchors pin x to one point and stretch y, so the size delta means 20 wide and as
        // tall as the slide area.
        handle = Element("Handle", slideArea->GetObject(), {20, 0}, {0, 0}, {0, 0}, {0, 1});
        handle->GetObject()->AddComponent<Image>();
        slider->fillRect = fill;
        slider->handleRect = handle;
        slider->ValueChanged.Add([this](float v) { changes.push_back(v); });
        // Lays out both parts now that the slider knows them, so tests start from a matching
        // picture.
        slider->UpdateVisuals();
    }
    float HandleScreenX() { return handle->GetTransform()->Position().x; }

    Slider* slider = nullptr;
    RectTransform* fill = nullptr;
    RectTransform* handle = nullptr;
    std::vector<float> changes;
};

} // namespace

TEST_F(SliderTest, ValueDrivesFillAndHandle) {
    slider->SetMinValue(-1);
    slider->SetMaxValue(3);
    // (2 - -1) / (3 - -1) = 0.75, so the fill is 150 of 200 pixels wide.
    slider->SetValue(2); // normalised 0.75
    EXPECT_FLOAT_EQ(slider->NormalizedValue(), 0.75f);
    EXPECT_EQ(fill->AnchorMax(), Vector2(0.75f, 1));
    EXPECT_FLOAT_EQ(fill->GetRect().width, 150);
    EXPECT_FLOAT_EQ(HandleScreenX(), 640 - 100 + 150);

    // Reversing the direction anchors the fill to the right edge: it starts at 1 - 0.75 = 0.25,
    // and the handle sits 50 pixels from the left.
    slider->SetDirection(SliderDirection::RightToLeft);
    EXPECT_EQ(fill->AnchorMin(), Vector2(0.25f, 0));
    EXPECT_FLOAT_EQ(HandleScreenX(), 640 - 100 + 50);

    slider->SetValue(10); // clamped
    EXPECT_FLOAT_EQ(slider->Value(), 3);
    slider->SetWholeNumbers(true);
    // Rounds to 1. Switching to whole numbers added no event of its own, since 3 was already
    // whole.
    slider->SetValue(0.6f);
    EXPECT_FLOAT_EQ(slider->Value(), 1);
    EXPECT_EQ(changes, (std::vector<float>{2, 3, 1}));
    slider->SetValue(1.2f); // rounds to the same value: no event
    slider->SetValueWithoutNotify(0);
    EXPECT_EQ(changes.size(), 3u);
    EXPECT_FLOAT_EQ(slider->Value(), 0);
}

TEST_F(SliderTest, PressJumpsAndDragFollowsThePointerEvenOutside) {
    std::vector<float> sceneValues;
    slider->onValueChanged.AddListener([&](const OperationArg& a) {
        if (const float* f = std::get_if<float>(&a)) sceneValues.push_back(*f);
    });
    // The handle rests at the left end, so this press misses it and the value jumps to (50 + 100)
    // / 200 = 0.75.
    Input::TouchBegin(0, Centre(50, 0)); // 3/4 along
    w.Step();
    EXPECT_FLOAT_EQ(slider->Value(), 0.75f);
    Input::TouchMove(0, Centre(-50, 40)); // drags along x only, above the slider
    w.Step();
    EXPECT_FLOAT_EQ(slider->Value(), 0.25f);
    Input::TouchMove(0, Centre(-400, 0)); // past the end
    w.Step();
    EXPECT_FLOAT_EQ(slider->Value(), 0.0f);
    Input::TouchEnd(0, Centre(-400, 0));
    w.Step();
    EXPECT_EQ(sceneValues, (std::vector<float>{0.75f, 0.25f, 0.0f}));
}

TEST_F(SliderTest, GrabbingTheHandleKeepsTheGrabPoint) {
    slider->SetValue(0.5f); // handle centred on the slider
    changes.clear();
    Input::TouchBegin(0, Centre(6, 0)); // on the handle, 6 right of its centre
    w.Step();
    EXPECT_FLOAT_EQ(slider->Value(), 0.5f);
    // The pointer is now at 26, but the 6 pixel grab offset is taken off: 20 / 200 adds 0.1 to the
    // value.
    Input::TouchMove(0, Centre(26, 0));
    w.Step();
    EXPECT_NEAR(slider->Value(), 0.6f, 1e-5f);
}

TEST_F(SliderTest, VerticalAndNotInteractable) {
    RectTransform* rt = slider->GetComponent<RectTransform>();
    rt->SetSizeDelta({20, 200});
    // The long axis is now y, so the handle is 20 tall and stretches across the width instead.
    handle->SetSizeDelta({0, 20});
    slider->SetDirection(SliderDirection::BottomToTop);
    Input::TouchBegin(0, Centre(0, -50));
    w.Step();
    EXPECT_FLOAT_EQ(slider->Value(), 0.25f);
    Input::TouchEnd(0, Centre(0, -50));
    slider->SetInteractable(false);
    // On an interactable slider this press would give 0.75.
    Input::TouchBegin(1, Centre(0, 50));
    w.Step();
    EXPECT_FLOAT_EQ(slider->Value(), 0.25f);
}
