#pragma once
// A rectangular frame drawn inside the element's rect: four trapezoids with
// mitred corners, `thickness` UI units wide. The battle-area layout sizes it
// to outline the invalid band on the map displays.

#include "engine/ui/UIMeshGraphic.h"

class UIRectangle : public engine::UIMeshGraphic {
    ENGINE_COMPONENT(UIRectangle)

    float thickness = 2.0f;

    UIRectangle();
    void Fields(engine::FieldVisitor& v) override;

protected:
    void Start() override;
    void OnPopulateMesh(engine::UIMeshBuffer& vh) override;

private:
    void FillUVTable();
    void CreateTriangle(engine::UIMeshBuffer& vh, float outerWidth, float outerHeight, float innerWidth,
                        float innerHeight, engine::Vector2& prevOuterPos, engine::Vector2& prevInnerPos,
                        const engine::Vector2& flag);

    engine::UIVertex m_UIVertices[4]{};
    engine::Vector2 m_UVs[4]{};
    engine::Vector2 m_VertPositions[4]{};
    engine::Color m_VertexColor;
};
