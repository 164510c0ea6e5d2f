/*
 * Keeps one advert manager alive across scene loads and lets it pick a network for each
 * full-screen advert. Awake settles which instance stays, Start requests the first adverts, and
 * the Show methods then ask the readiness methods, which walk a preference list and leave the
 * winning network in readyAdType. The Show methods read that field straight afterwards, so a
 * readiness check must come right before the choice. A network whose controller is missing is
 * passed over, and the next list entry gets its turn.
 */
#include "game/services/AdManager.h"

#include "engine/core/Engine.h"
#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "game/services/PlacementNetworkAdController.h"
#include "game/services/UnitNetworkAdController.h"
#include "game/services/sdk/MainThread.h"

AdManager* AdManager::ms_Instance = nullptr;

void AdManager::Fields(engine::FieldVisitor& v) {
    using engine::Field;
    Field(v, "showAds", showAds);
    Field(v, "showAdsCounter", showAdsCounter);
    Field(v, "showingInterstitialVideoAdDelay", showingInterstitialVideoAdDelay);
    Field(v, "listRewardedAdType", listRewardedAdType);
    Field(v, "showingRewardedVideoAdDelay", showingRewardedVideoAdDelay);
    Field(v, "listInterstitialdAdType", listInterstitialdAdType);
    Field(v, "unitNetworkController", unitNetworkController);
    Field(v, "placementNetworkController", placementNetworkController);
    Field(v, "readyAdType", readyAdType);
}

// Limited to the two values that the methods here change while the game runs.
void AdManager::TraceFields(engine::FieldVisitor& v) {
    using engine::Field;
    Field(v, "showAdsCounter", showAdsCounter);
    Field(v, "readyAdType", readyAdType);
}

void AdManager::Awake() {
    services_sdk::EnsurePump();
    // The first scene is opened again on every way back to the main menu;
    // the manager that came first keeps its networks and its count.
    // Switching the copy off first keeps its other components (the networks,
    // the overlay, the app services) from waking at all.
    if (engine::Alive(ms_Instance) && ms_Instance != this) {
        // Start and MyInstance read this flag, so a copy that is still around neither requests
        // adverts nor is handed out as the instance.
        m_IsDuplicate = true;
        GetObject()->SetActive(false);
        engine::Scene::Destroy(GetObject());
        return;
    }
    ms_Instance = this;
    if (engine::Engine* e = engine::Engine::Current()) e->Scenes().DontDestroyOnLoad(GetObject());
}

void AdManager::Start() {
    if (m_IsDuplicate) return;
    // Preloads the first network; the second one caches its placements by itself.
    for (RewardedAdType t : listRewardedAdType)
        if (t == RewardedAdType::UNIT_NETWORK)
            if (UnitNetworkAdController* unit = Unit()) unit->RequestRewardedVideo();
    for (InterstitialAdType t : listInterstitialdAdType)
        if (t == InterstitialAdType::UNIT_NETWORK)
            if (UnitNetworkAdController* unit = Unit()) unit->RequestInterstitial();
}

// The comparison matters when a duplicate is destroyed: it must not clear the pointer to the
// manager that stays.
void AdManager::OnDestroy() {
    if (ms_Instance == this) ms_Instance = nullptr;
}

// The search covers callers that come before Awake has stored an instance or after the stored one
// died. What it finds is remembered, so later calls return at once; with no engine or no usable
// manager the result is null.
AdManager* AdManager::MyInstance() {
    if (engine::Alive(ms_Instance)) return ms_Instance;
    ms_Instance = nullptr;
    engine::Engine* e = engine::Engine::Current();
    if (e == nullptr) return nullptr;
    engine::Scene* scenes[2] = {nullptr, nullptr};
    int n = e->Scenes().LoadedScenes(scenes);
    for (int i = 0; i < n; ++i) {
        if (scenes[i] == nullptr) continue;
        if (AdManager* found = scenes[i]->FindComponent<AdManager>()) {
            if (found->m_IsDuplicate) continue;
            ms_Instance = found;
            return found;
        }
    }
    return nullptr;
}

