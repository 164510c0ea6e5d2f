// The menu scenes and the settings panel as the game ships them (data under
// assets/): they load without a complaint, and their buttons, keys and
// panels are wired to what they say.
#include "engine/audio/AudioModule.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Log.h"
#include "engine/data/SceneFile.h"
#include "engine/input/RegisterInput.h"
#include "engine/ui/Button.h"
#include "engine/ui/MenuNavigator.h"
#include "engine/ui/UIModule.h"
#include "game/content/weather/RainEffect.h"
#include "game/flow/menus/MapSelection.h"
#include "game/flow/menus/MenuScreen.h"
#include "game/flow/menus/PlaneSelector.h"
#include "game/flow/settings/Settings.h"
#include "tests/game/flow/menus/MenuTestSupport.h"

using namespace engine;

namespace {

// The last part of this path comes back in the lookups below: the opened copy is named
// "SettingsPanel(Clone)" under its canvas.
constexpr const char* SETTINGS_PANEL = "Assets/AeroDuel/UI/SettingsPanel";

// Runs the shipped main menu and loading scenes in a test world, with empty scenes in place of the
// missions. The tests act through Click and Key, which step the world themselves, and then look
// objects up by path in whichever scene is active.
class MenuScenesTest : public menu_test::PreferencesSandbox {
protected:
    void SetUp() override {
        // The base goes first: it registers the flow and service types that the scene data names
        // and empties the preferences, so each test starts from the default choices.
        PreferencesSandbox::SetUp();
        // Plays a device without tilt steering, which is why the gyro rows are expected to be
        // hidden later on.
        Settings::ForceAccelerometer(false);
        auto& sm = w.Engine().Scenes();
        // The main menu is added first to get build index 0, which is how a scene is known to be
        // the main menu.
        AddSceneFileToBuildList(sm, "MainMenu", "Assets/AeroDuel/Scenes/MainMenu");
        AddSceneFileToBuildList(sm, "Loading", "Assets/AeroDuel/Scenes/Loading");
        // Stand-ins for the missions, the training range and a mission's pause menu.
        for (const char* name : {"FlightTest", "FlightTestF22", "FlightTestF35", "MissileTest", "F18"})
            sm.AddToBuildList(name, [](Scene&) { return true; });
        InstallInputModule();
        InstallUIModule();
        w.Engine().AddModule(AudioModule::Create(true));
    }
    void TearDown() override {
        Settings::ClearForcedAccelerometer();
        PreferencesSandbox::TearDown();
    }

    // Asked for anew on each call, because a scene change replaces the active scene. Pointers from
    // an earlier Find belong to the scene they were found in.
    Scene& Active() { return *w.Engine().Scenes().ActiveScene(); }
    // A missing path is reported with its name and comes back as null, which lets Click leave out
    // the press.
    SceneObject* Find(const std::string& path) {
        SceneObject* o = Active().Find(path);
        EXPECT_NE(o, nullptr) << path;
        return o;
    }
    void Click(const std::string& path) {
        if (SceneObject* o = Find(path)) {
            Button* b = o->GetComponent<Button>();
            menu_test::CallInFrame(w, [b] { b->Press(); });
        }
    }
    // One frame sees the key down and the next sees it released, so a repeated call counts as a
    // new press. Three calls with DownArrow therefore move the focus three times.
    void Key(engine::Key k) {
        Input::SetKey(k, true);
        w.Step();
        Input::SetKey(k, false);
        w.Step();
    }

    testing_support::TestWorld w{"Boot"};
};

} // namespace

TEST_F(MenuScenesTest, ShippedScenesAndThePanelLoadCleanly) {
    for (const char* file : {"Assets/AeroDuel/Scenes/MainMenu", "Assets/AeroDuel/Scenes/Loading"}) {
        // A fresh capture for each file ties an error to the file that caused it. The scratch
        // scene keeps the loaded objects out of the world's active scene.
        LogCapture cap;
        Scene scratch("Scratch");
        EXPECT_TRUE(LoadSceneFile(file, scratch)) << file;
        EXPECT_TRUE(cap.Errors().empty()) << file << ": " << (cap.Errors().empty() ? "" : cap.Errors()[0]);
    }
    LogCapture cap;
    EXPECT_NE(LoadTemplateFile(SETTINGS_PANEL, w.Engine().Scenes().TemplateScene()), nullptr);
    EXPECT_TRUE(cap.Errors().empty()) << (cap.Errors().empty() ? "" : cap.Errors()[0]);
}

