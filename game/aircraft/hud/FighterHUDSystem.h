#pragma once
// The player's head-up display.
// Minimal counterpart for the hub's wiring; completed by the HUD system's own work later.

#include "engine/core/Component.h"

class FighterHUDSystem : public engine::Component {
    ENGINE_COMPONENT(FighterHUDSystem)

    // Shows the cockpit HUD while the cockpit view is on.
    virtual void ShowCockpitHUDInterface(bool show) {}
};
