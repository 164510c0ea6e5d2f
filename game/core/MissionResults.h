#pragma once
// What the current run has come to: the mission's result and the player's
// kills and deaths. The mission flow, the units' life systems and the
// practice targets update it; the runner's summary line reports it, so a
// whole-mission test can read the outcome of a headless run.

#include <cstdint>

namespace MissionResults {

enum class Result : int32_t { None = 0, Success = 1, Failure = 2 };

// Back to no result, no kills, no deaths (a new run).
void Reset();

// The first result of a run stands: a mission that succeeded is not failed
// by the player's crash on the result screen, nor the other way round.
void SetResult(Result result);
Result GetResult();
// Game time at which the result was set (0 while there is none).
double ResultTime();
// "none", "success" or "failure".
const char* ResultName(Result result);

// An enemy unit destroyed.
void AddKill();
int32_t Kills();
// The player's aircraft destroyed.
void AddDeath();
int32_t Deaths();

} // namespace MissionResults
