/*
 * Turns positions, velocities and blend settings into a gain, a pitch factor and a pan direction.
 * The functions hold no state, so they can be called in any order. Coincident points or a
 * non-finite blend give neutral results: full gain, unshifted pitch or a centred pan.
 */
#include "engine/audio/AudioMath.h"

#include <algorithm>
#include <cmath>

namespace engine::audio_math {

float DistanceAttenuation(AudioRolloffMode mode, float minDistance, float maxDistance, float distance) {
    // These limits keep the divisors below above zero, even when maxDistance is less than
    // minDistance.
    minDistance = std::max(minDistance, 1e-4f);
    maxDistance = std::max(maxDistance, minDistance);
    if (!(distance > minDistance)) return 1.0f; // also NaN
    if (mode == AudioRolloffMode::Linear) {
        if (distance >= maxDistance) return 0.0f;
        // With a range of 2 to 10, distance 4 gives 0.75.
        return 1.0f - (distance - minDistance) / (maxDistance - minDistance);
    }
    return minDistance / std::min(distance, maxDistance);
}

float SpatialGain(float spatialBlend, AudioRolloffMode mode, float minDistance, float maxDistance, float distance) {
    float blend = std::clamp(std::isfinite(spatialBlend) ? spatialBlend : 0.0f, 0.0f, 1.0f);
    if (blend == 0.0f) return 1.0f;
    float att = DistanceAttenuation(mode, minDistance, maxDistance, distance);
    // Blend 0.5 with attenuation 0.2 gives 0.6.
    return 1.0f + (att - 1.0f) * blend;
}

float DopplerShift(const Vector3& sourcePos, const Vector3& sourceVel, const Vector3& listenerPos,
                   const Vector3& listenerVel, float dopplerLevel, float speedOfSound) {
    if (!(dopplerLevel > 0.0f) || !(speedOfSound > 0.0f)) return 1.0f;
    Vector3 toListener = listenerPos - sourcePos;
    float dist = glm::length(toListener);
    if (!(dist > 1e-4f)) return 1.0f;
    Vector3 dir = toListener / dist;
    // Speeds along the source-to-listener line, scaled by the level and
    // kept below the speed of sound so the ratio stays finite.
    float limit = speedOfSound * 0.99f;
    float vs = std::clamp(glm::dot(sourceVel, dir) * dopplerLevel, -limit, limit);
    float vl = std::clamp(glm::dot(listenerVel, dir) * dopplerLevel, -limit, limit);
    // A source approaching a still listener at 34.3 m/s gives 343 / 308.7, about 1.11.
    float shift = (speedOfSound - vl) / (speedOfSound - vs);
    if (!std::isfinite(shift)) return 1.0f;
    return std::clamp(shift, MIN_DOPPLER_SHIFT, MAX_DOPPLER_SHIFT);
}

Vector3 PanDirection(const Vector3& listenerPos, const Quaternion& listenerRot, const Vector3& sourcePos,
                     float spatialBlend) {
    float blend = std::clamp(std::isfinite(spatialBlend) ? spatialBlend : 0.0f, 0.0f, 1.0f);
    if (blend == 0.0f) return Vector3(0.0f);
    Vector3 local = glm::inverse(listenerRot) * (sourcePos - listenerPos);
    float len = glm::length(local);
    if (!(len > 1e-4f)) return Vector3(0.0f);
    Vector3 dir = local / len;
    Vector3 mixed = dir * blend + Vector3(0, 0, 1) * (1.0f - blend);
    float m = glm::length(mixed);
    // A source directly behind at blend 0.5 cancels the forward part to zero length, which cannot
    // be normalised, so it counts as straight ahead.
    return m > 1e-4f ? mixed / m : Vector3(0, 0, 1);
}

} // namespace engine::audio_math
