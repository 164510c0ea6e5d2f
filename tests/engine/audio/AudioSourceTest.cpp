// Sources on the null backend: when sounds play and end, pausing, play on
// enable, and what the mix sends to the backend.

#include <gtest/gtest.h>

#include "AudioTestSupport.h"
#include "engine/audio/AudioListener.h"
#include "engine/audio/AudioModule.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/RegisterAudio.h"
#include "tests/support/TestWorld.h"

using namespace engine;
using audio_test::Clip;
using audio_test::RecordingBackend;

namespace {

// Gives each test its own world with an audio module built by Create(true), so nothing here
// depends on a sound device. Time moves only through w.Step, which makes every expected end a
// plain count of 0.02 s frames.
class AudioSourceTest : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterAudioTypes();
        module = w.Engine().AddModule(AudioModule::Create(true));
    }
    AudioSource* MakeSource(double seconds, float pitch = 1.0f, bool loop = false) {
        // The component is added before its clip is set, so a source from this helper is not
        // playing yet. Tests call Play themselves.
        AudioSource* s = w.Create("Source")->AddComponent<AudioSource>();
        s->clip = Clip(seconds);
        s->pitch = pitch;
        s->loop = loop;
        return s;
    }
    testing_support::TestWorld w;
    AudioModule* module = nullptr;
};

// Frames of 0.02 s; the clock advances at the start of each frame.
TEST_F(AudioSourceTest, OneShotClipEndsAfterItsLengthOverPitch) {
    struct Case {
        double length;
        // The expected frame count is length / pitch / 0.02. A 1.0 s clip at pitch 2 lasts 0.5 s,
        // or 25 frames: after 24 it has run 0.48 s and still plays, and frame 25 ends it. At pitch
        // 0.5 the same clip needs 100 frames.
        float pitch;
        int framesPlaying; // still playing after this many frames, ended after one more
    } cases[] = {{1.0, 1.0f, 49}, {1.0, 2.0f, 24}, {1.0, 0.5f, 99}, {0.3, 1.0f, 14}};
    for (const Case& c : cases) {
        AudioSource* s = MakeSource(c.length, c.pitch);
        s->Play();
        EXPECT_TRUE(s->IsPlaying());
        w.Step(c.framesPlaying);
        EXPECT_TRUE(s->IsPlaying()) << c.length << " s at pitch " << c.pitch;
        w.Step(1);
        EXPECT_FALSE(s->IsPlaying()) << c.length << " s at pitch " << c.pitch;
        EXPECT_EQ(s->GetTime(), 0.0);
    }
    // The four sources still exist in the world, so this shows that a finished clip gives up its
    // voice without a call to Stop.
    EXPECT_EQ(module->Backend().ActiveVoices(), 0);
}

TEST_F(AudioSourceTest, LoopKeepsPlayingAndWrapsTime) {
    AudioSource* s = MakeSource(1.0, 1.0f, true);
    s->Play();
    w.Step(175); // 3.5 s
    EXPECT_TRUE(s->IsPlaying());
    // 3.5 s into a 1.0 s loop is three full passes plus 0.5 s, and GetTime reports the place
    // inside the current pass, not the total.
    EXPECT_NEAR(s->GetTime(), 0.5, 1e-6);
    // Clearing loop lets the current pass finish.
    s->loop = false;
    // From 0.5 s, 24 frames reach 0.98 s. The pass ends around frame 25, and stepping two more
    // frames keeps a rounding error in the wrapped time from deciding the result.
    w.Step(24);
    EXPECT_TRUE(s->IsPlaying());
    w.Step(2);
    EXPECT_FALSE(s->IsPlaying());
}

TEST_F(AudioSourceTest, StopPlayRestartAndSetTime) {
    AudioSource* s = MakeSource(1.0);
    s->Play();
    w.Step(10);
    s->Stop();
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_EQ(s->GetTime(), 0.0);
    s->Play();
    w.Step(10);
    s->Play(); // restarts from the beginning
    EXPECT_NEAR(s->GetTime(), 0.0, 1e-9);
    // Seeking works on a playing source: 0.9 s plus four frames is 0.98 s, and the fifth frame
    // reaches the end at 1.0 s.
    s->SetTime(0.9);
    w.Step(4);
    EXPECT_TRUE(s->IsPlaying());
    w.Step(1);
    EXPECT_FALSE(s->IsPlaying());
    // Set while stopped: the next Play starts there.
    s->SetTime(0.5);
    s->Play();
    // Starting at 0.5 s leaves 25 frames. Had Play ignored the stored time, the source would still
    // be playing after them.
    w.Step(24);
    EXPECT_TRUE(s->IsPlaying());
    w.Step(1);
    EXPECT_FALSE(s->IsPlaying());
}

