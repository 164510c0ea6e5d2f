/*
 * Initialises one ad SDK, requests its interstitials and rewarded videos, and shows them from
 * delayed coroutines. When a readiness check or a delayed show finds nothing loaded it starts a
 * request instead, and a closed ad also leads to the next request. SDK events go through
 * OnMainThread before they reach the handlers. Awake has to run for the rewarded-video events to
 * be heard, as it is where they are subscribed.
 */
#include "game/services/UnitNetworkAdController.h"

#include "engine/core/Fields.h"
#include "game/services/sdk/MainThread.h"

using services_sdk::OnMainThread;

// Covers a component that goes away without OnDestroy; after OnDestroy this is a second pass over
// emptied tokens and a null interstitial.
UnitNetworkAdController::~UnitNetworkAdController() { Unsubscribe(); }

void UnitNetworkAdController::Fields(engine::FieldVisitor& v) {
    using engine::Field;
    Field(v, "androidUnitNetworkAppId", androidUnitNetworkAppId);
    Field(v, "androidInterstitialId", androidInterstitialId);
    Field(v, "androidRewardedBaseVideoId", androidRewardedBaseVideoId);
    Field(v, "enableTestId", enableTestId);
    Field(v, "interstitialTestId", interstitialTestId);
    Field(v, "rewardedTestId", rewardedTestId);
}

void UnitNetworkAdController::TraceFields(engine::FieldVisitor& v) {
    bool loaded = interstitial && interstitial->IsLoaded();
    engine::Field(v, "interstitialLoaded", loaded);
    engine::Field(v, "isCompletedRewardedVideo", isCompletedRewardedVideo);
}

void UnitNetworkAdController::Awake() {
    unit_network::Initialize(androidUnitNetworkAppId);
    rewardBasedVideo = &unit_network::RewardBasedVideoAd::Instance();
    // The SDK may report on its own thread: the handlers run on the main one.
    m_VideoClosedToken =
        rewardBasedVideo->OnAdClosed.Add(OnMainThread(this, &UnitNetworkAdController::HandleRewardBasedVideoClosed));
    m_RewardedToken = rewardBasedVideo->OnAdRewarded.Add(
        OnMainThread(this, &UnitNetworkAdController::HandleRewardBasedVideoRewarded));
}

void UnitNetworkAdController::OnDestroy() { Unsubscribe(); }

// The rewarded-video object belongs to the SDK and outlives this component, so its handlers must
// be taken off by token. The interstitial is owned here and is destroyed whole.
void UnitNetworkAdController::Unsubscribe() {
    if (rewardBasedVideo) {
        rewardBasedVideo->OnAdClosed.Remove(m_VideoClosedToken);
        rewardBasedVideo->OnAdRewarded.Remove(m_RewardedToken);
    }
    m_VideoClosedToken = {};
    m_RewardedToken = {};
    if (interstitial) interstitial->Destroy();
    interstitial.reset();
}

void UnitNetworkAdController::RequestInterstitial() {
    if (interstitial) interstitial->Destroy();
    interstitial = std::make_unique<unit_network::InterstitialAd>(enableTestId ? interstitialTestId
                                                                              : androidInterstitialId);
    // Each request makes a new ad object, so the close handler has to be added again each time.
    interstitial->OnAdClosed.Add(OnMainThread(this, &UnitNetworkAdController::HandleInterstitialClosed));
    interstitial->LoadAd(unit_network::AdRequest{});
}

void UnitNetworkAdController::RequestRewardedVideo() {
    // Lets a request work before Awake has run; it fetches the SDK object but adds no handlers.
    if (!rewardBasedVideo) rewardBasedVideo = &unit_network::RewardBasedVideoAd::Instance();
    rewardBasedVideo->LoadAd(unit_network::AdRequest{}, enableTestId ? rewardedTestId : androidRewardedBaseVideoId);
}

// More than a query: a false answer also starts a request, which replaces the current interstitial
// object.
bool UnitNetworkAdController::IsInterstitialReady() {
    if (interstitial && interstitial->IsLoaded()) return true;
    RequestInterstitial();
    return false;
}

bool UnitNetworkAdController::IsRewardedVideoReady() {
    if (rewardBasedVideo && rewardBasedVideo->IsLoaded()) return true;
    RequestRewardedVideo();
    return false;
}

void UnitNetworkAdController::ShowInterstitial(float delay) { StartRoutine(CRShowInterstitial(delay)); }

void UnitNetworkAdController::ShowRewardedVideo(float delay) { StartRoutine(CRShowRewardedVideoAd(delay)); }

engine::Routine UnitNetworkAdController::CRShowInterstitial(float delay) {
    co_await engine::WaitForSeconds(delay);
    // Tested after the wait rather than before it, because the ad can be replaced or used up
    // during the delay.
    if (interstitial && interstitial->IsLoaded()) interstitial->Show();
    else RequestInterstitial();
}

engine::Routine UnitNetworkAdController::CRShowRewardedVideoAd(float delay) {
    co_await engine::WaitForRealSeconds(delay);
    if (rewardBasedVideo && rewardBasedVideo->IsLoaded()) rewardBasedVideo->Show();
    else RequestRewardedVideo();
}

void UnitNetworkAdController::HandleRewardBasedVideoRewarded(unit_network::Reward) { isCompletedRewardedVideo = true; }

void UnitNetworkAdController::HandleRewardBasedVideoClosed() {
    // The flag holds only from the reward event to this close, so code that depends on it must
    // read it in between.
    isCompletedRewardedVideo = false;
    RequestRewardedVideo();
}

void UnitNetworkAdController::HandleInterstitialClosed() { RequestInterstitial(); }
