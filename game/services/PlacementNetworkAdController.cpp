/*
 * Hands the game id and test flag to the placement network at start-up, registers this object as
 * its listener, and turns each show request into a routine that waits out a delay before calling
 * the SDK. Readiness is read from the SDK on each question, so no ad state is kept here. The four
 * listener callbacks are empty, and no result travels back through this class.
 */
#include "game/services/PlacementNetworkAdController.h"

#include "engine/core/Fields.h"
#include "game/services/sdk/MainThread.h"

// Repeats the removal done in OnDestroy, so the listener entry is dropped even if the object is
// deleted without that call.
PlacementNetworkAdController::~PlacementNetworkAdController() { placement_network::RemoveListener(this); }

void PlacementNetworkAdController::Fields(engine::FieldVisitor& v) {
    using engine::Field;
    Field(v, "placementNetworkGameID", placementNetworkGameID);
    Field(v, "videoAdPlacementID", videoAdPlacementID);
    Field(v, "rewardedVideoAdPlacementID", rewardedVideoAdPlacementID);
    Field(v, "enableTestMode", enableTestMode);
}

void PlacementNetworkAdController::Awake() { services_sdk::EnsurePump(); }

void PlacementNetworkAdController::Start() {
    placement_network::Initialize(placementNetworkGameID, enableTestMode);
    placement_network::AddListener(this);
}

void PlacementNetworkAdController::OnDestroy() { placement_network::RemoveListener(this); }

bool PlacementNetworkAdController::IsInterstitialReady() { return placement_network::IsReady(videoAdPlacementID); }

bool PlacementNetworkAdController::IsRewardedVideoReady() {
    return placement_network::IsReady(rewardedVideoAdPlacementID);
}

void PlacementNetworkAdController::ShowInterstitial(float delay) { StartRoutine(CRShowInterstitial(delay)); }

void PlacementNetworkAdController::ShowRewardedVideo(float delay) { StartRoutine(CRShowRewardedVideo(delay)); }

engine::Routine PlacementNetworkAdController::CRShowInterstitial(float delay) {
    co_await engine::WaitForSeconds(delay);
    // Readiness is asked after the wait, not at the request, so an ad that loads during the delay
    // can still be shown. If none is ready by then, the request ends without a sign to the caller.
    if (placement_network::IsReady(videoAdPlacementID))
        placement_network::Show(videoAdPlacementID, placement_network::ShowOptions{});
}

engine::Routine PlacementNetworkAdController::CRShowRewardedVideo(float delay) {
    co_await engine::WaitForSeconds(delay);
    placement_network::Show(rewardedVideoAdPlacementID);
}

void PlacementNetworkAdController::OnReady(const std::string&) {}
void PlacementNetworkAdController::OnDidError(const std::string&) {}
void PlacementNetworkAdController::OnDidStart(const std::string&) {}
void PlacementNetworkAdController::OnDidFinish(const std::string&, placement_network::ShowResult) {}
