// The built touch layout: the thrust slider springs back when the thumb lets
// go, and the elements that cross over for left hands keep their picture and
// move to the mirrored place (and back), a value between the stops changing
// nothing.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "engine/data/Preferences.h"
#include "engine/input/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "game/aircraft/RegisterAircraft.h"
#include "game/aircraft/controls/HandedPlacement.h"
#include "game/aircraft/controls/TouchControlsBuilder.h"
#include "game/aircraft/input/FighterMobileInputSystem.h"
#include "game/weapons/RegisterWeapons.h"
#include "tests/game/aircraft/controls/ControlsTestSupport.h"

using namespace engine;

namespace {

class TouchControlsTest : public controls_test::ControlsWorld {
protected:
    void SetUp() override {
        ControlsWorld::SetUp();
        RegisterAircraftTypes();
        RegisterWeaponTypes();
        m_Dir = std::filesystem::temp_directory_path() /
                ("aeroduel-touch-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) + "-" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(m_Dir);
        Preferences::SetStorageDirectory(m_Dir.string());
        Preferences::DeleteAll();
    }
    void TearDown() override {
        Preferences::SetStorageDirectory("");
        std::filesystem::remove_all(m_Dir);
        ControlsWorld::TearDown();
    }

    std::filesystem::path m_Dir;
};

} // namespace

TEST_F(TouchControlsTest, TheThrustSliderSpringsBackWhenLetGo) {
    SceneObject* jet = w.Create("Jet");
    auto* input = AddConfigured<FighterMobileInputSystem>(jet, [](FighterMobileInputSystem*) {});
    ASSERT_TRUE(touch_controls::ConfigureTouchControls(w.Scene(), jet));
    input->ActiveMobileInput(true);
    w.Step();
    // The slider stands 330 high at x 78, its centre 215 up from the bottom.
    Input::TouchBegin(1, {78, 90});
    w.Step();
    Input::TouchMove(1, {78, 340});
    w.Step(2);
    EXPECT_GT(input->ThrustSlider->Value(), 0.8f);
    EXPECT_GT(input->SpeedControlInput(), 0.8f);
    Input::TouchEnd(1, {78, 340});
    w.Step(2);
    EXPECT_EQ(input->ThrustSlider->Value(), 0.0f);
    EXPECT_EQ(input->SpeedControlInput(), 0.0f);

    // A tap without a drag lets go as well.
    Input::TouchBegin(2, {78, 300});
    w.Step();
    EXPECT_GT(input->ThrustSlider->Value(), 0.5f);
    Input::TouchEnd(2, {78, 300});
    w.Step();
    EXPECT_EQ(input->ThrustSlider->Value(), 0.0f);
}

TEST_F(TouchControlsTest, HandedPlacementCrossesOverAndBack) {
    // A read-out in the bottom-right corner, 20 in and 15 up.
    RectTransform* rt = Element("Readout", nullptr, {220, 90}, {-130, 60}, {1, 0}, {1, 0});
    auto* placement = rt->GetObject()->AddComponent<HandedPlacement>();
    w.Step();
    EXPECT_FALSE(placement->IsMirrored());
    EXPECT_EQ(rt->AnchoredPosition(), Vector2(-130, 60));

    Preferences::SetFloat("HandeNess", 1.0f);
    w.Step();
    EXPECT_TRUE(placement->IsMirrored());
    EXPECT_EQ(rt->AnchorMin(), Vector2(0, 0));
    EXPECT_EQ(rt->AnchorMax(), Vector2(0, 0));
    EXPECT_EQ(rt->AnchoredPosition(), Vector2(130, 60));
    EXPECT_EQ(rt->GetTransform()->LocalScale().x, 1.0f); // the picture is not flipped

    Preferences::SetFloat("HandeNess", 0.5f); // a slider between its stops
    w.Step();
    EXPECT_TRUE(placement->IsMirrored());
    EXPECT_EQ(rt->AnchoredPosition(), Vector2(130, 60));

    Preferences::SetFloat("HandeNess", 0.0f);
    w.Step();
    EXPECT_FALSE(placement->IsMirrored());
    EXPECT_EQ(rt->AnchorMin(), Vector2(1, 0));
    EXPECT_EQ(rt->AnchoredPosition(), Vector2(-130, 60));
}
