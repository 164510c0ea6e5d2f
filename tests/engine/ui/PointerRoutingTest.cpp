/*
 * Checks how mouse and touch input reaches UI elements. A test queues input, steps the world so
 * that the events are routed, and then reads what arrived. Recorders note each event by name, both
 * in their own list and in a log shared by the fixture, so order across elements can be compared;
 * buttons are judged by click counts and pressed state. Input set before a step is handled within
 * that step, even a press and its release together.
 */
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectMask2D.h"
#include "tests/engine/ui/UITestSupport.h"

using namespace engine;
using ui_test::Recorder;
using ui_test::UIWorld;

namespace {

class PointerRoutingTest : public UIWorld {
protected:
    // The image is what the pointer hits and the recorder on the same object is what handles the
    // event. Passing the shared log lets a test prove that no other recording element received
    // anything.
    Recorder* RecordingImage(const std::string& name, SceneObject* parent, Vector2 size, Vector2 pos) {
        Image* img = ImageElement(name, parent, size, pos);
        return img->GetObject()->AddComponent<Recorder>(&log);
    }
    std::vector<std::string> log;
};

using Events = std::vector<std::string>;

} // namespace

TEST_F(PointerRoutingTest, TopMostGraphicWinsByHierarchyAndSortOrder) {
    Recorder* back = RecordingImage("Back", nullptr, {300, 300}, {0, 0});
    Recorder* front = RecordingImage("Front", nullptr, {100, 100}, {0, 0}); // later sibling: drawn on top
    // Two fingers tap within one step, and each is routed by its own position. At 120 units from
    // the centre the finger is past the front image's half width of 50 but inside the back one's
    // 150.
    Tap(0, Centre());
    Tap(1, Centre(120, 0)); // only the back one is there
    w.Step();
    EXPECT_EQ(front->events, (Events{"Front:down", "Front:up", "Front:click"}));
    EXPECT_EQ(back->events, (Events{"Back:down", "Back:up", "Back:click"}));
    EXPECT_EQ(back->pointerIds[0], 1);

    // A second canvas with a higher sort order covers the first.
    log.clear();
    SceneObject* topCanvasObject = w.Create("TopCanvas");
    auto* top = topCanvasObject->AddComponent<Canvas>();
    top->sortingOrder = 5;
    Recorder* cover = RecordingImage("Cover", topCanvasObject, {50, 50}, {0, 0});
    Tap(0, Centre());
    w.Step();
    EXPECT_EQ(log, (Events{"Cover:down", "Cover:up", "Cover:click"}));
    // The order now falls below the first canvas, so the front image there wins again although the
    // cover canvas was created later.
    top->sortingOrder = -5;
    log.clear();
    Tap(0, Centre());
    w.Step();
    EXPECT_EQ(log, (Events{"Front:down", "Front:up", "Front:click"}));
    (void)cover;
}

TEST_F(PointerRoutingTest, HandlerIsFoundOnTheNearestAncestor) {
    Recorder* parent = RecordingImage("Parent", nullptr, {300, 300}, {0, 0});
    // The child is hit first but handles nothing, so the event climbs to its parent, which
    // receives the full down, up and click.
    ImageElement("Child", parent->GetObject(), {50, 50}); // no handler of its own
    Tap(0, Centre());
    w.Step();
    EXPECT_EQ(parent->events, (Events{"Parent:down", "Parent:up", "Parent:click"}));
}

TEST_F(PointerRoutingTest, RaycastTargetOffAndBlockingGroupsLetPointersThrough) {
    Recorder* back = RecordingImage("Back", nullptr, {300, 300}, {0, 0});
    Image* glass = ImageElement("Glass", nullptr, {300, 300});
    glass->raycastTarget = false;
    Tap(0, Centre());
    w.Step();
    EXPECT_EQ(back->events.size(), 3u);

    // A group that does not block raycasts hides everything below it from pointers.
    Recorder* front = RecordingImage("Front", nullptr, {300, 300}, {0, 0});
    auto* group = front->GetObject()->AddComponent<CanvasGroup>();
    group->blocksRaycasts = false;
    Tap(0, Centre());
    w.Step();
    EXPECT_TRUE(front->events.empty());
    // The count is cumulative: three events from the first tap and three from this one, which
    // passed through the front image.
    EXPECT_EQ(back->events.size(), 6u);
    group->blocksRaycasts = true;
    Tap(0, Centre());
    w.Step();
    EXPECT_EQ(front->events.size(), 3u);
}

