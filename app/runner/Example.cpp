#include "app/runner/Example.h"

namespace aeroduel {

using namespace engine;

void ExampleSpinner::Update() {
    float rate = degreesPerSecond + (wobble > 0 ? Random::Range(-wobble, wobble) : 0.0f);
    float step = rate * Time::DeltaTime();
    GetTransform()->Rotate(Vector3(0, step, 0));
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
    return true;
}

} // namespace aeroduel
