// The mission screen template: a copy wired into itself, pause and resume
// by key and gamepad, choosing and pressing the panels' buttons, the result
// panels with their summary, and the settings panel over the pause menu.
#include <gtest/gtest.h>

#include "engine/core/Log.h"
#include "engine/data/AssetRegistry.h"
#include "engine/input/Input.h"
#include "engine/input/RegisterInput.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "game/flow/mission/EnemyDestroyed.h"
#include "game/flow/mission/MissionUI.h"
#include "game/flow/mission/MissionUIBuilder.h"
#include "tests/game/flow/mission/MissionTestWorld.h"

using namespace engine;

namespace {

constexpr float DT = 0.02f;

// These tests run the manager inside a copy of the real screen template. They do not call
// MakeManager, so the base class's background, text and event list stay unset.
class MissionUIFixture : public mission_test::MissionFixture {
protected:
    void SetUp() override {
        // The base comes first because it registers the flow types and sets up preferences and
        // audio before the template is fetched.
        MissionFixture::SetUp();
        Input::Reset();
        InstallInputModule();
        SceneManager& sm = world.Engine().Scenes();
        // Empty scenes are enough: leaving the mission only needs the names to be loadable.
        sm.AddToBuildList("MainMenu", [](Scene&) { return true; });
        sm.AddToBuildList("Loading", [](Scene&) { return true; });
        // Opened before the template is fetched, so errors from fetching it and from copying it
        // both count.
        LogCapture log;
        SceneObject* t = AssetRegistry::GetTemplate(mission_ui::TEMPLATE_PATH);
        // A fatal failure in SetUp makes the test framework skip the test body, so the tests can
        // use these pointers without checking them.
        ASSERT_NE(t, nullptr);
        root = world.Scene().Instantiate(t);
        ASSERT_EQ(log.Errors(), std::vector<std::string>{});
        ui = root->GetComponent<MissionUI>();
        manager = root->GetComponent<MissionManager>();
        ASSERT_NE(ui, nullptr);
        ASSERT_NE(manager, nullptr);
        world.Step(1, DT);
    }
    void TearDown() override {
        Input::Reset();
        MissionFixture::TearDown();
    }

    // The key is down for one frame and up for the next. Without the frame in between, a second
    // tap of the same key would look like one long press.
    void Tap(Key key) {
        Input::SetKey(key, true);
        world.Step(1, DT);
        Input::SetKey(key, false);
        world.Step(1, DT);
    }
    void Tap(GamepadButton b) {
        Input::SetGamepadButton(b, true);
        world.Step(1, DT);
        Input::SetGamepadButton(b, false);
        world.Step(1, DT);
    }
    std::string Focused() const {
        Button* b = ui->FocusedButton();
        return b ? b->Name() : "";
    }
    // Steps through the briefing until the mission starts.
    void StepUntilStart() {
        // The limit of 30 s of game time keeps a briefing that never ends from hanging the test;
        // the assertion after it reports that case.
        for (int i = 0; i < int(30.0f / DT) && manager->BriefingRunning(); ++i) world.Step(1, DT);
        ASSERT_FALSE(manager->BriefingRunning());
        EXPECT_FALSE(ui->briefingPanel->ActiveSelf());
        EXPECT_FALSE(manager->BG->GetObject()->ActiveSelf());
    }
    // Walks up from the object itself to the top. Null, or an object under another root such as
    // the template, gives false.
    bool InCopy(const SceneObject* o) const {
        for (; o; o = o->Parent())
            if (o == root) return true;
        return false;
    }

    SceneObject* root = nullptr;
    MissionUI* ui = nullptr;
    MissionManager* manager = nullptr;
};

} // namespace

TEST_F(MissionUIFixture, ACopyOfTheTemplateIsWiredIntoItselfAndStartsWithTheBriefing) {
    for (const Object* o : std::initializer_list<const Component*>{
             manager->BG, manager->typeText, ui->enemyDestroyed, ui->successSummary, ui->failureSummary})
        ASSERT_TRUE(o && InCopy(static_cast<const Component*>(o)->GetObject()));
    for (SceneObject* o : {ui->briefingPanel, ui->pauseButton, ui->pausePanel, ui->successPanel, ui->failurePanel})
        ASSERT_TRUE(InCopy(o));
    std::vector<Button*> buttons;
    // The flag includes inactive objects; the menu and result panels are closed at this point, and
    // their buttons would be missed without it.
    root->GetComponentsInChildren<Button>(buttons, true);
    ASSERT_EQ(buttons.size(), 9u); // pause, four in the menu, two per result panel
    // A click target left in the template would make a button of the copy act on the wrong
    // objects.
    for (Button* b : buttons)
        for (const SceneEventTarget& t : b->onClick.targets) EXPECT_TRUE(InCopy(t.target)) << b->Name();

    EXPECT_TRUE(manager->describeMission);
    EXPECT_EQ(manager->sentenceArray[0], "Area : Alps Moutain");
    EXPECT_NE(manager->TypeAudioSource(), nullptr);
    EXPECT_NE(ui->enemyDestroyed->BannerAudioSource(), nullptr);
    EXPECT_TRUE(ui->briefingPanel->ActiveSelf());
    EXPECT_TRUE(manager->BG->GetObject()->ActiveInHierarchy());
    EXPECT_TRUE(ui->pauseButton->ActiveSelf());
    EXPECT_EQ(ui->ActivePanel(), nullptr);

    StepUntilStart();
}

