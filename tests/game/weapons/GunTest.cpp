// Machine gun: fire rate, spread, ammunition, heat, overheat and cooling,
// the velocity handed to bullets, the gun sound and the HUD.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Time.h"
#include "engine/math/Math.h"
#include "engine/math/Random.h"
#include "engine/audio/RegisterAudio.h"
#include "engine/render/RegisterParticles.h"
#include "engine/render/RegisterRender.h"
#include "game/aircraft/PlayerAircraft.h"
#include "game/aircraft/RegisterAircraft.h"
#include "game/weapons/BulletTemplates.h"
#include "tests/game/weapons/GunTestWorld.h"

using namespace weapons_test;

namespace {

// Adds Hold() to the shared fixture. Gun() must run first, because it creates the gun and trigger
// that Hold() uses.
class GunTest : public GunTestWorld {
protected:
    // Holds the button for `frames` frames of `dt`; returns the shots fired.
    int Hold(int frames, float dt = 1.0f / 50.0f) {
        // Counting from the current total lets a test call this repeatedly and get just the new
        // shots. The button stays held on return, so a test that wants cooling or silence must
        // clear trigger->held itself.
        const int before = gun->ShotCount();
        trigger->held = true;
        w.Step(frames, dt);
        return gun->ShotCount() - before;
    }
};

// Runs each rate for three seconds. Time left over after a shot is not carried to the next one: 25
// shots/s needs 0.04 s, two frames at 60 per second give 0.033 s and three give 0.05 s, so the gun
// fires 20 times a second instead of 25.
TEST_F(GunTest, FireRateIsCappedByTheIntervalAndTheFrameRate) {
    struct Case {
        int32_t fps;
        float frameRate;
        int expectedPerSecond;
    };
    // 25 shots/s at 60 frames/s: every third frame (20/s); at 20 frames/s
    // every frame; at 25 frames/s every frame (interval == frame time).
    const Case cases[] = {{25, 60.0f, 20}, {25, 20.0f, 20}, {25, 25.0f, 25}, {10, 50.0f, 10}, {60, 50.0f, 50}};
    for (const Case& c : cases) {
        Gun([&](FighterMachineGunSystem& g) {
            g.openFireFPS = c.fps;
            g.bulletInfinite = true;
            g.maxHeat = 1000.0f;
        });
        const float dt = 1.0f / c.frameRate;
        w.Step(1, dt);
        EXPECT_FLOAT_EQ(gun->FireTimeInterval(), 1.0f / c.fps);
        const int frames = static_cast<int>(std::lround(c.frameRate * 3.0f));
        EXPECT_NEAR(Hold(frames, dt), 3 * c.expectedPerSecond, 1) << c.fps << " shots/s at " << c.frameRate;
        trigger->held = false;
        // Gun() overwrites the fixture's pointers, so the old aircraft has to be destroyed while
        // they still point to it. The extra frame lets it go before the next one is built.
        engine::Scene::Destroy(aircraft);
        w.Step(1, dt);
    }
}

TEST_F(GunTest, FrameJustShortOfTheIntervalWaitsForTheNextOne) {
    struct Case {
        float frameTime;
        int shotsInTenFrames;
    };
    // 25 shots/s: interval 0.04 s. Frames of exactly the interval fire every
    // frame; frames shorter by 10 us or 0.1 ms fire every other frame.
    const Case cases[] = {{0.04f, 10}, {0.04f - 1.0e-5f, 5}, {0.04f - 1.0e-4f, 5}};
    for (const Case& c : cases) {
        Gun([](FighterMachineGunSystem& g) {
            g.openFireFPS = 25;
            g.bulletInfinite = true;
            g.maxHeat = 1000.0f;
        });
        w.Step(1, c.frameTime);
        // With the short frames the shots fall on frames 1, 3, 5, 7 and 9: after one frame of
        // 0.03999 s the interval isn't over, after two it is. A tolerance of more than 10 us in
        // the comparison would give 10 shots instead.
        EXPECT_EQ(Hold(10, c.frameTime), c.shotsInTenFrames) << "frames of " << c.frameTime << " s";
        trigger->held = false;
        engine::Scene::Destroy(aircraft);
        w.Step(1, c.frameTime);
    }
}

TEST_F(GunTest, FirstPressFiresAtOnceAndAtMostOneShotPerFrame) {
    // The interval is 0.001 s, so a 0.02 s frame spans twenty of them and still yields one shot.
    Gun([](FighterMachineGunSystem& g) { g.openFireFPS = 1000; });
    w.Step(1);
    EXPECT_EQ(Hold(1), 1);
    EXPECT_EQ(Hold(9), 9);
}

TEST_F(GunTest, SpreadStaysWithinTheMuzzleOffset) {
    Gun([&](FighterMachineGunSystem& g) {
        g.openFirePosRandomOffset = 0.5f;
        g.openFireEffect = PooledTemplate<StandInEffect>("Flash");
        g.bulletInfinite = true;
        g.maxHeat = 1000.0f;
    });
    // Turning the aircraft shows that the spread follows the muzzle's own axes. An offset of 0.5
    // along world x would appear here as about 0.25 in local z, and the z check would fail.
    aircraft->GetTransform()->SetRotation(engine::AngleAxis(30.0f, Vector3(0, 1, 0)));
    w.Step(1);
    // Both ranges start inverted and outside the allowed 0.5, so the first shot replaces all four
    // values.
    float minX = 1, maxX = -1, minY = 1, maxY = -1;
    trigger->held = true;
    for (int i = 0; i < 100; ++i) {
        w.Step(2); // 50 frames/s, 25 shots/s: one shot every other frame
        // The flash rides on the muzzle: its local position is the shot point.
        std::vector<StandInEffect*> flashes;
        muzzle->GetComponentsInChildren<StandInEffect>(flashes);
        ASSERT_FALSE(flashes.empty());
        const Vector3 p = flashes.back()->GetTransform()->LocalPosition();
        EXPECT_LE(std::fabs(p.x), 0.5f + 1e-4f);
        EXPECT_LE(std::fabs(p.y), 0.5f + 1e-4f);
        EXPECT_NEAR(p.z, 0.0f, 1e-4f);
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
        // Returning the flashes each round leaves the newest one alone under the muzzle next time,
        // so back() can't pick an old shot.
        for (StandInEffect* f : flashes) f->Recycle();
    }
    EXPECT_EQ(gun->ShotCount(), 100);
    // The spread is really used, on both sides of both axes.
    EXPECT_LT(minX, -0.3f);
    EXPECT_GT(maxX, 0.3f);
    EXPECT_LT(minY, -0.3f);
    EXPECT_GT(maxY, 0.3f);
}

// Firing at right angles to the flight path keeps the two parts of the velocity apart: the round's
// own 300 shows in x and the aircraft's 100 in z.
TEST_F(GunTest, BulletsLeaveAlongTheMuzzleWithTheAircraftsVelocity) {
    Gun([](FighterMachineGunSystem& g) { g.openFirePosRandomOffset = 0.0f; });
    auto* mover = aircraft->AddComponent<Mover>();
    mover->velocity = Vector3(0, 0, 100);
    muzzle->GetTransform()->SetLocalRotation(engine::AngleAxis(90.0f, Vector3(0, 1, 0))); // fires along +x
    w.Step(5);
    EXPECT_NEAR(gun->FighterCurrentVelocity().z, 100.0f, 1e-2f);
    Hold(1);
    std::vector<Bullet*> bullets;
    w.Scene().FindComponents(bullets);
    ASSERT_EQ(bullets.size(), 1u);
    const Vector3 v = bullets[0]->Body()->Velocity();
    EXPECT_NEAR(v.x, 300.0f, 1e-2f);
    EXPECT_NEAR(v.z, 100.0f, 1e-2f);
    EXPECT_EQ(bullets[0]->Owner(), aircraft);
}

// Five rounds at 25 per second are gone after about 0.2 s, yet holding the button goes on heating
// the empty gun for the rest of the second.
TEST_F(GunTest, AmmunitionCountsDownToZeroAndTheGunStillHeats) {
    Gun([](FighterMachineGunSystem& g) { g.bulletMaxNum = 5; });
    auto* text = UIElement("Bullets")->AddComponent<engine::Text>();
    gun->machineGunHUDInfo.bulletNumText = text;
    w.Step(1);
    EXPECT_EQ(gun->BulletCurrentNum(), 5);
    EXPECT_EQ(Hold(50), 5);
    EXPECT_EQ(gun->BulletCurrentNum(), 0);
    EXPECT_EQ(text->GetText(), "0");
    // Held for a second: net heating 3 - 2 per second.
    EXPECT_NEAR(gun->CurrentHeat(), 1.0f, 0.05f);
    EXPECT_TRUE(gun->OpenFireAudioSource() == nullptr);
}

TEST_F(GunTest, StockBelowZeroIsZeroAndInfiniteNeverRunsOut) {
    Gun([](FighterMachineGunSystem& g) { g.bulletMaxNum = -3; });
    w.Step(1);
    EXPECT_EQ(gun->bulletMaxNum, 0);
    EXPECT_EQ(Hold(10), 0);
    engine::Scene::Destroy(aircraft);
    w.Step(1);

    Gun([](FighterMachineGunSystem& g) {
        g.bulletMaxNum = 2;
        g.bulletInfinite = true;
    });
    auto* text = UIElement("Bullets")->AddComponent<engine::Text>();
    gun->machineGunHUDInfo.bulletNumText = text;
    w.Step(1);
    EXPECT_EQ(Hold(50), 25);
    // After 25 shots from a stock of 2 the count rests at 1, so an endless gun does not run into
    // the empty state.
    EXPECT_EQ(gun->BulletCurrentNum(), 1);
    EXPECT_EQ(text->GetText(), "\xE2\x88\x9E");
}

// Held, the gun gains 3 - 2 = 1 heat per second and reaches the default limit of 10 after ten
// seconds; blocked, it loses 2 per second and needs five to reach 0.
TEST_F(GunTest, HeldGunOverheatsAfterTenSecondsAndIsBlockedForFive) {
    Gun([](FighterMachineGunSystem& g) { g.bulletInfinite = true; });
    w.Step(1);
    trigger->held = true;
    // The 20 s limit on both loops ends the test with a failure instead of hanging if the state
    // never changes.
    const double start = Now();
    while (!gun->IsOverHeat() && Now() - start < 20.0) w.Step(1);
    ASSERT_TRUE(gun->IsOverHeat());
    EXPECT_NEAR(Now() - start, 10.0, 0.05);
    EXPECT_GE(gun->CurrentHeat(), gun->maxHeat - 0.1f);

    // Overheated: no shots while held, heat falls at CDSpeed.
    const double blocked = Now();
    const int shots = gun->ShotCount();
    while (gun->IsOverHeat() && Now() - blocked < 20.0) {
        EXPECT_EQ(gun->ShotCount(), shots);
        w.Step(1);
    }
    EXPECT_NEAR(Now() - blocked, 5.0, 0.05);
    // Cool again: the held button fired in that very frame and heats from 0.
    EXPECT_EQ(gun->ShotCount(), shots + 1);
    // This is 0.06, one full frame of heating. The net gain of 0.02 doesn't apply, because the
    // cooling has already stopped at 0.
    EXPECT_NEAR(gun->CurrentHeat(), 3.0f * 0.02f, 1e-4f);
}

TEST_F(GunTest, ReleasedGunCoolsToZeroAndNeverBelow) {
    Gun();
    w.Step(1);
    Hold(100); // 2 s: heat 2
    EXPECT_NEAR(gun->CurrentHeat(), 2.0f, 0.05f);
    trigger->held = false;
    w.Step(25); // 0.5 s at 2 per second
    EXPECT_NEAR(gun->CurrentHeat(), 1.0f, 0.05f);
    w.Step(100);
    EXPECT_FLOAT_EQ(gun->CurrentHeat(), 0.0f);
    EXPECT_FALSE(gun->IsOverHeat());
}

TEST_F(GunTest, SoundLoopsWhileHeldEvenWithoutBulletsAndStopsWhenOverheatedOrReleased) {
    Gun([](FighterMachineGunSystem& g) {
        g.openFireAudio = engine::AudioClip::Create("Burst", std::vector<float>(22050, 0.1f), 1, 22050);
        g.bulletMaxNum = 0;
        // With 2 - 1 = 1 net heat per second and a limit of 0.5, the gun overheats after about 25
        // held frames.
        g.maxHeat = 0.5f;
        g.heatingSpeed = 2.0f;
        g.CDSpeed = 1.0f;
    });
    engine::AudioSource* source = gun->OpenFireAudioSource();
    ASSERT_NE(source, nullptr);
    EXPECT_EQ(source->GetObject(), muzzle);
    EXPECT_TRUE(source->loop);
    EXPECT_FLOAT_EQ(source->dopplerLevel, 0.0f);
    EXPECT_FLOAT_EQ(source->spatialBlend, 1.0f);
    EXPECT_FLOAT_EQ(source->minDistance, 500.0f);
    EXPECT_FLOAT_EQ(source->maxDistance, 2000.0f);
    w.Step(1);
    EXPECT_FALSE(source->IsPlaying());
    Hold(5);
    EXPECT_TRUE(source->IsPlaying());
    Hold(22); // net +1 per second: overheated after 0.5 s
    EXPECT_TRUE(gun->IsOverHeat());
    EXPECT_FALSE(source->IsPlaying());
    trigger->held = false;
    w.Step(100);
    Hold(2);
    EXPECT_TRUE(source->IsPlaying());
    trigger->held = false;
    w.Step(1);
    EXPECT_FALSE(source->IsPlaying());
}

TEST_F(GunTest, NoRateNoShotsAndNoCrash) {
    engine::LogCapture cap;
    // A rate of 0 gives no usable interval (1 / 0), so the gun must report it and hold fire
    // instead of shooting every frame.
    Gun([](FighterMachineGunSystem& g) { g.openFireFPS = 0; });
    w.Step(1);
    EXPECT_EQ(Hold(20), 0);
    EXPECT_FALSE(cap.Errors().empty());
}

// Both references are cleared by the callback, after Gun() has filled them and before the gun
// wakes. Two errors over 21 frames mean that each gap is reported once and not every frame, and
// the stock of 1000 stays whole since nothing was fired.
TEST_F(GunTest, MissingMuzzleOrBulletIsReportedAndFiresNothing) {
    engine::LogCapture cap;
    Gun([](FighterMachineGunSystem& g) {
        g.openFirePoint = nullptr;
        g.bulletPrefab = nullptr;
    });
    w.Step(1);
    EXPECT_EQ(Hold(20), 0);
    EXPECT_EQ(gun->BulletCurrentNum(), 1000);
    EXPECT_EQ(cap.Errors().size(), 2u);
}

class GunHUDTest : public GunTest {
protected:
    void SetUp() override {
        Gun([](FighterMachineGunSystem& g) { g.bulletInfinite = true; });
        auto& hud = gun->machineGunHUDInfo;
        hud.fireGunPanel = UIElement("FireGunPanel")->GetComponent<engine::RectTransform>();
        hud.crossHairImage = UIElement("CrossHair", hud.fireGunPanel->GetObject())->AddComponent<engine::Image>();
        hud.heatImage = UIElement("Heat")->AddComponent<engine::Image>();
        hud.overheatWarningText = UIElement("Warning", hud.fireGunPanel->GetObject())->AddComponent<engine::Text>();
        hud.crossHairImageNormalColor = engine::Color(0, 1, 0, 1);
        hud.crossHairImageOverheatColor = engine::Color(1, 0, 0, 1);
        hud.HeatImageNormalColor = engine::Color(0, 0, 1, 1);
        hud.HeatImageOverheatColor = engine::Color(1, 1, 0, 1);
        hud.fireGunPanel->GetObject()->SetActive(false);
        w.Step(1);
    }
    FighterMachineGunSystem::MachineGunHUDInfo& Hud() { return gun->machineGunHUDInfo; }
    // ActiveSelf() reads the warning's own flag, which does not change when the parent panel is
    // hidden.
    bool WarningShown() { return Hud().overheatWarningText->GetObject()->ActiveSelf(); }
};

TEST_F(GunHUDTest, PanelFollowsTheButtonAndGaugeShowsThreeQuartersAtMaxHeat) {
    EXPECT_FALSE(Hud().fireGunPanel->GetObject()->ActiveSelf());
    Hold(2);
    EXPECT_TRUE(Hud().fireGunPanel->GetObject()->ActiveSelf());
    EXPECT_EQ(Hud().crossHairImage->GetColor(), Hud().crossHairImageNormalColor);
    EXPECT_EQ(Hud().heatImage->GetColor(), Hud().HeatImageNormalColor);
    EXPECT_FALSE(WarningShown());
    // With the 2 frames before, this is 252 frames or 5.04 heat, and 5.04 / 10 * 0.75 gives a fill
    // of 0.378.
    Hold(250); // 5 s: heat 5 of 10
    EXPECT_NEAR(Hud().heatImage->FillAmount(), 0.375f, 0.01f);
    while (!gun->IsOverHeat()) w.Step(1);
    w.Step(1);
    EXPECT_NEAR(Hud().heatImage->FillAmount(), 0.75f, 0.01f);
    EXPECT_LE(Hud().heatImage->FillAmount(), 0.75f);
    EXPECT_EQ(Hud().crossHairImage->GetColor(), Hud().crossHairImageOverheatColor);
    EXPECT_EQ(Hud().heatImage->GetColor(), Hud().HeatImageOverheatColor);
    trigger->held = false;
    w.Step(1);
    EXPECT_FALSE(Hud().fireGunPanel->GetObject()->ActiveSelf());
}

TEST_F(GunHUDTest, OverheatWarningBlinksOnlyWhileThePanelIsShown) {
    trigger->held = true;
    while (!gun->IsOverHeat()) w.Step(1);
    // Record the warning's state over 2 s of held, overheated fire.
    std::vector<bool> shown;
    // These 2 s and the 41 frames after release stay well within the 5 s block, so the gun is
    // overheated throughout.
    for (int i = 0; i < 100; ++i) {
        w.Step(1);
        shown.push_back(WarningShown());
    }
    int toggles = 0;
    size_t lastToggle = 0;
    std::vector<size_t> runs;
    for (size_t i = 1; i < shown.size(); ++i)
        if (shown[i] != shown[i - 1]) {
            // The stretch before the first toggle is left out because recording may begin in the
            // middle of a blink.
            if (toggles > 0) runs.push_back(i - lastToggle);
            ++toggles, lastToggle = i;
        }
    // Half-period 0.25 s at 50 frames/s: a toggle every 13 frames (> 0.25 s).
    EXPECT_GE(toggles, 6);
    for (size_t r : runs) EXPECT_EQ(r, 13u);
    // Released while still overheated: the panel hides and the warning stops changing.
    trigger->held = false;
    w.Step(1);
    const bool frozen = WarningShown();
    for (int i = 0; i < 40; ++i) {
        w.Step(1);
        EXPECT_EQ(WarningShown(), frozen);
    }
    // Still overheated here, so the blinking stopped because of the release and not because the
    // gun cooled.
    EXPECT_TRUE(gun->IsOverHeat());
}

} // namespace

