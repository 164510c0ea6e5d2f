/*
 * Checks the house-ad values of a scene object and hands them to the shared ad server, then
 * configures the placement network with the placement lists. Awake does this through Apply; a
 * field changed later has no effect until Apply is called again.
 */
#include "game/services/HouseAdNetworkSettings.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "game/services/sdk/HouseAdNetwork.h"
#include "game/services/sdk/MainThread.h"
#include "game/services/sdk/PlacementNetworkSdk.h"

namespace {
// A value outside its range is used clamped, and said so once.
float Checked(const char* name, float value, float lo, float hi, const std::string& where) {
    // Anything not finite becomes the lower bound, even positive infinity, because clamp cannot
    // order NaN. A fillRate of 1.4 becomes 1, while NaN becomes 0. NaN also differs from every
    // number, so the comparison below still reports it.
    float v = std::isfinite(value) ? std::clamp(value, lo, hi) : lo;
    if (v != value) engine::Log::Warning("HouseAdNetworkSettings on {0}: {1} {2} is out of range; {3} is used", where, name, value, v);
    return v;
}
} // namespace

void HouseAdNetworkSettings::Fields(engine::FieldVisitor& v) {
    using engine::Field;
    Field(v, "loadDelay", loadDelay);
    Field(v, "fillRate", fillRate);
    Field(v, "closeButtonDelay", closeButtonDelay);
    Field(v, "rewardedVideoSeconds", rewardedVideoSeconds);
    Field(v, "placements", placements);
    Field(v, "rewardedPlacements", rewardedPlacements);
}

void HouseAdNetworkSettings::Awake() {
    services_sdk::EnsurePump();
    Apply();
}

void HouseAdNetworkSettings::Apply() {
    auto& s = services_sdk::HouseAdNetwork::Get().settings;
    s.loadDelay = Checked("loadDelay", loadDelay, 0.0f, 600.0f, Name());
    s.fillRate = Checked("fillRate", fillRate, 0.0f, 1.0f, Name());
    s.closeButtonDelay = Checked("closeButtonDelay", closeButtonDelay, 0.0f, 60.0f, Name());
    // The lower bound of 0.5 keeps a rewarded video from having no length at all.
    s.rewardedVideoSeconds = Checked("rewardedVideoSeconds", rewardedVideoSeconds, 0.5f, 120.0f, Name());
    placement_network::Configuration c;
    c.placements = placements;
    c.rewardedPlacements = rewardedPlacements;
    placement_network::Configure(c);
}
