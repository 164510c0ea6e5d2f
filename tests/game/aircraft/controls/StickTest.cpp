/*
 * Drives the on-screen sticks and the element dragger with simulated touches and checks the value,
 * the knob, the events and the opacity they produce. Most touches are queued through Input and
 * take effect in the next world step, where the event system hands them to the control under the
 * finger; the tests with broken set-ups call the pointer handlers directly. Positions are given as
 * pixel offsets from the canvas centre, and a base 200 wide makes 100 pixels a full deflection.
 * Within a step physics runs before the pointer events, so the effects a press or release has on
 * knob and opacity show one step later.
 */
#include <gmock/gmock.h>

#include <cmath>
#include <cstdio>

#include "engine/ui/RectTransformUtility.h"
#include "game/aircraft/controls/DynamicVirtualStick.h"
#include "game/aircraft/controls/UIElementDragger.h"
#include "game/aircraft/controls/VirtualJoyStick.h"
#include "tests/game/aircraft/controls/ControlsTestSupport.h"

using namespace engine;

namespace {

// The tolerance applies to the length of the difference, so both axes share it.
MATCHER_P2(Near2, expected, tol, "") { return glm::length(arg - expected) <= tol; }

// Adds an event log and a screen position helper to the controls world, which supplies MakeStick
// and the event system.
class StickTest : public controls_test::ControlsWorld {
protected:
    // Records a stick's three events as "start(x,y)" etc.
    template <class Stick>
    void Record(Stick* s) {
        // Builds one listener for each event name. The name is captured as a pointer, which holds
        // because string literals live as long as the program.
        auto add = [this](const char* what) {
            return [this, what](const OperationArg& a) {
                // std::get throws if the argument holds another type, so an event sent without a
                // Vector2 fails the test.
                Vector2 v = std::get<Vector2>(a);
                char buf[64];
                // Two decimals hide small float errors, so the log can be compared as plain text.
                // A negative zero would print as -0.00 and not match.
                std::snprintf(buf, sizeof buf, "%s(%.2f,%.2f)", what, v.x, v.y);
                events.push_back(buf);
            };
        };
        s->OnStartMoveEvent.AddListener(add("start"));
        s->OnMoveEvent.AddListener(add("move"));
        s->OnEndMoveEvent.AddListener(add("end"));
    }
    // Gives an element's place in the same pixels as Centre, so it can be compared directly with a
    // finger position.
    Vector2 ScreenOf(SceneObject* o) { return RectTransformUtility::WorldToScreenPoint(nullptr, o->GetTransform()->Position()); }

    std::vector<std::string> events;
};

using Events = std::vector<std::string>;

} // namespace

TEST_F(StickTest, FixedStickValueIsThePointerOverTheBaseRadiusClampedToOne) {
    auto* s = MakeStick<VirtualJoyStick>(nullptr);
    w.Step();
    struct Case {
        Vector2 finger;      // offset from the base's centre, pixels
        Vector2 value;
        Vector2 knob;
    } cases[] = {
        {{0, 0}, {0, 0}, {0, 0}},
        {{50, -25}, {0.5f, -0.25f}, {50, -25}},
        {{300, 0}, {1, 0}, {100, 0}},                           // outside: on the edge
        {{-400, 400}, {-0.7071f, 0.7071f}, {-70.71f, 70.71f}},  // outside, diagonal
    };
    for (const Case& c : cases) {
        // Press on the base, then slide to the finger's spot.
        Input::TouchBegin(0, Centre());
        w.Step();
        Input::TouchMove(0, Centre(c.finger.x, c.finger.y));
        w.Step();
        EXPECT_THAT(s->GetInputVector(), Near2(c.value, 1e-3f)) << c.finger.x << "," << c.finger.y;
        EXPECT_LE(glm::length(s->GetInputVector()), 1.0f + 1e-6f);
        EXPECT_THAT(KnobPosition(s->joystickImage), Near2(c.knob, 1e-2f));
        EXPECT_TRUE(s->IsPressed());
        Input::TouchEnd(0, Centre(c.finger.x, c.finger.y));
        // The knob needs up to 5 steps to return from the edge at 20 units a step, so 20 steps let
        // every row start from a stick at rest.
        w.Step(20);
    }
}

