// The player aircraft's gun HUD as a scene builds it: every element of the
// gun's HUD settings set, the state display handed to the touch input, the
// gun panel to the camera; holding the gun shows the cross-hair over the
// rounds' path, fills the gauge to its limit mark and blinks the overheat
// warning. And the template's pass-through guard.

#include <gtest/gtest.h>

#include "engine/audio/RegisterAudio.h"
#include "engine/render/Camera.h"
#include "engine/render/RegisterParticles.h"
#include "engine/render/RegisterRender.h"
#include "engine/render/Screen.h"
#include "engine/physics/BoxCollider.h"
#include "engine/input/Input.h"
#include "engine/input/RegisterInput.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RegisterUI.h"
#include "engine/ui/UIModule.h"
#include "game/aircraft/PlayerAircraft.h"
#include "game/aircraft/RegisterAircraft.h"
#include "game/aircraft/camera/FighterCameraSystem.h"
#include "game/aircraft/hud/HUDBuilder.h"
#include "game/aircraft/input/FighterMobileInputSystem.h"
#include "game/core/LayerMask.h"
#include "game/displays/OutlinedText.h"
#include "game/displays/RegisterDisplays.h"
#include "game/weapons/DontGoThroughThings.h"
#include "game/weapons/hud/GunHUD.h"
#include "game/weapons/hud/MachineGunStateUISettings.h"
#include "tests/game/weapons/GunTestWorld.h"

using namespace weapons_test;

namespace {

// Builds the player's jet with its complete HUD and checks the gun's display from the wiring to
// what it shows while firing. The constructor spawns the jet, gives it a main camera and has the
// HUD configured on it; the tests then read the gun's HUD settings, the touch input and the camera
// system, which share the same panels and texts. Input goes in as key state and takes effect when
// the world is stepped.
class PlayerGunHUDTest : public GunTestWorld {
protected:
    // The order matters: component types are registered before Spawn creates the jet from them,
    // and the tagged main camera is in place before ConfigureHUD runs. Input is reset first, so a
    // key held by an earlier test does not fire the gun here. The HUD result is checked with
    // EXPECT because gtest's ASSERT macros cannot be used in a constructor.
    PlayerGunHUDTest() {
        engine::RegisterRenderTypes();
        engine::RegisterParticleTypes();
        engine::RegisterAudioTypes();
        engine::RegisterUITypes();
        RegisterDisplayTypes();
        RegisterAircraftTypes();
        engine::Screen::SetSize(1280, 720);
        engine::InstallUIModule();
        engine::Input::Reset();
        engine::InstallInputModule();
        jet = player_aircraft::Spawn(w.Scene(), "F18", Vector3(0, 1000, 0), engine::Quaternion(1, 0, 0, 0));
        camera = jet->GetComponent<FighterCameraSystem>();
        SceneObject* cam = w.Create("Main Camera", camera->camera_Parent);
        cam->SetTag("MainCamera");
        cam->AddComponent<engine::Camera>();
        EXPECT_TRUE(hud::ConfigureHUD(w.Scene(), jet));
        gun = jet->GetComponent<FighterMachineGunSystem>();
    }

