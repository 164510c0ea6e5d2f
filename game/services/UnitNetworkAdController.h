#pragma once
// The first ad network: keeps one interstitial and one rewarded video
// loading or loaded, and shows them after a delay. Its account and unit ids
// are settings of the scene. Lives beside AdManager and survives with it.

#include <memory>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "game/services/sdk/UnitNetworkSdk.h"

class UnitNetworkAdController : public engine::Component {
    ENGINE_COMPONENT(UnitNetworkAdController)
public:
    std::string androidUnitNetworkAppId = "aeroduel-house-app-0001";
    std::string androidInterstitialId = "aeroduel-house-interstitial-0001";
    std::string androidRewardedBaseVideoId = "aeroduel-house-rewarded-0001";
    bool enableTestId = false;
    std::string interstitialTestId = "house-test-interstitial";
    std::string rewardedTestId = "house-test-rewarded";

    // The current interstitial (none before the first request).
    std::unique_ptr<unit_network::InterstitialAd> interstitial;
    // The SDK's single rewarded-video object.
    unit_network::RewardBasedVideoAd* rewardBasedVideo = nullptr;
    // Set when the player earned the reward, cleared when the video closes.
    bool isCompletedRewardedVideo = false;

    ~UnitNetworkAdController() override;

    void Fields(engine::FieldVisitor& v) override;
    void TraceFields(engine::FieldVisitor& v) override;

    void RequestInterstitial();
    void RequestRewardedVideo();
    bool IsInterstitialReady();
    bool IsRewardedVideoReady();
    // Waits `delay` seconds of game time (it waits while paused), then shows.
    void ShowInterstitial(float delay);
    // Waits `delay` seconds of real time (it runs while paused), then shows.
    void ShowRewardedVideo(float delay);

    // SDK events, run on the main thread.
    void HandleRewardBasedVideoRewarded(unit_network::Reward reward);
    void HandleRewardBasedVideoClosed();
    void HandleInterstitialClosed();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    engine::Routine CRShowInterstitial(float delay);
    engine::Routine CRShowRewardedVideoAd(float delay);
    void Unsubscribe();

    engine::CallbackToken m_RewardedToken;
    engine::CallbackToken m_VideoClosedToken;
};
