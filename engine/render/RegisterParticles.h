#pragma once
// Registers the particle component types for scene files and template
// copies (idempotent).

namespace engine {
void RegisterParticleTypes();
} // namespace engine
