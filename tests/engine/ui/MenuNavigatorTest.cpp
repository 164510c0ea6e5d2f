// Menu focus navigation: arrows, d-pad and stick move the focus by layout,
// Enter and the A button press, left and right step a focused slider,
// Escape goes back, the frame follows the focus, and stacked menus take
// each key press once.
#include "engine/ui/Button.h"
#include "engine/ui/MenuNavigator.h"
#include "engine/ui/Slider.h"
#include "tests/engine/ui/UITestSupport.h"

using namespace engine;
using ui_test::UIWorld;

namespace {

class MenuNavigatorTest : public UIWorld {
protected:
    // A column of buttons with a slider to the right of the middle one.
    void SetUp() override {
        UIWorld::SetUp();
        nav = canvasObject->AddComponent<MenuNavigator>();
        for (int i = 0; i < 3; ++i) {
            Button* b = ImageElement("Button" + std::to_string(i), nullptr, {200, 40}, {-100, 80 - 80.0f * i})
                            ->GetObject()
                            ->AddComponent<Button>();
            b->Clicked.Add([this, i] { ++clicks[i]; });
            buttons.push_back(b);
        }
        slider = ImageElement("Slider", nullptr, {200, 20}, {200, 0})->GetObject()->AddComponent<Slider>();
        slider->SetMinValue(0.0f);
        slider->SetMaxValue(2.0f);
        slider->SetValueWithoutNotify(1.0f);
        frame = Element("Frame", nullptr, {10, 10});
        nav->focusFrame = frame;
        nav->focusPadding = 5.0f;
        nav->onBack.AddListener([this](const OperationArg&) { ++backs; });
    }

    void Press(Key k) {
        Input::SetKey(k, true);
        w.Step();
        Input::SetKey(k, false);
        w.Step();
    }
    void PressPad(GamepadButton b) {
        Input::SetGamepadButton(b, true);
        w.Step();
        Input::SetGamepadButton(b, false);
        w.Step();
    }

    MenuNavigator* nav = nullptr;
    std::vector<Button*> buttons;
    Slider* slider = nullptr;
    RectTransform* frame = nullptr;
    int clicks[3] = {0, 0, 0};
    int backs = 0;
};

} // namespace

TEST_F(MenuNavigatorTest, ArrowsMoveByLayoutAndEnterPressesTheFocusedButton) {
    nav->firstSelected = buttons[1]->GetObject();
    w.Step();
    EXPECT_EQ(nav->Focused(), buttons[1]);

    // The frame is drawn around the focused control, padded.
    EXPECT_TRUE(frame->GetObject()->ActiveSelf());
    EXPECT_EQ(frame->SizeDelta(), Vector2(210, 50));
    EXPECT_EQ(frame->AnchoredPosition(), Vector2(-100, 0));

    struct Step {
        Key key;
        Selectable* expected;
    };
    const Step steps[] = {{Key::UpArrow, buttons[0]},   {Key::UpArrow, buttons[0]}, // nothing above: stays
                          {Key::DownArrow, buttons[1]}, {Key::DownArrow, buttons[2]},
                          {Key::UpArrow, buttons[1]},   {Key::RightArrow, slider},
                          {Key::Tab, buttons[0]}};
    for (const Step& s : steps) {
        Press(s.key);
        EXPECT_EQ(nav->Focused(), s.expected) << KeyName(s.key);
    }
    Press(Key::DownArrow);
    Press(Key::Enter);
    PressPad(GamepadButton::A);
    EXPECT_EQ(clicks[0], 0);
    EXPECT_EQ(clicks[1], 2);
}

TEST_F(MenuNavigatorTest, SlidersStepWithLeftAndRightAndTwoStateSlidersFlip) {
    w.Step();
    nav->Focus(slider);
    Press(Key::RightArrow);
    EXPECT_FLOAT_EQ(slider->Value(), 1.1f); // 5% of the 0..2 range
    Press(Key::LeftArrow);
    Press(Key::LeftArrow);
    EXPECT_FLOAT_EQ(slider->Value(), 0.9f);
    EXPECT_EQ(nav->Focused(), slider); // left and right never leave a slider

    slider->SetWholeNumbers(true);
    slider->SetMinValue(0.0f);
    slider->SetMaxValue(1.0f);
    slider->SetValueWithoutNotify(0.0f);
    Press(Key::Enter);
    EXPECT_FLOAT_EQ(slider->Value(), 1.0f);
    Press(Key::Space);
    EXPECT_FLOAT_EQ(slider->Value(), 0.0f);
}

