#pragma once
// The running engine: clocks, loaded scenes, engine modules, and the frame.
//
// One frame: advance the clocks; each module's BeginFrame (input pump);
// pending Starts; as many fixed steps as the scaled time owes (components'
// FixedUpdate, then each module's FixedStep: physics and contact reports);
// Update; routines; LateUpdate; each module's Render; end-of-frame
// destruction and scene loads; each module's EndFrame (input edges).

#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"

namespace engine {

// A platform module the frame calls at fixed points (physics, audio,
// rendering, input). Modules know nothing of the game.
class EngineModule {
public:
    virtual ~EngineModule() = default;
    virtual void BeginFrame() {}
    virtual void FixedStep(float dt) {}
    virtual void Render() {}
    virtual void EndFrame() {}
};

class Engine {
public:
    Engine();
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The engine most recently created and still alive.
    static Engine* Current();

    TimeState& Clock() { return m_Time; }
    SceneManager& Scenes() { return *m_Scenes; }

    // Modules are owned by the engine and called in the order added.
    template <class T>
    T* AddModule(std::unique_ptr<T> module) {
        T* raw = module.get();
        m_ModuleIndex[std::type_index(typeid(T))] = raw;
        m_Modules.push_back(std::move(module));
        return raw;
    }
    template <class T>
    T* GetModule() const {
        auto it = m_ModuleIndex.find(std::type_index(typeid(T)));
        return it == m_ModuleIndex.end() ? nullptr : static_cast<T*>(it->second);
    }

    // Runs one frame that lasted `realSeconds` of real time.
    void Frame(float realSeconds);
    // Runs frames of `frameSeconds` until `seconds` of real time have passed.
    void Run(float seconds, float frameSeconds = 1.0f / 60.0f);
    bool InFrame() const { return m_InFrame; }

    // Requests the application to stop (the desktop loop and runner ask it).
    void Quit() { m_QuitRequested = true; }
    bool QuitRequested() const { return m_QuitRequested; }

private:
    TimeState m_Time;
    std::unique_ptr<SceneManager> m_Scenes;
    std::vector<std::unique_ptr<EngineModule>> m_Modules;
    std::unordered_map<std::type_index, EngineModule*> m_ModuleIndex;
    Engine* m_Previous = nullptr;
    bool m_InFrame = false;
    bool m_QuitRequested = false;
};

} // namespace engine
