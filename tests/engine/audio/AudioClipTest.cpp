// Clip construction and WAV files.

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <fstream>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"

using namespace engine;

namespace {

std::string TempPath(const std::string& name) { return ::testing::TempDir() + "aeroduel_" + name; }

TEST(AudioClip, CreateComputesLengthAndRefusesBadInput) {
    // Length is frames divided by frequency: 22050 / 22050 is 1 s here. The stereo clip has 44100
    // samples in two channels, which makes 22050 frames and, at 44100 Hz, 0.5 s.
    auto mono = AudioClip::Create("m", std::vector<float>(22050, 0.0f), 1, 22050);
    ASSERT_TRUE(mono);
    EXPECT_DOUBLE_EQ(mono->Length(), 1.0);
    auto stereo = AudioClip::Create("s", std::vector<int16_t>(44100, 0), 2, 44100);
    ASSERT_TRUE(stereo);
    EXPECT_EQ(stereo->Frames(), 22050u);
    EXPECT_DOUBLE_EQ(stereo->Length(), 0.5);
    EXPECT_NE(mono->Id(), stereo->Id());

    // Samples outside -1 to 1 are clamped and NaN becomes silence; the clip is still created.
    auto clamped = AudioClip::Create("c", std::vector<float>{2.0f, -3.0f, NAN}, 1, 100);
    ASSERT_TRUE(clamped);
    EXPECT_EQ(clamped->Samples(), (std::vector<float>{1.0f, -1.0f, 0.0f}));

    // Refused in turn: three channels, a frequency of zero, and 11 samples that do not divide into
    // stereo frames. Each refusal returns null and logs one error.
    LogCapture cap;
    EXPECT_FALSE(AudioClip::Create("x", std::vector<float>(10), 3, 44100));
    EXPECT_FALSE(AudioClip::Create("x", std::vector<float>(10), 1, 0));
    EXPECT_FALSE(AudioClip::Create("x", std::vector<float>(11), 2, 44100));
    ASSERT_EQ(cap.Errors().size(), 3u);
    EXPECT_NE(cap.Errors()[2].find("x"), std::string::npos);
}

TEST(AudioClip, WavRoundTrip) {
    std::vector<float> s;
    // i % 21 - 10 runs from -10 to 10, so the wave touches both full-scale limits. The 200 samples
    // are 100 stereo frames.
    for (int i = 0; i < 200; ++i) s.push_back(float(i % 21 - 10) / 10.0f);
    auto clip = AudioClip::Create("wave", s, 2, 16000);
    std::string path = TempPath("roundtrip.wav");
    ASSERT_TRUE(clip->SaveWav(path));
    auto back = AudioClip::LoadWav(path);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->Channels(), 2);
    EXPECT_EQ(back->Frequency(), 16000);
    ASSERT_EQ(back->Samples().size(), s.size());
    // The tolerance is about two steps of 16-bit audio, whose step is 1/32768.
    for (size_t i = 0; i < s.size(); ++i) EXPECT_NEAR(back->Samples()[i], s[i], 1.0f / 16000.0f);
    std::remove(path.c_str());
}

TEST(AudioClip, BrokenWavFilesAreReportedByName) {
    struct Case {
        const char* name;
        // Entries with zero bytes pass an explicit length (12, 36 or 44), because building the
        // string from the bare literal would stop at the first zero.
        std::string bytes;
        const char* reason;
    } cases[] = {
        {"empty.wav", "", "no RIFF/WAVE header"},
        {"text.wav", "hello, this is not audio", "no RIFF/WAVE header"},
        {"nofmt.wav", std::string("RIFF\x04\0\0\0WAVE", 12), "no format chunk"},
        {"fmtonly.wav",
         std::string("RIFF\x24\0\0\0WAVEfmt \x10\0\0\0\x01\0\x01\0\x44\xac\0\0\x88\x58\x01\0\x02\0\x10\0", 36),
         "no data chunk"},
        {"adpcm.wav",
         std::string("RIFF\x2c\0\0\0WAVEfmt \x10\0\0\0\x02\0\x01\0\x44\xac\0\0\x88\x58\x01\0\x02\0\x04\0data\0\0\0\0",
                     44),
         "unsupported sample format"},
    };
    for (const Case& c : cases) {
        std::string path = TempPath(c.name);
        // The temporary stream is destroyed at the end of this statement, which flushes and closes
        // the file before it is loaded.
        std::ofstream(path, std::ios::binary) << c.bytes;
        // A new capture for each file, so exactly one error per broken file can be required.
        LogCapture cap;
        EXPECT_FALSE(AudioClip::LoadWav(path)) << c.name;
        ASSERT_EQ(cap.Errors().size(), 1u) << c.name;
        EXPECT_NE(cap.Errors()[0].find(path), std::string::npos) << cap.Errors()[0];
        EXPECT_NE(cap.Errors()[0].find(c.reason), std::string::npos) << cap.Errors()[0];
        std::remove(path.c_str());
    }
    // A file that does not exist fails in the same way: a null clip and one error.
    LogCapture cap;
    EXPECT_FALSE(AudioClip::LoadWav(TempPath("does_not_exist.wav")));
    EXPECT_EQ(cap.Errors().size(), 1u);
}

} // namespace
