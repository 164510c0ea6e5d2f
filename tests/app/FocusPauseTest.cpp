// The game pauses while its window is in the background and comes back as it was.

#include <gtest/gtest.h>

#include "app/runner/FocusPause.h"
#include "engine/audio/AudioModule.h"
#include "engine/core/Core.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::Audio;
using engine::Time;

TEST(FocusPauseTest, BackgroundStopsGameTimeAndSoundAndTheForegroundRestoresThem) {
    struct Case {
        const char* name;
        float scale;     // the game's time scale when the window goes away
        bool soundPaused; // the game's own sound pause then
    };
    const Case cases[] = {{"playing", 1.0f, false}, {"slow motion", 0.5f, false}, {"paused by the game", 0.0f, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::TestWorld world;
        world.Engine().AddModule(engine::AudioModule::Create(/*preferNull=*/true));
        Time::SetTimeScale(c.scale);
        Audio::SetPauseAll(c.soundPaused);
        aeroduel::FocusPause pause;
        pause.Update(true);
        EXPECT_FALSE(pause.Paused());

        pause.Update(false);
        pause.Update(false); // minimised, then focus lost: one pause
        // A game paused by its own menu stays the menu's to resume.
        EXPECT_EQ(pause.Paused(), c.scale > 0.0f);
        EXPECT_EQ(Time::TimeScale(), 0.0f);
        EXPECT_TRUE(Audio::PauseAll());
        const double before = Time::GameTime();
        world.Step(10);
        EXPECT_EQ(Time::GameTime(), before);

        pause.Update(true);
        EXPECT_FALSE(pause.Paused());
        EXPECT_EQ(Time::TimeScale(), c.scale);
        EXPECT_EQ(Audio::PauseAll(), c.soundPaused);
        Time::SetTimeScale(1.0f);
        Audio::SetPauseAll(false);
    }
}

} // namespace
