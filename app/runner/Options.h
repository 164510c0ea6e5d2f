#pragma once
// Command-line options of the aeroduel executable.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace aeroduel {

// Limits of the values a run accepts: past them a run would overflow its
// frame count or ask for pictures no GL driver can give.
constexpr double MAX_SECONDS = 360000.0; // 100 hours of game time
constexpr int MAX_FPS = 1000;
constexpr int MIN_SIZE = 16, MAX_SIZE = 8192;

// --screenshot, --trace and --input make a run in simulated time (fixed
// frames for --seconds), with or without a window.
struct RunnerOptions {
    bool headless = false;
    bool offscreen = false;      // GL without a display (pictures on CI machines)
    std::string scene;           // by name; empty = the first scene of the build list
    double seconds = 10.0;       // simulated seconds (headless)
    uint32_t seed = 1;
    std::string inputScript;
    std::string traceFile;
    std::vector<std::string> traceObjects; // names of root objects to trace; empty = all roots
    std::string screenshotFile;
    double screenshotAt = 0.0;
    int fps = 60;                // frames per simulated second (headless)
    int width = 1280, height = 720;
    bool fullscreen = false;
    bool autoplay = false;       // a bot flies the player's aircraft
    std::string recordFile;      // writes the session's input as an input script
    bool listScenes = false;
    bool help = false;
};

// Parses argv. On failure returns nullopt and sets `error` to one line.
std::optional<RunnerOptions> ParseOptions(const std::vector<std::string>& args, std::string& error);
std::string UsageText();

} // namespace aeroduel
