#pragma once
// Layer-mask test shared by every hit test and sensor: layer L belongs to
// mask M exactly when bit (L mod 32) of M is set.

#include <cstdint>

inline bool LayerInMask(int layer, int32_t mask) {
    const int bit = ((layer % 32) + 32) % 32;
    return (static_cast<uint32_t>(mask) >> bit) & 1u;
}

// The mask with only layer L's bit set.
inline int32_t LayerToMask(int layer) {
    const int bit = ((layer % 32) + 32) % 32;
    return static_cast<int32_t>(1u << bit);
}
