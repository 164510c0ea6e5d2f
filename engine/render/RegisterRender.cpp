/*
 * Enters the camera, mesh, light and terrain components in the type registry, each under its class
 * name, with no operations attached to them.
 */
#include "engine/render/RegisterRender.h"

#include "engine/core/TypeRegistry.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/TerrainRenderer.h"

namespace engine {

void RegisterRenderTypes() {
    TypeRegistry::Register<Camera>("Camera");
    TypeRegistry::Register<MeshRenderer>("MeshRenderer");
    TypeRegistry::Register<Light>("Light");
    TypeRegistry::Register<TerrainRenderer>("TerrainRenderer");
}

} // namespace engine
