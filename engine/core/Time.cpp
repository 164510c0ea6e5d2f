/*
 * Static accessors that look up the current engine's TimeState on each call, so that reads and
 * writes meet in one place and code running without an engine still has clocks to use.
 */
#include "engine/core/Time.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

TimeState& Time::State() {
    static TimeState fallback;
    Engine* e = Engine::Current();
    return e ? e->Clock() : fallback;
}

float Time::DeltaTime() {
    const TimeState& t = State();
    return t.inFixedStep ? t.fixedDeltaTime : t.deltaTime;
}
float Time::UnscaledDeltaTime() { return State().unscaledDeltaTime; }
float Time::FixedDeltaTime() { return State().fixedDeltaTime; }

void Time::SetFixedDeltaTime(float seconds) {
    // Written as a negated test so that NaN is refused too: NaN > 0 is false, whereas a test for
    // seconds <= 0 would let it through.
    if (!(seconds > 0.0f)) {
        Log::Error("The fixed step must be greater than zero (got {0})", seconds);
        return;
    }
    State().fixedDeltaTime = seconds;
}

double Time::GameTime() {
    const TimeState& t = State();
    return t.inFixedStep ? t.fixedTime : t.gameTime;
}
double Time::RealTime() { return State().realTime; }
double Time::FixedTime() { return State().fixedTime; }
float Time::TimeScale() { return State().timeScale; }

void Time::SetTimeScale(float scale) {
    // Zero passes, since it means pause; NaN fails the comparison and is refused.
    if (!(scale >= 0.0f)) {
        Log::Error("The time scale cannot be negative (got {0})", scale);
        return;
    }
    State().timeScale = scale;
}

uint64_t Time::FrameCount() { return State().frameCount; }
bool Time::InFixedStep() { return State().inFixedStep; }

} // namespace engine
