// The settings panel's music row: opens on the stored volume, stores each
// change at once and shows it as a percentage.
#include <gtest/gtest.h>

#include "engine/core/Core.h"
#include "engine/data/Preferences.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/content/sounds/MusicPlayer.h"
#include "game/flow/settings/MusicVolumeSetting.h"
#include "tests/support/TestWorld.h"

using namespace engine;

TEST(MusicVolumeSettingTest, OpensOnTheStoredVolumeAndStoresEachChange) {
    Preferences::DeleteAll();
    Preferences::SetFloat(content::MusicPlayer::VOLUME_PREF, 0.25f);
    testing_support::TestWorld w;
    SceneObject* row = w.Create("MusicRow");
    row->SetActive(false);
    auto* slider = w.Create("Slider", row)->AddComponent<Slider>();
    slider->SetMinValue(0.0f);
    slider->SetMaxValue(1.0f);
    auto* text = w.Create("Value", row)->AddComponent<Text>();
    auto* setting = row->AddComponent<MusicVolumeSetting>();
    setting->slider = slider;
    setting->valueText = text;
    row->SetActive(true);
    w.Step();
    EXPECT_FLOAT_EQ(slider->Value(), 0.25f);
    EXPECT_EQ(text->GetText(), "25%");

    slider->SetValue(0.8f);
    EXPECT_FLOAT_EQ(Preferences::GetFloat(content::MusicPlayer::VOLUME_PREF), 0.8f);
    EXPECT_EQ(text->GetText(), "80%");
    setting->StoreMusicVolume(3.0f); // from a scene event, beyond the slider: clamped
    EXPECT_EQ(text->GetText(), "100%");
    Preferences::DeleteAll();
}
