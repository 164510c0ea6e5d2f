#pragma once
// Registers the physics component types for scene files and template copies.
// Idempotent.

namespace engine {
void RegisterPhysicsTypes();
}