TEST_F(MenuScenesTest, MainMenuShowsTheChoicesAndItsButtonsChangeThem) {
    LogCapture cap;
    w.Engine().Scenes().LoadScene("MainMenu");
    w.Step(2);
    EXPECT_TRUE(cap.Errors().empty()) << (cap.Errors().empty() ? "" : cap.Errors()[0]);
    EXPECT_EQ(Active().BuildIndex(), 0);

    auto* selector = Find("Showcase/PlaneSelector")->GetComponent<PlaneSelector>();
    EXPECT_TRUE(Find("Showcase/PlaneSelector/F18")->ActiveSelf());
    EXPECT_FALSE(Find("Showcase/PlaneSelector/F22")->ActiveSelf());
    // rfind with position 0 can only match at the start, so this asks whether the text begins with
    // "F-18".
    EXPECT_EQ(selector->planeInfo->GetText().rfind("F-18", 0), 0u);
    // The first aircraft is showing, so there is nothing before it to go back to.
    EXPECT_FALSE(Find("MenuCanvas/Aircraft/PrevPlane")->GetComponent<Button>()->Interactable());
    EXPECT_TRUE(Find("Alps")->ActiveSelf());
    EXPECT_FALSE(Find("Atacama")->ActiveSelf());
    EXPECT_EQ(Find("MenuCanvas/Side/AreaButton/Value")->GetComponent<Text>()->GetText(), "Alps Mountain");
    EXPECT_EQ(Find("MenuCanvas/Side/WeatherButton/Value")->GetComponent<Text>()->GetText(), "Sunny Day");
    EXPECT_FALSE(Find("MenuCanvas/LoadingObj")->ActiveSelf());
    // The preview has a model under each choice.
    EXPECT_GT(Find("Showcase/PlaneSelector/F18")->GetTransform()->ChildCount(), 0u);

    // Two presses go from F18 (0) over F22 (1) to F35 (2). That is the last one, so the next
    // button must switch itself off.
    Click("MenuCanvas/Aircraft/NextPlane");
    Click("MenuCanvas/Aircraft/NextPlane");
    EXPECT_TRUE(Find("Showcase/PlaneSelector/F35")->ActiveSelf());
    EXPECT_FALSE(Find("MenuCanvas/Aircraft/NextPlane")->GetComponent<Button>()->Interactable());
    // The fallback of -1 is no valid choice, so a key that was never written cannot pass for a
    // stored one.
    EXPECT_EQ(Preferences::GetInt("pPPlane", -1), 2);

    Click("MenuCanvas/Side/AreaButton");
    EXPECT_TRUE(Find("Atacama")->ActiveSelf());
    EXPECT_EQ(Find("MenuCanvas/Side/AreaButton/Value")->GetComponent<Text>()->GetText(), "Atacama Desert");
    EXPECT_EQ(Preferences::GetInt("pPTerrain", -1), 1);
}

TEST_F(MenuScenesTest, KeyboardDrivesTheMenuAndEscapeClosesTheSettingsPanel) {
    w.Engine().Scenes().LoadScene("MainMenu");
    w.Step(2);
    auto* nav = Find("MenuCanvas")->GetComponent<MenuNavigator>();
    EXPECT_EQ(nav->Focused()->GetObject()->Name(), "PlayButton");

    // Up from the play button lands on the weather button, and Enter presses what has the focus.
    // The weather goes from sunny to rainy, which must reach the label, the rain and its sound
    // together.
    Key(engine::Key::UpArrow);
    EXPECT_EQ(nav->Focused()->GetObject()->Name(), "WeatherButton");
    Key(engine::Key::Enter);
    EXPECT_EQ(Find("MenuCanvas/Side/WeatherButton/Value")->GetComponent<Text>()->GetText(), "Rainy Day");
    EXPECT_FLOAT_EQ(Find("RainEffect")->GetComponent<content::RainEffect>()->RainIntensity, 1.0f);
    EXPECT_TRUE(Find("RainSound")->GetComponent<AudioSource>()->IsPlaying());
    EXPECT_TRUE(Find("MenuCanvas")->GetComponent<AudioSource>()->IsPlaying()); // the click

    for (int i = 0; i < 3; ++i) Key(engine::Key::DownArrow); // play, training, settings
    EXPECT_EQ(nav->Focused()->GetObject()->Name(), "SettingsButton");
    Key(engine::Key::Enter);
    SceneObject* panel = Find("MenuCanvas")->GetComponent<MenuScreen>()->PanelFor(SETTINGS_PANEL);
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->ActiveSelf());
    // The open panel takes over the keys, so the menu's own navigator is no longer on top. Closing
    // the panel has to give that place back.
    EXPECT_FALSE(nav->IsTop());
    // In the main menu there is no way back to it, and the gyro rows are hidden on a desktop.
    EXPECT_FALSE(Find("MenuCanvas/SettingsPanel(Clone)/Window/Buttons/MainMenuButton")->ActiveSelf());
    EXPECT_FALSE(Find("MenuCanvas/SettingsPanel(Clone)/Window/Rows/GyroSettings")->ActiveSelf());
    EXPECT_EQ(Find("MenuCanvas/SettingsPanel(Clone)/Window/Rows/RollRow/Value")->GetComponent<Text>()->GetText(), "100%");

    Key(engine::Key::Escape);
    // Closing only hides the panel, so the pointer taken above can still be asked for its state.
    EXPECT_FALSE(panel->ActiveSelf());
    EXPECT_TRUE(nav->IsTop());
    EXPECT_TRUE(Find("MenuCanvas/Side")->ActiveInHierarchy());
}

