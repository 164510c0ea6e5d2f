#pragma once
// A small world for tests: an engine with one running scene, stepped with a
// fixed frame time. Modules (physics, audio, ...) can be added by the test.

#include <memory>
#include <string>

#include "engine/core/Core.h"

namespace testing_support {

class TestWorld {
public:
    explicit TestWorld(const std::string& sceneName = "Test") {
        m_Engine = std::make_unique<engine::Engine>();
        m_Scene = m_Engine->Scenes().CreateScene(sceneName);
    }

    engine::Engine& Engine() { return *m_Engine; }
    engine::Scene& Scene() { return *m_Engine->Scenes().ActiveScene(); }

    engine::SceneObject* Create(const std::string& name, engine::SceneObject* parent = nullptr) {
        return Scene().CreateObject(name, parent);
    }

    // Steps `count` frames of `frameSeconds` each.
    void Step(int count = 1, float frameSeconds = 1.0f / 50.0f) {
        for (int i = 0; i < count; ++i) m_Engine->Frame(frameSeconds);
    }
    // Steps frames until `seconds` of real time have passed.
    void Run(float seconds, float frameSeconds = 1.0f / 50.0f) { m_Engine->Run(seconds, frameSeconds); }

private:
    std::unique_ptr<engine::Engine> m_Engine;
    engine::Scene* m_Scene = nullptr;
};

} // namespace testing_support
