#pragma once
// Decides when a full-screen advert is due (every `showAds`-th occasion) and
// which ad network shows it. Lives in the first scene and survives scene
// loads; the mission flow reaches it through MyInstance().

#include "engine/core/Component.h"

class AdManager : public engine::Component {
    ENGINE_COMPONENT(AdManager)
public:
    int showAds = 3;
    int showAdsCounter = 0;

    void Fields(engine::FieldVisitor& v) override;

    // The instance; when none is stored (or it was destroyed), the first
    // active AdManager of the open scenes. Null when there is none.
    static AdManager* MyInstance();

    // Counts one advert occasion and shows an interstitial when one is due.
    void ShowInterstitialVideoAd();

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static AdManager* ms_Instance;
};
