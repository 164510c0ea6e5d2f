#pragma once
// Named quality presets ("Low", "Medium", "High", "Ultra"): shadows,
// anti-aliasing, drawing distance and terrain detail. The current level is
// applied by the renderer every frame.

#include <string>
#include <vector>

namespace engine {

struct QualityLevel {
    std::string name;
    bool shadows = false;
    int msaaSamples = 0;          // 0, 2, 4
    float drawDistance = 20000.0f; // metres; caps cameras' far planes for terrain and objects
    float terrainPixelError = 1.0f; // multiplies terrains' pixel error (higher = coarser)
    int shadowMapSize = 0;
};

class QualitySettings {
public:
    static const std::vector<std::string>& Names();
    static int LevelCount();
    static int GetQualityLevel() { return ms_Level; }
    // Switches to level `index` (0-based); out-of-range indices are refused
    // with an error. `applyExpensiveChanges` is accepted for scripts that
    // pass it; changes always apply from the next frame.
    static void SetQualityLevel(int index, bool applyExpensiveChanges = true);
    static const QualityLevel& Current();
    static const QualityLevel& Level(int index); // clamped
    // Changes before the first frame (e.g. the default level); tests reset.
    static void Reset();

private:
    static inline int ms_Level = 2;
};

} // namespace engine
