#include "engine/render/QualitySettings.h"

#include <algorithm>

#include "engine/core/Log.h"

namespace engine {

namespace {
const std::vector<QualityLevel>& Levels() {
    static const std::vector<QualityLevel> levels = {
        {"Low", false, 0, 8000.0f, 2.5f, 0},
        {"Medium", false, 2, 14000.0f, 1.5f, 0},
        {"High", true, 4, 22000.0f, 1.0f, 1024},
        {"Ultra", true, 4, 35000.0f, 0.6f, 2048},
    };
    return levels;
}
} // namespace

const std::vector<std::string>& QualitySettings::Names() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> n;
        for (const QualityLevel& l : Levels()) n.push_back(l.name);
        return n;
    }();
    return names;
}

int QualitySettings::LevelCount() { return int(Levels().size()); }

void QualitySettings::SetQualityLevel(int index, bool) {
    if (index < 0 || index >= LevelCount()) {
        Log::Error("QualitySettings.SetQualityLevel: no quality level {0} (there are {1})", index, LevelCount());
        return;
    }
    ms_Level = index;
}

const QualityLevel& QualitySettings::Current() { return Levels()[size_t(ms_Level)]; }

const QualityLevel& QualitySettings::Level(int index) {
    return Levels()[size_t(std::clamp(index, 0, LevelCount() - 1))];
}

void QualitySettings::Reset() { ms_Level = 2; }

} // namespace engine
