#pragma once
// The unattended long-play run (the runner's --soak): the attract mode's bot
// flies mission after mission, and after each result this decides what the
// next one is. Every mission opened from the menu is flown once more through
// the mission's retry, then the menu comes back through the mission's own
// main-menu operation and the stored choices move on: aircraft first, then
// area, then weather, so twelve menu visits fly every combination. Each
// result logs one "soak:" line with the process's resident memory and the
// sizes of the mission's object pools, which a long run's script reads.

#include <cstdint>
#include <string>

namespace SoakCycle {

struct Choice {
    int plane = 0;   // "pPPlane"
    int terrain = 0; // "pPTerrain"
    int weather = 0; // "pPWeather"
};

constexpr int PLANES = 3, TERRAINS = 2, WEATHERS = 2;
constexpr int CHOICES = PLANES * TERRAINS * WEATHERS;

void Enable(bool on);
bool Enabled();

// The choice of the n-th visit to the menu (n from 0; wraps after CHOICES).
Choice ChoiceAt(int64_t visit);
// Stores the next visit's choice in the preferences, where the menu's play
// operation and the mission read them.
Choice StoreNextChoice();

// After a result: true to fly the same mission again, false for the menu.
// Flights alternate, starting with a retry.
bool RetryNext();

// One "soak:" log line for a mission's result.
void ReportResult(bool success, bool retried);

// VmRSS of this process in kB (from /proc/self/status); -1 when unknown.
long ResidentKilobytes();

// Back to the first choice and flight (tests, a new run).
void Reset();

} // namespace SoakCycle
