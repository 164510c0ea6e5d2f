/*
 * Registers the HUD component and its cockpit view switch by name with the engine's type registry.
 */
#include "game/aircraft/hud/RegisterHUD.h"

#include "engine/core/TypeRegistry.h"
#include "game/aircraft/hud/FighterHUDSystem.h"

void RegisterHUDTypes() {
    engine::TypeRegistry::Register<FighterHUDSystem>("FighterHUDSystem")
        .Operation("ShowCockpitHUDInterface", &FighterHUDSystem::ShowCockpitHUDInterface);
}