TEST_F(AudioSourceTest, PauseAndUnPauseKeepThePosition) {
    AudioSource* s = MakeSource(1.0);
    s->Play();
    w.Step(10);
    s->Pause();
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_TRUE(s->IsPaused());
    // 100 frames are 2 s, twice the clip length, so a pause that let time run on would have ended
    // the sound. The position must stay at 10 * 0.02 = 0.2 s.
    w.Step(100);
    EXPECT_NEAR(s->GetTime(), 0.2, 1e-6);
    s->UnPause();
    EXPECT_TRUE(s->IsPlaying());
    // 0.8 s remain after the pause, which is 40 frames: 39 bring the source to 0.98 s and one more
    // ends it.
    w.Step(39);
    EXPECT_TRUE(s->IsPlaying());
    w.Step(1);
    EXPECT_FALSE(s->IsPlaying());
    // Pause on a stopped source does nothing; UnPause does not start it.
    s->Pause();
    s->UnPause();
    EXPECT_FALSE(s->IsPlaying());
}

TEST_F(AudioSourceTest, PauseAllHoldsEverySoundAndResumes) {
    AudioSource* a = MakeSource(1.0);
    AudioSource* ownPause = MakeSource(1.0);
    AudioSource* menu = MakeSource(1.0);
    // This flag exempts the source from SetPauseAll, so it is the control case next to the two
    // held sources.
    menu->ignoreListenerPause = true;
    a->Play();
    ownPause->Play();
    menu->Play();
    w.Step(10);
    ownPause->Pause();
    Audio::SetPauseAll(true);
    Time::SetTimeScale(0.0f); // as the game's pause does
    EXPECT_TRUE(Audio::PauseAll());
    // With the time scale at 0 the menu sound still gets through its remaining 0.8 s, so sound
    // time must follow the unscaled clock.
    w.Step(100);
    // Held sounds keep reporting playing, and stand still.
    EXPECT_TRUE(a->IsPlaying());
    EXPECT_NEAR(a->GetTime(), 0.2, 1e-6);
    EXPECT_FALSE(menu->IsPlaying()); // not held: it ran to its end
    // A sound started during the pause waits at its start.
    AudioSource* late = MakeSource(1.0);
    late->Play();
    w.Step(10);
    EXPECT_TRUE(late->IsPlaying());
    EXPECT_EQ(late->GetTime(), 0.0);

    Audio::SetPauseAll(false);
    Time::SetTimeScale(1.0f);
    EXPECT_TRUE(ownPause->IsPaused()); // paused on its own: stays paused
    // All positions are counted from the resume. The first source continues at 0.2 s and ends on
    // frame 40, the late one starts from 0 and has reached 40 * 0.02 = 0.8 s by then, and the
    // source with its own pause has not left 0.2 s.
    w.Step(39);
    EXPECT_TRUE(a->IsPlaying());
    w.Step(1);
    EXPECT_FALSE(a->IsPlaying());
    EXPECT_NEAR(late->GetTime(), 0.8, 1e-6);
    EXPECT_NEAR(ownPause->GetTime(), 0.2, 1e-6);
}

TEST_F(AudioSourceTest, TimeScaleAloneDoesNotPauseSounds) {
    AudioSource* s = MakeSource(1.0);
    s->Play();
    Time::SetTimeScale(0.0f);
    // 50 frames of 0.02 s cover exactly the 1.0 s clip. If the source used scaled time, it would
    // still stand at 0 and report playing.
    w.Step(50);
    Time::SetTimeScale(1.0f);
    EXPECT_FALSE(s->IsPlaying());
}

