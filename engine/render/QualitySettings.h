#pragma once
// Named quality presets ("Low", "Medium", "High", "Ultra"): shadows,
// anti-aliasing, drawing distance, terrain detail, the resolution of the 3D
// view, how models are lit and how much screen particles may cover. The
// current level is applied by the renderer every frame.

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
    // The 3D view is drawn at this share of the window's size and scaled up;
    // the UI is always drawn at full resolution so text stays sharp.
    float renderScale = 1.0f;
    // How the scaled view is stretched to the window: smoothly (bilinear),
    // or by repeating pixels, a quarter cheaper again on a software
    // renderer and clean at exactly half size.
    bool smoothUpscale = true;
    // Lighting worked out per vertex (flat-shaded models keep their facets):
    // far fewer instructions per pixel on a software renderer or a phone.
    bool vertexLighting = false;
    // Largest share of the view's height one particle may cover, and the
    // most particles drawn per frame: smoke right at the camera would
    // otherwise repaint the whole screen several times.
    float particleMaxScreenSize = 1.0f;
    int particleBudget = 20000;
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
    // Changes a level's settings (clamped index): for benchmarks and tests
    // that weigh one setting at a time. Names stay as they are.
    static QualityLevel& Edit(int index);
    // Back to the built-in levels and the hardware default level, with no
    // choice made (tests).
    static void Reset();

    // The level a device starts at: one that holds 60 frames per second on
    // it. A software renderer or a weak GPU starts low; the player can raise it.
    static int DefaultLevelFor(bool softwareDevice);
    // Called by the platform once it knows the device: picks the device's
    // level unless a level was already set (the player's stored choice).
    static void ApplyDeviceDefault(bool softwareDevice);
    static bool ChosenExplicitly() { return ms_Explicit; }
    // True for renderer names of CPU rasterisers (llvmpipe, softpipe,
    // SwiftShader, Microsoft's basic renderer...).
    static bool IsSoftwareRenderer(const std::string& glRendererName);

private:
    static inline int ms_Level = 2;
    static inline bool ms_Explicit = false;
};

} // namespace engine