TEST_F(StickTest, FixedStickEventsDragAndReleaseReturn) {
    auto* s = MakeStick<VirtualJoyStick>(nullptr);
    Record(s);
    w.Step();
    Input::TouchBegin(0, Centre(50, 0));
    w.Step();
    // The stick follows from the first pixel of movement (no drag threshold).
    Input::TouchMove(0, Centre(52, 0));
    w.Step();
    EXPECT_NEAR(s->Horizontal(), 0.52f, 1e-4f);
    Input::TouchMove(0, Centre(300, 0));
    w.Step();
    EXPECT_FLOAT_EQ(s->Horizontal(), 1.0f);
    EXPECT_FLOAT_EQ(s->Vertical(), 0.0f);
    Input::TouchEnd(0, Centre(300, 0));
    w.Step();
    // The end event carries (0, 0), not the last deflection, so the value is cleared before
    // listeners are told of the release.
    EXPECT_EQ(events, (Events{"start(0.50,0.00)", "move(0.52,0.00)", "move(1.00,0.00)", "end(0.00,0.00)"}));
    // The value is zero at once; from the next physics step the knob glides
    // back at 20 units per step.
    EXPECT_FALSE(s->IsPressed());
    EXPECT_EQ(s->GetInputVector(), Vector2(0, 0));
    // The release was handled after this step's physics, so the knob still stands at the edge. The
    // next steps take it to 80, then three more to 20.
    EXPECT_THAT(KnobPosition(s->joystickImage), Near2(Vector2(100, 0), 1e-3f));
    w.Step();
    EXPECT_THAT(KnobPosition(s->joystickImage), Near2(Vector2(80, 0), 1e-3f));
    w.Step(3);
    EXPECT_THAT(KnobPosition(s->joystickImage), Near2(Vector2(20, 0), 1e-3f));
    w.Step(2);
    // Only 20 units were left for two steps. The comparison is exact, so the knob must stop at the
    // centre and not swing past it.
    EXPECT_EQ(KnobPosition(s->joystickImage), Vector2(0, 0));
}

TEST_F(StickTest, StickOpacityFollowsPress) {
    auto* s = MakeStick<VirtualJoyStick>(nullptr);
    s->normalAlpha = 0.3f;
    s->pressedAlpha = 0.9f;
    w.Step();
    EXPECT_FLOAT_EQ(group->alpha, 0.3f); // released opacity from the first physics step
    Input::TouchBegin(0, Centre());
    w.Step(2); // the press lands after this frame's physics step
    EXPECT_FLOAT_EQ(group->alpha, 0.9f);
    s->joyStickFadeAlpha = true;
    Input::TouchEnd(0, Centre());
    w.Step(2);
    // Of the two steps only the second has its physics after the release, so one fade step is
    // seen, from 0.9 to 0.8. With the fade on, the opacity does not jump straight to 0.3.
    EXPECT_NEAR(group->alpha, 0.8f, 1e-5f);
}

TEST_F(StickTest, DynamicStickAppearsUnderTheFingerInsideItsArea) {
    Image* area = ImageElement("Area", nullptr, {600, 400});
    Image* base = ImageElement("Base", area->GetObject(), {200, 200});
    Image* knob = ImageElement("Knob", base->GetObject(), {60, 60});
    // The component sits on the area, not on the base, so a press anywhere in the area reaches it.
    auto* s = AddConfigured<DynamicVirtualStick>(area->GetObject(), [&](DynamicVirtualStick* d) {
        d->screenImage = area;
        d->backgroundImage = base;
        d->joystickImage = knob;
    });
    Record(s);
    w.Step();

    // Well inside: the base centres on the finger and the value starts at 0.
    Input::TouchBegin(0, Centre(50, -30));
    w.Step();
    EXPECT_THAT(ScreenOf(base->GetObject()), Near2(Centre(50, -30), 1e-3f));
    EXPECT_THAT(s->GetInputVector(), Near2(Vector2(0, 0), 1e-6f));
    Input::TouchMove(0, Centre(100, -30));
    Input::TouchEnd(0, Centre(100, -30));
    w.Step();
    EXPECT_EQ(events, (Events{"end(0.00,0.00)", "move(0.50,0.00)", "start(0.00,0.00)"}));

    // Near the top-right corner: the base just touches the area's edges.
    Input::TouchBegin(0, Centre(280, 190));
    w.Step();
    // The area reaches 300 by 200 from its centre and the base 100 each way, so the base's centre
    // is held within 200 by 100. A finger at (280, 190) puts it at (200, 100).
    EXPECT_THAT(ScreenOf(base->GetObject()), Near2(Centre(200, 100), 1e-3f));
    // The finger is (80, 90) from the shifted base, or (0.8, 0.9) of its radius. That is longer
    // than 1, so the press already starts at full deflection, about (0.66, 0.75).
    Vector2 v = Vector2(0.8f, 0.9f) / glm::length(Vector2(0.8f, 0.9f));
    EXPECT_THAT(s->GetInputVector(), Near2(v, 1e-4f));
    Input::TouchEnd(0, Centre(280, 190));
    // Bottom-left corner, and a press on the vertical centre line (sign of 0 is +).
    Input::TouchBegin(1, Centre(-299, -199));
    w.Step();
    EXPECT_THAT(ScreenOf(base->GetObject()), Near2(Centre(-200, -100), 1e-3f));
    Input::TouchEnd(1, Centre(-299, -199));
    Input::TouchBegin(2, Centre(0, 199));
    w.Step();
    // Only the vertical limit is reached here, so the base moves down to 100 and keeps x at 0.
    EXPECT_THAT(ScreenOf(base->GetObject()), Near2(Centre(0, 100), 1e-3f));
}

