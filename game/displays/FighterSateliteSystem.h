#pragma once
// The top-down satellite map of the player's aircraft.
// Minimal counterpart for the hub's wiring; completed by the satellite map's own work later.

#include "engine/core/Component.h"

class FighterSateliteSystem : public engine::Component {
    ENGINE_COMPONENT(FighterSateliteSystem)

    virtual void ShowUIMapOnScreen(bool show) {}
};
