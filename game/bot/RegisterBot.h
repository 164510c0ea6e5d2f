#pragma once
// Registers the bot pilot's component type, and installs or removes it as
// the pilot of the player's aircraft (the runner's --autoplay).

namespace bot {

void RegisterBotTypes();
// From now on every player aircraft that chooses its input gets a bot pilot.
void InstallBotPilot();
void UninstallBotPilot();

} // namespace bot
