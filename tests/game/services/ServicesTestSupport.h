/*
 * Isolates tests that share process-wide SDK state. SetUp registers the component types, points
 * the preferences at a fresh folder and resets the SDK layers; TearDown resets them again, so
 * nothing a test leaves behind reaches the next one. A test then builds the services with
 * MakeServices, steps time through Run and, where it needs a visible house ad, ends the show
 * through RecordingPresenter.
 */
#pragma once
// A clean slate for the services' tests: fresh SDK layers and house-ad
// server, preferences in a folder of the test's own, and helpers to build
// the services object and step real or game time.

#include <gtest/gtest.h>

#include <filesystem>

#include <unistd.h>
#include <string>
#include <vector>

#include "engine/core/Core.h"
#include "engine/data/Preferences.h"
#include "engine/input/Input.h"
#include "engine/render/Screen.h"
#include "engine/ui/RegisterUI.h"
#include "game/services/AdManager.h"
#include "game/services/HouseAdNetworkSettings.h"
#include "game/services/PlacementNetworkAdController.h"
#include "game/services/RatingPrompt.h"
#include "game/services/RegisterServices.h"
#include "game/services/UnitNetworkAdController.h"
#include "game/services/sdk/AppServicesSdk.h"
#include "game/services/sdk/HouseAdNetwork.h"
#include "game/services/sdk/MainThread.h"
#include "game/services/sdk/PlacementNetworkSdk.h"
#include "game/services/sdk/UnitNetworkSdk.h"
#include "tests/support/TestWorld.h"

namespace services_test {

// These are global states that outlive a test object, hence the call from both SetUp and TearDown.
inline void ResetServices() {
    app_services::Reset();
    unit_network::Reset();
    placement_network::Reset();
    services_sdk::HouseAdNetwork::Get().Reset();
    services_sdk::MainThread::Clear();
    rating_prompt::Reset();
}

// Keeps what is put on screen open until the test closes it.
class RecordingPresenter : public services_sdk::IHouseAdPresenter {
public:
    // Shows in the order they were presented. Reward and Close act on the last entry, so at least
    // one show must have been presented before either is called.
    std::vector<services_sdk::HouseAdShow> shows;
    void Present(const services_sdk::HouseAdShow& show) override { shows.push_back(show); }
    void Reward() { services_sdk::HouseAdNetwork::Get().Rewarded(shows.back().id); }
    void Close() { services_sdk::HouseAdNetwork::Get().Closed(shows.back().id); }
};

class ServicesTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::RegisterUITypes();
        RegisterServicesTypes();
        engine::Input::Reset();
        engine::Screen::SetSize(1280, 720);
        // Process id plus test name keeps test processes that run side by side out of each other's
        // folders.
        m_Dir = std::filesystem::temp_directory_path() /
                ("aeroduel_services_" + std::to_string(::getpid()) + "_" +
                 std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(m_Dir);
        std::filesystem::create_directories(m_Dir);
        // The directory has to be set before DeleteAll, which would otherwise act on whatever
        // storage was in use before.
        engine::Preferences::SetStorageDirectory(m_Dir.string());
        engine::Preferences::DeleteAll();
        ResetServices();
    }
    void TearDown() override {
        ResetServices();
        engine::Input::Reset();
        engine::Time::SetTimeScale(1.0f);
        engine::Preferences::SetStorageDirectory("");
        // The error_code overload reports a failed removal without throwing out of TearDown.
        std::error_code ec;
        std::filesystem::remove_all(m_Dir, ec);
    }

    // The services object as the first scene carries it, without the overlay.
    struct Services {
        engine::SceneObject* object = nullptr;
        AdManager* ads = nullptr;
        UnitNetworkAdController* unit = nullptr;
        PlacementNetworkAdController* placement = nullptr;
    };
    // Construction is deferred so that the ad lists, the delay and fill rate and both controller
    // links are in place before FinishConstruction starts the components.
    Services MakeServices(std::vector<InterstitialAdType> interstitials, std::vector<RewardedAdType> rewarded,
                          float loadDelay = 1.0f, float fillRate = 1.0f) {
        Services s;
        s.object = w.Scene().CreateObjectDeferred("AppServices");
        s.ads = s.object->AddComponent<AdManager>();
        s.unit = s.object->AddComponent<UnitNetworkAdController>();
        s.placement = s.object->AddComponent<PlacementNetworkAdController>();
        auto* settings = s.object->AddComponent<HouseAdNetworkSettings>();
        settings->loadDelay = loadDelay;
        settings->fillRate = fillRate;
        s.ads->listInterstitialdAdType = std::move(interstitials);
        s.ads->listRewardedAdType = std::move(rewarded);
        s.ads->unitNetworkController = s.unit;
        s.ads->placementNetworkController = s.placement;
        w.Scene().FinishConstruction(s.object);
        return s;
    }

    // Frames of 1/50 s until `seconds` of real time have passed.
    void Run(float seconds) { w.Run(seconds); }

    // As a fixture member the world is destroyed after TearDown, so its components outlive the
    // reset there.
    testing_support::TestWorld w;
    std::filesystem::path m_Dir;
};

} // namespace services_test