// The player aircraft's own gun, from its template: fires the player rounds
// from the model's gun point and hits what is ahead.

namespace {

TEST_F(GunTest, PlayerAircraftGunFiresItsRoundsFromTheGunPoint) {
    engine::RegisterRenderTypes();
    engine::RegisterParticleTypes();
    engine::RegisterAudioTypes();
    RegisterAircraftTypes();
    SceneObject* jet = player_aircraft::Spawn(w.Scene(), "F18", Vector3(0, 1000, 0), engine::Quaternion(1, 0, 0, 0));
    ASSERT_NE(jet, nullptr);
    auto* g = jet->GetComponent<FighterMachineGunSystem>();
    ASSERT_NE(g, nullptr);
    ASSERT_NE(g->openFirePoint, nullptr);
    EXPECT_EQ(g->openFirePoint->GetObject()->Name(), "GunFirePoint");
    EXPECT_NE(g->OpenFireAudioSource(), nullptr);
    // A plate 40 m wide at 300 m leaves room for the spread, so every round should hit it.
    SceneObject* target = Box("Target", Vector3(0, 1000, 300), Vector3(40, 40, 1), weapon_layers::ENEMY);
    w.Step(2);
    for (int i = 0; i < 10; ++i) {
        // The test calls FireGun itself, since Gun() was not used and the fixture's gun and
        // trigger are null. Firing every other frame gives about 5 shots in 10 frames.
        g->FireGun(true);
        w.Step(1);
    }
    EXPECT_GE(g->ShotCount(), 4);
    w.Step(50);
    EXPECT_GE(target->GetComponent<StandInLife>()->hits, 4);
    EXPECT_EQ(target->GetComponent<StandInLife>()->hits, g->ShotCount());
}

} // namespace
