/*
 * Makes a small scene of two spinning objects, either in code or from a data file, and dresses
 * both versions through AddExampleView. That function finds the spinners by object name, so the
 * names in the code and in the file must stay the same as the ones it looks up.
 */
#include "app/runner/Example.h"

#include <memory>

#include "engine/data/SceneFile.h"
#include "engine/math/Rotation.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/RenderSettings.h"

namespace aeroduel {

using namespace engine;

void ExampleSpinner::Update() {
    // A random number is drawn only when wobble is above 0, so a steady spinner leaves the random
    // sequence alone. SpinnerB, at -45 with a wobble of 20, turns at between -65 and -25 degrees
    // per second, drawn anew each update.
    float rate = degreesPerSecond + (wobble > 0 ? Random::Range(-wobble, wobble) : 0.0f);
    float step = rate * Time::DeltaTime();
    GetTransform()->Rotate(Vector3(0, step, 0));
    // Signed: one second at 90 degrees per second adds 0.25, and a negative rate counts down.
    m_Turns += step / 360.0f;
}

void RegisterExampleTypes() { TypeRegistry::Register<ExampleSpinner>("ExampleSpinner"); }

bool BuildExampleScene(Scene& scene) {
    SceneObject* a = scene.CreateObject("SpinnerA");
    a->AddComponent<ExampleSpinner>()->degreesPerSecond = 90.0f;
    SceneObject* b = scene.CreateObject("SpinnerB");
    b->GetTransform()->SetPosition({10, 0, 0});
    auto* s = b->AddComponent<ExampleSpinner>();
    s->degreesPerSecond = -45.0f;
    s->wobble = 20.0f;
    AddExampleView(scene);
    return true;
}

bool BuildExampleFileScene(Scene& scene) {
    // A failed load returns before any floor, sun or camera is added.
    if (!LoadSceneFile("Assets/AeroDuel/Scenes/Example", scene)) return false;
    AddExampleView(scene);
    return true;
}

namespace {
SceneObject* Block(Scene& scene, SceneObject* parent, const char* name, const Vector3& at, const Vector3& size,
                   const Color& color) {
    SceneObject* o = scene.CreateObject(name, parent);
    o->GetTransform()->SetLocalPosition(at);
    o->GetTransform()->SetLocalScale(size);
    auto* r = o->AddComponent<MeshRenderer>();
    // The cube has side 1, so the local scale set above is the block's size in its parent's units.
    r->mesh = Mesh::CreateCube(1.0f, color);
    r->SetMaterial(std::make_shared<Material>("Standard"));
    return o;
}
} // namespace

void AddExampleView(Scene& scene) {
    RenderSettings::ApplySunnyLook();
    const Color colors[] = {{0.95f, 0.55f, 0.2f, 1.0f}, {0.25f, 0.6f, 0.95f, 1.0f}};
    int k = 0;
    for (const char* name : {"SpinnerA", "SpinnerB"}) {
        SceneObject* spinner = scene.Find(name);
        // A missing spinner does not use up a colour: if only SpinnerB exists, it gets the first
        // one.
        if (!spinner) continue;
        SceneObject* view = scene.CreateObject("View", spinner);
        // Centred at half its height, the post stands on y = 0. The arm, 3.2 long and centred at
        // 1.6, starts at the post's axis and sticks out to one side, which makes the turn visible.
        Block(scene, view, "Post", {0, 1, 0}, {0.8f, 2.0f, 0.8f}, colors[k]);
        Block(scene, view, "Arm", {0, 1.8f, 1.6f}, {0.4f, 0.4f, 3.2f}, colors[k]);
        ++k;
    }
    SceneObject* floor = scene.CreateObject("Floor");
    auto* r = floor->AddComponent<MeshRenderer>();
    r->mesh = Mesh::CreatePlane(60.0f, 60.0f, 1, {0.42f, 0.5f, 0.42f, 1});
    r->SetMaterial(std::make_shared<Material>("Standard"));
    SceneObject* sun = scene.CreateObject("Sun");
    sun->GetTransform()->SetLocalRotation(Euler(50.0f, 140.0f, 0.0f));
    sun->AddComponent<Light>()->intensity = 1.1f;
    SceneObject* cam = scene.CreateObject("Main Camera");
    cam->SetTag("MainCamera");
    cam->AddComponent<Camera>()->fieldOfView = 50.0f;
    cam->GetTransform()->SetPosition({5.0f, 9.0f, -14.0f});
    // Needs the position set above, since the direction is worked out from it. The target's x of 5
    // is midway between the spinners at 0 and 10.
    cam->GetTransform()->LookAt(Vector3(5.0f, 1.0f, 0.0f), Vector3(0.0f, 1.0f, 0.0f));
}

} // namespace aeroduel
