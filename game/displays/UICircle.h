#pragma once
// A ring (range circles of the radar): outer radius from the element's
// width and pivot, `thickness` UI units wide, in 360 one-degree steps.

#include "engine/ui/UIMeshGraphic.h"

class UICircle : public engine::UIMeshGraphic {
    ENGINE_COMPONENT(UICircle)

    float thickness = 2.0f;

    UICircle();
    void Fields(engine::FieldVisitor& v) override;

protected:
    void Start() override;
    void OnPopulateMesh(engine::UIMeshBuffer& vh) override;

private:
    void FillUVTable();

    engine::UIVertex m_UIVertices[4]{};
    engine::Vector2 m_UVs[4]{};
    engine::Vector2 m_VertPositions[4]{};
};
