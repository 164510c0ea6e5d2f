#pragma once
// Runs the game: the headless runner (simulated seconds, input scripts,
// traces, screenshots) and the desktop loop share this set-up.

#include <iosfwd>
#include <string>
#include <vector>

#include "app/runner/Options.h"

namespace engine {
class Engine;
}

namespace aeroduel {

// Registers every component type the scenes may name (engine and game).
void RegisterAllTypes();
// Adds the game's scenes to the build list (index order matters).
void RegisterScenes(engine::Engine& engine);

// Runs with already parsed options. Returns the process exit status:
// 0 after a run, 1 when the run ended but its screenshot or trace could not
// be written, 2 when the run could not start (bad options, unknown scene, a
// scene file missing or broken, no window); the reason goes to `err`.
int Run(const RunnerOptions& options, std::ostream& out, std::ostream& err);

// Parses and runs.
int RunMain(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace aeroduel
