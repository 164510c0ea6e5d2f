#pragma once
// A plain rectangle with rounded corners filling its rect, in its colour
// (the services' buttons, badges and cards).

#include "engine/ui/Graphic.h"

class UIRoundedBox : public engine::Graphic {
    ENGINE_COMPONENT(UIRoundedBox)
public:
    // Canvas units; at most half the shorter side.
    float cornerRadius = 12.0f;

    void Fields(engine::FieldVisitor& v) override;

protected:
    void OnPopulateMesh(engine::UIMeshBuffer& vh) override;
};
