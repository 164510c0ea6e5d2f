#pragma once
// A four-button direction pad: each axis moves towards +1 or -1 while its
// buttons are held (at `sensitive` units per second) and back to 0 when
// neither is (at `gravity`). Both speeds are 0 unless the scene sets them.

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/math/Types.h"

class VirtualButton;

class D_Pad : public engine::Component {
    ENGINE_COMPONENT(D_Pad)

public:
    VirtualButton* upButton = nullptr;
    VirtualButton* downButton = nullptr;
    VirtualButton* leftButton = nullptr;
    VirtualButton* rightButton = nullptr;
    float sensitive = 0.0f; // units per second
    float gravity = 0.0f;   // units per second

    // (horizontal, vertical), each in -1..1.
    engine::Vector2 GetInputVector() const { return m_CurrentInputVector; }

    void Fields(engine::FieldVisitor& v) override;

protected:
    void Update() override;

private:
    float m_HorizontalValue = 0.0f;
    float m_VerticalValue = 0.0f;
    engine::Vector2 m_CurrentInputVector{0, 0};
};
