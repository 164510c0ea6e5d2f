#pragma once
// Registers the display graphics (grid, frame, ring, view cone) for scene
// files and template copies. Idempotent; called once at start-up (and by tests).

void RegisterDisplayTypes();
