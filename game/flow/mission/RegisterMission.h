#pragma once
// Registers the mission-flow types (mission manager, banner, mission UI)
// with the operations scene events and buttons may call, and the mission
// UI template under its asset path. Idempotent.

void RegisterMissionTypes();
