#pragma once
// Colours of the machine gun's state display (bullet symbols, the "GUN"
// label and the bullet count): one colour for touch play, one for keyboard
// play. The touch input switches between them when the touch controls go on
// or off.

#include "engine/core/Component.h"
#include "engine/math/Types.h"

namespace engine {
class RectTransform;
class Text;
} // namespace engine

class MachineGunStateUISettings : public engine::Component {
    ENGINE_COMPONENT(MachineGunStateUISettings)

public:
    engine::RectTransform* bulletUIParent = nullptr; // each child is a bullet symbol image
    engine::Text* bulletText = nullptr;
    engine::Text* bulletNum = nullptr;
    engine::Color bulletColor{1, 1, 1, 1};
    engine::Color bulletColorMobile{1, 1, 1, 1};

    // Touch colours when `mobile`, else the keyboard ones.
    void SetColor(bool mobile);

    // True after the last SetColor chose the touch colours.
    bool IsMobileColor() const { return m_Mobile; }

    void Fields(engine::FieldVisitor& v) override;

private:
    bool m_Mobile = false;
};
