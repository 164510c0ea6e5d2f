/*
 * Holds the table of quality levels and the index of the one in use. The built-in values stay
 * constant beside an editable copy, which the accessors read and Reset restores. The starting
 * level follows the kind of device until SetQualityLevel makes an explicit choice, which then
 * holds until Reset.
 */
#include "engine/render/QualitySettings.h"

#include <algorithm>
#include <cctype>

#include "engine/core/Log.h"

namespace engine {

namespace {
const std::vector<QualityLevel>& Defaults() {
    // name, shadows, msaa, draw distance, terrain error, shadow map, render scale,
    // smooth upscale, vertex lighting, particle screen size, particle budget
    static const std::vector<QualityLevel> levels = {
        {"Low", false, 0, 10000.0f, 2.5f, 0, 0.5f, false, true, 0.25f, 1500},
        {"Medium", false, 2, 14000.0f, 1.5f, 0, 0.75f, true, true, 0.4f, 4000},
        {"High", true, 4, 22000.0f, 1.0f, 1024, 1.0f, true, false, 0.6f, 12000},
        {"Ultra", true, 4, 35000.0f, 0.6f, 2048, 1.0f, true, false, 1.0f, 20000},
    };
    return levels;
}
std::vector<QualityLevel>& Levels() {
    // Copied from the defaults on first use, so it is ready even when called during static
    // initialisation.
    static std::vector<QualityLevel> levels = Defaults();
    return levels;
}
// Indices into the table above: 2 is High, 0 is Low. Reordering the levels means changing these
// too.
constexpr int HARDWARE_DEFAULT = 2;
constexpr int SOFTWARE_DEFAULT = 0;
} // namespace

const std::vector<std::string>& QualitySettings::Names() {
    // Built on the first call and reused, so callers may keep the reference.
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (const QualityLevel& l : Levels()) n.push_back(l.name);
        return n;
    }();
    return names;
}

int QualitySettings::LevelCount() { return int(Levels().size()); }

// A bad index is logged and changes nothing. The unnamed second argument has no effect.
void QualitySettings::SetQualityLevel(int index, bool) {
    if (index < 0 || index >= LevelCount()) {
        Log::Error("QualitySettings.SetQualityLevel: no quality level {0} (there are {1})", index, LevelCount());
        return;
    }
    ms_Level = index;
    ms_Explicit = true;
}

// Indexes without a clamp, relying on ms_Level being set only to checked or built-in values.
const QualityLevel& QualitySettings::Current() { return Levels()[size_t(ms_Level)]; }

// Out-of-range indices go to the nearest level: -1 gives Low and 9 gives Ultra.
const QualityLevel& QualitySettings::Level(int index) {
    return Levels()[size_t(std::clamp(index, 0, LevelCount() - 1))];
}

// Refers to the live table, so editing the level in use shows in Current at once.
QualityLevel& QualitySettings::Edit(int index) {
    return Levels()[size_t(std::clamp(index, 0, LevelCount() - 1))];
}

void QualitySettings::Reset() {
    Levels() = Defaults();
    ms_Level = HARDWARE_DEFAULT;
    // Lets a later ApplyDeviceDefault choose the level again.
    ms_Explicit = false;
}

int QualitySettings::DefaultLevelFor(bool softwareDevice) { return softwareDevice ? SOFTWARE_DEFAULT : HARDWARE_DEFAULT; }

void QualitySettings::ApplyDeviceDefault(bool softwareDevice) {
    if (ms_Explicit) return;
    ms_Level = DefaultLevelFor(softwareDevice);
    if (softwareDevice)
        Log::Info("Quality: software renderer found; starting at \"{0}\" (the settings can raise it)", Current().name);
}

bool QualitySettings::IsSoftwareRenderer(const std::string& name) {
    std::string n = name;
    // The names searched for are lower case, so the input must be too. The unsigned char parameter
    // matters because tolower is undefined for negative values.
    std::transform(n.begin(), n.end(), n.begin(), [](unsigned char c) { return char(std::tolower(c)); });
    for (const char* s : {"llvmpipe", "softpipe", "swiftshader", "software rasterizer", "swrast",
                          "microsoft basic render", "gdi generic", "lavapipe"})
        if (n.find(s) != std::string::npos) return true;
    return false;
}

} // namespace engine
