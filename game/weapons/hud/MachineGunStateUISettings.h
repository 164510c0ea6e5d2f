#pragma once
// Colours of the machine gun's state display for touch and keyboard play.
// Only the colour switch exists so far; the gun display itself comes with
// the machine gun.

#include "engine/core/Component.h"
#include "engine/math/Types.h"

class MachineGunStateUISettings : public engine::Component {
    ENGINE_COMPONENT(MachineGunStateUISettings)

public:
    // Touch colours when `mobile`, else the keyboard ones.
    void SetColor(bool mobile);

    // True after the last SetColor chose the touch colours.
    bool IsMobileColor() const { return m_Mobile; }

private:
    bool m_Mobile = false;
};