// Returns null when the controller is unset or destroyed, so callers test the result. The error is
// logged once per manager, since the readiness checks come here again and again.
UnitNetworkAdController* AdManager::Unit() {
    if (engine::Alive(unitNetworkController)) return unitNetworkController;
    if (!m_WarnedUnitMissing) {
        m_WarnedUnitMissing = true;
        engine::Log::Error("AdManager on {0}: unitNetworkController is not set; the unit network is skipped", Name());
    }
    return nullptr;
}

PlacementNetworkAdController* AdManager::Placement() {
    if (engine::Alive(placementNetworkController)) return placementNetworkController;
    if (!m_WarnedPlacementMissing) {
        m_WarnedPlacementMissing = true;
        engine::Log::Error("AdManager on {0}: placementNetworkController is not set; the placement network is skipped",
                           Name());
    }
    return nullptr;
}

// The first ready entry in list order wins. With UNIT_NETWORK listed before PLACEMENT_NETWORK and
// only the second ready, readyAdType becomes PLACEMENT_NETWORK. When nothing is ready the field
// keeps its old value, so it means something only after a true result.
bool AdManager::IsInterstitialVideoAdReady() {
    for (InterstitialAdType t : listInterstitialdAdType) {
        if (t == InterstitialAdType::UNIT_NETWORK) {
            UnitNetworkAdController* unit = Unit();
            if (unit && unit->IsInterstitialReady()) {
                readyAdType = RewardedAdType::UNIT_NETWORK;
                return true;
            }
        } else if (t == InterstitialAdType::PLACEMENT_NETWORK) {
            PlacementNetworkAdController* placement = Placement();
            if (placement && placement->IsInterstitialReady()) {
                readyAdType = RewardedAdType::PLACEMENT_NETWORK;
                return true;
            }
        }
    }
    return false;
}

bool AdManager::IsRewardedVideoAdReady() {
    for (RewardedAdType t : listRewardedAdType) {
        if (t == RewardedAdType::UNIT_NETWORK) {
            UnitNetworkAdController* unit = Unit();
            if (unit && unit->IsRewardedVideoReady()) {
                readyAdType = RewardedAdType::UNIT_NETWORK;
                return true;
            }
        } else if (t == RewardedAdType::PLACEMENT_NETWORK) {
            PlacementNetworkAdController* placement = Placement();
            if (placement && placement->IsRewardedVideoReady()) {
                readyAdType = RewardedAdType::PLACEMENT_NETWORK;
                return true;
            }
        }
    }
    return false;
}

// With showAds at 3, the first two calls only count and the third tries to show an advert. The
// count restarts even if no network was ready, so the next try comes three calls later. With
// showAds at 1 or less, each call tries.
void AdManager::ShowInterstitialVideoAd() {
    ++showAdsCounter;
    if (showAdsCounter < showAds) return;
    if (IsInterstitialVideoAdReady()) {
        // No null check is needed here: the readiness check has just found this controller alive.
        if (readyAdType == RewardedAdType::UNIT_NETWORK) Unit()->ShowInterstitial(showingInterstitialVideoAdDelay);
        else Placement()->ShowInterstitial(showingInterstitialVideoAdDelay);
    }
    showAdsCounter = 0;
}

// Does not touch showAdsCounter, so rewarded videos neither bring the next interstitial closer nor
// delay it.
void AdManager::ShowRewardedVideoAd() {
    if (!IsRewardedVideoAdReady()) return;
    if (readyAdType == RewardedAdType::UNIT_NETWORK) Unit()->ShowRewardedVideo(showingRewardedVideoAdDelay);
    else Placement()->ShowRewardedVideo(showingRewardedVideoAdDelay);
}
