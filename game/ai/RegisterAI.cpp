/*
 * Makes the AI fighters' components known to the engine by name and offers the two AI test scenes
 * for loading. The sensing and weapon groups register through their own functions, then this code
 * adds flight, routes, the control hub, spawners and the test cameras and pilot. Types and scenes
 * go in through separate calls, so either can be set up without the other.
 */
#include "game/ai/RegisterAI.h"

#include "engine/core/SceneManager.h"
#include "engine/core/TypeRegistry.h"
#include "game/ai/flight/AIFighterFlightSystem.h"
#include "game/ai/flight/AIRouteTestScene.h"
#include "game/ai/flight/Route.h"
#include "game/ai/flight/RouteProgressTracker.h"
#include "game/ai/hub/AICombatStats.h"
#include "game/ai/hub/AIFighterCenterControlSystem.h"
#include "game/ai/library/AIFighterLibrary.h"
#include "game/ai/library/DogfightScene.h"
#include "game/ai/sensing/RegisterSensing.h"
#include "game/ai/spawner/AIFighterSpawner.h"
#include "game/ai/spawner/AIFighterSpawnerCounter.h"
#include "game/ai/weapons/RegisterAIWeapons.h"

void RegisterAITypes() {
    RegisterAISensingTypes();
    RegisterAIWeaponTypes();
    using engine::TypeRegistry;
    // SetFreeFlight has no overloads, unlike FlightSystemInterface which it forwards to, so its
    // address can be taken here without a cast.
    TypeRegistry::Register<AIFighterFlightSystem>("AIFighterFlightSystem")
        .Operation("SetFreeFlight", &AIFighterFlightSystem::SetFreeFlight);
    TypeRegistry::Register<Route>("Route");
    TypeRegistry::Register<RouteProgressTracker>("RouteProgressTracker")
        .Operation("ResetVariables", &RouteProgressTracker::ResetVariables);
    TypeRegistry::Register<AIRouteTestCamera>("AIRouteTestCamera");
    TypeRegistry::Register<AIRouteTestPilot>("AIRouteTestPilot");
    TypeRegistry::Register<AIFighterCenterControlSystem>("AIFighterCenterControlSystem")
        .Operation("Recycle", &AIFighterCenterControlSystem::Recycle);
    TypeRegistry::Register<AIFighterSpawner>("AIFighterSpawner");
    TypeRegistry::Register<AIFighterSpawnerCounter>("AIFighterSpawnerCounter");
    TypeRegistry::Register<AIFighterAssembly>("AIFighterAssembly");
    TypeRegistry::Register<AICombatStatsRecorder>("AICombatStatsRecorder");
    TypeRegistry::Register<DogfightCamera>("DogfightCamera");
}

void RegisterAIScenes(engine::SceneManager& scenes) {
    // The lambda passes on the builder's result: false when the route template, its Route
    // component or the aircraft is missing.
    scenes.AddToBuildList("AIRouteTest", [](engine::Scene& s) { return BuildAIRouteTestScene(s); });
    scenes.AddToBuildList("Dogfight", [](engine::Scene& s) { return BuildDogfightScene(s); });
}
