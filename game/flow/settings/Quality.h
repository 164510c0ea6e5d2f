#pragma once
// The graphics quality button: shows the current preset's name and cycles
// through the presets on each press, remembering the choice in "pPQuality".
// A stored index outside the presets (an older build with more presets, a
// hand-edited file) falls back to the first preset, which is then stored.

#include <string>

#include "engine/core/Component.h"

namespace engine {
class Text;
}

class Quality : public engine::Component {
    ENGINE_COMPONENT(Quality)
public:
    engine::Text* buttonText = nullptr;
    std::string pPQuality = "pPQuality";

    void Fields(engine::FieldVisitor& v) override;

    // Button target: the next preset, back to the first after the last.
    void SwitchQuality();

protected:
    void Start() override;

private:
    // Applies preset `value` (or the fallback) and shows its name; returns
    // the index actually applied, -1 when there are no presets.
    int SetQuality(int value);
};