TEST_F(StickTest, DynamicStickWithItsBaseOutsideTheAreaIsPlacedThroughScreenSpace) {
    Image* area = ImageElement("Area", nullptr, {600, 400});
    // The holder's offset of (-100, 50) would show up in the result if the base were placed with
    // the area's local coordinates. The expected spot is the same as for a base inside the area.
    SceneObject* holder = Element("Holder", nullptr, {10, 10}, {-100, 50})->GetObject();
    Image* base = ImageElement("Base", holder, {200, 200});
    AddConfigured<DynamicVirtualStick>(area->GetObject(), [&](DynamicVirtualStick* d) {
        d->screenImage = area;
        // No knob is assigned, and the press must still place the base.
        d->backgroundImage = base;
    });
    w.Step();
    Input::TouchBegin(0, Centre(280, 190));
    w.Step();
    EXPECT_THAT(ScreenOf(base->GetObject()), Near2(Centre(200, 100), 1e-3f));
}

// Left-handed layouts write a scale of (-w, y, 0): the panel mirrors and the
// stick may carry the sign again in its own scale.
TEST_F(StickTest, MirroredAndFlattenedLayoutsStillHitAndSteerInScreenDirections) {
    struct Case {
        const char* name;
        Vector3 panelScale, stickScale;
        float onScreenX;    // where the base's centre lands
        float pixelsPerUnit;
    } cases[] = {
        {"plain", {1, 1, 1}, {1, 1, 1}, -300, 1},
        {"mirrored panel", {-1, 1, 0}, {1, 1, 1}, 300, 1},
        {"mirrored panel and stick", {-1, 1, 0}, {-0.5f, 1, 0}, 300, 0.5f},
        {"mirrored stick only", {1, 1, 0}, {-0.5f, 1, 0}, -300, 0.5f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RectTransform* panel = Element(std::string("Panel ") + c.name, nullptr, {1280, 720});
        panel->GetTransform()->SetLocalScale(c.panelScale);
        auto* s = MakeStick<VirtualJoyStick>(panel->GetObject(), {-300, 0});
        s->GetTransform()->SetLocalScale(c.stickScale);
        w.Step();
        // 25 pixels right of and 50 above the base's centre.
        Vector2 finger = Centre(c.onScreenX + 25, 50);
        Input::TouchBegin(0, finger);
        w.Step();
        ASSERT_TRUE(s->IsPressed());
        float halfWidthOnScreen = 100 * c.pixelsPerUnit;
        // At half width the radius on screen is 50 pixels, so 25 pixels give 0.5 instead of 0.25.
        // The height is unscaled, so 50 pixels give 0.5 in all rows.
        EXPECT_THAT(s->GetInputVector(), Near2(Vector2(25 / halfWidthOnScreen, 0.5f), 1e-4f));
        EXPECT_THAT(ScreenOf(s->joystickImage->GetObject()), Near2(finger, 1e-2f)); // knob under the finger
        // The scales with z 0 flatten the transform, which then has no ordinary inverse, so a
        // conversion from screen to local space could yield NaN.
        EXPECT_FALSE(std::isnan(s->Horizontal()) || std::isnan(s->Vertical()));
        Input::TouchEnd(0, finger);
        w.Step();
        // The panels all cover the canvas, so the old one is switched off to keep the next row's
        // touch from reaching it.
        panel->GetObject()->SetActive(false);
    }
}

TEST_F(StickTest, ZeroSizeBaseGivesNoNaN) {
    for (Vector2 size : {Vector2(0, 200), Vector2(200, 0), Vector2(0, 0)}) {
        auto* s = MakeStick<VirtualJoyStick>(nullptr, {0, 0}, size);
        w.Step();
        PointerEventData e;
        e.position = Centre(30, 40);
        // The handlers are called directly because a base with no area offers a touch nothing to
        // hit.
        s->OnPointerDown(e);
        s->OnDrag(e);
        Vector2 v = s->GetInputVector();
        EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y)) << size.x << "x" << size.y;
        // The finger is (30, 40) from the centre. An axis with a size gives its share of the
        // radius, 30/100 or 40/100, and an axis without one gives 0 instead of a division by zero.
        EXPECT_FLOAT_EQ(v.x, size.x > 0 ? 0.3f : 0.0f);
        EXPECT_FLOAT_EQ(v.y, size.y > 0 ? 0.4f : 0.0f);
        Vector2 knob = KnobPosition(s->joystickImage);
        EXPECT_TRUE(std::isfinite(knob.x) && std::isfinite(knob.y));
        s->OnPointerUp(e);
        w.Step(3);
        s->GetObject()->SetActive(false);
    }
    // A dynamic stick in a zero-size area, with a zero-size base.
    Image* area = ImageElement("Area", nullptr, {0, 0});
    Image* base = ImageElement("Base", area->GetObject(), {0, 0});
    auto* d = AddConfigured<DynamicVirtualStick>(area->GetObject(), [&](DynamicVirtualStick* c) {
        c->screenImage = area;
        c->backgroundImage = base;
    });
    w.Step();
    PointerEventData e;
    e.position = Centre(30, 40);
    d->OnPointerDown(e);
    Vector3 p = base->GetTransform()->Position();
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y));
    EXPECT_EQ(d->GetInputVector(), Vector2(0, 0));
}