TEST_F(AudioSourceTest, PlayOnAwakePlaysWhenEnabledAndDisableStops) {
    SceneObject* o = w.Create("Jet");
    // Deactivating the object first lets the clip and loop flag be set before the source is
    // enabled. Play on enable then finds a clip when SetActive(true) comes.
    o->SetActive(false);
    AudioSource* s = o->AddComponent<AudioSource>();
    s->clip = Clip(1.0);
    s->loop = true;
    EXPECT_FALSE(s->IsPlaying());
    o->SetActive(true);
    EXPECT_TRUE(s->IsPlaying());
    w.Step(10);
    s->SetEnabled(false);
    EXPECT_FALSE(s->IsPlaying());
    s->SetEnabled(true); // enabled again: from the start
    EXPECT_TRUE(s->IsPlaying());
    // The ten frames played before the disable are dropped: unlike Pause, disabling does not keep
    // the position.
    EXPECT_EQ(s->GetTime(), 0.0);

    // Off: enabling does not play.
    SceneObject* q = w.Create("Quiet");
    q->SetActive(false);
    AudioSource* quiet = q->AddComponent<AudioSource>();
    quiet->clip = Clip(1.0);
    quiet->playOnAwake = false;
    q->SetActive(true);
    EXPECT_FALSE(quiet->IsPlaying());

    // A disabled source refuses to play, with a warning.
    LogCapture cap;
    // The capture is already open here, so the count of one also shows that disabling logs no
    // warning and that the refused Play logs exactly one.
    s->SetEnabled(false);
    s->Play();
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_EQ(cap.Texts(LogLevel::Warning).size(), 1u);
}

TEST_F(AudioSourceTest, TemplateCopyKeepsSettingsAndPlaysWhenActivated) {
    SceneObject* tmpl = w.Create("MissileTemplate");
    // An inactive template stays silent, and its copy starts out inactive too. That gives the
    // caller time to place the copy before SetActive(true) starts the sound.
    tmpl->SetActive(false);
    AudioSource* s = tmpl->AddComponent<AudioSource>();
    s->clip = Clip(0.5);
    s->loop = true;
    s->spatialBlend = 1.0f;
    s->minDistance = 25.0f;
    s->maxDistance = 500.0f;
    s->dopplerLevel = 0.0f;
    s->outputAudioMixerGroup = AudioMixerGroup::Find("SFX");
    SceneObject* copy = w.Scene().Instantiate(tmpl, Vector3(0.0f), IdentityRotation());
    ASSERT_NE(copy, nullptr);
    AudioSource* c = copy->GetComponent<AudioSource>();
    ASSERT_NE(c, nullptr);
    // Clip and group are compared by identity: the copy shares the same sample data and mixer
    // group with the template.
    EXPECT_EQ(c->clip, s->clip);
    EXPECT_EQ(c->outputAudioMixerGroup, s->outputAudioMixerGroup);
    EXPECT_TRUE(c->loop);
    EXPECT_EQ(c->minDistance, 25.0f);
    EXPECT_EQ(c->dopplerLevel, 0.0f);
    EXPECT_FALSE(c->IsPlaying());
    copy->SetActive(true);
    EXPECT_TRUE(c->IsPlaying());
    w.Scene().Destroy(copy);
    w.Step(1);
    // The template still exists at this point, so a count of zero means that a source on an
    // inactive object is not counted by the module. The destroyed copy must also have released its
    // looping voice.
    EXPECT_EQ(module->SourceCount(), 0u);
    EXPECT_EQ(module->Backend().ActiveVoices(), 0);
}

TEST_F(AudioSourceTest, NewClipStopsTheOldOneAndOneShotsAreSeparate) {
    AudioSource* s = MakeSource(1.0, 1.0f, true);
    s->Play();
    w.Step(5);
    s->clip = Clip(1.0, "other");
    // The new clip is noticed during the step. The source loops, so it could not have ended by
    // itself; the change of clip is what stopped it, and the new clip does not start without
    // another Play.
    w.Step(1);
    EXPECT_FALSE(s->IsPlaying());

    AudioSource* shot = MakeSource(1.0);
    shot->PlayOneShot(Clip(0.2, "bang"), 0.5f);
    // One-shots run beside the source's own clip and have their own count, so IsPlaying stays
    // false while one sounds.
    EXPECT_FALSE(shot->IsPlaying());
    EXPECT_EQ(shot->OneShotCount(), 1u);
    shot->PlayOneShot(Clip(0.4, "bang2"));
    // Ten frames are 0.2 s: the 0.2 s shot ends and the 0.4 s shot has half its length left, which
    // the next ten frames use up.
    w.Step(10);
    EXPECT_EQ(shot->OneShotCount(), 1u);
    w.Step(10);
    EXPECT_EQ(shot->OneShotCount(), 0u);
    shot->PlayOneShot(Clip(1.0));
    // Stop also ends one-shots, although IsPlaying never reported them.
    shot->Stop();
    EXPECT_EQ(shot->OneShotCount(), 0u);

    LogCapture cap;
    shot->PlayOneShot(nullptr);
    EXPECT_EQ(cap.Texts(LogLevel::Warning).size(), 1u);
}

