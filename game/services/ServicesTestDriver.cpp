/*
 * Triggers the three service panels from a clock and from keys, both leading to the same three
 * methods. Each timed trigger fires at most once, while the keys can be used again and again.
 */
#include "game/services/ServicesTestDriver.h"

#include <algorithm>

#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "game/services/AdManager.h"
#include "game/services/RatingPrompt.h"

void ServicesTestDriver::Fields(engine::FieldVisitor& v) {
    using engine::Field;
    Field(v, "interstitialAt", interstitialAt);
    Field(v, "rewardedVideoAt", rewardedVideoAt);
    Field(v, "rateDialogAt", rateDialogAt);
}

void ServicesTestDriver::ForceInterstitial() {
    AdManager* ads = AdManager::MyInstance();
    if (!ads) {
        engine::Log::Warning("ServicesTestDriver: there is no AdManager in the open scenes");
        return;
    }
    // The calls still missing until the manager's limit: with showAds at 5 and the counter at 3,
    // two are made. At least one is made even if the counter has reached the limit. The number is
    // fixed before the loop, so counter changes during the calls do not alter it.
    int occasions = std::max(1, ads->showAds - ads->showAdsCounter);
    for (int i = 0; i < occasions; ++i) ads->ShowInterstitialVideoAd();
}

void ServicesTestDriver::RewardedVideo() {
    if (AdManager* ads = AdManager::MyInstance()) ads->ShowRewardedVideoAd();
}

void ServicesTestDriver::RateDialog() { rating_prompt::ShowRatePopup(); }

void ServicesTestDriver::Update() {
    // Real time, so the schedule keeps running while an open panel has stopped game time.
    m_Elapsed += engine::Time::UnscaledDeltaTime();
    // True once, in the first frame at or past the set time. With 2.0 and frames at 1.99 and 2.01
    // it fires in the second, and the flag blocks it from then on.
    auto due = [&](float at, bool& done) {
        if (done || at < 0.0f || m_Elapsed < at) return false;
        done = true;
        return true;
    };
    if (due(interstitialAt, m_InterstitialDone)) ForceInterstitial();
    if (due(rewardedVideoAt, m_RewardedDone)) RewardedVideo();
    if (due(rateDialogAt, m_RateDone)) RateDialog();
    using engine::Input;
    using engine::Key;
    if (Input::GetKeyDown(Key::I)) ForceInterstitial();
    if (Input::GetKeyDown(Key::R)) RewardedVideo();
    if (Input::GetKeyDown(Key::P)) RateDialog();
}
