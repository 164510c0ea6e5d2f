/*
 * Checks the watch that warns a pilot outside the battle area and raises an event when the stay
 * lasts too long. The fixture builds an area, an aircraft with the monitor and two hidden panels;
 * tests move the aircraft and step frames of 0.25 s. The first frame outside counts as 0 s, so a
 * limit of 5 s is reached in frame 21. Coming back in or disabling the monitor resets the count. A
 * frame must be stepped after a move before the monitor notices it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/flow/EnvironmentAreaSettings.h"
#include "tests/game/aircraft/life/LifeTestWorld.h"

using engine::SceneObject;
using engine::Vector3;

namespace {

// Area centred at (1000, 0, -500): 200 m along x, 100 m along z.
class BattleAreaTest : public LifeTestWorld {
protected:
    // Starts with the aircraft inside the area and the area already assigned, so tests that need
    // the search or a missing area clear the reference themselves.
    BattleAreaTest() {
        SceneObject* areaObject = w.Create("Environment");
        areaObject->GetTransform()->SetPosition(CENTRE);
        area = areaObject->AddComponent<EnvironmentAreaSettings>();
        area->validBattleAreaWidth = 200.0f;
        area->validBattleAreaLength = 100.0f;

        monitor = aircraft->AddComponent<FighterDetectValidBattleArea>();
        monitor->environmentAreaSettings = area;
        SceneObject* canvas = w.Create("Canvas", aircraft);
        monitor->countDownPanel = Panel("CountDown", canvas);
        monitor->alertPanel = Panel("Alert", canvas);
        // The seconds text is a child of the alert panel, so it flashes together with it.
        monitor->stayTimeCountdownText = w.Create("Seconds", monitor->alertPanel->GetObject())->AddComponent<engine::Text>();
        monitor->stayTimeOutEvent.AddListener([this](const engine::OperationArg&) { ++timeouts; });
        Place(Vector3(0.0f));
    }

    // Panels start inactive, so one found active later was shown by the monitor.
    engine::RectTransform* Panel(const char* name, SceneObject* parent) {
        SceneObject* o = w.Create(name, parent);
        auto* rt = o->AddComponent<engine::RectTransform>();
        o->SetActive(false);
        return rt;
    }

    // Puts the aircraft at `offset` from the area's centre.
    void Place(const Vector3& offset) { aircraft->GetTransform()->SetPosition(CENTRE + offset); }
    // 150 m along x is 50 m beyond the half width of 100 m.
    void Out() { Place(Vector3(150.0f, 0.0f, 0.0f)); }
    void In() { Place(Vector3(0.0f)); }

    bool AlertShown() const { return monitor->alertPanel->GetObject()->ActiveSelf(); }
    bool CountDownShown() const { return monitor->countDownPanel->GetObject()->ActiveSelf(); }
    std::string Seconds() const { return monitor->stayTimeCountdownText->GetText(); }

    // Frames until the timeout event, at most `limit`.
    int FramesUntilTimeout(int limit) {
        // Compares with the count at the call, so it also works for a second timeout. The result
        // includes the frame that raised the event; -1 means that it did not come within the
        // limit.
        const int before = timeouts;
        for (int i = 1; i <= limit; ++i) {
            Step();
            if (timeouts != before) return i;
        }
        return -1;
    }

    static constexpr Vector3 CENTRE{1000.0f, 0.0f, -500.0f};
    EnvironmentAreaSettings* area = nullptr;
    FighterDetectValidBattleArea* monitor = nullptr;
    int timeouts = 0;
};

// The limits are half the sizes, 100 m along x and 50 m along z, measured from the area's centre.
// Exactly 100 is still inside and 100.01 is outside, while 90000 m of height makes no difference.
TEST_F(BattleAreaTest, AreaTestIgnoresHeightAndCountsTheEdgeAsInside) {
    struct Case {
        Vector3 offset;
        bool outside;
    };
    for (const Case& c : {Case{{0, 0, 0}, false}, Case{{100.0f, 0, 0}, false}, Case{{-100.0f, 0, 50.0f}, false},
                          Case{{100.01f, 0, 0}, true}, Case{{0, 0, -50.01f}, true}, Case{{0, 90000.0f, 0}, false},
                          Case{{-101.0f, 0, 51.0f}, true}}) {
        Place(c.offset);
        Step();
        EXPECT_EQ(monitor->IsOutOfValidBattleArea(), c.outside)
            << c.offset.x << ", " << c.offset.y << ", " << c.offset.z;
    }
}

TEST_F(BattleAreaTest, InsideShowsNothing) {
    Step(10);
    EXPECT_FALSE(AlertShown());
    EXPECT_FALSE(CountDownShown());
    EXPECT_EQ(timeouts, 0);
}

// The text is the time left, rounded down: after 0.25 s, 4.75 s remain and it reads 4. The warning
// shows during the first half of each second outside, while the countdown panel stays on
// throughout.
TEST_F(BattleAreaTest, CountdownFlashesAndTimesOutOnce) {
    Step();
    Out();
    // One row per frame outside, 0.25 s apart: duration, warning visible, text.
    struct Row {
        float duration;
        bool alert;
        const char* text;
    };
    const Row rows[] = {
        {0.00f, true, "5 s"},  {0.25f, true, "4 s"},  {0.50f, false, "4 s"}, {0.75f, false, "4 s"},
        {1.00f, true, "4 s"},  {1.25f, true, "3 s"},  {1.50f, false, "3 s"}, {1.75f, false, "3 s"},
        {2.00f, true, "3 s"},  {2.25f, true, "2 s"},  {2.50f, false, "2 s"}, {2.75f, false, "2 s"},
        {3.00f, true, "2 s"},  {3.25f, true, "1 s"},  {3.50f, false, "1 s"}, {3.75f, false, "1 s"},
        {4.00f, true, "1 s"},  {4.25f, true, "0 s"},  {4.50f, false, "0 s"}, {4.75f, false, "0 s"},
    };
    for (const Row& r : rows) {
        Step();
        SCOPED_TRACE(testing::Message() << "after " << r.duration << " s outside");
        EXPECT_FLOAT_EQ(monitor->OutOfValidBattleAreaCurrentDuration(), r.duration);
        EXPECT_EQ(AlertShown(), r.alert);
        EXPECT_TRUE(CountDownShown());
        EXPECT_EQ(Seconds(), r.text);
        EXPECT_EQ(timeouts, 0);
    }
    Step(); // 5 s outside
    EXPECT_EQ(timeouts, 1);
    EXPECT_TRUE(monitor->StayTimeOutEventRaised());
    EXPECT_FALSE(AlertShown());
    EXPECT_FALSE(CountDownShown());
    // Ten more seconds outside: the raised event is remembered for this stay, so the count does
    // not start over.
    Step(40); // staying outside raises nothing more and shows nothing
    EXPECT_EQ(timeouts, 1);
    EXPECT_FALSE(AlertShown());
    EXPECT_FALSE(CountDownShown());
}

// A stay that ended early must leave nothing behind: the next one begins again at 0 s and not at
// 2.75 s.
TEST_F(BattleAreaTest, ComingBackInHidesTheWarningAndTheNextStayStartsAFreshCount) {
    Step();
    Out();
    Step(12); // 2.75 s outside
    EXPECT_TRUE(CountDownShown());
    In();
    Step();
    EXPECT_FALSE(AlertShown());
    EXPECT_FALSE(CountDownShown());
    EXPECT_FALSE(monitor->IsOutOfValidBattleArea());
    Step(4);
    Out();
    Step();
    EXPECT_FLOAT_EQ(monitor->OutOfValidBattleAreaCurrentDuration(), 0.0f);
    EXPECT_EQ(Seconds(), "5 s");
    EXPECT_TRUE(AlertShown());
    // 5 s after leaving again: frame 21 of the second stay (the first was at 0 s).
    EXPECT_EQ(FramesUntilTimeout(40), 20);
    EXPECT_EQ(timeouts, 1);
}

// The event is raised once per stay, not once per flight. The return into the area clears the mark
// that it was raised.
TEST_F(BattleAreaTest, EveryStayOutsideAfterComingBackCanTimeOutAgain) {
    Step();
    Out();
    EXPECT_EQ(FramesUntilTimeout(40), 21);
    Step(8);
    In();
    // The frames inside let the monitor see the return; moving in and out between two frames would
    // go unnoticed.
    Step(2);
    Out();
    EXPECT_EQ(FramesUntilTimeout(40), 21);
    EXPECT_EQ(timeouts, 2);
}

TEST_F(BattleAreaTest, TimeOutEventCallsItsSceneTargets) {
    SceneObject* banner = w.Create("FailureBanner");
    banner->SetActive(false);
    monitor->stayTimeOutEvent.AddTarget(banner, "SceneObject", "SetActive", engine::SceneEventTarget::ArgMode::Bool);
    // The argument belongs to the target added last, so it must be set before another one is
    // added.
    monitor->stayTimeOutEvent.targets.back().boolArgument = true;
    Step();
    Out();
    FramesUntilTimeout(40);
    EXPECT_TRUE(banner->ActiveSelf());
}

// Four frames give 0.75 s. The 100 frames at time scale 0 add nothing, and 17 more frames add the
// missing 4.25 s.
TEST_F(BattleAreaTest, PausedGameTimeStopsTheCount) {
    Step();
    Out();
    Step(4); // 0.75 s
    engine::Time::SetTimeScale(0.0f);
    Step(100);
    engine::Time::SetTimeScale(1.0f);
    EXPECT_EQ(timeouts, 0);
    EXPECT_EQ(FramesUntilTimeout(40), 17);
}

// Disabling hides both panels at once, without waiting for a frame. Enabling starts a full count
// of 21 frames, although the aircraft did not move.
TEST_F(BattleAreaTest, StoppedWatchHidesTheWarningAndStartsAfreshWhenRunAgain) {
    Step();
    Out();
    Step(8); // 1.75 s outside
    monitor->SetEnabled(false);
    EXPECT_FALSE(AlertShown());
    EXPECT_FALSE(CountDownShown());
    Step(40);
    EXPECT_EQ(timeouts, 0);
    monitor->SetEnabled(true);
    EXPECT_EQ(FramesUntilTimeout(40), 21);
}

// The remaining time is limited to between 0 and the allowed stay and then rounded down. A
// duration of -3 would leave 8 s but reads 5; a negative allowed stay reads 0.
TEST_F(BattleAreaTest, CountdownTextClampsToTheAllowedTime) {
    struct Case {
        float maxStay, duration;
        const char* text;
    };
    for (const Case& c : {Case{5, 0, "5 s"}, Case{5, 0.2f, "4 s"}, Case{5, 4.99f, "0 s"}, Case{5, 7, "0 s"},
                          Case{5, -3, "5 s"}, Case{12.5f, 0, "12 s"}, Case{0, 0, "0 s"}, Case{-2, 0, "0 s"}}) {
        monitor->maxStayTime = c.maxStay;
        EXPECT_EQ(monitor->CountdownText(c.duration), c.text) << c.maxStay << " / " << c.duration;
    }
}

// The monitor looks the area up itself and keeps the result in its field.
TEST_F(BattleAreaTest, FindsTheScenesAreaWhenNoneIsSet) {
    monitor->environmentAreaSettings = nullptr;
    Out();
    Step();
    EXPECT_EQ(monitor->environmentAreaSettings, area);
    EXPECT_TRUE(monitor->IsOutOfValidBattleArea());
}

TEST_F(BattleAreaTest, WithoutAnAreaNothingIsWatchedAndTheFaultIsReported) {
    monitor->environmentAreaSettings = nullptr;
    // Destroyed at once, so the search in the first frame already finds no area.
    w.Scene().DestroyImmediate(area->GetObject());
    Out();
    engine::LogCapture cap;
    Step(40);
    // Exactly one message is expected for 40 frames: the fault is reported once, not per frame.
    EXPECT_EQ(cap.Errors(), (std::vector<std::string>{"FighterDetectValidBattleArea on Aircraft: the scene has no "
                                                      "EnvironmentAreaSettings; the battle area is not watched"}));
    EXPECT_EQ(timeouts, 0);
    EXPECT_FALSE(monitor->IsOutOfValidBattleArea());
    EXPECT_FALSE(AlertShown());
}

// The panels and the text are optional. Timing does not depend on them, so the event still comes
// in frame 21.
TEST_F(BattleAreaTest, MissingPanelsOnlySkipTheWarning) {
    monitor->alertPanel = nullptr;
    monitor->countDownPanel = nullptr;
    monitor->stayTimeCountdownText = nullptr;
    Step();
    Out();
    EXPECT_EQ(FramesUntilTimeout(40), 21);
}

} // namespace
