// The services object as the first scene carries it (from its data file):
// house ads on screen with their close rules, the pause they hold, and the
// rate-us dialog asked once per install.
#include "engine/input/RegisterInput.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIModule.h"
#include "game/services/HouseAdOverlay.h"
#include "game/services/RatePromptDialog.h"
#include "game/services/ServicesScenes.h"
#include "game/services/iOSReviewRequest.h"
#include "tests/game/services/ServicesTestSupport.h"

using namespace engine;
using services_test::ServicesTest;

namespace {

// Where the close button sits on a 1280x720 screen: the card's top right corner, inset.
const Vector2 CLOSE_BUTTON{640 + 520 - 44, 360 + 292.5f - 44};

class ServicesOverlayTest : public ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        InstallInputModule();
        InstallUIModule();
    }

    // The services from their data file, every ad filled.
    void Spawn() {
        LogCapture cap;
        SceneObject* o = SpawnAppServices(w.Scene());
        ASSERT_NE(o, nullptr);
        EXPECT_TRUE(cap.Errors().empty()) << cap.Errors()[0];
        o->GetComponent<HouseAdNetworkSettings>()->fillRate = 1.0f;
        o->GetComponent<HouseAdNetworkSettings>()->Apply();
        ads = o->GetComponent<AdManager>();
        unit = o->GetComponent<UnitNetworkAdController>();
        overlay = o->GetComponentInChildren<HouseAdOverlay>();
        dialog = o->GetComponentInChildren<RatePromptDialog>();
        ASSERT_TRUE(ads && unit && overlay && dialog);
    }

    // A button of the game under the overlay, filling the screen.
    Button* GameButton() {
        SceneObject* c = w.Create("GameCanvas");
        c->AddComponent<Canvas>();
        SceneObject* b = w.Create("Fire", c);
        auto* rt = b->AddComponent<RectTransform>();
        rt->SetAnchors({0, 0}, {1, 1});
        rt->SetSizeDelta({0, 0});
        b->AddComponent<Image>();
        auto* button = b->AddComponent<Button>();
        button->Clicked.Add([this] { ++gameClicks; });
        return button;
    }

    void Tap(Vector2 p) {
        Input::TouchBegin(0, p);
        Input::TouchEnd(0, p);
        w.Step();
    }
    void Press(Key key) {
        Input::SetKey(key, true);
        w.Step();
        Input::SetKey(key, false);
        w.Step();
    }

    AdManager* ads = nullptr;
    UnitNetworkAdController* unit = nullptr;
    HouseAdOverlay* overlay = nullptr;
    RatePromptDialog* dialog = nullptr;
    int gameClicks = 0;
};

TEST_F(ServicesOverlayTest, TheTemplateWiresTheManagerToItsNetworksAndSurvivesSceneLoads) {
    Spawn();
    EXPECT_EQ(ads->unitNetworkController, unit);
    EXPECT_EQ(ads->placementNetworkController, ads->GetComponent<PlacementNetworkAdController>());
    EXPECT_EQ(ads->listInterstitialdAdType, (std::vector<InterstitialAdType>{InterstitialAdType::UNIT_NETWORK,
                                                                             InterstitialAdType::PLACEMENT_NETWORK}));
    EXPECT_EQ(ads->showAds, 3);
    Run(2.0f);
    // An ad decided just before a scene change shows in the next scene.
    for (int i = 0; i < 3; ++i) ads->ShowInterstitialVideoAd();
    w.Engine().Scenes().AddToBuildList("F18", [](Scene&) { return true; });
    w.Engine().Scenes().LoadScene("F18");
    w.Step();
    EXPECT_EQ(w.Engine().Scenes().ActiveScene()->Name(), "F18");
    EXPECT_TRUE(Alive(ads) && Alive(overlay) && Alive(dialog));
    EXPECT_EQ(AdManager::MyInstance(), ads);
    Run(0.3f);
    EXPECT_TRUE(overlay->IsOpen());
}

TEST_F(ServicesOverlayTest, OutOfRangeHouseAdSettingsAreReportedAndClamped) {
    Spawn();
    auto* settings = ads->GetComponent<HouseAdNetworkSettings>();
    settings->fillRate = 1.7f;
    settings->loadDelay = -1.0f;
    LogCapture cap;
    settings->Apply();
    EXPECT_EQ(cap.Warnings(),
              (std::vector<std::string>{
                  "HouseAdNetworkSettings on AppServices: loadDelay -1 is out of range; 0 is used",
                  "HouseAdNetworkSettings on AppServices: fillRate 1.7 is out of range; 1 is used"}));
    EXPECT_EQ(services_sdk::HouseAdNetwork::Get().settings.fillRate, 1.0f);
    EXPECT_EQ(services_sdk::HouseAdNetwork::Get().settings.loadDelay, 0.0f);
}

