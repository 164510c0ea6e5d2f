/*
 * Keeps a slider, a percentage text and the stored music volume in step while the row is enabled.
 */
#include "game/flow/settings/MusicVolumeSetting.h"

#include <cmath>
#include <string>

#include "engine/core/Fields.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/content/sounds/MusicPlayer.h"

void MusicVolumeSetting::Fields(engine::FieldVisitor& v) {
    engine::Field(v, "slider", slider);
    engine::Field(v, "valueText", valueText);
}

void MusicVolumeSetting::OnEnable() {
    // The panel opens on what is stored (a reset may have changed it).
    const float stored = content::MusicPlayer::StoredVolume();
    if (engine::Alive(slider)) {
        // Set without notifying, so opening the panel doesn't store the value again.
        slider->SetValueWithoutNotify(stored);
        // The token check prevents a second subscription, and OnDisable clears the token so the
        // next enable subscribes afresh.
        if (!m_Token.IsValid()) m_Token = slider->ValueChanged.Add([this](float v) { StoreMusicVolume(v); });
    }
    Show(stored);
}

void MusicVolumeSetting::OnDisable() {
    if (engine::Alive(slider) && m_Token.IsValid()) slider->ValueChanged.Remove(m_Token);
    m_Token = engine::CallbackToken{};
}

void MusicVolumeSetting::StoreMusicVolume(float volume) {
    if (!std::isfinite(volume)) return;
    content::MusicPlayer::SetVolume(volume);
    // Reads the volume back, so the text shows what was actually stored.
    Show(content::MusicPlayer::StoredVolume());
}

void MusicVolumeSetting::Show(float volume) {
    // Rounds to the nearest percent: 0.456 shows as 46%.
    if (engine::Alive(valueText)) valueText->SetText(std::to_string(static_cast<int>(std::lround(volume * 100.0f))) + "%");
}
