#pragma once
// A text label with a dark outline drawn under its glyphs, so that read-outs
// stay legible against a bright sky, white cloud or snow. The outline is the
// glyphs themselves repeated around the label at `outlineWidth` in the
// outline colour; it takes the label's own opacity.

#include "engine/math/Types.h"
#include "engine/ui/Text.h"

class OutlinedText : public engine::Text {
    ENGINE_COMPONENT(OutlinedText)

    engine::Color outlineColor{0.0f, 0.0f, 0.0f, 0.85f};
    float outlineWidth = 1.5f; // canvas units; 0 draws no outline

    void SetOutline(const engine::Color& color, float width);

    void Fields(engine::FieldVisitor& v) override;

protected:
    void OnPopulateMesh(engine::UIMeshBuffer& vh) override;
};
