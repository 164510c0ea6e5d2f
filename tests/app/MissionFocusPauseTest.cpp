// A mission loses the window's focus: its pause menu opens, and it stays
// paused when the focus comes back until the player resumes.

#include <gtest/gtest.h>

#include <sstream>

#include "app/runner/FocusPause.h"
#include "app/runner/Runner.h"
#include "app/runner/Setup.h"
#include "engine/core/Core.h"
#include "engine/input/Input.h"
#include "game/flow/mission/MissionUI.h"

namespace {

using namespace engine;

// Loads a mission headless, runs it for half a second of frames, then calls FocusPause directly in
// place of real focus events. The test follows two results of the pause: the global time scale and
// the panel that MissionUI reports as active.
TEST(MissionFocusPause, FocusLossOpensThePauseMenuAndFocusBackKeepsIt) {
    aeroduel::RegisterAllTypes();
    Input::Reset();
    aeroduel::RunnerOptions o;
    o.headless = true;
    std::ostringstream err;
    aeroduel::Session session = aeroduel::CreateSession(o, err);
    ASSERT_TRUE(session.engine) << err.str();
    Engine& e = *session.engine;
    aeroduel::RegisterScenes(e);
    ASSERT_TRUE(e.Scenes().LoadScene("F18"));
    for (int i = 0; i < 30; ++i) e.Frame(1.0f / 60.0f);
    auto* ui = e.Scenes().ActiveScene()->FindComponent<MissionUI>();
    ASSERT_TRUE(ui);
    EXPECT_EQ(ui->ActivePanel(), nullptr);

    aeroduel::FocusPause pause;
    pause.SetFocused(false);
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    EXPECT_EQ(ui->ActivePanel(), ui->pausePanel);
    pause.SetFocused(true);
    // A frame runs after the focus returns, so a resume that came only with the next update would
    // be caught too.
    e.Frame(1.0f / 60.0f);
    EXPECT_EQ(Time::TimeScale(), 0.0f) << "the player resumes, not the focus";
    ui->ClosePauseMenu();
    e.Frame(1.0f / 60.0f);
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    e.Scenes().UnloadAll();
}

} // namespace
