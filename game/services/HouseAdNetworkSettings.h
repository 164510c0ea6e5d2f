#pragma once
// How the local house-ad server behaves: how long an ad takes to load, how
// often a load brings an ad, how long an interstitial stays before it can
// be closed and how long a rewarded video runs, and the placements the
// second network serves. Applied when it wakes, before the networks start.

#include <string>
#include <vector>

#include "engine/core/Component.h"

class HouseAdNetworkSettings : public engine::Component {
    ENGINE_COMPONENT(HouseAdNetworkSettings)
public:
    float loadDelay = 1.5f;
    float fillRate = 0.9f;
    float closeButtonDelay = 3.0f;
    float rewardedVideoSeconds = 6.0f;
    std::vector<std::string> placements{"video", "rewardedVideo"};
    std::vector<std::string> rewardedPlacements{"rewardedVideo"};

    void Fields(engine::FieldVisitor& v) override;
    // Hands the settings to the server (also done when it wakes).
    void Apply();

protected:
    void Awake() override;
};
