#pragma once
// Makes the shared generated content ahead of play (all aircraft meshes,
// weapon meshes, the HUD atlas and overlay textures, the rain material)
// and logs how long it took, so the first mission frame does not pay for it.

#include <cstddef>

namespace content {

struct ContentLoadReport {
    double aircraftMs = 0;  // 37 model plans with their meshes
    double weaponsMs = 0;   // missiles, tracer
    double spritesMs = 0;   // HUD atlas, blood overlay, menu background
    double totalMs = 0;
    size_t triangles = 0;   // of all aircraft meshes
};

// Builds what is not built yet; cheap when called again.
ContentLoadReport PreloadContent();

// Time to build one area (terrain tiles, colliders, props) into a scratch
// scene, milliseconds; logged. For tools and start-up measurements.
double MeasureAreaBuild(int area);

} // namespace content
