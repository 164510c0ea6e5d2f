#pragma once
// Registers the aircraft animation component types, with the operations
// animation clips call at their key frames. Idempotent; called at start-up
// through RegisterAircraftTypes (and by tests).

void RegisterAircraftAnimationTypes();
