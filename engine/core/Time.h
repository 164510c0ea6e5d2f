#pragma once
// Frame and fixed-step clocks. Game time is scaled by the time scale (0
// pauses it and the fixed steps); real time always runs. Inside a fixed
// step DeltaTime() is the fixed step and GameTime() the fixed-step clock.

#include <cstdint>

namespace engine {

struct TimeState {
    double gameTime = 0.0;        // scaled seconds since start
    double realTime = 0.0;        // unscaled seconds since start
    double fixedTime = 0.0;       // scaled time of the last fixed step
    float deltaTime = 0.0f;       // scaled frame time
    float unscaledDeltaTime = 0.0f;
    float fixedDeltaTime = 0.02f;
    float timeScale = 1.0f;
    float maximumDeltaTime = 0.3333333f; // longest frame the clocks accept
    int maxFixedStepsPerFrame = 8;
    uint64_t frameCount = 0;
    bool inFixedStep = false;
    double fixedAccumulator = 0.0;
};

class Time {
public:
    static float DeltaTime();
    static float UnscaledDeltaTime();
    static float FixedDeltaTime();
    static void SetFixedDeltaTime(float seconds); // values <= 0 are refused
    static double GameTime();
    static double RealTime();
    static double FixedTime();
    static float TimeScale();
    static void SetTimeScale(float scale);        // negative values are refused
    static uint64_t FrameCount();
    static bool InFixedStep();

    // The clocks of the running engine (a static fallback when there is none).
    static TimeState& State();
};

} // namespace engine
