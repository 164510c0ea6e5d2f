#pragma once
// Registers the head-up display for scene files and template copies. Idempotent.

void RegisterHUDTypes();
