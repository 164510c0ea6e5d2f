#pragma once
// "MissileTest": the player's F18 at 1500 m with its missile system set up
// (aim cone, ranges, tags, the missile templates and the aim HUD), a chase
// camera and five target drones flying ahead of it, tagged "Enemy". Driven
// by the keyboard (Space launches, Q changes the missile kind, E the
// target), e.g. from the runner's input script.

namespace engine {
class Scene;
}

bool BuildMissileTestScene(engine::Scene& scene);
