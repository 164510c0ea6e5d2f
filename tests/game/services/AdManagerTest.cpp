// When an interstitial is due, which network shows it, how the first
// network keeps its ads loading, and how the delays behave while the game
// is paused.
#include "tests/game/services/ServicesTestSupport.h"

using namespace engine;
using services_sdk::HouseAdKind;
using services_sdk::HouseAdNetwork;
using services_test::RecordingPresenter;
using services_test::ServicesTest;

namespace {

using IT = InterstitialAdType;
using RT = RewardedAdType;

// Drives an AdManager with house ads in simulated time and checks what reaches a
// RecordingPresenter. Typically a test builds its objects with MakeServices, lets ads load with
// Run, calls one of the manager's Show methods and then runs past the delay between decision and
// show. Only after that delay does presenter.shows hold the result. Tests that loop over cases
// rebuild the base fixture for each one, so that no counter, ad or record carries over.
class AdManagerTest : public ServicesTest {
protected:
    void SetUp() override {
        ServicesTest::SetUp();
        HouseAdNetwork::Get().SetPresenter(&presenter);
    }
    void TearDown() override {
        // The network is reached through a global accessor and the presenter dies with this
        // fixture, so the pointer is withdrawn first.
        HouseAdNetwork::Get().ClearPresenter(&presenter);
        ServicesTest::TearDown();
    }
    RecordingPresenter presenter;
};

// The interval stays as MakeServices leaves it, which makes every third call an attempt. The
// counter returns to 0 at the attempt itself, so it reads 1, 2, 0, 1, 2, 0 even at a fill rate of
// 0. Six occasions contain two attempts, hence two shows when ads are available.
TEST_F(AdManagerTest, EveryThirdOccasionAttemptsAnInterstitialWithOrWithoutAReadyNetwork) {
    struct Case {
        const char* name;
        float fillRate;
        int expectedShows;
    };
    for (Case c : {Case{"never ready", 0.0f, 0}, Case{"ready", 1.0f, 2}}) {
        SCOPED_TRACE(c.name);
        // The qualified calls rebuild only the base fixture and bypass the overrides above, so the
        // presenter is registered again by hand. Its records live in this fixture and outlast the
        // rebuild, so they are cleared too.
        ServicesTest::TearDown();
        ServicesTest::SetUp();
        HouseAdNetwork::Get().SetPresenter(&presenter);
        presenter.shows.clear();
        Services s = MakeServices({IT::UNIT_NETWORK, IT::PLACEMENT_NETWORK}, {}, 1.0f, c.fillRate);
        std::vector<int> counters;
        // Six missions: each ends with an occasion, then the next one is flown.
        for (int mission = 0; mission < 6; ++mission) {
            Run(3.0f);
            s.ads->ShowInterstitialVideoAd();
            counters.push_back(s.ads->showAdsCounter);
            Run(0.5f); // the decision's delay passes
            // The list stays filled after the first ad, so IsShowing is what prevents a Close in
            // missions 4 and 5, when no ad is up. Closing the ad of mission 3 also makes the unit
            // network load the one for mission 6.
            if (!presenter.shows.empty() && HouseAdNetwork::Get().IsShowing()) presenter.Close();
        }
        EXPECT_EQ(counters, (std::vector<int>{1, 2, 0, 1, 2, 0}));
        ASSERT_EQ(static_cast<int>(presenter.shows.size()), c.expectedShows);
        for (const auto& show : presenter.shows) {
            EXPECT_EQ(show.kind, HouseAdKind::Interstitial);
            EXPECT_EQ(show.network, "unit network");
            EXPECT_EQ(show.unit, "aeroduel-house-interstitial-0001");
        }
        Scene::Destroy(s.object);
        w.Step();
    }
}

TEST_F(AdManagerTest, ThePreferredReadyNetworkShowsAndTheOtherIsNotAsked) {
    struct Case {
        const char* name;
        bool unitLoaded; // false: the unit network's interstitial is still loading
    };
    for (Case c : {Case{"both ready", true}, Case{"first network still loading", false}}) {
        SCOPED_TRACE(c.name);
        ServicesTest::TearDown();
        ServicesTest::SetUp();
        HouseAdNetwork::Get().SetPresenter(&presenter);
        presenter.shows.clear();
        Services s = MakeServices({IT::PLACEMENT_NETWORK, IT::UNIT_NETWORK}, {}, 1.0f, 1.0f);
        s.ads->showAds = 1;
        Run(1.5f); // both networks have loaded
        // This replaces the loaded interstitial and starts a new load of 1 second. The extra 1.5
        // seconds let it finish in the first case; in the second it is still under way when the
        // manager decides.
        s.unit->RequestInterstitial();
        if (c.unitLoaded) Run(1.5f);
        // Pointer and count are taken after the request above, and no time passes before they are
        // compared, so a difference can only come from the manager's call.
        const unit_network::InterstitialAd* unitAd = s.unit->interstitial.get();
        int loads = HouseAdNetwork::Get().LoadsStarted();

        s.ads->ShowInterstitialVideoAd();
        // The choice is recorded as a RewardedAdType even for an interstitial, hence the RT value.
        // It is set during the call, before the delay has passed.
        EXPECT_EQ(s.ads->readyAdType, RT::PLACEMENT_NETWORK);
        // Asking the first network would have replaced its loading interstitial.
        EXPECT_EQ(s.unit->interstitial.get(), unitAd);
        EXPECT_EQ(HouseAdNetwork::Get().LoadsStarted(), loads);
        Run(0.5f);
        ASSERT_EQ(presenter.shows.size(), 1u);
        EXPECT_EQ(presenter.shows[0].network, "placement network");
        EXPECT_EQ(presenter.shows[0].unit, "video");
        presenter.Close();
        Scene::Destroy(s.object);
        w.Step();
    }
}

TEST_F(AdManagerTest, AStillLoadingInterstitialIsReplacedByAFreshRequest) {
    Services s = MakeServices({IT::UNIT_NETWORK}, {}, 1.0f, 1.0f);
    s.ads->showAds = 1;
    Run(0.6f); // preloading started before the first frame, not done yet
    const unit_network::InterstitialAd* loading = s.unit->interstitial.get();
    ASSERT_NE(loading, nullptr);
    ASSERT_TRUE(loading->IsLoading());
    int loads = HouseAdNetwork::Get().LoadsStarted();

    s.ads->ShowInterstitialVideoAd();
    EXPECT_EQ(s.ads->showAdsCounter, 0); // the attempt happened and nothing was ready
    EXPECT_NE(s.unit->interstitial.get(), loading);
    EXPECT_EQ(HouseAdNetwork::Get().LoadsStarted(), loads + 1);
    // The fresh request takes its whole load time again: the old one's head start is gone.
    Run(0.6f);
    // The old request would be done by now, at 1.2 seconds. The new one has had 0.6 of its 1
    // second and is ready at the next check, at 1.1.
    EXPECT_FALSE(s.unit->interstitial->IsLoaded());
    Run(0.5f);
    EXPECT_TRUE(s.unit->interstitial->IsLoaded());
    // An attempt that found nothing ready is spent: the ad that loads afterwards does not show on
    // its own.
    EXPECT_TRUE(presenter.shows.empty());
}

TEST_F(AdManagerTest, WhilePausedOnlyTheFirstNetworksRewardedVideoShowsTheOthersWaitForTheResume) {
    struct Case {
        const char* name;
        bool rewarded;
        bool unitNetwork;
        bool showsWhilePaused;
    };
    const Case cases[] = {
        {"first network, rewarded video", true, true, true},
        {"first network, interstitial", false, true, false},
        {"second network, rewarded video", true, false, false},
        {"second network, interstitial", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ServicesTest::TearDown();
        ServicesTest::SetUp();
        HouseAdNetwork::Get().SetPresenter(&presenter);
        presenter.shows.clear();
        // Each list gets a single network, so the other one cannot step in and hide a missing
        // show.
        IT it = c.unitNetwork ? IT::UNIT_NETWORK : IT::PLACEMENT_NETWORK;
        RT rt = c.unitNetwork ? RT::UNIT_NETWORK : RT::PLACEMENT_NETWORK;
        Services s = MakeServices({it}, {rt}, 0.5f, 1.0f);
        s.ads->showAds = 1;
        Run(1.0f);
        Time::SetTimeScale(0.0f);
        if (c.rewarded) s.ads->ShowRewardedVideoAd();
        else s.ads->ShowInterstitialVideoAd();
        // Run advances real time even at scale 0. Two seconds is well beyond the delay, so an ad
        // absent here is held by the pause and not merely late.
        Run(2.0f);
        EXPECT_EQ(presenter.shows.size(), c.showsWhilePaused ? 1u : 0u);
        Time::SetTimeScale(1.0f);
        Run(0.5f);
        // Exactly one in total: a video shown during the pause must not show again on the resume,
        // and a waiting ad must not be lost.
        ASSERT_EQ(presenter.shows.size(), 1u);
        EXPECT_EQ(presenter.shows[0].kind, c.rewarded ? HouseAdKind::RewardedVideo : HouseAdKind::Interstitial);
        EXPECT_EQ(presenter.shows[0].network, c.unitNetwork ? "unit network" : "placement network");
        presenter.Close();
        Scene::Destroy(s.object);
        w.Step();
    }
}

TEST_F(AdManagerTest, EmptyPreferenceListsPreloadNothingAndNeverShow) {
    Services s = MakeServices({}, {}, 0.5f, 1.0f);
    Run(1.0f);
    int loads = HouseAdNetwork::Get().LoadsStarted(); // the second network caches its placements by itself
    EXPECT_EQ(s.unit->interstitial, nullptr);
    EXPECT_FALSE(s.unit->rewardBasedVideo->IsLoading() || s.unit->rewardBasedVideo->IsLoaded());
    // Six occasions include two attempts, so the empty list really is consulted and the counter
    // alone does not explain the missing ads.
    for (int i = 0; i < 6; ++i) s.ads->ShowInterstitialVideoAd();
    s.ads->ShowRewardedVideoAd();
    Run(1.0f);
    EXPECT_TRUE(presenter.shows.empty());
    EXPECT_EQ(HouseAdNetwork::Get().LoadsStarted(), loads);
}

TEST_F(AdManagerTest, TheFirstNetworkLoadsTheNextAdAfterEachClose) {
    Services s = MakeServices({IT::UNIT_NETWORK}, {RT::UNIT_NETWORK}, 0.5f, 1.0f);
    s.ads->showAds = 1;
    Run(1.0f);
    s.ads->ShowRewardedVideoAd();
    Run(0.5f);
    ASSERT_EQ(presenter.shows.size(), 1u);
    // Reward comes before Close because the first sets the flag and the second clears it. The runs
    // of 0.1 seconds give each event a frame to arrive, yet stay inside the 0.5 second load, so
    // the next video is still loading when checked.
    presenter.Reward();
    Run(0.1f);
    EXPECT_TRUE(s.unit->isCompletedRewardedVideo);
    presenter.Close();
    Run(0.1f);
    EXPECT_FALSE(s.unit->isCompletedRewardedVideo);
    EXPECT_TRUE(s.unit->rewardBasedVideo->IsLoading());

    s.ads->ShowInterstitialVideoAd();
    Run(0.5f);
    ASSERT_EQ(presenter.shows.size(), 2u);
    // The rewarded video is one object that loads again, while an interstitial is replaced by a
    // new object, so here the pointer has to change as well.
    const unit_network::InterstitialAd* shown = s.unit->interstitial.get();
    presenter.Close();
    Run(0.1f);
    EXPECT_NE(s.unit->interstitial.get(), shown);
    EXPECT_TRUE(s.unit->interstitial->IsLoading());
}

TEST_F(AdManagerTest, OneManagerSurvivesSceneLoadsAndTheFirstScenesCopiesStepAside) {
    EXPECT_EQ(AdManager::MyInstance(), nullptr);
    // The first scene, opened again and again on the way back to the menu.
    w.Engine().Scenes().AddToBuildList("MainMenu", [](Scene& scene) {
        SceneObject* o = scene.CreateObjectDeferred("AppServices");
        o->AddComponent<AdManager>();
        o->AddComponent<UnitNetworkAdController>();
        scene.FinishConstruction(o);
        return true;
    });
    w.Engine().Scenes().AddToBuildList("F18", [](Scene&) { return true; });
    w.Engine().Scenes().LoadScene("MainMenu");
    w.Step();
    AdManager* first = AdManager::MyInstance();
    ASSERT_NE(first, nullptr);
    // One occasion marks this manager: a counter still at 1 after four more scene loads shows that
    // its state was kept.
    first->ShowInterstitialVideoAd();
    for (const char* next : {"F18", "MainMenu", "F18", "MainMenu"}) {
        w.Engine().Scenes().LoadScene(next);
        w.Step(2);
    }
    EXPECT_EQ(AdManager::MyInstance(), first);
    EXPECT_EQ(first->showAdsCounter, 1);
    std::vector<AdManager*> managers;
    // Every loaded scene is searched, since the surviving manager need not sit in the active one.
    for (Scene* scene : w.Engine().Scenes().LoadedScenes()) scene->FindComponents(managers);
    EXPECT_EQ(managers, (std::vector<AdManager*>{first}));
    // The copy's network controller never woke: one subscriber on the SDK's video object.
    EXPECT_EQ(unit_network::RewardBasedVideoAd::Instance().OnAdClosed.Count(), 1u);

    // Scene loads leave this object alone, so it is destroyed by hand, which also clears the
    // instance pointer.
    Scene::Destroy(first->GetObject());
    w.Step();
    EXPECT_EQ(AdManager::MyInstance(), nullptr);
}

TEST_F(AdManagerTest, AMissingControllerIsReportedOnceAndSkipped) {
    Services s = MakeServices({IT::UNIT_NETWORK, IT::PLACEMENT_NETWORK}, {}, 0.5f, 1.0f);
    s.ads->unitNetworkController = nullptr;
    s.ads->showAds = 1;
    LogCapture cap;
    Run(1.0f); // preloading meets the gap first
    s.ads->ShowInterstitialVideoAd();
    s.ads->ShowInterstitialVideoAd();
    EXPECT_EQ(cap.Errors(), (std::vector<std::string>{
                                "AdManager on AppServices: unitNetworkController is not set; the unit network is skipped"}));
    Run(0.5f);
    // Both attempts fall in the same frame and still end in one show, from the next network in the
    // list.
    ASSERT_EQ(presenter.shows.size(), 1u);
    EXPECT_EQ(presenter.shows[0].network, "placement network");
}

} // namespace