TEST_F(StickTest, MissingBaseIsReportedAndThePressIsHarmless) {
    LogCapture cap;
    auto* s = w.Create("Lonely")->AddComponent<VirtualJoyStick>();
    w.Step();
    // The stick has neither base nor knob, which is logged once. The press is still registered,
    // but with no size to measure against the value stays zero, and the last step runs the physics
    // of a pressed stick without images.
    EXPECT_EQ(cap.Errors().size(), 1u);
    PointerEventData e;
    e.position = Centre();
    s->OnPointerDown(e);
    EXPECT_TRUE(s->IsPressed());
    EXPECT_EQ(s->GetInputVector(), Vector2(0, 0));
    w.Step();
}

TEST_F(StickTest, DraggerKeepsTheElementUnderThePointerEvenInAMirroredPanel) {
    for (Vector3 panelScale : {Vector3(1, 1, 1), Vector3(-1, 1, 0)}) {
        RectTransform* panel = Element("Panel", nullptr, {1280, 720});
        panel->GetTransform()->SetLocalScale(panelScale);
        Image* item = ImageElement("Item", panel->GetObject(), {100, 100}, {100, 0});
        auto* drag = item->GetObject()->AddComponent<UIElementDragger>();
        int downs = 0;
        // The counter belongs to this pass and is captured by reference. The panel is deactivated
        // at the end of the pass, so later touches do not reach a listener whose counter is gone.
        drag->pointerDown.AddListener([&](const OperationArg&) { ++downs; });
        w.Step();
        // The start is read from the screen because the mirrored panel shows the item at -100
        // instead of 100. Pressing its exact centre means the item's centre must later match the
        // finger.
        Vector2 start = ScreenOf(item->GetObject());
        Input::TouchBegin(0, start);
        w.Step();
        EXPECT_TRUE(drag->dragging);
        EXPECT_EQ(downs, 1); // the trigger's own events still run
        Input::TouchMove(0, Centre(-200, 150));
        w.Step();
        EXPECT_THAT(ScreenOf(item->GetObject()), Near2(Centre(-200, 150), 1e-3f));
        Vector3 p = item->GetTransform()->Position();
        // The mirrored panel has a z scale of 0, so the depth is checked for a bad division as
        // well.
        EXPECT_TRUE(std::isfinite(p.z));
        Input::TouchEnd(0, Centre(-200, 150));
        w.Step();
        EXPECT_FALSE(drag->dragging);
        // The item now covers 50 pixels each way around (-200, 150), so this press misses it, and
        // a drag left over from the first finger would be noticed.
        Input::TouchBegin(1, Centre(400, -100)); // elsewhere: it stays
        w.Step();
        EXPECT_THAT(ScreenOf(item->GetObject()), Near2(Centre(-200, 150), 1e-3f));
        Input::TouchEnd(1, Centre(400, -100));
        w.Step();
        panel->GetObject()->SetActive(false);
    }
}
