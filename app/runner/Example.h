#pragma once
// A small engine-only scene that shows the runner working: spinning
// objects whose angles appear in the trace, seen from above at an angle.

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
// The spinners built in code, with something to look at (see AddExampleView).
bool BuildExampleScene(engine::Scene& scene);
// The same scene read from its data file ("Assets/AeroDuel/Scenes/Example").
bool BuildExampleFileScene(engine::Scene& scene);
// Gives the spinners a visible body (a post with an arm, so the turn shows),
// a floor, a sun and a camera over them: the data file holds only what the
// trace needs, and a window should not stay black.
void AddExampleView(engine::Scene& scene);

} // namespace aeroduel