TEST_F(PointerRoutingTest, ClickNeedsDownAndUpOnTheSameElement) {
    Button* a = ImageElement("A", nullptr, {100, 100}, {-200, 0})->GetObject()->AddComponent<Button>();
    Button* b = ImageElement("B", nullptr, {100, 100}, {200, 0})->GetObject()->AddComponent<Button>();
    int clicksA = 0, clicksB = 0;
    a->Clicked.Add([&] { ++clicksA; });
    b->Clicked.Add([&] { ++clicksB; });
    MouseDown(Centre(-200, 0));
    w.Step();
    MouseUp(Centre(200, 0)); // released over the other button
    w.Step();
    EXPECT_EQ(clicksA + clicksB, 0);
    // A release over another element must still clear the pressed state of the button that took
    // the press, or it would stay down.
    EXPECT_FALSE(a->IsPressed());

    // Down and up on the same element, moved a little inside it: a click.
    MouseDown(Centre(-200, 0));
    Input::SetMousePosition(Centre(-170, 20));
    MouseUp(Centre(-170, 20));
    w.Step();
    EXPECT_EQ(clicksA, 1);

    // A drag taken by a parent (a scrolling panel) cancels the button's press and click.
    Recorder* panel = RecordingImage("Panel", nullptr, {300, 100}, {0, 200});
    // The button handles the press but not drags, so a drag starting on it climbs to the panel.
    // That is why the panel records no down or up.
    Button* inner = ImageElement("Inner", panel->GetObject(), {50, 50})->GetObject()->AddComponent<Button>();
    int innerClicks = 0;
    inner->Clicked.Add([&] { ++innerClicks; });
    MouseDown(Centre(0, 200));
    w.Step();
    EXPECT_TRUE(inner->IsPressed());
    Input::SetMousePosition(Centre(30, 200));
    // The pointer comes back over the button before the release, so position alone would allow a
    // click. It is the drag in between that cancels it.
    MouseUp(Centre(0, 200));
    w.Step();
    EXPECT_FALSE(inner->IsPressed());
    EXPECT_EQ(innerClicks, 0);
    EXPECT_EQ(panel->events, (Events{"Panel:begindrag", "Panel:drag", "Panel:drag", "Panel:enddrag"}));
}

TEST_F(PointerRoutingTest, DragGoesToThePressedElementAndFollowsOutsideIt) {
    Recorder* knob = RecordingImage("Knob", nullptr, {50, 50}, {0, 0});
    RecordingImage("Other", nullptr, {100, 100}, {300, 0});
    Input::TouchBegin(4, Centre());
    w.Step();
    Input::TouchMove(4, Centre(2, 0)); // under the threshold: no drag yet
    w.Step();
    EXPECT_EQ(knob->events, (Events{"Knob:down"}));
    Input::TouchMove(4, Centre(300, 0)); // far outside, over another element
    w.Step();
    Input::TouchMove(4, Centre(500, 100));
    w.Step();
    EXPECT_EQ(knob->lastDragPosition, Centre(500, 100));
    Input::TouchEnd(4, Centre(500, 100));
    w.Step();
    // The 2 unit move left no entry, and each far move gave one drag. The other element got
    // nothing although the finger passed over it, and there is no click because the press turned
    // into a drag.
    EXPECT_EQ(log, (Events{"Knob:down", "Knob:begindrag", "Knob:drag", "Knob:drag", "Knob:up", "Knob:enddrag"}));
}

// Each finger keeps its own pressed element, so lifting finger 1 clicks and releases only its
// button while finger 0 still holds the other.
TEST_F(PointerRoutingTest, TwoFingersOnTwoButtonsAtOnce) {
    SceneObject* a = ImageElement("A", nullptr, {100, 100}, {-300, 0})->GetObject();
    SceneObject* b = ImageElement("B", nullptr, {100, 100}, {300, 0})->GetObject();
    auto* ba = a->AddComponent<Button>();
    auto* bb = b->AddComponent<Button>();
    int clicksA = 0, clicksB = 0;
    ba->Clicked.Add([&] { ++clicksA; });
    bb->Clicked.Add([&] { ++clicksB; });

    Input::TouchBegin(0, Centre(-300, 0));
    Input::TouchBegin(1, Centre(300, 10));
    w.Step();
    EXPECT_TRUE(ba->IsPressed());
    EXPECT_TRUE(bb->IsPressed());
    Input::TouchEnd(1, Centre(300, 10));
    w.Step();
    EXPECT_TRUE(ba->IsPressed());
    EXPECT_FALSE(bb->IsPressed());
    EXPECT_EQ(clicksB, 1);
    Input::TouchEnd(0, Centre(-300, 0));
    w.Step();
    EXPECT_EQ(clicksA, 1);
    EXPECT_FALSE(ba->IsPressed());
}

TEST_F(PointerRoutingTest, PressAndReleaseInOneFrameGiveBothEvents) {
    Recorder* r = RecordingImage("R", nullptr, {100, 100}, {0, 0});
    // Both the touch's beginning and its end are queued before the step, so reading only the final
    // touch state would miss the press.
    Tap(7, Centre());
    w.Step();
    EXPECT_EQ(r->events, (Events{"R:down", "R:up", "R:click"}));
}

