#pragma once
// The first advertising network's SDK as the game sees it: an application
// id, interstitial objects made per ad unit and one rewarded-video object
// owned by the SDK. Backed by the house-ad server. Like the platform SDK it
// stands for, its events may come on a thread of its own: subscribers that
// touch the game subscribe through services_sdk::OnMainThread.

#include <string>

#include "engine/core/Event.h"
#include "game/services/sdk/HouseAdNetwork.h"

namespace unit_network {

// Targeting of an ad request; the game sends an empty one.
struct AdRequest {};

struct Reward {
    std::string Type;
    double Amount = 0.0;
};

// Starts the SDK for an application id. Asking again with another id
// switches to it (logged).
void Initialize(const std::string& applicationId);
bool IsInitialized();
const std::string& ApplicationId();

class InterstitialAd {
public:
    explicit InterstitialAd(std::string adUnitId);
    ~InterstitialAd();
    InterstitialAd(const InterstitialAd&) = delete;
    InterstitialAd& operator=(const InterstitialAd&) = delete;

    engine::CallbackList<> OnAdLoaded;
    engine::CallbackList<> OnAdFailedToLoad;
    engine::CallbackList<> OnAdOpening;
    engine::CallbackList<> OnAdClosed;

    void LoadAd(const AdRequest& request);
    bool IsLoaded() const;
    bool IsLoading() const;
    void Show();
    // Releases the ad; its events stop. The object can only be dropped after.
    void Destroy();
    const std::string& AdUnitId() const { return m_AdUnitId; }

private:
    std::string m_AdUnitId;
    services_sdk::HouseAdNetwork::AdId m_Ad = 0;
    bool m_Destroyed = false;
};

class RewardBasedVideoAd {
public:
    // The SDK's single rewarded-video object.
    static RewardBasedVideoAd& Instance();

    engine::CallbackList<> OnAdLoaded;
    engine::CallbackList<> OnAdFailedToLoad;
    engine::CallbackList<> OnAdOpening;
    engine::CallbackList<Reward> OnAdRewarded;
    engine::CallbackList<> OnAdClosed;

    // Starts loading a video of the unit. While one of the same unit is
    // loading or loaded, the request is already served and changes nothing.
    void LoadAd(const AdRequest& request, const std::string& adUnitId);
    bool IsLoaded() const;
    bool IsLoading() const;
    void Show();

    // Back to a fresh object without subscribers (tests).
    void Reset();

private:
    RewardBasedVideoAd() = default;
    std::string m_AdUnitId;
    services_sdk::HouseAdNetwork::AdId m_Ad = 0;
};

// Back to an SDK that was never started (tests).
void Reset();

} // namespace unit_network
