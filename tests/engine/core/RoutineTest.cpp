// Routines: waits in game time, real time and frames; stopping with the owner.

#include <gtest/gtest.h>

#include "tests/support/TestWorld.h"

using namespace engine;
using testing_support::TestWorld;

namespace {

// Tests routines, which run inside StartRoutine up to their first wait and go on in a later step,
// once the awaited time or frame has come. Waiter's routines add a label and usually a clock
// reading to marks, so a test can tell from that list what ran and when. A routine is tied to its
// component's object and ends when that is deactivated or destroyed.
struct Waiter : public Component {
    ENGINE_COMPONENT(Waiter)
    std::vector<std::pair<std::string, double>> marks;

    Routine GameWait() {
        marks.push_back({"start", Time::GameTime()});
        co_await WaitForSeconds(0.5f);
        marks.push_back({"game", Time::GameTime()});
    }
    Routine RealWait() {
        co_await WaitForRealSeconds(0.5f);
        marks.push_back({"real", Time::RealTime()});
    }
    Routine Frames() {
        for (int i = 0; i < 3; ++i) {
            marks.push_back({"frame", static_cast<double>(Time::FrameCount())});
            co_await NextFrame();
        }
    }
    Routine Forever() {
        for (;;) {
            marks.push_back({"tick", 0});
            co_await NextFrame();
        }
    }
};

TEST(RoutineTest, GameSecondsWaitStopsWhilePausedRealSecondsDoNot) {
    TestWorld w;
    auto* c = w.Create("A")->AddComponent<Waiter>();
    c->StartRoutine(c->GameWait());
    c->StartRoutine(c->RealWait());
    ASSERT_EQ(c->marks.size(), 1u); // runs at once until its first wait
    Time::SetTimeScale(0.0f);
    w.Step(30, 0.02f); // 0.6 s real
    ASSERT_EQ(c->marks.size(), 2u);
    EXPECT_EQ(c->marks[1].first, "real");
    // A wait ends on a frame, so it can be late by up to one frame of 0.02 s; the tolerance is
    // just above that.
    EXPECT_NEAR(c->marks[1].second, 0.5, 0.021);
    Time::SetTimeScale(1.0f);
    // The game clock stood still during the pause, so the whole 0.5 s is still to come, and 30
    // frames give 0.6 s.
    w.Step(30, 0.02f);
    ASSERT_EQ(c->marks.size(), 3u);
    EXPECT_EQ(c->marks[2].first, "game");
    EXPECT_NEAR(c->marks[2].second, 0.5, 0.021);
}

TEST(RoutineTest, NextFrameResumesOncePerFrame) {
    TestWorld w;
    auto* c = w.Create("A")->AddComponent<Waiter>();
    w.Step();
    c->StartRoutine(c->Frames());
    w.Step(5);
    ASSERT_EQ(c->marks.size(), 3u);
    EXPECT_EQ(c->marks[1].second, c->marks[0].second + 1);
    EXPECT_EQ(c->marks[2].second, c->marks[0].second + 2);
    // After its third mark the routine waits one more frame before it ends; five steps leave room
    // for that.
    EXPECT_EQ(w.Scene().RoutineCount(), 0u);
}

TEST(RoutineTest, RoutinesStopWhenObjectDeactivatedOrDestroyed) {
    TestWorld w;
    SceneObject* o = w.Create("A");
    auto* c = o->AddComponent<Waiter>();
    c->StartRoutine(c->Forever());
    w.Step(2);
    size_t n = c->marks.size();
    // Switching off and on again does not revive the routine, so the number of marks stays at n.
    o->SetActive(false);
    o->SetActive(true);
    w.Step(2);
    EXPECT_EQ(c->marks.size(), n);
    c->StartRoutine(c->Forever());
    Scene::Destroy(o);
    w.Step(2);
    EXPECT_EQ(w.Scene().RoutineCount(), 0u);

    LogCapture cap;
    SceneObject* off = w.Create("Off");
    auto* d = off->AddComponent<Waiter>();
    off->SetActive(false);
    d->StartRoutine(d->Forever());
    EXPECT_EQ(cap.Errors().size(), 1u);
}

} // namespace
