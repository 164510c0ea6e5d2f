// Escape in the test scenes: it stops game time and sound and shows the
// pause panel, Escape again resumes where it stopped, Enter quits only while
// paused, and leaving the scene paused does not freeze the next one.

#include <gtest/gtest.h>

#include "engine/audio/AudioModule.h"
#include "engine/core/Core.h"
#include "engine/input/Input.h"
#include "engine/input/RegisterInput.h"
#include "engine/render/Screen.h"
#include "engine/ui/RegisterUI.h"
#include "engine/ui/UIModule.h"
#include "game/aircraft/RegisterAircraft.h"
#include "game/aircraft/TestScenePause.h"
#include "game/displays/RegisterDisplays.h"
#include "tests/support/TestWorld.h"

using engine::Input;
using engine::Key;

namespace {

TEST(TestScenePause, EscapePausesAndResumesEnterQuitsOnlyWhilePaused) {
    engine::RegisterUITypes();
    RegisterDisplayTypes();
    RegisterAircraftTypes();
    Input::Reset();
    engine::Screen::SetSize(1280, 720);
    testing_support::TestWorld w;
    engine::InstallInputModule();
    engine::InstallUIModule();
    w.Engine().AddModule(engine::AudioModule::Create(true));
    TestScenePause* pause = TestScenePause::Build(w.Scene());
    ASSERT_NE(pause->pausePanel, nullptr);
    auto press = [&](Key key) {
        Input::SetKey(key, true);
        w.Step(1);
        Input::SetKey(key, false);
        w.Step(1);
    };
    w.Step(2);
    EXPECT_FALSE(pause->pausePanel->ActiveSelf());
    press(Key::Enter); // not paused: Enter is the game's
    EXPECT_FALSE(w.Engine().QuitRequested());

    press(Key::Escape);
    EXPECT_TRUE(pause->IsPaused());
    EXPECT_TRUE(pause->pausePanel->ActiveSelf());
    EXPECT_EQ(engine::Time::TimeScale(), 0.0f);
    EXPECT_TRUE(engine::Audio::PauseAll());
    const double frozen = engine::Time::GameTime();
    w.Step(10);
    EXPECT_EQ(engine::Time::GameTime(), frozen);

    press(Key::Escape);
    EXPECT_FALSE(pause->IsPaused());
    EXPECT_FALSE(pause->pausePanel->ActiveSelf());
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_FALSE(engine::Audio::PauseAll());
    w.Step(5);
    EXPECT_GT(engine::Time::GameTime(), frozen);

    press(Key::Escape);
    engine::Scene::Destroy(pause->GetObject()); // the scene goes away paused
    w.Step(1);
    EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
    EXPECT_FALSE(engine::Audio::PauseAll());

    pause = TestScenePause::Build(w.Scene());
    press(Key::Escape);
    press(Key::Enter);
    EXPECT_TRUE(w.Engine().QuitRequested());
}

} // namespace
