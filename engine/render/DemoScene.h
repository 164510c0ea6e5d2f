#pragma once
// A small scene built in code to see and measure the renderer: a noise
// terrain, a lit low-poly jet, a sun, fog and the gradient sky.

#include <memory>

#include "engine/math/Types.h"

namespace engine {

class Scene;
class SceneObject;
class Mesh;

struct DemoSceneOptions {
    bool overcast = false;
    int terrainResolution = 257; // samples per side
    float terrainSize = 6000.0f; // metres per side
    float terrainHeight = 900.0f;
};

struct DemoSceneObjects {
    SceneObject* camera = nullptr;
    SceneObject* sun = nullptr;
    SceneObject* terrain = nullptr;
    SceneObject* jet = nullptr;
};

// Builds the scene into `scene` and sets RenderSettings for the look.
DemoSceneObjects BuildDemoScene(Scene& scene, const DemoSceneOptions& options = {});

// A simple jet-like model, about 15 m long along +z, flat-shaded.
std::shared_ptr<Mesh> CreateJetMesh(const Color& body, const Color& accent);

} // namespace engine
