#pragma once
// The view cone on the maps: two thick lines from the pivot up to a far
// edge, opening by `viewAngle` degrees, mitred where they meet.

#include "engine/ui/UIMeshGraphic.h"

class UIView : public engine::UIMeshGraphic {
    ENGINE_COMPONENT(UIView)

    // Full opening angle in degrees, between 0 and 180 exclusive.
    float viewAngle = 60.0f;
    float thickness = 2.0f;

    UIView();
    void Fields(engine::FieldVisitor& v) override;

protected:
    void Start() override;
    void OnPopulateMesh(engine::UIMeshBuffer& vh) override;

private:
    void FillUVTable();
    void AddLine(engine::UIMeshBuffer& vh, const engine::Color& color);

    engine::UIVertex m_UIVertices[4]{};
    engine::Vector2 m_UVs[4]{};
    engine::Vector2 m_VertPositions[4]{};
};