TEST_F(PointerRoutingTest, EventSystemDeliversBeforeLaterUpdates) {
    // Stands for game code that polls a button in its update. The flag latches, so one frame of
    // seeing the press is enough.
    struct Poll : Component {
        Button* button = nullptr;
        bool sawPressed = false;
        void Update() override { sawPressed = sawPressed || button->IsPressed(); }
    };
    // Created before the poller, so its update comes first and the press is already delivered when
    // the poller looks. The order of these two creations matters.
    w.Create("EventSystem")->AddComponent<EventSystem>();
    Button* button = ImageElement("B", nullptr, {100, 100})->GetObject()->AddComponent<Button>();
    auto* poll = w.Create("Poll")->AddComponent<Poll>();
    // Must be set before the first step, because Update follows the pointer without a check.
    poll->button = button;
    Input::TouchBegin(0, Centre());
    w.Step();
    EXPECT_TRUE(poll->sawPressed); // seen in the same frame
}

TEST_F(PointerRoutingTest, DisabledButtonsAndMaskedGraphicsDoNotClick) {
    Button* button = ImageElement("B", nullptr, {100, 100})->GetObject()->AddComponent<Button>();
    int clicks = 0;
    button->Clicked.Add([&] { ++clicks; });
    button->SetInteractable(false);
    Tap(0, Centre());
    w.Step();
    EXPECT_EQ(clicks, 0);
    button->SetInteractable(true);
    auto* group = button->GetObject()->AddComponent<CanvasGroup>();
    group->interactable = false;
    Tap(0, Centre());
    w.Step();
    EXPECT_EQ(clicks, 0);
    group->interactable = true;
    // A count of exactly 1 also shows that the two refused taps were dropped and not delivered
    // late.
    Tap(0, Centre());
    w.Step();
    EXPECT_EQ(clicks, 1);

    // A mask clips hits: the part of a child outside its mask is not there.
    RectTransform* mask = Element("Mask", nullptr, {100, 100}, {0, -300});
    mask->GetObject()->AddComponent<RectMask2D>();
    Recorder* inside = RecordingImage("Masked", mask->GetObject(), {300, 100}, {0, 0});
    // Finger 0 lands within the image, which reaches 150 units to each side, but outside the mask,
    // which reaches 50. Finger 1 is inside both, so the three recorded ids are its down, up and
    // click.
    Tap(0, Centre(120, -300));
    Tap(1, Centre(20, -300));
    w.Step();
    EXPECT_EQ(inside->pointerIds, (std::vector<int>{1, 1, 1}));
}

TEST_F(PointerRoutingTest, DestroyedOrDeactivatedPressTargetIsSkipped) {
    Recorder* r = RecordingImage("R", nullptr, {100, 100}, {0, 0});
    Input::TouchBegin(0, Centre());
    w.Step();
    // The press target goes inactive while the finger is down, so the release brings it neither an
    // up nor a click.
    r->GetObject()->SetActive(false);
    Input::TouchEnd(0, Centre());
    w.Step();
    EXPECT_EQ(r->events, (Events{"R:down"}));
}

TEST_F(PointerRoutingTest, ButtonTintFollowsHoverPressAndInteractable) {
    Image* img = ImageElement("B", nullptr, {100, 100});
    Button* button = img->GetObject()->AddComponent<Button>();
    // With no fade the tint jumps to its target within one step, which lets the checks below
    // compare exact colours.
    button->colors.fadeDuration = 0.0f;
    button->colors.highlightedColor = Color(0.9f, 0.9f, 0.9f, 1);
    button->colors.pressedColor = Color(0.5f, 0.5f, 0.5f, 1);
    w.Step();
    EXPECT_EQ(img->Tint(), Color::White());
    Input::SetMousePosition(Centre());
    w.Step();
    EXPECT_TRUE(button->IsHighlighted());
    EXPECT_EQ(img->Tint(), Color(0.9f, 0.9f, 0.9f, 1));
    Input::SetMouseButton(MouseButton::Left, true);
    w.Step();
    EXPECT_EQ(img->Tint(), Color(0.5f, 0.5f, 0.5f, 1));
    Input::SetMouseButton(MouseButton::Left, false);
    // Moved off in the same frame as the release; otherwise the tint would return to the
    // highlighted colour instead of white.
    Input::SetMousePosition(Centre(300, 0));
    w.Step();
    EXPECT_EQ(img->Tint(), Color::White());
    button->SetInteractable(false);
    w.Step();
    EXPECT_EQ(img->Tint(), button->colors.disabledColor);

    // With a fade the tint reaches the target after fadeDuration of real time.
    button->SetInteractable(true);
    button->colors.fadeDuration = 0.1f;
    // Ten steps of 0.02 s make 0.2 s, twice the fade time. The comparison is exact, so the fade
    // has to end on the target and not just near it.
    w.Step(10, 0.02f);
    EXPECT_EQ(img->Tint(), Color::White());
}
