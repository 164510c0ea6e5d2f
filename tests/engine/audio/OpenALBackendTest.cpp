// OpenAL Soft on its null driver: the device opens headless, voices play in
// real time and finish, and a source drives its voice. Skipped when no
// device can be opened on this machine.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdlib>
#include <thread>

#include "engine/audio/AudioModule.h"
#include "engine/audio/AudioSource.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

// Makes a mono 440 Hz sine at amplitude 0.3. The sample count is seconds * rate cut to a whole
// number, for example 0.1 s at 22050 Hz gives 2205 samples.
std::shared_ptr<AudioClip> Tone(double seconds, int rate = 22050) {
    std::vector<float> s(size_t(seconds * rate));
    for (size_t i = 0; i < s.size(); ++i) s[i] = 0.3f * std::sin(6.2831853f * 440.0f * float(i) / float(rate));
    return AudioClip::Create("tone", std::move(s), 1, rate);
}

std::unique_ptr<AudioBackend> OpenOrSkip(std::string& why) {
    // OpenAL Soft reads this variable when it picks its driver, so it must be set before the
    // device opens. The last argument 0 keeps a value already set in the environment, which lets
    // someone run the tests on another driver.
    setenv("ALSOFT_DRIVERS", "null", 0);
    return CreateOpenALAudioBackend(why);
}

// Waits up to `limit` of real time for `done`.
template <class F>
bool WaitFor(F done, std::chrono::milliseconds limit) {
    auto end = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < end) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    // Checks once more after the deadline, so a condition that came true during the last sleep
    // still counts.
    return done();
}

TEST(OpenALBackend, VoicesPlayFinishLoopAndPause) {
    std::string why;
    auto b = OpenOrSkip(why);
    if (!b) GTEST_SKIP() << "no OpenAL device: " << why;
    EXPECT_STREQ(b->Name(), "OpenAL");
    EXPECT_TRUE(b->Healthy());

    auto shortClip = Tone(0.1);
    VoiceParams p;
    p.gain = 0.5f;
    p.direction = {1, 0, 0};
    VoiceId once = b->Start(shortClip, p, 0.0, false);
    ASSERT_NE(once, NO_VOICE);
    EXPECT_TRUE(b->Playing(once));
    EXPECT_TRUE(WaitFor([&] { return !b->Playing(once); }, std::chrono::milliseconds(3000)))
        << "a 0.1 s voice should finish";
    b->Stop(once);

    p.loop = true;
    VoiceId looping = b->Start(shortClip, p, 0.0, false);
    ASSERT_NE(looping, NO_VOICE);
    // 250 ms of real time is more than two passes of the 0.1 s clip, so a voice that ignored the
    // loop flag would have finished.
    std::this_thread::sleep_for(std::chrono::milliseconds(250));
    EXPECT_TRUE(b->Playing(looping));

    // Paused voices count as playing and keep their place.
    b->SetPaused(looping, true);
    // The position is read after the pause has taken effect; read earlier, it could still move and
    // the exact comparison below would fail.
    double at = b->Position(looping);
    std::this_thread::sleep_for(std::chrono::milliseconds(60));
    EXPECT_TRUE(b->Playing(looping));
    EXPECT_DOUBLE_EQ(b->Position(looping), at);
    b->SetPaused(looping, false);
    p.pitch = 1.5f;
    p.gain = 0.0f;
    // Changing pitch and gain must not restart or end the voice, and a gain of 0 still counts as
    // playing.
    b->Update(looping, p);
    EXPECT_TRUE(b->Playing(looping));
    EXPECT_EQ(b->ActiveVoices(), 1);
    b->Stop(looping);
    EXPECT_FALSE(b->Playing(looping));
    EXPECT_EQ(b->ActiveVoices(), 0);

    // Started held: waits until resumed, then plays from the offset.
    VoiceId held = b->Start(Tone(1.0), p, 0.5, true);
    ASSERT_NE(held, NO_VOICE);
    EXPECT_TRUE(b->Playing(held));
    b->SetPaused(held, false);
    // The limit is slightly under the 0.5 s offset to allow for rounding of the position.
    EXPECT_GE(b->Position(held), 0.49);
    b->Stop(held);
    b->Advance(0.02);
}

TEST(OpenALBackend, VoicePoolRunsOutWithoutFailing) {
    std::string why;
    auto b = OpenOrSkip(why);
    if (!b) GTEST_SKIP() << "no OpenAL device: " << why;
    auto clip = Tone(2.0, 8000);
    VoiceParams p;
    p.gain = 0.0f;
    std::vector<VoiceId> ids;
    LogCapture cap;
    for (int i = 0; i < 300; ++i)
        if (VoiceId v = b->Start(clip, p, 0.0, true); v != NO_VOICE) ids.push_back(v);
    EXPECT_GT(ids.size(), 0u);
    EXPECT_LT(ids.size(), 300u);
    EXPECT_EQ(cap.Texts(LogLevel::Warning).size(), 1u); // reported once
    EXPECT_TRUE(cap.Errors().empty());
    // Stopping a voice must hand its place back to the pool, otherwise the next Start would be
    // refused as well.
    b->Stop(ids.front());
    EXPECT_NE(b->Start(clip, p, 0.0, true), NO_VOICE);
}

TEST(OpenALBackend, ModuleDrivesSourcesOnTheDevice) {
    setenv("ALSOFT_DRIVERS", "null", 0);
    testing_support::TestWorld w;
    AudioModule* m = w.Engine().AddModule(AudioModule::Create(false));
    // When the device cannot be opened the module runs on another backend instead of failing, so
    // the name tells whether this test has anything to check.
    if (std::string(m->BackendName()) != "OpenAL") GTEST_SKIP() << "no OpenAL device";
    AudioSource* s = w.Create("S")->AddComponent<AudioSource>();
    s->clip = Tone(0.2);
    s->spatialBlend = 1.0f;
    s->GetTransform()->SetPosition({3, 0, 4});
    s->Play();
    EXPECT_EQ(m->Backend().ActiveVoices(), 1);
    // The end is counted in frames, as on the null backend: 0.2 s are ten frames, so the source
    // plays after nine and ends on the tenth, and its device voice is released with it.
    w.Step(9);
    EXPECT_TRUE(s->IsPlaying());
    w.Step(1);
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_EQ(m->Backend().ActiveVoices(), 0);
}

} // namespace
