// Faults a player's machine can have: no sound device, no GL 3.3. The game
// says so once, clearly, and either plays on (silently) or stops with a
// non-zero exit status; it never crashes.

#include <gtest/gtest.h>

#include <cstdlib>
#include <sstream>

#include "app/runner/Runner.h"
#include "app/runner/Setup.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioModule.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Core.h"
#include "engine/render/Screen.h"
#include "tests/support/TestWorld.h"

namespace {

using engine::LogCapture;

TEST(PlayerFaultsTest, NoSoundDevicePlaysSilentlyAfterOneWarning) {
    testing_support::TestWorld world;
    LogCapture cap;
    world.Engine().AddModule(engine::AudioModule::Create([](std::string& error) {
        error = "no sound device was found";
        return std::unique_ptr<engine::AudioBackend>();
    }));
    auto* source = world.Create("Engine")->AddComponent<engine::AudioSource>();
    source->clip = engine::AudioClip::Create("Tone", std::vector<float>(4410, 0.5f), 1, 44100);
    source->Play();
    world.Step(3);
    EXPECT_TRUE(source->IsPlaying()); // the game's logic sees sound as it would with a device
    world.Step(10);                   // 0.2 s: the 0.1 s clip has ended
    EXPECT_FALSE(source->IsPlaying());
    EXPECT_TRUE(cap.Errors().empty());
    ASSERT_EQ(cap.Warnings().size(), 1u);
    EXPECT_EQ(cap.Warnings().front(), "No audio output (no sound device was found); continuing without sound");
}

TEST(PlayerFaultsTest, NoGl33ContextStopsTheGameWithAClearMessage) {
    // Mesa offers the old versions only: neither GL 3.3 core nor GLES 3.0.
    setenv("MESA_GL_VERSION_OVERRIDE", "3.0", 1);
    setenv("MESA_GLES_VERSION_OVERRIDE", "2.0", 1);
    LogCapture cap;
    std::ostringstream out, err;
    const int status = aeroduel::RunMain({"--scene", "Example"}, out, err);
    unsetenv("MESA_GL_VERSION_OVERRIDE");
    unsetenv("MESA_GLES_VERSION_OVERRIDE");
    EXPECT_EQ(status, 2);
    EXPECT_NE(err.str().find("the game window could not be opened"), std::string::npos) << err.str();
    bool named = false;
    for (const std::string& e : cap.Errors()) named = named || e == "Platform: no usable GL context (needs GL 3.3 core or GLES 3.0)";
    EXPECT_TRUE(named);
}

} // namespace

namespace {

TEST(PlayerFaultsTest, WindowResizesAndMinimisingDuringAFightDoNotBreakTheFrame) {
    // The mission-like test scene with its HUD, radar and screen effects,
    // drawn while the window changes size, shrinks to a pixel and comes
    // back. (A minimised window that reports no size keeps its last one.)
    aeroduel::RunnerOptions o;
    o.offscreen = true;
    o.width = 320;
    o.height = 180;
    aeroduel::RegisterAllTypes();
    std::ostringstream err;
    aeroduel::Session session = aeroduel::CreateSession(o, err);
    ASSERT_TRUE(session.engine) << err.str();
    aeroduel::RegisterScenes(*session.engine);
    LogCapture cap;
    session.engine->Scenes().LoadScene("MissileTest");
    const int sizes[][2] = {{320, 180}, {640, 360}, {1, 1}, {1920, 1080}, {180, 320}, {320, 180}};
    for (const auto& size : sizes) {
        SCOPED_TRACE(std::to_string(size[0]) + "x" + std::to_string(size[1]));
        engine::Screen::SetSize(size[0], size[1]);
        for (int i = 0; i < 5; ++i) session.engine->Frame(1.0f / 60.0f);
    }
    EXPECT_TRUE(cap.Errors().empty()) << cap.Errors().front();
}

} // namespace
