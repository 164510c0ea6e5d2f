#pragma once
// Creates the platform back end and an engine with all its modules, in
// the order the frame needs them.

#include <iosfwd>
#include <memory>

#include "app/runner/Options.h"
#include "engine/core/Engine.h"
#include "engine/platform/Platform.h"

namespace aeroduel {

struct Session {
    std::unique_ptr<engine::Platform> platform;
    std::unique_ptr<engine::Engine> engine;
};

// Headless: no GL and the null audio device. Offscreen: GL without a
// window (falls back to headless with a warning when no GL context can be
// made). Desktop: a window; null when it cannot be opened.
Session CreateSession(const RunnerOptions& options, std::ostream& err);

} // namespace aeroduel
