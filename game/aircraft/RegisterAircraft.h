#pragma once
// Registration of the player aircraft's component types (hub, flight, input
// and the systems they wire, plus the on-screen controls and animation
// systems) and of the aircraft's test scenes. Idempotent.

namespace engine {
class SceneManager;
}

void RegisterAircraftTypes();

// Adds "FlightTest": the player's F18 in the air at cruising speed over flat
// ground, followed by a camera; for scripted flights in the headless runner.
// "FlightTestF22" and "FlightTestF35" fly the other two types.
void RegisterAircraftScenes(engine::SceneManager& scenes);
