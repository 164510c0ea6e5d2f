/*
 * Enters the flow components in the type registry under their text names and calls the
 * registration functions of the render, display, menu, settings and mission groups, so one call
 * covers them all.
 */
#include "game/flow/RegisterFlow.h"

#include "engine/core/TypeRegistry.h"
#include "engine/render/RegisterRender.h"
#include "game/displays/RegisterDisplays.h"
#include "game/flow/EnvironmentAreaSettings.h"
#include "game/flow/TerrainDetail.h"
#include "game/flow/TerrainNeighbors.h"
#include "game/flow/menus/RegisterMenus.h"
#include "game/flow/mission/RegisterMission.h"
#include "game/flow/settings/RegisterSettings.h"

void RegisterFlowTypes() {
    using engine::TypeRegistry;
    engine::RegisterRenderTypes();
    RegisterDisplayTypes();
    // The type and its operations are found by these strings, so a renamed method must keep its
    // old text here, odd spelling included, or stored scene events that call it no longer match.
    TypeRegistry::Register<EnvironmentAreaSettings>("EnvironmentAreaSettings")
        .Operation("SetPositionToTheSceneCenter", &EnvironmentAreaSettings::SetPositionToTheSceneCenter)
        .Operation("Set_UICanvas_WorldSpace", &EnvironmentAreaSettings::Set_UICanvas_WorldSpace)
        .Operation("SetRadarMapUI_UICanvasWorldSpace", &EnvironmentAreaSettings::SetRadarMapUI_UICanvasWorldSpace)
        .Operation("SetSateliteMapUI_UICanvasWorldSpace",
                   &EnvironmentAreaSettings::SetSateliteMapUI_UICanvasWorldSpace);
    TypeRegistry::Register<TerrainDetail>("TerrainDetail");
    TypeRegistry::Register<TerrainNeighbors>("TerrainNeighbors");
    RegisterMenuTypes();
    RegisterSettingsTypes();
    RegisterMissionTypes();
}
