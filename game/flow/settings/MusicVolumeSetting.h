#pragma once
// The music volume row of the settings panel: a slider (0..1) showing the
// stored music volume and storing each change at once, with its value as a
// percentage beside it. The music follows while the slider moves.

#include "engine/core/Component.h"
#include "engine/core/Event.h"

namespace engine {
class Slider;
class Text;
} // namespace engine

class MusicVolumeSetting : public engine::Component {
    ENGINE_COMPONENT(MusicVolumeSetting)
public:
    engine::Slider* slider = nullptr;
    engine::Text* valueText = nullptr;

    void Fields(engine::FieldVisitor& v) override;

    // Stores `volume` (0..1) as the music volume and shows it.
    void StoreMusicVolume(float volume);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void Show(float volume);
    engine::CallbackToken m_Token;
};
