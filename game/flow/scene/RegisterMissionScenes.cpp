/*
 * Registers the component that mission scene files use and adds the three mission scenes to the
 * build list.
 */
#include "game/flow/scene/RegisterMissionScenes.h"

#include "engine/core/SceneManager.h"
#include "engine/core/TypeRegistry.h"
#include "engine/data/SceneFile.h"
#include "game/flow/scene/PlayerDisplaysSetup.h"

void RegisterMissionSceneTypes() {
    using engine::TypeRegistry;
    TypeRegistry::Register<PlayerDisplaysSetup>("PlayerDisplaysSetup");
}

void RegisterMissionScenes(engine::SceneManager& scenes) {
    // The name also forms the path: "F18" loads from "Assets/AeroDuel/Scenes/F18".
    for (const char* name : {"F18", "F22", "F35"})
        engine::AddSceneFileToBuildList(scenes, name, std::string("Assets/AeroDuel/Scenes/") + name);
}
