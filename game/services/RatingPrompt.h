#pragma once
// The rating prompt: counts the player's significant events (a mission won
// or lost, a retry, a return to the menu) and, after enough of them, asks
// once for a rating.

namespace rating_prompt {

// Counts one significant event.
void IncreaseEvent();
// Events counted in this run.
int EventCount();
// Back to a fresh run (tests).
void Reset();

} // namespace rating_prompt
