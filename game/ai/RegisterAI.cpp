#include "game/ai/RegisterAI.h"

#include "engine/core/SceneManager.h"
#include "engine/core/TypeRegistry.h"
#include "game/ai/flight/AIFighterFlightSystem.h"
#include "game/ai/flight/AIRouteTestScene.h"
#include "game/ai/flight/Route.h"
#include "game/ai/flight/RouteProgressTracker.h"
#include "game/ai/sensing/RegisterSensing.h"
#include "game/ai/weapons/RegisterAIWeapons.h"

void RegisterAITypes() {
    RegisterAISensingTypes();
    RegisterAIWeaponTypes();
    using engine::TypeRegistry;
    TypeRegistry::Register<AIFighterFlightSystem>("AIFighterFlightSystem")
        .Operation("SetFreeFlight", &AIFighterFlightSystem::SetFreeFlight);
    TypeRegistry::Register<Route>("Route");
    TypeRegistry::Register<RouteProgressTracker>("RouteProgressTracker")
        .Operation("ResetVariables", &RouteProgressTracker::ResetVariables);
    TypeRegistry::Register<AIRouteTestCamera>("AIRouteTestCamera");
    TypeRegistry::Register<AIRouteTestPilot>("AIRouteTestPilot");
}

void RegisterAIScenes(engine::SceneManager& scenes) {
    scenes.AddToBuildList("AIRouteTest", [](engine::Scene& s) { return BuildAIRouteTestScene(s); });
}
