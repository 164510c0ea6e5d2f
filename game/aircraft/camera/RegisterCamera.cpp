/*
 * Registers both camera components under string names, with two of the fighter camera's methods as
 * named operations; renaming the C++ side does not change those strings.
 */
#include "game/aircraft/camera/RegisterCamera.h"

#include "engine/core/TypeRegistry.h"
#include "game/aircraft/camera/CameraShakerManager.h"
#include "game/aircraft/camera/FighterCameraSystem.h"

void RegisterCameraTypes() {
    using engine::TypeRegistry;
    TypeRegistry::Register<FighterCameraSystem>("FighterCameraSystem")
        .Operation("ChangeViewInterface", &FighterCameraSystem::ChangeViewInterface)
        .Operation("CollisionInterace", &FighterCameraSystem::CollisionInterace);
    TypeRegistry::Register<CameraShakerManager>("CameraShakerManager");
}
