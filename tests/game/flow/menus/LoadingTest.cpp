// The progress screens: the bar and label for a raw load progress, the
// loading scene's wait, progress and held activation, what happens when the
// scene cannot be loaded, and the in-menu and first-screen variants.
#include <vector>

#include "engine/core/Log.h"
#include "game/flow/menus/FlashScene.h"
#include "game/flow/menus/LoadProgress.h"
#include "game/flow/menus/MainMenu.h"
#include "tests/game/flow/menus/MenuTestSupport.h"

using namespace engine;
using menu_test::FlowWorld;

namespace {
using LoadingTest = menu_test::PreferencesSandbox;

struct Frame {
    float bar;
    std::string label;
};

// Records, late in every frame (after the routines, as the picture is
// drawn), what the loading screen shows.
class ScreenRecorder : public Component {
    ENGINE_COMPONENT(ScreenRecorder)
    static inline std::vector<Frame> frames;

protected:
    void LateUpdate() override {
        Scene* s = GetScene();
        frames.push_back({s->Find("Bar")->GetComponent<Slider>()->Value(),
                          s->Find("Percent")->GetComponent<Text>()->GetText()});
    }
};

// Steps until the loading scene has gone (or `maxFrames`) and returns what it showed.
std::vector<Frame> RunLoad(FlowWorld& f, int maxFrames = 200) {
    for (int i = 0; i < maxFrames && f.Active() == "Loading"; ++i) {
        if (i == 0) f.Find("Loader")->AddComponent<ScreenRecorder>();
        f.w.Step();
    }
    std::vector<Frame> out;
    out.swap(ScreenRecorder::frames);
    return out;
}
} // namespace

TEST(LoadProgressLabels, RawProgressToBarAndPercentage) {
    struct Case {
        float raw, shown;
        const char* label;
    } cases[] = {{0.0f, 0.0f, "0%"},    {0.45f, 0.5f, "50%"}, {0.3f, 1.0f / 3.0f, "33%"}, {0.899f, 0.99889f, "99%"},
                 {0.9f, 1.0f, "100%"}, {1.0f, 1.0f, "100%"}, {-0.2f, 0.0f, "0%"},        {NAN, 0.0f, "0%"}};
    for (const Case& c : cases) {
        float shown = menus::ShownProgress(c.raw);
        EXPECT_NEAR(shown, c.shown, 1e-4f) << c.raw;
        EXPECT_EQ(menus::PercentLabel(shown), c.label) << c.raw;
    }
}

TEST_F(LoadingTest, LoadingSceneWaitsThenLoadsAndActivatesOnlyAfterShowingTheFullBar) {
    FlowWorld f;
    LoadingHelper::SetName("Target");
    f.w.Engine().Scenes().LoadScene(LoadingHelper::LOADING_SCENE_INDEX);
    ASSERT_EQ(f.Active(), "Loading");

    std::vector<Frame> frames = RunLoad(f);
    ASSERT_EQ(f.Active(), "Target");
    EXPECT_EQ(f.targetBuilds, 1);
    ASSERT_GE(frames.size(), 50u);
    // During the one-second wait the screen shows 0% and nothing is built.
    for (size_t i = 0; i + 2 < frames.size() && i < 48; ++i) {
        EXPECT_EQ(frames[i].label, "0%") << i;
        EXPECT_FLOAT_EQ(frames[i].bar, 0.0f) << i;
    }
    // The last frame before the change showed the bar full: activation was held for it.
    EXPECT_FLOAT_EQ(frames.back().bar, 1.0f);
    EXPECT_EQ(frames.back().label, "100%");
}

TEST_F(LoadingTest, APausedGameDoesNotHoldTheLoadingScreen) {
    FlowWorld f;
    LoadingHelper::SetName("Target");
    Time::SetTimeScale(0.0f); // left a paused mission without resuming
    f.w.Engine().Scenes().LoadScene(LoadingHelper::LOADING_SCENE_INDEX);
    RunLoad(f);
    EXPECT_EQ(f.Active(), "Target");
    EXPECT_FLOAT_EQ(Time::TimeScale(), 1.0f);
}