TEST(AudioWithoutModule, SourceStaysSilent) {
    testing_support::TestWorld w;
    AudioSource* s = w.Create("S")->AddComponent<AudioSource>();
    s->clip = Clip(1.0);
    LogCapture cap;
    s->Play();
    // The second Play must not warn again. The limit below is "at most one" and not "exactly one"
    // because an earlier test in the same process may already have used up the warning.
    s->Play();
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_LE(cap.Texts(LogLevel::Warning).size(), 1u); // once per process
    w.Step(2);
}

// What reaches the backend: gain by distance, groups and mute, pan, Doppler.
class AudioMixTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Create takes the opener function here and the module owns the backend it returns. Open
        // leaves a raw pointer in RecordingBackend::last, so it is read right after this call,
        // before another Open can replace it.
        module = w.Engine().AddModule(AudioModule::Create(&RecordingBackend::Open));
        rec = RecordingBackend::last;
        listener = w.Create("Camera")->AddComponent<AudioListener>();
    }
    // Mixer groups are reached through static calls and not through the world, so their volumes
    // are put back by hand. A Master left at 0.5 would halve the gains the other tests expect.
    void TearDown() override {
        AudioMixerGroup::Find("SFX")->SetVolume(1.0f);
        AudioMixerGroup::Master()->SetVolume(1.0f);
    }
    AudioSource* Make3D(const Vector3& at) {
        SceneObject* o = w.Create("Src");
        o->GetTransform()->SetPosition(at);
        AudioSource* s = o->AddComponent<AudioSource>();
        // Five seconds are 250 frames, far more than these tests step, so a voice does not end in
        // the middle of a check.
        s->clip = Clip(5.0);
        s->spatialBlend = 1.0f;
        s->minDistance = 1.0f;
        s->maxDistance = 500.0f;
        return s;
    }
    testing_support::TestWorld w;
    AudioModule* module = nullptr;
    RecordingBackend* rec = nullptr;
    AudioListener* listener = nullptr;
};

TEST_F(AudioMixTest, GainFallsWithDistanceFromTheListener) {
    listener->GetTransform()->SetPosition({100, 0, 0});
    AudioSource* s = Make3D({110, 0, 0});
    s->Play();
    w.Step(1);
    // The gain is minDistance / distance: the source is 10 units from the listener and minDistance
    // is 1, which gives 0.1. Moving it to 2 units gives 0.5. The listener stands at x = 100, so
    // using world positions by mistake would give other values.
    EXPECT_NEAR(rec->Only().gain, 0.1f, 1e-5f);
    s->GetTransform()->SetPosition({102, 0, 0});
    w.Step(1);
    EXPECT_NEAR(rec->Only().gain, 0.5f, 1e-5f);
    EXPECT_NEAR(rec->Only().direction.x, 1.0f, 1e-5f);
    // A 2D source ignores distance and is centred.
    s->spatialBlend = 0.0f;
    // At 300 units the 3D gain would be about 0.003, so a gain of 1 shows that distance plays no
    // part.
    s->GetTransform()->SetPosition({400, 0, 0});
    w.Step(1);
    EXPECT_NEAR(rec->Only().gain, 1.0f, 1e-6f);
    EXPECT_EQ(rec->Only().direction, Vector3(0.0f));
}

TEST_F(AudioMixTest, VolumeGroupAndMuteScaleTheGain) {
    AudioSource* s = Make3D({0, 0, 0});
    s->spatialBlend = 0.0f;
    s->volume = 0.8f;
    s->outputAudioMixerGroup = AudioMixerGroup::Find("SFX");
    s->Play();
    AudioMixerGroup::Find("SFX")->SetVolume(0.5f);
    w.Step(1);
    // Volume and group multiply: 0.8 * 0.5 = 0.4. Master then scales the SFX group as well, giving
    // 0.2. Both changes come after Play and reach the running voice on the next frame.
    EXPECT_NEAR(rec->Only().gain, 0.4f, 1e-6f);
    AudioMixerGroup::Master()->SetVolume(0.5f);
    w.Step(1);
    EXPECT_NEAR(rec->Only().gain, 0.2f, 1e-6f);
    s->mute = true;
    w.Step(1);
    EXPECT_EQ(rec->Only().gain, 0.0f);
    EXPECT_TRUE(s->IsPlaying()); // muted sounds still run
    EXPECT_EQ(AudioMixerGroup::Find("Nope"), nullptr);
}

