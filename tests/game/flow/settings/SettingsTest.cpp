// The settings panel and the quality button: what they show for absent and
// stored preferences, what they store on change, and the quality cycle.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include <unistd.h>
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/data/Preferences.h"
#include "engine/render/QualitySettings.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/flow/settings/Quality.h"
#include "game/flow/settings/RegisterSettings.h"
#include "game/flow/settings/Settings.h"
#include "tests/support/TestWorld.h"

using namespace engine;

namespace {

// Shared by the settings and the quality tests under two names. It resets the state that outlives
// a single test: the preferences, the quality level and the forced accelerometer.
class PreferencesSandbox : public ::testing::Test {
protected:
    void SetUp() override {
        RegisterSettingsTypes();
        m_Dir = std::filesystem::temp_directory_path() /
                ("aeroduel_settings_" + std::to_string(::getpid()) + "_" +
                 std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(m_Dir);
        std::filesystem::create_directories(m_Dir);
        // The folder is chosen first, so that the deletion empties this folder and not the storage
        // used before.
        Preferences::SetStorageDirectory(m_Dir.string());
        Preferences::DeleteAll();
        QualitySettings::Reset();
        // Forced on, so the gyro rows do not depend on the machine running the tests.
        Settings::ForceAccelerometer(true);
    }
    void TearDown() override {
        // The forced answer is static and would otherwise reach tests that run later in the same
        // process.
        Settings::ClearForcedAccelerometer();
        QualitySettings::Reset();
        // Storage leaves the folder before the folder is deleted; a deletion that fails is ignored
        // rather than thrown.
        Preferences::SetStorageDirectory("");
        std::error_code ec;
        std::filesystem::remove_all(m_Dir, ec);
    }
    // Reads the file again, as the next run of the game would.
    void Reload() { Preferences::SetStorageDirectory(m_Dir.string()); }

    std::filesystem::path m_Dir;
};

Slider* MakeSlider(testing_support::TestWorld& w, const char* name, float min, float max, bool whole) {
    Slider* s = w.Create(name)->AddComponent<Slider>();
    s->SetMinValue(min);
    s->SetMaxValue(max);
    s->SetWholeNumbers(whole);
    return s;
}

Text* MakeText(testing_support::TestWorld& w, const char* name) { return w.Create(name)->AddComponent<Text>(); }

// A complete panel with the suggested slider ranges.
Settings* MakePanel(testing_support::TestWorld& w) {
    // The fields are filled in after the component was added, so a caller steps one frame before
    // it reads what the panel shows.
    Settings* s = w.Create("Settings")->AddComponent<Settings>();
    s->rollSensivitySlider = MakeSlider(w, "Roll", 0.1f, 2.0f, false);
    s->rollSensivityText = MakeText(w, "RollText");
    s->pitchSensivitySlider = MakeSlider(w, "Pitch", 0.1f, 2.0f, false);
    s->pitchSensivityText = MakeText(w, "PitchText");
    s->enableGyroSlider = MakeSlider(w, "Gyro", 0.0f, 1.0f, true);
    s->pitchOffsetSlider = MakeSlider(w, "Offset", 0.0f, 60.0f, false);
    s->gyroStateText = MakeText(w, "GyroText");
    s->pitchOffsetText = MakeText(w, "OffsetText");
    // Section and offset row are separate objects because they are hidden by different rules: the
    // row can be hidden while the section shows.
    s->gyroSettings = w.Create("GyroSection");
    s->gyroPitchOffset = w.Create("OffsetRow");
    s->handenessSlider = MakeSlider(w, "Hand", 0.0f, 1.0f, false); // continuous on purpose
    s->handenessText = MakeText(w, "HandText");
    s->cockpitViewSlider = MakeSlider(w, "Cockpit", 0.0f, 1.0f, true);
    s->cockpitViewText = MakeText(w, "CockpitText");
    s->mainMenuButton = w.Create("MainMenuButton");
    return s;
}

using SettingsTest = PreferencesSandbox;

TEST_F(SettingsTest, AbsentKeysShowAndStoreThePanelDefaults) {
    // The world's name matters to the panel: in "MainMenu" the menu button and the offset row are
    // hidden, in "F18" the button shows.
    testing_support::TestWorld w("F18");
    Settings* s = MakePanel(w);
    w.Step();

    EXPECT_FLOAT_EQ(s->rollSensivitySlider->Value(), 1.0f);
    EXPECT_FLOAT_EQ(s->pitchSensivitySlider->Value(), 1.0f);
    EXPECT_FLOAT_EQ(s->enableGyroSlider->Value(), 0.0f);
    EXPECT_FLOAT_EQ(s->pitchOffsetSlider->Value(), 30.0f);
    EXPECT_FLOAT_EQ(s->handenessSlider->Value(), 0.0f);
    EXPECT_FLOAT_EQ(s->cockpitViewSlider->Value(), 0.0f);
    EXPECT_EQ(s->rollSensivityText->GetText(), "100%");
    EXPECT_EQ(s->pitchSensivityText->GetText(), "100%");
    EXPECT_EQ(s->gyroStateText->GetText(), "OFF");
    EXPECT_EQ(s->pitchOffsetText->GetText(), "30\u00B0");
    EXPECT_EQ(s->handenessText->GetText(), "right");
    EXPECT_EQ(s->cockpitViewText->GetText(), "Seat");
    EXPECT_TRUE(s->mainMenuButton->ActiveSelf());
    EXPECT_TRUE(s->gyroSettings->ActiveSelf());
    // The offset row follows the gyro setting, which is off by default; the section holding the
    // switch stays visible.
    EXPECT_FALSE(s->gyroPitchOffset->ActiveSelf());

    // The touch input reads an absent sensitivity as 0: the shown defaults are stored.
    Reload();
    // The fallback of -1 tells a stored 0 from a missing key, which matters for the settings whose
    // default is 0.
    EXPECT_FLOAT_EQ(Preferences::GetFloat("RollSensivity", -1), 1.0f);
    EXPECT_FLOAT_EQ(Preferences::GetFloat("PitchSensivity", -1), 1.0f);
    EXPECT_FLOAT_EQ(Preferences::GetFloat("UseGyroSystem", -1), 0.0f);
    EXPECT_FLOAT_EQ(Preferences::GetFloat("PitchOffset", -1), 30.0f);
    EXPECT_FLOAT_EQ(Preferences::GetFloat("HandeNess", -1), 0.0f);
    EXPECT_FLOAT_EQ(Preferences::GetFloat("CockpitView", -1), 0.0f);
}

// The defaults are stored without any panel, and a value already there is kept: 0.3 is not raised
// to 1.0.
TEST_F(SettingsTest, StartUpStoresOnlyTheMissingDefaults) {
    Preferences::SetFloat("PitchSensivity", 0.3f);
    Settings::StoreMissingDefaults();
    Reload();
    EXPECT_FLOAT_EQ(Preferences::GetFloat("RollSensivity", -1), 1.0f);
    EXPECT_FLOAT_EQ(Preferences::GetFloat("PitchSensivity", -1), 0.3f);
    EXPECT_FLOAT_EQ(Preferences::GetFloat("PitchOffset", -1), 30.0f);
    EXPECT_FLOAT_EQ(Preferences::GetFloat("UseGyroSystem", -1), 0.0f);
    // Quality is left out of the defaults, so the absence of the key still means that the player
    // has not chosen.
    EXPECT_FALSE(Preferences::HasKey("pPQuality"));
}

// The preferences are stored before the panel is made, so this covers opening on existing values
// rather than changing them.
TEST_F(SettingsTest, StoredValuesPositionTheSlidersAndLabels) {
    Preferences::SetFloat("RollSensivity", 0.5f);
    Preferences::SetFloat("PitchSensivity", 1.25f);
    Preferences::SetFloat("UseGyroSystem", 1.0f);
    Preferences::SetFloat("PitchOffset", 20.0f);
    Preferences::SetFloat("HandeNess", 1.0f);
    Preferences::SetFloat("CockpitView", 1.0f);
    testing_support::TestWorld w("F22");
    Settings* s = MakePanel(w);
    w.Step();

    EXPECT_FLOAT_EQ(s->rollSensivitySlider->Value(), 0.5f);
    EXPECT_FLOAT_EQ(s->pitchOffsetSlider->Value(), 20.0f);
    EXPECT_EQ(s->rollSensivityText->GetText(), "50%");
    EXPECT_EQ(s->pitchSensivityText->GetText(), "125%");
    EXPECT_EQ(s->gyroStateText->GetText(), "ON");
    EXPECT_EQ(s->pitchOffsetText->GetText(), "20\u00B0");
    EXPECT_EQ(s->handenessText->GetText(), "left");
    EXPECT_EQ(s->cockpitViewText->GetText(), "HUD");
    EXPECT_TRUE(s->gyroPitchOffset->ActiveSelf()); // adjustable in a mission's pause menu
}

// The gyro is stored as on, which would show the offset row in a mission, so it is the scene that
// hides it here.
TEST_F(SettingsTest, MainMenuHidesTheMenuButtonAndTheOffsetRow) {
    Preferences::SetFloat("UseGyroSystem", 1.0f);
    testing_support::TestWorld w("MainMenu");
    Settings* s = MakePanel(w);
    w.Step();
    EXPECT_FALSE(s->mainMenuButton->ActiveSelf());
    EXPECT_TRUE(s->gyroSettings->ActiveSelf());
    EXPECT_FALSE(s->gyroPitchOffset->ActiveSelf());
    // Switching off and on again goes through the change handler, which must respect the main menu
    // just as the opening of the panel does.
    s->enableGyroSlider->SetValue(0.0f);
    s->enableGyroSlider->SetValue(1.0f);
    EXPECT_FALSE(s->gyroPitchOffset->ActiveSelf());
}

// The stored gyro setting is on, yet a device without the sensor hides both rows. The menu button
// does not depend on it.
TEST_F(SettingsTest, WithoutAccelerometerTheGyroSectionAndOffsetRowAreHidden) {
    Settings::ForceAccelerometer(false);
    Preferences::SetFloat("UseGyroSystem", 1.0f);
    testing_support::TestWorld w("F35");
    Settings* s = MakePanel(w);
    w.Step();
    EXPECT_FALSE(s->gyroSettings->ActiveSelf());
    EXPECT_FALSE(s->gyroPitchOffset->ActiveSelf());
    EXPECT_TRUE(s->mainMenuButton->ActiveSelf());
}

TEST_F(SettingsTest, SliderChangesAreStoredAndRelabelled) {
    testing_support::TestWorld w("F18");
    Settings* s = MakePanel(w);
    w.Step();

    s->rollSensivitySlider->SetValue(0.5f);
    // The label rounds to whole percent but the store does not: 1.254 reads 125% and is saved as
    // 1.254.
    s->pitchSensivitySlider->SetValue(1.254f);
    s->pitchOffsetSlider->SetValue(12.5f);
    s->enableGyroSlider->SetValue(1.0f);
    s->handenessSlider->SetValue(1.0f);
    s->cockpitViewSlider->SetValue(1.0f);
    EXPECT_EQ(s->rollSensivityText->GetText(), "50%");
    EXPECT_EQ(s->pitchSensivityText->GetText(), "125%");
    EXPECT_EQ(s->pitchOffsetText->GetText(), "12.5\u00B0");
    EXPECT_EQ(s->gyroStateText->GetText(), "ON");
    EXPECT_TRUE(s->gyroPitchOffset->ActiveSelf());
    EXPECT_EQ(s->handenessText->GetText(), "left");
    EXPECT_EQ(s->cockpitViewText->GetText(), "HUD");

    // Rereading the file shows that the changes were written out, not just kept in memory.
    Reload();
    EXPECT_FLOAT_EQ(Preferences::GetFloat("RollSensivity"), 0.5f);
    EXPECT_FLOAT_EQ(Preferences::GetFloat("PitchSensivity"), 1.254f);
    EXPECT_FLOAT_EQ(Preferences::GetFloat("PitchOffset"), 12.5f);
    EXPECT_FLOAT_EQ(Preferences::GetFloat("UseGyroSystem"), 1.0f);
    EXPECT_FLOAT_EQ(Preferences::GetFloat("HandeNess"), 1.0f);
    EXPECT_FLOAT_EQ(Preferences::GetFloat("CockpitView"), 1.0f);

    // Off again, so the row is seen to follow the switch in both directions.
    s->enableGyroSlider->SetValue(0.0f);
    EXPECT_EQ(s->gyroStateText->GetText(), "OFF");
    EXPECT_FALSE(s->gyroPitchOffset->ActiveSelf());
}

// Values between or beyond the two states are stored as they come, but the text keeps its last
// state.
TEST_F(SettingsTest, StateTextsChangeOnlyForExactlyZeroOrOne) {
    testing_support::TestWorld w("F18");
    Settings* s = MakePanel(w);
    w.Step();
    s->handenessSlider->SetValue(1.0f);
    s->handenessSlider->SetValue(0.5f);
    EXPECT_FLOAT_EQ(Preferences::GetFloat("HandeNess"), 0.5f);
    // The text still reads "left" from the 1.0 before; 0.5 neither chose the other side nor
    // cleared it.
    EXPECT_EQ(s->handenessText->GetText(), "left");

    // The setters as scene events call them, with values a slider would not give.
    s->StoreCockpitView(0.3f);
    EXPECT_EQ(s->cockpitViewText->GetText(), "Seat");
    s->StoreUseGyro(2.0f);
    // The 2.0 is stored below although the text stays at OFF, so label and preference can differ
    // after such a call.
    EXPECT_EQ(s->gyroStateText->GetText(), "OFF");
    EXPECT_FLOAT_EQ(Preferences::GetFloat("UseGyroSystem"), 2.0f);
}

// Percentages round to the nearest whole number: 0.996 gives 99.6 and so 100%, while 0.333 gives
// 33%. Small negative values and NaN read 0%, without a minus sign.
TEST(SettingsLabels, PercentAndDegreeTexts) {
    struct Case {
        float value;
        const char* percent;
    };
    for (const Case& c : std::vector<Case>{{1.0f, "100%"},
                                           {0.5f, "50%"},
                                           {1.25f, "125%"},
                                           {0.333f, "33%"},
                                           {0.996f, "100%"},
                                           {-0.001f, "0%"},
                                           {std::nanf(""), "0%"}})
        EXPECT_EQ(Settings::PercentText(c.value), c.percent) << c.value;
    EXPECT_EQ(Settings::DegreesText(30.0f), "30\u00B0");
    // Degrees keep their fraction, unlike percentages.
    EXPECT_EQ(Settings::DegreesText(12.5f), "12.5\u00B0");
    EXPECT_EQ(Settings::DegreesText(-0.0f), "0\u00B0");
    // An infinite angle has no usable text and falls back to zero, as NaN does for percentages.
    EXPECT_EQ(Settings::DegreesText(INFINITY), "0\u00B0");
}

// Two groups of keys behave differently: plane, terrain, weather and quality stay absent, while
// the roll sensitivity shown by the panel is stored again with its default.
TEST_F(SettingsTest, ResetForgetsEveryPreferenceAndShowsTheDefaults) {
    Preferences::SetInt("pPPlane", 2);
    Preferences::SetInt("pPTerrain", 1);
    Preferences::SetInt("pPWeather", 1);
    Preferences::SetInt("pPQuality", 3);
    Preferences::SetFloat("RollSensivity", 0.4f);
    Preferences::SetFloat("HandeNess", 1.0f);
    testing_support::TestWorld w("F18");
    Settings* s = MakePanel(w);
    w.Step();
    // Confirms that the panel stands away from its defaults first; otherwise "right" after the
    // reset would prove nothing.
    ASSERT_EQ(s->handenessText->GetText(), "left");

    s->ResetPreferences();
    Reload();
    for (const char* key : {"pPPlane", "pPTerrain", "pPWeather", "pPQuality"}) EXPECT_FALSE(Preferences::HasKey(key)) << key;
    EXPECT_FLOAT_EQ(s->rollSensivitySlider->Value(), 1.0f);
    EXPECT_EQ(s->rollSensivityText->GetText(), "100%");
    EXPECT_EQ(s->handenessText->GetText(), "right");
    EXPECT_FLOAT_EQ(Preferences::GetFloat("RollSensivity", -1), 1.0f);
}

TEST_F(SettingsTest, QuitAsksTheEngineAndADestroyedPanelLeavesItsSlidersAlone) {
    testing_support::TestWorld w("F18");
    Settings* s = MakePanel(w);
    w.Step();
    // Quitting only sets a request on the engine, so the world can go on stepping below.
    s->QuitGame();
    EXPECT_TRUE(w.Engine().QuitRequested());

    // The pointer is fetched while the panel still exists. The slider is an object of its own and
    // outlives the panel.
    Slider* roll = s->rollSensivitySlider;
    Scene::Destroy(s->GetObject());
    w.Step();
    roll->SetValue(0.7f); // no call into the destroyed panel
    // The 1.0 is the default stored when the panel opened. A listener still attached would have
    // stored 0.7.
    EXPECT_FLOAT_EQ(Preferences::GetFloat("RollSensivity"), 1.0f);
}

using QualityTest = PreferencesSandbox;

// No stored choice: the level picked for the device stands and is shown,
// nothing is stored until the player presses the button.
TEST_F(QualityTest, AbsentIndexKeepsTheDevicesLevelUntilThePlayerChooses) {
    // Stands in for the level chosen for the device before the button exists.
    QualitySettings::SetQualityLevel(2);
    testing_support::TestWorld w("MainMenu");
    Quality* q = w.Create("QualityButton")->AddComponent<Quality>();
    q->buttonText = MakeText(w, "Label");
    w.Step();
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 2);
    EXPECT_EQ(q->buttonText->GetText(), QualitySettings::Names()[2]);
    EXPECT_FALSE(Preferences::HasKey("pPQuality"));
    q->SwitchQuality();
    // The next index wraps at the number of presets: after 2 comes 3, or 0 if there are just
    // three.
    const int next = 3 % QualitySettings::LevelCount();
    EXPECT_EQ(QualitySettings::GetQualityLevel(), next);
    EXPECT_EQ(Preferences::GetInt("pPQuality", -1), next);
}

TEST_F(QualityTest, SwitchCyclesThroughThePresetsAndStoresTheIndex) {
    Preferences::SetInt("pPQuality", 1);
    testing_support::TestWorld w("MainMenu");
    Quality* q = w.Create("QualityButton")->AddComponent<Quality>();
    q->buttonText = MakeText(w, "Label");
    w.Step();
    ASSERT_EQ(QualitySettings::GetQualityLevel(), 1);

    const int count = QualitySettings::LevelCount();
    // Index 1 has to exist, and a cycle needs at least two presets.
    ASSERT_GE(count, 2);
    int expected = 1;
    // One press more than there are presets, so the cycle visits each one and passes the wrap.
    // With four presets, starting at 1, the indices are 2, 3, 0, 1, 2.
    for (int i = 0; i < count + 1; ++i) {
        q->SwitchQuality();
        expected = (expected + 1) % count;
        EXPECT_EQ(QualitySettings::GetQualityLevel(), expected);
        EXPECT_EQ(q->buttonText->GetText(), QualitySettings::Names()[static_cast<size_t>(expected)]);
        // Rereading after every press shows that each choice reaches the file at once.
        Reload();
        EXPECT_EQ(Preferences::GetInt("pPQuality", -1), expected);
    }
}

TEST_F(QualityTest, StoredIndexOutsideThePresetsFallsBackToTheFirst) {
    // The number of presets is itself the first index past the end; the others are far above and
    // below the range.
    for (int stored : {QualitySettings::LevelCount(), 99, -3}) {
        Preferences::SetInt("pPQuality", stored);
        // A level other than 0, so that the 0 checked below must come from the button's fallback.
        QualitySettings::SetQualityLevel(2);
        testing_support::TestWorld w("MainMenu");
        Quality* q = w.Create("QualityButton")->AddComponent<Quality>();
        q->buttonText = MakeText(w, "Label");
        // Opened after the button was made, so it counts only what the step logs.
        LogCapture cap;
        w.Step();
        EXPECT_EQ(QualitySettings::GetQualityLevel(), 0) << stored;
        EXPECT_EQ(q->buttonText->GetText(), QualitySettings::Names()[0]) << stored;
        // The corrected index is stored as well, so the bad value does not come back at the next
        // start.
        EXPECT_EQ(Preferences::GetInt("pPQuality", -1), 0) << stored;
        EXPECT_EQ(cap.Warnings().size(), 1u) << stored;
        EXPECT_TRUE(cap.Errors().empty()) << stored;
    }

    // Pressed while the stored index is bad (changed behind the button's back).
    testing_support::TestWorld w("MainMenu");
    Quality* q = w.Create("QualityButton")->AddComponent<Quality>();
    w.Step();
    Preferences::SetInt("pPQuality", 42);
    q->SwitchQuality(); // also without a label
    // The bad index leads to the first preset; the button does not count on from 42.
    EXPECT_EQ(QualitySettings::GetQualityLevel(), 0);
    EXPECT_EQ(Preferences::GetInt("pPQuality", -1), 0);
}

// Registered twice on purpose: the fixture registers before each test, so a repeat must leave the
// entries usable.
TEST(SettingsRegistration, TypesAndOperationsAreRegistered) {
    RegisterSettingsTypes();
    RegisterSettingsTypes();
    const auto* settings = TypeRegistry::Find("Settings");
    ASSERT_NE(settings, nullptr);
    // Scene events find these operations by name, so the strings must match the registration
    // letter for letter, unusual spellings included.
    for (const char* op : {"StoreRollSensivity", "StorePitchSensivity", "StoreUseGyro", "StorePitchOffset",
                           "StoreHandeness", "StoreCockpitView", "ResetPreferences", "QuitGame"})
        EXPECT_NE(settings->FindOperation(op), nullptr) << op;
    const auto* quality = TypeRegistry::Find("Quality");
    ASSERT_NE(quality, nullptr);
    EXPECT_NE(quality->FindOperation("SwitchQuality"), nullptr);
}

} // namespace
