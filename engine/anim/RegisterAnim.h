#pragma once
// Registers the animation component types for scene files and template
// copies. Idempotent; called once at start-up (and by tests).

namespace engine {
void RegisterAnimTypes();
} // namespace engine
