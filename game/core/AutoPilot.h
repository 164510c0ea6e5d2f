#pragma once
// Who flies the player's aircraft when nobody plays. The runner's
// --autoplay (and an attract mode on the menu) installs a maker of the
// bot's input system; the aircraft's hub asks it once, when it chooses its
// input system, and uses what it gets as the active input. Without a maker
// the player flies.

#include <functional>

namespace engine {
class Component;
class SceneObject;
} // namespace engine

namespace AutoPilot {

// Adds an input system to `aircraft` and returns it (null: the player flies).
using Maker = std::function<engine::Component*(engine::SceneObject& aircraft)>;

void Install(Maker maker);
void Uninstall();
bool IsInstalled();

// The game's own pilot, registered once at start, so that code that must
// not know the bot (the menu's attract mode) can hand it the aircraft.
void SetDefault(Maker maker);
bool HasDefault();
// Installs the default pilot; false (and nothing changes) without one.
bool InstallDefault();

// The maker's input system for `aircraft`, or null when none is installed.
engine::Component* CreateFor(engine::SceneObject& aircraft);

} // namespace AutoPilot