TEST_F(MissionUIFixture, EscapeAndStartPauseAndResumeAndTheArrowsChooseAButton) {
    // The briefing is still running here, so pausing does not depend on the mission having
    // started.
    Tap(Key::Escape);
    EXPECT_TRUE(manager->IsPaused());
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    EXPECT_EQ(ui->ActivePanel(), ui->pausePanel);
    EXPECT_FALSE(ui->pauseButton->ActiveSelf());
    EXPECT_EQ(Focused(), "ResumeButton");

    // Arrows, d-pad and stick step through the buttons and wrap round.
    Tap(Key::DownArrow);
    EXPECT_EQ(Focused(), "RetryButton");
    Tap(GamepadButton::DPadDown);
    EXPECT_EQ(Focused(), "SettingsButton");
    // From Settings the three steps go up to Retry, to Resume, and then round the end to Main
    // menu.
    Tap(Key::UpArrow);
    Tap(Key::UpArrow);
    Tap(Key::UpArrow);
    EXPECT_EQ(Focused(), "MainMenuButton");
    Input::SetGamepadConnected(true);
    Input::SetGamepadAxis(GamepadAxis::LeftY, 0.9f); // up, held: one step only
    world.Step(5, DT);
    // Back to rest for a frame, so that the held stick does not affect the key presses that
    // follow.
    Input::SetGamepadAxis(GamepadAxis::LeftY, 0.0f);
    world.Step(1, DT);
    EXPECT_EQ(Focused(), "SettingsButton");
    // Only the focused button shows its focus frame.
    int frames = 0;
    std::vector<Button*> buttons;
    ui->pausePanel->GetComponentsInChildren<Button>(buttons);
    for (Button* b : buttons)
        for (Transform* c : b->GetTransform()->Children())
            if (c->GetObject()->Name() == MissionUI::FOCUS_CHILD && c->GetObject()->ActiveSelf()) ++frames;
    EXPECT_EQ(frames, 1);

    Tap(Key::Escape);
    EXPECT_FALSE(manager->IsPaused());
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_EQ(ui->ActivePanel(), nullptr);
    EXPECT_TRUE(ui->pauseButton->ActiveSelf());

    Tap(GamepadButton::Start);
    EXPECT_TRUE(manager->IsPaused());
    Tap(GamepadButton::B);
    EXPECT_FALSE(manager->IsPaused());
    // Enter presses the focused button: Resume when the menu opens.
    ui->pauseButton->GetComponent<Button>()->Press();
    EXPECT_TRUE(manager->IsPaused());
    Tap(Key::Enter);
    EXPECT_FALSE(manager->IsPaused());
    EXPECT_TRUE(ui->pauseButton->ActiveSelf());
}

TEST_F(MissionUIFixture, MainMenuFromThePauseMenuLeavesWithTheClockRunning) {
    Tap(Key::Escape);
    Tap(Key::UpArrow); // wraps to the last button
    ASSERT_EQ(Focused(), "MainMenuButton");
    Tap(Key::Enter);
    EXPECT_EQ(world.Engine().Scenes().ActiveScene()->Name(), "Loading");
    EXPECT_EQ(LoadingHelper::GetName(), "MainMenu");
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_FALSE(Audio::PauseAll());
}

