#pragma once
// The backend-independent parts of the sound mix: distance attenuation,
// 2D/3D blend, Doppler shift and the listener-relative pan direction. Both
// backends receive the results, so a sound is exactly as loud (and as
// pitched) with or without a device.

#include <cstdint>

#include "engine/core/Fields.h"
#include "engine/math/Types.h"

namespace engine {

enum class AudioRolloffMode : int32_t {
    // Gain minDistance / distance, 1 inside minDistance; attenuation stops
    // at maxDistance (the gain stays at minDistance / maxDistance beyond).
    Logarithmic = 0,
    // Gain 1 at minDistance falling linearly to 0 at maxDistance.
    Linear = 1,
};

template <>
inline const EnumInfo* EnumNames<AudioRolloffMode>() {
    static EnumInfo info{{{"Logarithmic", 0}, {"Linear", 1}}};
    return &info;
}

namespace audio_math {

inline constexpr float SPEED_OF_SOUND = 343.0f;   // m/s
inline constexpr float MIN_DOPPLER_SHIFT = 0.5f;  // fast movers stay recognisable
inline constexpr float MAX_DOPPLER_SHIFT = 2.0f;

// Distance gain alone (0..1).
float DistanceAttenuation(AudioRolloffMode mode, float minDistance, float maxDistance, float distance);

// Gain of a source from its distance to the listener: 1 for a 2D source
// (spatialBlend 0), the distance attenuation for a full 3D one, linear in between.
float SpatialGain(float spatialBlend, AudioRolloffMode mode, float minDistance, float maxDistance, float distance);

// Pitch factor of the Doppler effect for a source and listener with the
// given positions and velocities (m/s). dopplerLevel 0 gives 1; the result
// is clamped to MIN_DOPPLER_SHIFT..MAX_DOPPLER_SHIFT.
float DopplerShift(const Vector3& sourcePos, const Vector3& sourceVel, const Vector3& listenerPos,
                   const Vector3& listenerVel, float dopplerLevel, float speedOfSound = SPEED_OF_SOUND);

// Direction of the source as the listener hears it, in the listener's
// frame (x right, y up, z forward), for panning. A 2D source (blend 0), or
// one at the listener's position, gives the zero vector (centred); partly
// 3D sources lean from straight ahead toward their true direction.
Vector3 PanDirection(const Vector3& listenerPos, const Quaternion& listenerRot, const Vector3& sourcePos,
                     float spatialBlend);

} // namespace audio_math
} // namespace engine
