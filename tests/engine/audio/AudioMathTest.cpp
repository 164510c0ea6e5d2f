// The mix's pure functions: distance attenuation, 2D/3D blend, Doppler, pan.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/audio/AudioMath.h"
#include "engine/math/Rotation.h"

using namespace engine;
using namespace engine::audio_math;

TEST(AudioMath, DistanceAttenuationTable) {
    struct Case {
        AudioRolloffMode mode;
        float minD, maxD, distance, expected;
    } cases[] = {
        {AudioRolloffMode::Logarithmic, 1, 500, 0.0f, 1.0f},
        {AudioRolloffMode::Logarithmic, 1, 500, 1.0f, 1.0f},
        {AudioRolloffMode::Logarithmic, 1, 500, 2.0f, 0.5f},
        {AudioRolloffMode::Logarithmic, 1, 500, 10.0f, 0.1f},
        {AudioRolloffMode::Logarithmic, 1, 500, 500.0f, 0.002f},
        {AudioRolloffMode::Logarithmic, 1, 500, 5000.0f, 0.002f},  // stops attenuating at max
        {AudioRolloffMode::Logarithmic, 500, 2000, 1000.0f, 0.5f}, // the guns' settings
        {AudioRolloffMode::Logarithmic, 500, 2000, 300.0f, 1.0f},
        {AudioRolloffMode::Linear, 10, 110, 5.0f, 1.0f},
        {AudioRolloffMode::Linear, 10, 110, 60.0f, 0.5f},
        {AudioRolloffMode::Linear, 10, 110, 110.0f, 0.0f},
        {AudioRolloffMode::Linear, 10, 110, 1000.0f, 0.0f},
        {AudioRolloffMode::Linear, 10, 5, 20.0f, 0.0f},             // max below min acts as min
        {AudioRolloffMode::Logarithmic, 1, 500, NAN, 1.0f},
    };
    for (const Case& c : cases)
        EXPECT_NEAR(DistanceAttenuation(c.mode, c.minD, c.maxD, c.distance), c.expected, 1e-5f)
            << "mode " << int(c.mode) << " min " << c.minD << " max " << c.maxD << " at " << c.distance;
}

TEST(AudioMath, GainFallsMonotonicallyWithDistance) {
    for (AudioRolloffMode mode : {AudioRolloffMode::Logarithmic, AudioRolloffMode::Linear}) {
        float prev = 2.0f;
        for (float d = 0.0f; d < 600.0f; d += 7.5f) {
            float g = SpatialGain(1.0f, mode, 25.0f, 500.0f, d);
            EXPECT_LE(g, prev) << d;
            EXPECT_GE(g, 0.0f);
            prev = g;
        }
    }
}

TEST(AudioMath, SpatialBlendMixesTwoDAndThreeD) {
    // At 10 m with min 1 the 3D gain is 0.1.
    EXPECT_FLOAT_EQ(SpatialGain(0.0f, AudioRolloffMode::Logarithmic, 1, 500, 10), 1.0f);
    EXPECT_FLOAT_EQ(SpatialGain(1.0f, AudioRolloffMode::Logarithmic, 1, 500, 10), 0.1f);
    EXPECT_FLOAT_EQ(SpatialGain(0.5f, AudioRolloffMode::Logarithmic, 1, 500, 10), 0.55f);
    EXPECT_FLOAT_EQ(SpatialGain(3.0f, AudioRolloffMode::Logarithmic, 1, 500, 10), 0.1f); // clamped
}

TEST(AudioMath, DopplerShift) {
    const Vector3 origin(0.0f), still(0.0f);
    const Vector3 src(0, 0, 100);
    // Source approaching at a tenth of the speed of sound: 343 / (343 - 34.3).
    EXPECT_NEAR(DopplerShift(src, {0, 0, -34.3f}, origin, still, 1.0f), 343.0f / 308.7f, 1e-4f);
    // Receding.
    EXPECT_NEAR(DopplerShift(src, {0, 0, 34.3f}, origin, still, 1.0f), 343.0f / 377.3f, 1e-4f);
    // Listener approaching the source: (343 + 34.3) / 343.
    EXPECT_NEAR(DopplerShift(src, still, origin, {0, 0, 34.3f}, 1.0f), 377.3f / 343.0f, 1e-4f);
    // Sideways motion does not shift.
    EXPECT_NEAR(DopplerShift(src, {50, 0, 0}, origin, still, 1.0f), 1.0f, 1e-6f);
    // Level 0, coincident positions, and the clamp for supersonic jets.
    EXPECT_FLOAT_EQ(DopplerShift(src, {0, 0, -300}, origin, still, 0.0f), 1.0f);
    EXPECT_FLOAT_EQ(DopplerShift(origin, {0, 0, -300}, origin, still, 1.0f), 1.0f);
    EXPECT_FLOAT_EQ(DopplerShift(src, {0, 0, -600}, origin, still, 1.0f), MAX_DOPPLER_SHIFT);
    float receding = DopplerShift(src, {0, 0, 600}, origin, still, 1.0f);
    EXPECT_GE(receding, MIN_DOPPLER_SHIFT);
    EXPECT_LT(receding, 0.51f);
    // Half the level halves the effective speed.
    EXPECT_NEAR(DopplerShift(src, {0, 0, -68.6f}, origin, still, 0.5f), 343.0f / 308.7f, 1e-4f);
}

TEST(AudioMath, PanDirectionInListenerFrame) {
    const Quaternion id = IdentityRotation();
    // 2D and coincident sources are centred.
    EXPECT_EQ(PanDirection({0, 0, 0}, id, {10, 0, 0}, 0.0f), Vector3(0.0f));
    EXPECT_EQ(PanDirection({5, 0, 0}, id, {5, 0, 0}, 1.0f), Vector3(0.0f));
    // Full 3D: the true direction.
    Vector3 right = PanDirection({0, 0, 0}, id, {10, 0, 0}, 1.0f);
    EXPECT_NEAR(right.x, 1.0f, 1e-5f);
    // A listener turned to face +x hears that source straight ahead.
    Quaternion facingRight = glm::angleAxis(glm::radians(90.0f), Vector3(0, 1, 0));
    ASSERT_NEAR(glm::length(facingRight * Vector3(0, 0, 1) - Vector3(1, 0, 0)), 0.0f, 1e-5f);
    Vector3 ahead = PanDirection({0, 0, 0}, facingRight, {10, 0, 0}, 1.0f);
    EXPECT_NEAR(ahead.z, 1.0f, 1e-5f);
    // Half blend leans toward straight ahead.
    Vector3 half = PanDirection({0, 0, 0}, id, {10, 0, 0}, 0.5f);
    EXPECT_NEAR(half.x, std::sqrt(0.5f), 1e-5f);
    EXPECT_NEAR(half.z, std::sqrt(0.5f), 1e-5f);
}
