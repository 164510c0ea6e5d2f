#pragma once
// A small engine-only scene that shows the runner working: spinning
// objects whose angles appear in the trace.

#include "engine/core/Core.h"

namespace aeroduel {

class ExampleSpinner : public engine::Component {
    ENGINE_COMPONENT(ExampleSpinner)
    float degreesPerSecond = 90.0f;
    float wobble = 0.0f; // random yaw-rate jitter, degrees per second

    void Fields(engine::FieldVisitor& v) override {
        engine::Field(v, "degreesPerSecond", degreesPerSecond);
        engine::Field(v, "wobble", wobble);
    }
    void TraceFields(engine::FieldVisitor& v) override { engine::Field(v, "turns", m_Turns); }

protected:
    void Update() override;

private:
    float m_Turns = 0.0f;
};

void RegisterExampleTypes();
bool BuildExampleScene(engine::Scene& scene);

} // namespace aeroduel
