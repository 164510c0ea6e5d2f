#pragma once
// Puts a screen element on the other side of the screen for left-handed
// play: the layout the touch input mirrors for left hands moves the thumbs'
// controls across, and read-outs and buttons that must stay clear of them
// (the missile stock, the pause button) follow. Their picture is not
// flipped, only their place. The choice is the handedness preference the
// settings menu writes (0 right, 1 left; a value in between changes nothing).
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Fields.h"
#include "engine/math/Types.h"

class HandedPlacement : public engine::Component {
    ENGINE_COMPONENT(HandedPlacement)

public:
    std::string handeNess = "HandeNess";

    bool IsMirrored() const { return m_Mirrored; }

    void Fields(engine::FieldVisitor& v) override;

protected:
    void Start() override;
    void LateUpdate() override;

private:
    void Apply();

    bool m_Captured = false;
    bool m_Mirrored = false;
    float m_Applied = -1.0f;
    engine::Vector2 m_AnchorMin{0, 0}, m_AnchorMax{0, 0}, m_Pivot{0, 0}, m_Position{0, 0};
};
