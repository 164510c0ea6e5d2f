#pragma once
// The second ad network: starts its SDK with the game id, which then caches
// the placements by itself, and shows a placement after a delay of game
// time. Lives beside AdManager and survives with it.

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "game/services/sdk/PlacementNetworkSdk.h"

class PlacementNetworkAdController : public engine::Component, public placement_network::IListener {
    ENGINE_COMPONENT(PlacementNetworkAdController)
public:
    std::string placementNetworkGameID = "aeroduel-house-game-0001";
    std::string videoAdPlacementID = "video";
    std::string rewardedVideoAdPlacementID = "rewardedVideo";
    bool enableTestMode = false;

    ~PlacementNetworkAdController() override;

    void Fields(engine::FieldVisitor& v) override;

    bool IsInterstitialReady();
    void ShowInterstitial(float delay);
    bool IsRewardedVideoReady();
    void ShowRewardedVideo(float delay);

    // The SDK's listener calls; the game needs none of them.
    void OnReady(const std::string& placementId) override;
    void OnDidError(const std::string& message) override;
    void OnDidStart(const std::string& placementId) override;
    void OnDidFinish(const std::string& placementId, placement_network::ShowResult result) override;

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    engine::Routine CRShowInterstitial(float delay);
    engine::Routine CRShowRewardedVideo(float delay);
};