TEST_F(MenuNavigatorTest, GamepadMovesWithTheDPadAndRepeatsAHeldStick) {
    nav->firstSelected = buttons[0]->GetObject();
    w.Step();
    PressPad(GamepadButton::DPadDown);
    EXPECT_EQ(nav->Focused(), buttons[1]);

    // The stick held down: one move at once, the next after the repeat delay.
    Input::SetGamepadConnected(true);
    nav->Focus(buttons[0]);
    Input::SetGamepadAxis(GamepadAxis::LeftY, -1.0f);
    w.Step();
    EXPECT_EQ(nav->Focused(), buttons[1]);
    w.Step(5); // 0.1 s, under the 0.4 s delay
    EXPECT_EQ(nav->Focused(), buttons[1]);
    w.Step(20);
    EXPECT_EQ(nav->Focused(), buttons[2]);
    Input::SetGamepadAxis(GamepadAxis::LeftY, 0.0f);
    w.Step();
    PressPad(GamepadButton::B);
    EXPECT_EQ(backs, 1);
}

TEST_F(MenuNavigatorTest, DisabledControlsAreSkippedAndTheMouseMovesTheFocus) {
    nav->firstSelected = buttons[0]->GetObject();
    buttons[1]->SetInteractable(false);
    w.Step();
    Press(Key::DownArrow);
    EXPECT_EQ(nav->Focused(), buttons[2]);

    Input::SetMousePosition(Centre(-100, 80));
    w.Step(2); // the pointer's hover lands in the render phase; the focus follows next frame
    EXPECT_EQ(nav->Focused(), buttons[0]);
    // A still mouse leaves the keys in charge.
    Press(Key::DownArrow);
    EXPECT_EQ(nav->Focused(), buttons[2]);

    // Nothing to focus: the frame hides.
    for (Button* b : buttons) b->GetObject()->SetActive(false);
    slider->SetInteractable(false);
    w.Step();
    EXPECT_EQ(nav->Focused(), nullptr);
    EXPECT_FALSE(frame->GetObject()->ActiveSelf());
    Press(Key::Enter); // no crash, nothing pressed
    EXPECT_EQ(clicks[0] + clicks[1] + clicks[2], 0);
}

TEST_F(MenuNavigatorTest, APanelOverTheMenuTakesTheKeysAndEscapeClosesOnlyThePanel) {
    w.Step();
    SceneObject* panel = Element("Panel", nullptr, {400, 300})->GetObject();
    auto* panelNav = panel->AddComponent<MenuNavigator>();
    int panelClicks = 0;
    Button* ok = ImageElement("Ok", panel, {100, 40})->GetObject()->AddComponent<Button>();
    ok->Clicked.Add([&] { ++panelClicks; });
    panelNav->onBack.AddTarget(panel, "SceneObject", "SetActive", SceneEventTarget::ArgMode::Bool);
    w.Step();
    EXPECT_TRUE(panelNav->IsTop());
    EXPECT_FALSE(nav->IsTop());

    Press(Key::Enter);
    EXPECT_EQ(panelClicks, 1);
    EXPECT_EQ(clicks[0] + clicks[1] + clicks[2], 0);

    Input::SetKey(Key::Escape, true);
    w.Step();
    EXPECT_TRUE(MenuNavigator::HandledThisFrame()); // a pause key handler leaves this press alone
    Input::SetKey(Key::Escape, false);
    w.Step();
    EXPECT_FALSE(MenuNavigator::HandledThisFrame());
    EXPECT_FALSE(panel->ActiveSelf());
    EXPECT_EQ(backs, 0); // the same press did not reach the menu below
    EXPECT_TRUE(nav->IsTop());
    Press(Key::Escape);
    EXPECT_EQ(backs, 1);
}
