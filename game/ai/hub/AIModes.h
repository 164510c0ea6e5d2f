#pragma once
// The AI fighter's two per-fighter choices, set by its spawner: how it
// patrols while it has nothing to fight, and how clever it is (which
// behaviours its state machine has).

#include <cstdint>

#include "engine/core/Fields.h"

enum class AIPatrolMode : int32_t {
    FollowTheRoute = 0,    // steer at the route tracker's follow target
    InValidBattleArea = 1, // fly between edge points of the battle area
    AroundSpawner = 2,     // fly between points on a circle round the spawner
};

enum class AIDifficultyMode : int32_t {
    Easy = 0,   // patrols, avoids hits, dies
    Medium = 1, // also chases and attacks
    Hard = 2,   // also evades when threatened
};

template <>
inline const engine::EnumInfo* engine::EnumNames<AIPatrolMode>() {
    static EnumInfo i{{{"FollowTheRoute", 0}, {"InValidBattleArea", 1}, {"AroundSpawner", 2}}};
    return &i;
}

template <>
inline const engine::EnumInfo* engine::EnumNames<AIDifficultyMode>() {
    static EnumInfo i{{{"Easy", 0}, {"Medium", 1}, {"Hard", 2}}};
    return &i;
}
