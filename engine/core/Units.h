#pragma once
// Units and layers shared by every system.

#include <cstdint>

namespace engine {

inline constexpr float MS_TO_KMH = 3.6f;        // metres per second to km/h
inline constexpr float KMH_TO_MS = 0.2777778f;  // km/h to metres per second

// A layer L belongs to mask M exactly when bit (L mod 32) of M is set.
inline constexpr bool LayerInMask(int layer, int32_t mask) {
    int bit = ((layer % 32) + 32) % 32;
    return ((static_cast<uint32_t>(mask) >> bit) & 1u) != 0;
}

inline constexpr int32_t LayerBit(int layer) {
    return static_cast<int32_t>(1u << (((layer % 32) + 32) % 32));
}

inline constexpr int32_t ALL_LAYERS = -1;

} // namespace engine