// The first result decides what the screen shows, and a later one of the other kind must not
// replace it.
TEST_F(MissionUIFixture, TheFirstResultShowsItsPanelWithTheSummaryAndKeysChooseItsButtons) {
    StepUntilStart();
    // Shown twice, which becomes the 2 in the first line of the summary.
    ui->enemyDestroyed->ShowUI();
    ui->enemyDestroyed->ShowUI();
    // The extra half second keeps the result at 1:05 even if rounding or a frame more or less
    // shifts the time slightly.
    world.Step(int(65.5f / DT), DT); // a minute and five seconds of fighting
    manager->MissileSuccess();
    manager->MissionFailure(); // a later loss changes nothing on screen
    EXPECT_TRUE(ui->ResultShown());
    EXPECT_TRUE(ui->successPanel->ActiveSelf());
    EXPECT_FALSE(ui->failurePanel->ActiveSelf());
    EXPECT_FALSE(ui->pauseButton->ActiveSelf());
    EXPECT_FALSE(ui->enemyDestroyed->UIPanel->ActiveSelf());
    EXPECT_EQ(ui->successSummary->GetText(), "2\n1:05");

    auto* group = ui->successPanel->GetComponent<CanvasGroup>();
    ASSERT_NE(group, nullptr);
    // Right after the result the panel is still fading in, which the full alpha after the fade
    // time alone would not prove.
    EXPECT_LT(group->alpha, 1.0f);
    // The division is cut to a whole number of frames; the extra frame carries the fade past its
    // end.
    world.Step(int(ui->resultFadeTime / DT) + 1, DT);
    EXPECT_EQ(group->alpha, 1.0f);

    Tap(Key::Escape); // no pause over a result
    EXPECT_FALSE(manager->IsPaused());
    EXPECT_EQ(Focused(), "RetryButton");
    Tap(Key::RightArrow);
    EXPECT_EQ(Focused(), "MainMenuButton");
    Tap(GamepadButton::A);
    EXPECT_EQ(world.Engine().Scenes().ActiveScene()->Name(), "Loading");
}

// Parts of a second are cut, not rounded, so 9.99 s reads 0:09, and negative times read as zero.
// From an hour on the minutes get two digits: 3725 s is 1 h, 2 min and 5 s.
TEST(MissionUIText, MissionTimesReadAsMinutesAndSeconds) {
    const struct { double seconds; const char* text; } cases[] = {
        {-3.0, "0:00"}, {0.0, "0:00"}, {9.99, "0:09"}, {65.0, "1:05"}, {600.0, "10:00"}, {3725.0, "1:02:05"}};
    for (const auto& c : cases) EXPECT_EQ(MissionUI::FormatMissionTime(c.seconds), c.text) << c.seconds;
}

TEST_F(MissionUIFixture, SettingsOpenOverThePauseMenuWhenTheirPanelExists) {
    Tap(Key::Escape);
    // Without the panel the button does nothing alarming.
    {
        LogCapture log;
        ui->settingsPanelTemplate = "Assets/Test/NoSuchSettingsPanel";
        ui->OpenSettings();
        EXPECT_TRUE(log.Errors().empty());
        EXPECT_TRUE(log.Warnings().empty());
        EXPECT_EQ(ui->SettingsInstance(), nullptr);
        EXPECT_EQ(ui->ActivePanel(), ui->pausePanel);
    }
    // The stub is created in the template scene and registered under a path, so the UI finds it
    // the way it finds a real panel.
    SceneObject* stub = world.Engine().Scenes().TemplateScene().CreateObject("SettingsStub");
    AssetRegistry::RegisterTemplate("Assets/Test/SettingsStub", stub);
    ui->settingsPanelTemplate = "Assets/Test/SettingsStub";

    Tap(Key::DownArrow);
    Tap(Key::DownArrow);
    ASSERT_EQ(Focused(), "SettingsButton");
    Tap(Key::Enter);
    SceneObject* settings = ui->SettingsInstance();
    ASSERT_NE(settings, nullptr);
    // The settings panel hangs under the mission screen's own root, so it belongs to this copy.
    EXPECT_TRUE(InCopy(settings));
    EXPECT_FALSE(ui->pausePanel->ActiveSelf());
    // While the settings are open no mission panel counts as active, yet the game stays paused.
    EXPECT_EQ(ui->ActivePanel(), nullptr);
    EXPECT_TRUE(manager->IsPaused());

    Tap(Key::Escape); // back to the pause menu, still paused
    EXPECT_FALSE(Alive(settings));
    EXPECT_TRUE(manager->IsPaused());
    EXPECT_EQ(ui->ActivePanel(), ui->pausePanel);
    // The focus returns to the button that opened the settings, not to the first one; the next
    // Enter relies on that.
    EXPECT_EQ(Focused(), "SettingsButton");

    // A panel that closes itself hands back to the pause menu too.
    Tap(Key::Enter);
    ASSERT_NE(ui->SettingsInstance(), nullptr);
    ui->SettingsInstance()->SetActive(false);
    // The UI notices a panel that switched itself off during its own update, so a frame has to
    // pass.
    world.Step(1, DT);
    EXPECT_EQ(ui->SettingsInstance(), nullptr);
    EXPECT_EQ(ui->ActivePanel(), ui->pausePanel);
}
