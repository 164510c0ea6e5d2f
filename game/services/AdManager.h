#pragma once
// Decides when a full-screen advert is due (every `showAds`-th occasion) and
// which ad network shows it, trying the networks in the order of the
// preference lists. Lives on an object of the first scene and survives
// scene loads with its two network controllers; the mission flow reaches it
// through MyInstance().

#include <vector>

#include "engine/core/Component.h"
#include "game/services/AdTypes.h"

class UnitNetworkAdController;
class PlacementNetworkAdController;

class AdManager : public engine::Component {
    ENGINE_COMPONENT(AdManager)
public:
    int showAds = 3;
    int showAdsCounter = 0;
    float showingInterstitialVideoAdDelay = 0.2f;
    std::vector<RewardedAdType> listRewardedAdType;
    float showingRewardedVideoAdDelay = 0.2f;
    std::vector<InterstitialAdType> listInterstitialdAdType;
    UnitNetworkAdController* unitNetworkController = nullptr;
    PlacementNetworkAdController* placementNetworkController = nullptr;
    RewardedAdType readyAdType = RewardedAdType::PLACEMENT_NETWORK;

    void Fields(engine::FieldVisitor& v) override;
    void TraceFields(engine::FieldVisitor& v) override;

    // The instance; when none is stored (or it was destroyed), the first
    // active AdManager of the open scenes. Null when there is none.
    static AdManager* MyInstance();

    // Counts one advert occasion and shows an interstitial when one is due.
    void ShowInterstitialVideoAd();
    // Shows a rewarded video if a network has one ready (a button target).
    void ShowRewardedVideoAd();
    // Readiness of the preferred networks; both set readyAdType.
    bool IsInterstitialVideoAdReady();
    bool IsRewardedVideoAdReady();

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    static AdManager* ms_Instance;
    bool m_IsDuplicate = false;
    bool m_WarnedUnitMissing = false;
    bool m_WarnedPlacementMissing = false;

    UnitNetworkAdController* Unit();
    PlacementNetworkAdController* Placement();
};
