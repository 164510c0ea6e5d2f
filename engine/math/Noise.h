#pragma once
// Smooth pseudo-random noise for wobble, turbulence and procedural shapes.

namespace engine {

// Two-dimensional gradient noise in [0, 1], about 0.5 on average, continuous
// and deterministic (the same input always gives the same value). Features
// are about one unit apart; the pattern repeats every 256 units. Non-finite
// input gives 0.5.
float PerlinNoise(float x, float y);

} // namespace engine