TEST_F(LoadingTest, AnUnknownOrEmptySceneNameSaysSoAndReturnsToTheMainMenu) {
    for (const char* name : {"NoSuchMission", ""}) {
        FlowWorld f;
        LogCapture cap;
        LoadingHelper::SetName(name);
        f.w.Engine().Scenes().LoadScene(LoadingHelper::LOADING_SCENE_INDEX);
        f.w.Step(80);
        if (std::string(name).empty()) {
            // No name at all: the loading scene loads the main menu.
            EXPECT_EQ(f.Active(), "MainMenu") << "empty name";
            continue;
        }
        ASSERT_EQ(f.Active(), "Loading");
        EXPECT_EQ(f.Find("Percent")->GetComponent<Text>()->GetText(), "Could not load \"NoSuchMission\"");
        EXPECT_FALSE(cap.Errors().empty());
        f.w.Run(LoadScene::FAILURE_WAIT + 2.0f);
        EXPECT_EQ(f.Active(), "MainMenu") << name;
        EXPECT_EQ(f.menuBuilds, 1);
    }
}

TEST_F(LoadingTest, MainMenuShowsItsLoadingPanelAndStartsOneLoadHoweverOftenAsked) {
    FlowWorld f;
    Scene& s = f.w.Scene();
    SceneObject* panel = s.CreateObject("LoadingObj");
    auto* menu = s.CreateObjectDeferred("Menu")->AddComponent<MainMenu>();
    menu->LoadingObj = panel;
    menu->slider = s.CreateObject("Bar")->AddComponent<Slider>();
    menu->progressText = s.CreateObject("Percent")->AddComponent<Text>();
    s.FinishConstruction(menu->GetObject());
    EXPECT_FALSE(panel->ActiveSelf());
    EXPECT_EQ(menu->progressText->GetText(), "0%");

    menu->LoadScene("Target");
    menu->LoadScene("Target");
    EXPECT_TRUE(panel->ActiveSelf());
    f.w.Run(1.9f);
    EXPECT_EQ(f.Active(), "Boot"); // two seconds' wait
    f.w.Run(0.5f);
    EXPECT_EQ(f.Active(), "Target");
    EXPECT_EQ(f.targetBuilds, 1);
}

TEST_F(LoadingTest, MainMenuGivesTheMenuBackWhenTheSceneIsUnknown) {
    FlowWorld f;
    Scene& s = f.w.Scene();
    SceneObject* panel = s.CreateObject("LoadingObj");
    auto* menu = s.CreateObjectDeferred("Menu")->AddComponent<MainMenu>();
    menu->LoadingObj = panel;
    s.FinishConstruction(menu->GetObject());
    LogCapture cap;
    menu->LoadScene("Nowhere");
    f.w.Run(2.5f);
    EXPECT_EQ(f.Active(), "Boot");
    EXPECT_FALSE(panel->ActiveSelf());
    EXPECT_FALSE(menu->IsLoading());
    EXPECT_FALSE(cap.Errors().empty());
}

TEST_F(LoadingTest, FlashSceneShowsItsBarOnlyAfterTheFirstScreen) {
    FlowWorld f;
    LoadingHelper::SetName("Target");
    Scene& s = f.w.Scene();
    SceneObject* bar = s.CreateObject("LoadingObj");
    SceneObject* flashObject = s.CreateObject("Flash");
    flashObject->AddComponent<LoadingHelper>();
    auto* flash = flashObject->AddComponent<FlashScene>();
    flash->LoadingObj = bar;
    f.w.Step();
    EXPECT_FALSE(bar->ActiveSelf());
    EXPECT_NE(flash->loadingHelper, nullptr);
    f.w.Run(1.9f);
    EXPECT_FALSE(bar->ActiveSelf());
    // The bar appears when the load starts, and the scene changes a few frames later.
    int frames = 0;
    while (!bar->ActiveSelf() && frames++ < 20) f.w.Step();
    EXPECT_TRUE(bar->ActiveSelf());
    EXPECT_EQ(f.Active(), "Boot");
    f.w.Step(3);
    EXPECT_EQ(f.Active(), "Target");
}

TEST_F(LoadingTest, LoadMainCountsTheOccasionAndGoesToTheMenuThroughTheLoadingScene) {
    FlowWorld f;
    auto* helper = f.w.Create("Helper")->AddComponent<LoadingHelper>();
    menu_test::CallInFrame(f.w, [helper] { helper->LoadMain(); });
    EXPECT_EQ(LoadingHelper::GetName(), "MainMenu");
    EXPECT_EQ(f.Active(), "Loading");
    f.w.Run(1.5f);
    EXPECT_EQ(f.Active(), "MainMenu");
}
