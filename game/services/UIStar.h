#pragma once
// A five-pointed star filling its rect (the rate-us dialog's stars).

#include "engine/ui/Graphic.h"

class UIStar : public engine::Graphic {
    ENGINE_COMPONENT(UIStar)
public:
    // Inner radius of the points as a share of the outer one.
    float innerRatio = 0.45f;

    void Fields(engine::FieldVisitor& v) override;

protected:
    void OnPopulateMesh(engine::UIMeshBuffer& vh) override;
};