TEST_F(ServicesOverlayTest, AnInterstitialCoversAndPausesTheGameAndClosesOnlyAfterItsDelay) {
    Spawn();
    GameButton();
    Run(2.0f); // the first network has its interstitial
    for (int i = 0; i < 3; ++i) ads->ShowInterstitialVideoAd();
    Run(0.3f);
    ASSERT_TRUE(overlay->IsOpen());
    EXPECT_FALSE(overlay->Headline().empty());
    EXPECT_EQ(Time::TimeScale(), 0.0f);

    // Too early: neither the corner, Escape nor the screen do anything, and the game gets no press.
    Tap(CLOSE_BUTTON);
    Press(Key::Escape);
    Tap({640, 360});
    EXPECT_TRUE(overlay->IsOpen());
    EXPECT_EQ(gameClicks, 0);

    Run(3.0f); // real time runs while the game is paused
    ASSERT_TRUE(overlay->CanClose());
    Tap({640, 360 - 34}); // the call to action leads back into the game too
    EXPECT_FALSE(overlay->IsOpen());
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    w.Step();
    EXPECT_TRUE(unit->interstitial->IsLoading()); // the next one, asked for when this one closed

    for (int i = 0; i < 3; ++i) ads->ShowInterstitialVideoAd(); // so the second network's turn
    Run(3.5f);
    ASSERT_TRUE(overlay->CanClose());
    Tap(CLOSE_BUTTON);
    EXPECT_FALSE(overlay->IsOpen());
    EXPECT_EQ(Time::TimeScale(), 1.0f);
    EXPECT_EQ(gameClicks, 0);
}

TEST_F(ServicesOverlayTest, ARewardedVideoOverAPausedGameRewardsAtItsEndAndLeavesTheGamePaused) {
    Spawn();
    Run(2.0f);
    Time::SetTimeScale(0.0f); // the player's pause menu
    ads->ShowRewardedVideoAd();
    Run(0.3f);
    ASSERT_TRUE(overlay->IsOpen());
    Press(Key::Enter);
    EXPECT_TRUE(overlay->IsOpen()); // a rewarded video cannot be left early
    Run(6.0f);
    EXPECT_TRUE(unit->isCompletedRewardedVideo);
    Press(Key::Enter);
    EXPECT_FALSE(overlay->IsOpen());
    EXPECT_FALSE(unit->isCompletedRewardedVideo);
    EXPECT_EQ(Time::TimeScale(), 0.0f); // still the pause menu's
}

TEST_F(ServicesOverlayTest, TheRateDialogAppearsOncePerInstallAfterTheSetCountOfEvents) {
    Spawn();
    dialog->significantEventsBeforePrompt = 3;
    rating_prompt::SetEventsBeforePrompt(3);
    w.Step();
    rating_prompt::IncreaseEvent();
    rating_prompt::IncreaseEvent();
    Run(2.0f);
    EXPECT_FALSE(dialog->IsOpen());
    rating_prompt::IncreaseEvent();
    EXPECT_TRUE(dialog->IsPending());
    Run(0.5f);
    EXPECT_FALSE(dialog->IsOpen()); // a moment after the event
    Run(0.5f);
    ASSERT_TRUE(dialog->IsOpen());
    EXPECT_EQ(Time::TimeScale(), 0.0f);
    EXPECT_EQ(Preferences::GetInt(rating_prompt::SHOWN_KEY), 1);
    Press(Key::Escape); // later
    EXPECT_FALSE(dialog->IsOpen());
    EXPECT_EQ(Time::TimeScale(), 1.0f);

    for (int i = 0; i < 5; ++i) rating_prompt::IncreaseEvent();
    iOSReviewRequest::Request();
    Run(2.0f);
    EXPECT_FALSE(dialog->IsOpen() || dialog->IsPending());
    EXPECT_EQ(rating_prompt::EventCount(), 8);
    // A button that asks on purpose still shows it.
    EXPECT_TRUE(rating_prompt::ShowRatePopup());
    w.Step(2);
    EXPECT_TRUE(dialog->IsOpen());
}

TEST_F(ServicesOverlayTest, TheEventCountCarriesOverRunsAndTheDialogWaitsForAnAdToClose) {
    // An earlier run counted two events and was never asked.
    Preferences::SetInt(rating_prompt::EVENTS_KEY, 2);
    Spawn();
    rating_prompt::SetEventsBeforePrompt(3);
    Run(2.0f);
    for (int i = 0; i < 3; ++i) ads->ShowInterstitialVideoAd(); // the mission's end: an ad...
    rating_prompt::IncreaseEvent();                             // ...and the third event
    Run(2.0f);
    EXPECT_TRUE(overlay->IsOpen());
    EXPECT_FALSE(dialog->IsOpen());
    Run(2.0f);
    overlay->CloseAd();
    ASSERT_FALSE(overlay->IsOpen());
    Run(1.0f);
    EXPECT_TRUE(dialog->IsOpen());
    Tap({640 - 134, 360 - 128}); // "Rate now"
    Run(2.0f);
    EXPECT_FALSE(dialog->IsOpen());
    EXPECT_EQ(Time::TimeScale(), 1.0f);
}

TEST_F(ServicesOverlayTest, WithoutADialogTheCountWaitsForTheNextEvent) {
    rating_prompt::SetEventsBeforePrompt(1);
    rating_prompt::IncreaseEvent();
    EXPECT_FALSE(rating_prompt::WasShown());
    Spawn();
    rating_prompt::SetEventsBeforePrompt(1);
    w.Step();
    rating_prompt::IncreaseEvent();
    Run(1.0f);
    EXPECT_TRUE(dialog->IsOpen());
    EXPECT_TRUE(rating_prompt::WasShown());
}

} // namespace