    SceneObject* jet = nullptr;
    FighterCameraSystem* camera = nullptr;
};

// The pointers are asserted before anything is read through them. Normal and overheat colours must
// differ, or the change would be invisible to the player.
TEST_F(PlayerGunHUDTest, SceneHUDWiresEveryGunElementAndHandsThePanelsOn) {
    const auto& h = gun->machineGunHUDInfo;
    ASSERT_NE(h.fireGunPanel, nullptr);
    ASSERT_NE(h.crossHairImage, nullptr);
    ASSERT_NE(h.heatImage, nullptr);
    ASSERT_NE(h.overheatWarningText, nullptr);
    ASSERT_NE(h.bulletNumText, nullptr);
    EXPECT_NE(h.crossHairImageNormalColor, h.crossHairImageOverheatColor);
    EXPECT_NE(h.HeatImageNormalColor, h.HeatImageOverheatColor);
    EXPECT_NE(dynamic_cast<OutlinedText*>(h.bulletNumText), nullptr);

    auto* touch = jet->GetComponent<FighterMobileInputSystem>();
    ASSERT_NE(touch->machineGunStateUISettings, nullptr);
    MachineGunStateUISettings* state = touch->machineGunStateUISettings;
    // The touch input's display and the gun share one text object, so the count the gun writes is
    // also the one that SetColor tints.
    EXPECT_EQ(state->bulletNum, h.bulletNumText);
    EXPECT_EQ(state->bulletUIParent->GetTransform()->Children().size(), size_t(GUN_HUD_BULLET_SYMBOLS));
    state->SetColor(true);
    EXPECT_EQ(state->bulletNum->GetColor(), state->bulletColorMobile);
    state->SetColor(false);
    EXPECT_EQ(state->bulletNum->GetColor(), state->bulletColor);

    ASSERT_NE(camera->mGPanel, nullptr);
    ASSERT_NE(camera->speedPanel, nullptr);
    w.Step(1);
    // Each call moves on to the next view. Three reach the front view, where both panels are
    // hidden by alpha, and a fourth leads to a view that shows the gun panel again. The steps in
    // between let the camera system apply the change.
    for (int i = 0; i < 3; ++i) camera->ChangeViewInterface(); // the front view
    w.Step(1);
    EXPECT_EQ(camera->mGPanel->alpha, 0.0f);
    EXPECT_EQ(camera->speedPanel->alpha, 0.0f);
    camera->ChangeViewInterface();
    w.Step(1);
    EXPECT_EQ(camera->mGPanel->alpha, 1.0f);
}

// Follows one long burst: panel hidden and count full, then firing up to overheating, the warning,
// and the release. The settings are held by reference, so each check sees the current state.
TEST_F(PlayerGunHUDTest, HeldGunShowsTheSightOverThePathFillsTheGaugeAndBlinksTheWarning) {
    const auto& h = gun->machineGunHUDInfo;
    w.Step(2);
    EXPECT_FALSE(h.fireGunPanel->GetObject()->ActiveSelf());
    EXPECT_EQ(h.bulletNumText->GetText(), std::to_string(gun->bulletMaxNum));
    bool warned = false;
    // The gun button, through the aircraft's own keyboard input.
    engine::Input::SetKey(engine::Key::LeftControl, true);
    // Holds the key for as long as it takes to overheat, at most 600 steps, so a gun that stays
    // cool fails the ASSERT below.
    for (int i = 0; i < 50 * 12 && !gun->IsOverHeat(); ++i) w.Step(1);
    ASSERT_TRUE(gun->IsOverHeat());
    w.Step(1);
    EXPECT_NEAR(h.heatImage->FillAmount(), FighterMachineGunSystem::HEAT_GAUGE_FULL_FILL, 0.02f);
    EXPECT_TRUE(h.fireGunPanel->GetObject()->ActiveSelf());
    // In the chase view the rounds' path lies ahead of the jet: the sight is near the middle of the screen.
    const engine::Vector2 at = h.fireGunPanel->AnchoredPosition();
    // Anchored positions count from the middle of the 1280x720 screen, so the limits compare with
    // half sizes of 640 and 360. The vertical one is wider, as the chase camera need not look
    // straight along the rounds' path.
    EXPECT_LT(std::abs(at.x), 40.0f);
    EXPECT_LT(std::abs(at.y), 200.0f);
    EXPECT_LT(std::stoi(h.bulletNumText->GetText()), gun->bulletMaxNum);
    // The warning blinks, so a single frame could catch it switched off; being visible in one of
    // 40 frames is enough.
    for (int i = 0; i < 40; ++i) {
        w.Step(1);
        warned = warned || h.overheatWarningText->GetObject()->ActiveSelf();
    }
    EXPECT_TRUE(warned);
    EXPECT_EQ(h.crossHairImage->GetColor(), h.crossHairImageOverheatColor);
    engine::Input::SetKey(engine::Key::LeftControl, false);
    w.Step(1);
    EXPECT_FALSE(h.fireGunPanel->GetObject()->ActiveSelf());
}

// The guard's bounds must match the jet's collider. Its mask has to contain layer 0 but not the
// jet's own layer, as otherwise its checks could find the jet itself.
TEST_F(PlayerGunHUDTest, TemplateCarriesAPassThroughGuardForTheGround) {
    auto* guard = jet->GetComponent<DontGoThroughThings>();
    ASSERT_NE(guard, nullptr);
    const Vector3 box = jet->GetComponent<engine::BoxCollider>()->Size();
    EXPECT_EQ(guard->bounds.size, box);
    EXPECT_TRUE(LayerInMask(0, guard->DontGoThroughLayerMask));
    EXPECT_FALSE(LayerInMask(jet->Layer(), guard->DontGoThroughLayerMask));
}

} // namespace
