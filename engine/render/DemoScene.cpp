/*
 * Builds a complete test scene in code: look settings and sun, then terrain, jet and camera. The
 * order matters, since each later part is placed from an earlier one: the jet's height is sampled
 * from the terrain, and the camera is placed and aimed from the jet's final position. The jet's
 * mesh is assembled from boxes, a cone and single triangles in one shared Mesh. The look goes into
 * RenderSettings, not into the scene passed in.
 */
#include "engine/render/DemoScene.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Scene.h"
#include "engine/math/Rotation.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/TerrainRenderer.h"

namespace engine {

std::shared_ptr<Mesh> CreateJetMesh(const Color& body, const Color& accent) {
    auto m = std::make_shared<Mesh>();
    // Fuselage, canopy, nose and intakes.
    AppendBox(*m, {-0.8f, -0.7f, -6.0f}, {0.8f, 0.7f, 5.0f}, body);
    AppendBox(*m, {-0.5f, 0.7f, 1.5f}, {0.5f, 1.2f, 4.0f}, {0.15f, 0.2f, 0.3f, 1});
    auto nose = CreateConeMesh(0.8f, 3.5f, 8, body);
    // Moves the cone to z = 5, the front face of the fuselage box.
    m->Append(*nose, glm::translate(Matrix4(1.0f), Vector3(0, 0, 5.0f)));
    AppendBox(*m, {-1.4f, -0.6f, -1.0f}, {-0.8f, 0.3f, 2.5f}, accent);
    AppendBox(*m, {0.8f, -0.6f, -1.0f}, {1.4f, 0.3f, 2.5f}, accent);
    // Delta wings, tailplanes and twin fins.
    AppendTriangle(*m, {-0.8f, 0, 2.0f}, {-7.0f, 0, -3.5f}, {-0.8f, 0, -4.5f}, body);
    // The right-hand triangle mirrors the left one with its last two corners swapped. Mirroring
    // alone reverses the winding and would turn this wing's face the other way; the tailplanes and
    // fins below follow the same rule.
    AppendTriangle(*m, {0.8f, 0, 2.0f}, {0.8f, 0, -4.5f}, {7.0f, 0, -3.5f}, body);
    AppendTriangle(*m, {-0.8f, 0, -4.0f}, {-3.5f, 0, -6.5f}, {-0.8f, 0, -6.0f}, accent);
    AppendTriangle(*m, {0.8f, 0, -4.0f}, {0.8f, 0, -6.0f}, {3.5f, 0, -6.5f}, accent);
    AppendTriangle(*m, {-0.6f, 0.7f, -3.0f}, {-1.4f, 3.4f, -6.0f}, {-0.6f, 0.7f, -6.0f}, accent);
    AppendTriangle(*m, {0.6f, 0.7f, -3.0f}, {0.6f, 0.7f, -6.0f}, {1.4f, 3.4f, -6.0f}, accent);
    // Runs after the last part so that the bounds cover the whole model.
    m->RecalculateBounds();
    return m;
}

DemoSceneObjects BuildDemoScene(Scene& scene, const DemoSceneOptions& o) {
    DemoSceneObjects out;
    if (o.overcast) RenderSettings::ApplyOvercastLook();
    else RenderSettings::ApplySunnyLook();

    out.sun = scene.CreateObject("Sun");
    Light* light = out.sun->AddComponent<Light>();
    light->intensity = o.overcast ? 0.6f : 1.0f;
    out.sun->GetTransform()->SetRotation(Euler(40.0f, -30.0f, 0.0f));

    auto data = std::make_shared<TerrainData>(o.terrainResolution, Vector3(o.terrainSize, o.terrainHeight, o.terrainSize));
    data->FillNoise(5.0f, 5, 1.6f, 3.0f);
    data->colorBands = {{0.00f, {0.28f, 0.42f, 0.20f, 1}},
                        {0.35f, {0.36f, 0.46f, 0.24f, 1}},
                        {0.60f, {0.48f, 0.44f, 0.36f, 1}},
                        {0.78f, {0.92f, 0.93f, 0.96f, 1}},
                        {1.00f, {0.98f, 0.98f, 1.00f, 1}}};
    out.terrain = scene.CreateObject("Terrain");
    auto* terrain = out.terrain->AddComponent<TerrainRenderer>();
    terrain->terrainData = data;
    // Shifts the terrain by half its size, -3000 on x and z for the default 6000, so that the
    // world origin lies over its middle.
    out.terrain->GetTransform()->SetPosition({-o.terrainSize * 0.5f, 0, -o.terrainSize * 0.5f});

    out.jet = scene.CreateObject("Jet");
    auto* mr = out.jet->AddComponent<MeshRenderer>();
    mr->mesh = CreateJetMesh({0.50f, 0.54f, 0.58f, 1}, {0.30f, 0.34f, 0.40f, 1});
    mr->SetMaterial(std::make_shared<Material>("Standard"));
    // Needs the terrain's data and position already set, as the jet is placed 260 units above the
    // height returned here.
    float ground = terrain->SampleHeight({0, 0, 0});
    out.jet->GetTransform()->SetPosition({0, ground + 260.0f, 0});
    out.jet->GetTransform()->SetRotation(Euler(-8.0f, 30.0f, -25.0f));

    out.camera = scene.CreateObject("Main Camera");
    out.camera->SetTag("MainCamera");
    auto* cam = out.camera->AddComponent<Camera>();
    cam->fieldOfView = 60.0f;
    cam->nearClipPlane = 0.5f;
    // Far enough for the default terrain, whose diagonal is about 8485 units; a much larger
    // terrainSize needs a larger value.
    cam->farClipPlane = 12000.0f;
    Vector3 jetPos = out.jet->GetTransform()->Position();
    out.camera->GetTransform()->SetPosition(jetPos + Vector3(-24.0f, 7.0f, -16.0f));
    // Must follow SetPosition, because the aim depends on where the camera stands.
    out.camera->GetTransform()->LookAt(jetPos + Vector3(0, -4.0f, 0));
    return out;
}

} // namespace engine
