// The music loop (its beat, key and seam) and the player that plays it on
// the mix's Music group with the player's stored volume.

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "engine/audio/AudioMixerGroup.h"
#include "engine/audio/AudioModule.h"
#include "engine/audio/AudioSource.h"
#include "engine/data/Preferences.h"
#include "game/content/sounds/MusicPlayer.h"
#include "game/content/sounds/SoundBank.h"
#include "game/content/sounds/SynthClips.h"
#include "tests/support/TestWorld.h"

namespace {

using content::MusicPlayer;
using content::SoundBank;
namespace synth = content::synth;

// Level of one frequency over [from, to) seconds (Goertzel).
double ToneLevel(const std::vector<float>& s, double hz, double from, double to, int rate) {
    const size_t a = size_t(from * rate), b = std::min(s.size(), size_t(to * rate));
    const double w = 2.0 * 3.14159265358979 * hz / rate;
    double s1 = 0, s2 = 0;
    for (size_t i = a; i < b; ++i) {
        const double s0 = s[i] + 2.0 * std::cos(w) * s1 - s2;
        s2 = s1;
        s1 = s0;
    }
    return std::sqrt(s1 * s1 + s2 * s2 - 2.0 * std::cos(w) * s1 * s2) / double(b - a);
}

// RMS of the low band (the kick drum) over [from, to).
double LowRms(const std::vector<float>& s, double from, double to, int rate) {
    double y = 0, sum = 0;
    const double k = 1.0 - std::exp(-2.0 * 3.14159265358979 * 150.0 / rate);
    const size_t a = size_t(from * rate), b = std::min(s.size(), size_t(to * rate));
    for (size_t i = size_t(std::max(0.0, from - 0.05) * rate); i < b; ++i) {
        y += k * (s[i] - y);
        if (i >= a) sum += y * y;
    }
    return std::sqrt(sum / double(b - a));
}

TEST(Music, LoopKeepsItsBeatAndKeyAndWrapsCleanly) {
    const int rate = SoundBank::SAMPLE_RATE;
    auto clip = SoundBank::Get("MusicLoop");
    ASSERT_TRUE(clip);
    EXPECT_TRUE(SoundBank::IsLoop("MusicLoop"));
    const double beat = 60.0 / synth::MUSIC_BPM;
    EXPECT_NEAR(clip->Length(), synth::MUSIC_BARS * 4 * beat, 1.0 / rate);
    const std::vector<float>& s = clip->Samples();

    // The kick lands on every beat: each beat's first tenth is louder in the
    // low band than the stretch between beats.
    int onBeat = 0;
    const int beats = synth::MUSIC_BARS * 4;
    for (int b = 0; b < beats; ++b) {
        const double t = b * beat;
        if (LowRms(s, t, t + 0.1 * beat, rate) > 1.5 * LowRms(s, t + 0.6 * beat, t + 0.9 * beat, rate)) ++onBeat;
    }
    EXPECT_GE(onBeat, beats * 9 / 10);

    // A minor: over the first two bars the bass's A (110 Hz) stands well
    // above the notes a semitone either side.
    const double a = ToneLevel(s, 110.0, 0.0, 8.0 * beat, rate);
    EXPECT_GT(a, 4.0 * ToneLevel(s, 103.83, 0.0, 8.0 * beat, rate));
    EXPECT_GT(a, 4.0 * ToneLevel(s, 116.54, 0.0, 8.0 * beat, rate));

    // The same music from the same seed, and the step over the seam no
    // bigger than the music's own steps.
    EXPECT_EQ(SoundBank::Synthesize("MusicLoop")->Samples(), s);
    float largest = 0.0f;
    for (size_t i = 1; i < s.size(); ++i) largest = std::max(largest, std::fabs(s[i] - s[i - 1]));
    EXPECT_LE(std::fabs(s.front() - s.back()), largest);
}

class MusicPlayerTest : public ::testing::Test {
protected:
    std::filesystem::path dir = std::filesystem::temp_directory_path() / ("aeroduel_music_" + std::to_string(::getpid()));
    void SetUp() override {
        std::filesystem::create_directories(dir);
        engine::Preferences::SetStorageDirectory(dir.string());
        engine::Preferences::DeleteAll();
    }
    void TearDown() override {
        engine::Preferences::SetStorageDirectory("");
        engine::AudioMixerGroup::Find("Music")->SetVolume(1.0f);
        std::filesystem::remove_all(dir);
    }
};

TEST_F(MusicPlayerTest, PlaysTheLoopOnTheMusicGroupAtTheStoredVolumeAcrossScenes) {
    testing_support::TestWorld w;
    w.Engine().AddModule(engine::AudioModule::Create(true));
    engine::Preferences::SetFloat(MusicPlayer::VOLUME_PREF, 0.25f);
    MusicPlayer* player = MusicPlayer::StartPersistent(w.Engine().Scenes());
    ASSERT_TRUE(player);
    EXPECT_EQ(MusicPlayer::StartPersistent(w.Engine().Scenes()), player) << "one player per engine";
    w.Step(2);
    engine::AudioSource* source = player->Source();
    ASSERT_TRUE(source);
    EXPECT_TRUE(source->IsPlaying());
    EXPECT_TRUE(source->loop);
    EXPECT_EQ(source->clip, SoundBank::Get("MusicLoop"));
    EXPECT_EQ(source->outputAudioMixerGroup, engine::AudioMixerGroup::Find("Music"));
    EXPECT_FLOAT_EQ(engine::AudioMixerGroup::Find("Music")->Volume(), 0.25f);

    // A new scene does not stop it.
    w.Engine().Scenes().CreateScene("Next");
    w.Step(2);
    EXPECT_TRUE(source->IsPlaying());

    // The setting: stored and heard at once, kept in 0..1; what a settings
    // panel writes directly is picked up within a moment.
    const std::pair<float, float> cases[] = {{0.8f, 0.8f}, {3.0f, 1.0f}, {-1.0f, 0.0f}};
    for (const auto& [set, expected] : cases) {
        MusicPlayer::SetVolume(set);
        EXPECT_FLOAT_EQ(engine::AudioMixerGroup::Find("Music")->Volume(), expected) << set;
        EXPECT_FLOAT_EQ(engine::Preferences::GetFloat(MusicPlayer::VOLUME_PREF), expected) << set;
    }
    engine::Preferences::SetFloat(MusicPlayer::VOLUME_PREF, 0.5f);
    w.Step(20);
    EXPECT_FLOAT_EQ(engine::AudioMixerGroup::Find("Music")->Volume(), 0.5f);
    // Absent: the default.
    engine::Preferences::DeleteKey(MusicPlayer::VOLUME_PREF);
    EXPECT_FLOAT_EQ(MusicPlayer::StoredVolume(), MusicPlayer::DEFAULT_VOLUME);
}

} // namespace
