#pragma once
// Registers the on-screen control component types for scene files and
// template copies. Idempotent; called at start-up through
// RegisterAircraftTypes (and by tests).

void RegisterControlsTypes();
