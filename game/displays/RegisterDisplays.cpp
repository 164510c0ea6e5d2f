/*
 * Enters the display components in the engine's type registry under string names, so that scene
 * data can refer to them by name. The radar and the satellite map also register some of their
 * methods as named operations.
 */
#include "game/displays/RegisterDisplays.h"

#include "engine/core/TypeRegistry.h"
#include "engine/ui/RegisterUI.h"
#include "game/displays/OutlinedText.h"
#include "game/displays/UICircle.h"
#include "game/displays/UIGrid.h"
#include "game/displays/UIRectangle.h"
#include "game/displays/UIView.h"
#include "game/displays/FighterRadarSystem.h"
#include "game/displays/radar/RadarBuilder.h"
#include "game/displays/FighterSateliteSystem.h"
#include "game/displays/satellite/SatelliteCameraLook.h"

// The strings are independent of the C++ names: renaming a class or method leaves its registered
// name as it was, while changing a string cuts off data that still uses the old one.
void RegisterDisplayTypes() {
    // The base UI types go in first; OutlinedText, for one, derives from engine::Text.
    engine::RegisterUITypes();
    engine::TypeRegistry::Register<UIGrid>("UIGrid");
    engine::TypeRegistry::Register<UIRectangle>("UIRectangle");
    engine::TypeRegistry::Register<UICircle>("UICircle");
    engine::TypeRegistry::Register<UIView>("UIView");
    engine::TypeRegistry::Register<OutlinedText>("OutlinedText");
    engine::TypeRegistry::Register<SatelliteCameraLook>("SatelliteCameraLook");
    // --- radar ---
    engine::TypeRegistry::Register<FighterRadarSystem>("FighterRadarSystem")
        .Operation("ShowUIMapOnScreen", &FighterRadarSystem::ShowUIMapOnScreen)
        .Operation("FadeScaleEvent", &FighterRadarSystem::FadeScaleEvent)
        .Operation("UpdateCamera", &FighterRadarSystem::UpdateCamera)
        .Operation("SetPlayerRadarSystemPosition", &FighterRadarSystem::SetPlayerRadarSystemPosition);
    radar::RegisterRadarMarkerAnimation();
    // --- end of radar ---
    // --- satellite map ---
    engine::TypeRegistry::Register<FighterSateliteSystem>("FighterSateliteSystem")
        .Operation("ShowUIMapOnScreen", &FighterSateliteSystem::ShowUIMapOnScreen)
        .Operation("SetPlayerSateliteMapPosition", &FighterSateliteSystem::SetPlayerSateliteMapPosition);
    // --- end of satellite map ---
}
