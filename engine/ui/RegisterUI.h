#pragma once
// Registers the UI component types for scene files and template copies.
// Idempotent; the application and the UI tests call it at start.

namespace engine {
void RegisterUITypes();
} // namespace engine
