/*
 * Connects the aircraft code to the engine by name. One function binds component classes to
 * strings in the TypeRegistry and hooks a builder for the aircraft template paths; the other puts
 * three flight test scenes on the build list. Some types are registered here directly, the rest by
 * the Register functions of each area. No aircraft or scene is made while these functions run,
 * because they only hand over lambdas that the engine calls later.
 */
#include "game/aircraft/RegisterAircraft.h"

#include "engine/core/SceneManager.h"
#include "engine/core/TypeRegistry.h"
#include "engine/data/AssetRegistry.h"
#include "game/aircraft/PlayerAircraft.h"
#include "game/aircraft/FlightTestScene.h"
#include "game/aircraft/TestScenePause.h"
#include "game/aircraft/animation/RegisterAircraftAnimation.h"
#include "game/aircraft/camera/RegisterCamera.h"
#include "game/aircraft/hud/RegisterHUD.h"
#include "game/aircraft/life/RegisterLife.h"
#include "game/effects/RegisterEffects.h"
#include "game/aircraft/controls/RegisterControls.h"
#include "game/aircraft/flight/FighterFlightSystem.h"
#include "game/aircraft/hub/FighterCenterControlSystem.h"
#include "game/aircraft/hub/FighterConfiguration.h"
#include "game/aircraft/hud/FighterHUDSystem.h"
#include "game/aircraft/input/FighterGamepadInputSystem.h"
#include "game/aircraft/input/FighterHardwareInputSystem.h"
#include "game/aircraft/input/FighterMobileInputSystem.h"
#include "game/displays/FighterRadarSystem.h"
#include "game/displays/FighterSateliteSystem.h"
#include "game/weapons/FighterMachineGunSystem.h"

void RegisterAircraftTypes() {
    using engine::TypeRegistry;
    // Scenes name the player aircraft by asset path; they are made on first use.
    engine::AssetRegistry::RegisterTemplateBuilder(player_aircraft::TEMPLATE_FOLDER, [](const std::string& path) {
        // The builder receives the full path and cuts off the folder, so
        // "Assets/AeroDuel/FighterConfigs/Player/F22" asks Template for "F22". The path has to
        // begin with that folder: the cut goes by length alone, and substr throws on a path
        // shorter than the prefix.
        return player_aircraft::Template(path.substr(std::string(player_aircraft::TEMPLATE_FOLDER).size()));
    });
    // The strings are separate from the C++ identifiers. Renaming a class or method in code leaves
    // its registered name as it was, and Operation pairs such a name with a member function
    // pointer.
    TypeRegistry::Register<FighterCenterControlSystem>("FighterCenterControlSystem")
        .Operation("DisableAllSystem", &FighterCenterControlSystem::DisableAllSystem)
        .Operation("ChangeMap", &FighterCenterControlSystem::ChangeMap);
    TypeRegistry::Register<FighterConfiguration>("FighterConfiguration");
    TypeRegistry::Register<FighterFlightSystem>("FighterFlightSystem");
    TypeRegistry::Register<FighterHardwareInputSystem>("FighterHardwareInputSystem")
        .Operation("ActiveHardwareInput", &FighterHardwareInputSystem::ActiveHardwareInput);
    TypeRegistry::Register<FighterMobileInputSystem>("FighterMobileInputSystem")
        .Operation("SliderEndDrag", &FighterMobileInputSystem::SliderEndDrag)
        .Operation("ActiveMobileInput", &FighterMobileInputSystem::ActiveMobileInput);
    TypeRegistry::Register<FighterGamepadInputSystem>("FighterGamepadInputSystem");
    TypeRegistry::Register<FlightTestChaseCamera>("FlightTestChaseCamera");
    TypeRegistry::Register<TestScenePause>("TestScenePause")
        .Operation("Pause", &TestScenePause::Pause)
        .Operation("Resume", &TestScenePause::Resume);

    // Systems of later work, registered here until their own registration lands.
    TypeRegistry::Register<FighterHUDSystem>("FighterHUDSystem");
    TypeRegistry::Register<FighterMachineGunSystem>("FighterMachineGunSystem");
    TypeRegistry::Register<FighterRadarSystem>("FighterRadarSystem");
    TypeRegistry::Register<FighterSateliteSystem>("FighterSateliteSystem");

    RegisterControlsTypes();
    RegisterAircraftAnimationTypes();
    RegisterCameraTypes();
    RegisterLifeTypes();
    RegisterHUDTypes();
    // The templates carry missile trails and effects.
    RegisterEffectTypes();
}

void RegisterAircraftScenes(engine::SceneManager& scenes) {
    // The F18 scene leaves the area argument at its default, while the other two ask for the Alps.
    // The lambdas capture nothing, so they stay valid after this function returns.
    scenes.AddToBuildList("FlightTest", [](engine::Scene& s) { return BuildFlightTestScene(s, "F18"); });
    scenes.AddToBuildList("FlightTestF22", [](engine::Scene& s) { return BuildFlightTestScene(s, "F22", content::AreaKind::Alps); });
    scenes.AddToBuildList("FlightTestF35", [](engine::Scene& s) { return BuildFlightTestScene(s, "F35", content::AreaKind::Alps); });
}
