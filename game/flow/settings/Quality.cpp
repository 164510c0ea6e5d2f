#include "game/flow/settings/Quality.h"

#include "engine/core/Fields.h"
#include "engine/core/Log.h"
#include "engine/data/Preferences.h"
#include "engine/render/QualitySettings.h"
#include "engine/ui/Text.h"

using engine::Preferences;
using engine::QualitySettings;

void Quality::Fields(engine::FieldVisitor& v) {
    using engine::Field;
    Field(v, "buttonText", buttonText);
    Field(v, "pPQuality", pPQuality);
}

void Quality::Start() {
    // No choice stored yet: the level picked for this device stands (a
    // software renderer starts low, a real GPU higher) and nothing is stored.
    if (!Preferences::HasKey(pPQuality)) {
        SetQuality(QualitySettings::GetQualityLevel());
        return;
    }
    int stored = Preferences::GetInt(pPQuality, 0);
    int applied = SetQuality(stored);
    // Keep the stored index valid, so the next press continues from what is shown.
    if (applied >= 0 && applied != stored) Preferences::SetInt(pPQuality, applied);
}

int Quality::SetQuality(int value) {
    int count = QualitySettings::LevelCount();
    if (count <= 0) {
        engine::Log::Error("Quality.SetQuality: there are no quality presets");
        return -1;
    }
    if (value < 0 || value >= count) {
        engine::Log::Warning("Quality.SetQuality: the stored quality {0} is not one of the {1} presets; using the first",
                             value, count);
        value = 0;
    }
    QualitySettings::SetQualityLevel(value, true);
    const auto& names = QualitySettings::Names();
    if (buttonText != nullptr && engine::Alive(buttonText) && value < static_cast<int>(names.size()))
        buttonText->SetText(names[static_cast<size_t>(value)]);
    return value;
}

void Quality::SwitchQuality() {
    int count = QualitySettings::LevelCount();
    int stored = Preferences::GetInt(pPQuality, QualitySettings::GetQualityLevel());
    // A stored index outside the presets (or the last one) starts the cycle again.
    int next = stored >= 0 && stored + 1 < count ? stored + 1 : 0;
    int applied = SetQuality(next);
    if (applied >= 0) Preferences::SetInt(pPQuality, applied);
}
