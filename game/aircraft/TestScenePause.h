#pragma once
// The test scenes' pause: Escape stops game time and all sounds and shows a
// panel; Escape again resumes, Enter leaves the game. The missions have
// their own pause menu; this keeps the flight and weapon test scenes from
// ignoring the key a player reaches for first.

#include "engine/core/Component.h"
#include "engine/input/Input.h"

namespace engine {
class Scene;
class SceneObject;
} // namespace engine

class TestScenePause : public engine::Component {
    ENGINE_COMPONENT(TestScenePause)

    engine::SceneObject* pausePanel = nullptr; // shown while paused
    engine::Key pauseKey = engine::Key::Escape;
    engine::Key quitKey = engine::Key::Enter;

    bool IsPaused() const { return m_Paused; }
    void Pause();
    void Resume();

    void Fields(engine::FieldVisitor& v) override;

    // A pause object with its panel (a dimmed screen, "PAUSED" and the keys) in `scene`.
    static TestScenePause* Build(engine::Scene& scene);

protected:
    void Update() override;
    void OnDestroy() override;

private:
    bool m_Paused = false;
    float m_TimeScaleBefore = 1.0f;
};