TEST_F(AudioMixTest, MovingSourceGetsDopplerPitch) {
    AudioSource* s = Make3D({0, 0, 100});
    s->pitch = 1.2f;
    s->Play();
    // One frame at rest gives the source a known previous position before it starts to move, as
    // velocity comes from the change between frames.
    w.Step(1);
    // 34.3 m/s toward the listener: 0.686 m per 0.02 s frame.
    for (int i = 0; i < 5; ++i) {
        Vector3 p = s->GetTransform()->Position();
        s->GetTransform()->SetPosition(p - Vector3(0, 0, 0.686f));
        w.Step(1);
    }
    EXPECT_NEAR(s->Velocity().z, -34.3f, 1e-2f);
    // The Doppler factor is c / (c - v) with c = 343 m/s: 343 / (343 - 34.3) = 1.111, so the pitch
    // becomes 1.2 * 1.111 = 1.333.
    EXPECT_NEAR(rec->Only().pitch, 1.2f * 343.0f / 308.7f, 1e-3f);
    s->dopplerLevel = 0.0f;
    // The source moves by the same step as before, so only dopplerLevel = 0 can bring the pitch
    // back to the plain 1.2.
    s->GetTransform()->SetPosition(s->GetTransform()->Position() - Vector3(0, 0, 0.686f));
    w.Step(1);
    EXPECT_NEAR(rec->Only().pitch, 1.2f, 1e-6f);
}

TEST_F(AudioMixTest, PauseAllHoldsVoicesInTheBackend) {
    AudioSource* s = Make3D({0, 0, 0});
    s->Play();
    Audio::SetPauseAll(true);
    // No frame has been stepped since SetPauseAll, so the hold must reach the backend at once and
    // not wait for the next update.
    EXPECT_TRUE(rec->held.begin()->second);
    AudioSource* late = Make3D({0, 0, 0});
    late->Play();
    // The map is ordered by voice id, so the last entry is the newest voice as long as ids grow.
    // Its flag comes from the paused argument of Start.
    EXPECT_TRUE(rec->held.rbegin()->second); // started held
    Audio::SetPauseAll(false);
    for (auto& [id, held] : rec->held) EXPECT_FALSE(held);
}

TEST(AudioModuleFallback, FailingDeviceWarnsOnceAndSoundsStillTime) {
    testing_support::TestWorld w;
    LogCapture cap;
    auto failing = [](std::string& error) -> std::unique_ptr<AudioBackend> {
        error = "simulated device failure";
        return nullptr;
    };
    // The unary plus turns the lambda, which captures nothing, into a plain function pointer. The
    // capture is opened earlier because the warning is logged while the module is being added.
    AudioModule* m = w.Engine().AddModule(AudioModule::Create(+failing));
    auto warnings = cap.Texts(LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("simulated device failure"), std::string::npos) << warnings[0];
    EXPECT_STREQ(m->BackendName(), "null");

    AudioSource* s = w.Create("S")->AddComponent<AudioSource>();
    s->clip = Clip(0.5);
    s->Play();
    // 0.5 s are 25 frames, so the source ends on time on the fallback backend just as it does on a
    // chosen null backend.
    w.Step(24);
    EXPECT_TRUE(s->IsPlaying());
    w.Step(1);
    EXPECT_FALSE(s->IsPlaying());
    EXPECT_EQ(cap.Texts(LogLevel::Warning).size(), 1u);
}

TEST_F(AudioMixTest, LostDeviceFallsBackToNullKeepingPlayback) {
    AudioSource* s = Make3D({0, 0, 0});
    s->loop = true;
    s->Play();
    w.Step(10);
    LogCapture cap;
    // The module learns of the loss through Healthy() during the next step. The ten frames after
    // it must give one warning in total, not one per frame.
    rec->healthy = false;
    w.Step(10);
    EXPECT_EQ(cap.Texts(LogLevel::Warning).size(), 1u);
    EXPECT_STREQ(module->BackendName(), "null");
    EXPECT_TRUE(s->IsPlaying());
    // Ten frames before the loss and ten after make 20 * 0.02 = 0.4 s, so the switch neither
    // restarts the sound nor drops a frame.
    EXPECT_NEAR(s->GetTime(), 0.4, 1e-6);
    EXPECT_EQ(module->Backend().ActiveVoices(), 1); // voice restarted on the new backend
}

} // namespace
