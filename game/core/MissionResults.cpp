/*
 * Keeps one run's result, its time and the kill and death counts in a single static state that
 * Reset replaces whole.
 */
#include "game/core/MissionResults.h"

#include "engine/core/Time.h"

namespace MissionResults {
namespace {
struct State {
    Result result = Result::None;
    double resultTime = 0.0;
    int32_t kills = 0;
    int32_t deaths = 0;
};
State& S() {
    static State s;
    return s;
}
} // namespace

void Reset() { S() = State{}; }

void SetResult(Result result) {
    // If Success is set at 90 s, a Failure at 95 s changes neither result nor time; only Reset
    // opens the way for another.
    if (S().result != Result::None || result == Result::None) return;
    S().result = result;
    S().resultTime = engine::Time::GameTime();
}

Result GetResult() { return S().result; }
double ResultTime() { return S().resultTime; }

const char* ResultName(Result result) {
    switch (result) {
    case Result::Success: return "success";
    case Result::Failure: return "failure";
    default: return "none";
    }
}

void AddKill() { ++S().kills; }
int32_t Kills() { return S().kills; }
void AddDeath() { ++S().deaths; }
int32_t Deaths() { return S().deaths; }

} // namespace MissionResults
