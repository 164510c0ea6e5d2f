#pragma once
// The player's machine gun.
// Minimal counterpart for the hub's wiring; completed by the machine gun's own work later.

#include "engine/core/Component.h"

class FighterMachineGunSystem : public engine::Component {
    ENGINE_COMPONENT(FighterMachineGunSystem)

    // Called every frame with whether the gun control is held.
    virtual void FireGun(bool fire) {}
};
