// The enemy-destroyed banner: shown the frame after a request, kept up by
// quick requests, hidden its show time after the last, with one sound.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/data/AssetRegistry.h"
#include "game/flow/mission/BannerSound.h"
#include "game/flow/mission/EnemyDestroyed.h"
#include "tests/game/flow/mission/MissionTestWorld.h"

using namespace engine;
using mission_test::MissionFixture;

namespace {

constexpr float DT = 0.02f;

EnemyDestroyed* MakeBanner(Scene& s, float soundSeconds) {
    SceneObject* root = s.CreateObjectDeferred("EnemyDestroyed");
    SceneObject* panel = s.CreateObject("Banner", root);
    auto* banner = root->AddComponent<EnemyDestroyed>();
    banner->UIPanel = panel;
    if (soundSeconds > 0.0f) banner->soundEffect = mission_test::Clip("Banner", soundSeconds);
    s.FinishConstruction(root);
    return banner;
}

} // namespace

TEST_F(MissionFixture, ThreeQuickKillsKeepTheBannerUpAndPlayItsSoundOnce) {
    EnemyDestroyed* banner = MakeBanner(world.Scene(), 1.5f);
    SceneObject* panel = banner->UIPanel;
    AudioSource* sound = banner->BannerAudioSource();
    ASSERT_NE(sound, nullptr);
    EXPECT_FALSE(panel->ActiveSelf());
    EXPECT_FALSE(sound->IsPlaying());
    EXPECT_EQ(sound->spatialBlend, 0.0f);
    EXPECT_EQ(sound->dopplerLevel, 0.0f);
    EXPECT_FALSE(sound->loop);

    world.Step(1, DT);
    banner->ShowUI(); // shown in the next frame, not at once
    EXPECT_FALSE(panel->ActiveSelf());
    world.Step(1, DT);
    EXPECT_TRUE(panel->ActiveSelf());
    EXPECT_TRUE(sound->IsPlaying());

    // Two more within the second: the sound still playing is not restarted.
    world.Step(20, DT);
    banner->ShowUI();
    world.Step(20, DT);
    banner->ShowUI();
    world.Step(1, DT);
    const double lastShow = Time::GameTime();
    EXPECT_TRUE(sound->IsPlaying());
    EXPECT_NEAR(sound->GetTime(), 41 * DT, 2 * DT);
    EXPECT_EQ(banner->DestroyedCount(), 3);

    // Hidden three seconds after the last request, not after the first.
    while (panel->ActiveSelf() && Time::GameTime() - lastShow < 5.0) world.Step(1, DT);
    EXPECT_FALSE(panel->ActiveSelf());
    EXPECT_GE(Time::GameTime() - lastShow, 3.0 - 1e-4);
    EXPECT_LE(Time::GameTime() - lastShow, 3.0 + DT + 1e-4);
}

TEST_F(MissionFixture, AKillAfterTheSoundEndedPlaysItAgainAndThePauseHoldsTheBanner) {
    EnemyDestroyed* banner = MakeBanner(world.Scene(), 0.2f);
    AudioSource* sound = banner->BannerAudioSource();
    banner->ShowUI();
    world.Step(1, DT);
    world.Step(20, DT); // 0.4 s: the short sound has ended
    EXPECT_FALSE(sound->IsPlaying());
    banner->ShowUI();
    world.Step(1, DT);
    EXPECT_TRUE(sound->IsPlaying());
    EXPECT_LT(sound->GetTime(), 2 * DT);

    // Game time stands still while paused, so the banner stays.
    MissionManager* m = MakeManager([](MissionManager& m) { m.describeMission = false; });
    m->PauseGame();
    world.Step(300, DT);
    EXPECT_TRUE(banner->UIPanel->ActiveSelf());
    m->UnPauseGame();
    world.Step(int(3.0f / DT) + 1, DT);
    EXPECT_FALSE(banner->UIPanel->ActiveSelf());
}

TEST_F(MissionFixture, ABannerWithoutSoundOrPanelStillCounts) {
    EnemyDestroyed* silent = MakeBanner(world.Scene(), 0.0f);
    EXPECT_EQ(silent->BannerAudioSource(), nullptr);
    silent->ShowUI();
    world.Step(1, DT);
    EXPECT_TRUE(silent->UIPanel->ActiveSelf());

    // A banner that is the component's own object would switch it off.
    LogCapture log;
    SceneObject* self = world.Scene().CreateObjectDeferred("SelfBanner");
    auto* selfBanner = self->AddComponent<EnemyDestroyed>();
    selfBanner->UIPanel = self;
    world.Scene().FinishConstruction(self);
    ASSERT_EQ(log.Errors().size(), 1u);
    EXPECT_TRUE(self->ActiveSelf());
    selfBanner->ShowUI();
    world.Step(200, DT);
    EXPECT_EQ(selfBanner->DestroyedCount(), 1);
    EXPECT_TRUE(self->ActiveSelf());
}

TEST(EnemyDestroyedSound, TheBannerSoundIsAShortAudibleClipServedByName) {
    RegisterFlowTypes();
    auto clip = AssetRegistry::Get<AudioClip>(mission_sound::ASSET_PATH);
    ASSERT_NE(clip, nullptr);
    EXPECT_NEAR(clip->Length(), mission_sound::SECONDS, 0.01);
    float peak = 0.0f, early = 0.0f, late = 0.0f;
    const auto& s = clip->Samples();
    for (size_t i = 0; i < s.size(); ++i) {
        peak = std::max(peak, std::fabs(s[i]));
        (i < s.size() / 2 ? early : late) += s[i] * s[i];
    }
    EXPECT_NEAR(peak, 0.7f, 0.01f);
    EXPECT_GT(early, late); // it decays, so it never masks the next one
    EXPECT_LT(std::fabs(s.back()), 0.01f); // ends without a click
}
