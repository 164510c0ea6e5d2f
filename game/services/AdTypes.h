/*
 * Gives each advert kind its own network enum plus a name table for field visitors; names and
 * numbers there must match the enumerators, and the static tables keep the returned pointers
 * valid.
 */
#pragma once
// The advertising networks, as the ad preference lists name them.

#include <cstdint>

#include "engine/core/Fields.h"

enum class InterstitialAdType : int32_t { PLACEMENT_NETWORK = 0, UNIT_NETWORK = 1 };
enum class RewardedAdType : int32_t { PLACEMENT_NETWORK = 0, UNIT_NETWORK = 1 };

template <>
inline const engine::EnumInfo* engine::EnumNames<InterstitialAdType>() {
    static EnumInfo i{{{"PLACEMENT_NETWORK", 0}, {"UNIT_NETWORK", 1}}};
    return &i;
}
template <>
inline const engine::EnumInfo* engine::EnumNames<RewardedAdType>() {
    static EnumInfo i{{{"PLACEMENT_NETWORK", 0}, {"UNIT_NETWORK", 1}}};
    return &i;
}
