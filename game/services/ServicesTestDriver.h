#pragma once
// Drives the services' test scenes: counts advert occasions, asks for a
// rewarded video or the rate-us dialog at set times (real seconds after
// start; negative: never) and on keys (I interstitial occasion, R rewarded
// video, P rate-us dialog), so each panel can be seen and pictured.

#include "engine/core/Component.h"

class ServicesTestDriver : public engine::Component {
    ENGINE_COMPONENT(ServicesTestDriver)
public:
    float interstitialAt = -1.0f;
    float rewardedVideoAt = -1.0f;
    float rateDialogAt = -1.0f;

    void Fields(engine::FieldVisitor& v) override;

    // One advert occasion for every occasion the manager waits for, so an
    // interstitial is attempted now.
    void ForceInterstitial();
    void RewardedVideo();
    void RateDialog();

protected:
    void Update() override;

private:
    float m_Elapsed = 0.0f;
    bool m_InterstitialDone = false, m_RewardedDone = false, m_RateDone = false;
};
