#pragma once
// Registers the weapon component types for scene files and template
// copies. Idempotent; called once at start-up (and by tests).

void RegisterWeaponTypes();