TEST_F(MenuScenesTest, PlayGoesThroughTheLoadingSceneToTheChosenMissionOnce) {
    w.Engine().Scenes().LoadScene("MainMenu");
    w.Step(2);
    Click("MenuCanvas/Aircraft/NextPlane");
    Click("MenuCanvas/Side/PlayButton");
    // The press ran inside a frame and the scene changed at the end of it, so the loading scene is
    // already active when Click returns.
    EXPECT_EQ(Active().Name(), "Loading");
    EXPECT_EQ(LoadingHelper::GetName(), "FlightTestF22"); // the stand-in until "F22" exists
    EXPECT_EQ(Find("LoadingCanvas/Progress/Percent")->GetComponent<Text>()->GetText(), "0%");
    // Long enough for the loading scene to finish its wait and hand over to the mission.
    w.Run(1.5f);
    EXPECT_EQ(Active().Name(), "FlightTestF22");
}

TEST_F(MenuScenesTest, WhileTheTrainingRangeLoadsTheMenuUnderneathTakesNoKeys) {
    w.Engine().Scenes().LoadScene("MainMenu");
    w.Step(2);
    Click("MenuCanvas/Side/TrainingButton");
    EXPECT_TRUE(Find("MenuCanvas/LoadingObj")->ActiveSelf());
    Key(engine::Key::Enter); // the focus is still on PLAY, under the loading panel
    // SetUp left this name empty and pressing PLAY would fill it in, so an empty name shows that
    // Enter did not reach the button.
    EXPECT_TRUE(LoadingHelper::GetName().empty());
    EXPECT_EQ(Active().Name(), "MainMenu");
    w.Run(1.5f);
    EXPECT_EQ(Active().Name(), "MissileTest");
}

TEST_F(MenuScenesTest, SettingsPanelInAMissionOffersTheWayBackToTheMenu) {
    // F18 is not the scene at build index 0, so the panel counts as opened in a mission and must
    // offer the main menu button.
    w.Engine().Scenes().LoadScene("F18");
    SceneObject* canvas = Active().CreateObject("PauseCanvas");
    auto* screen = canvas->AddComponent<MenuScreen>();
    w.Step();
    SceneObject* panel = screen->OpenPanel(SETTINGS_PANEL);
    ASSERT_NE(panel, nullptr);
    w.Step();
    EXPECT_EQ(screen->OpenPanel(SETTINGS_PANEL), panel); // made once, shown again
    {
        // The capture lives in its own block so that it counts only what the unknown path logs:
        // one error, and a null result instead of a panel.
        LogCapture cap;
        EXPECT_EQ(screen->OpenPanel("Assets/AeroDuel/UI/NoSuchPanel"), nullptr);
        EXPECT_EQ(cap.Errors().size(), 1u);
    }
    SceneObject* back = Find("PauseCanvas/SettingsPanel(Clone)/Window/Buttons/MainMenuButton");
    EXPECT_TRUE(back->ActiveSelf());
    Button* backButton = back->GetComponent<Button>();
    menu_test::CallInFrame(w, [backButton] { backButton->Press(); });
    // The way back uses the same loading scene as the way out, with the main menu as the scene to
    // load next.
    EXPECT_EQ(Active().Name(), "Loading");
    EXPECT_EQ(LoadingHelper::GetName(), "MainMenu");
}
