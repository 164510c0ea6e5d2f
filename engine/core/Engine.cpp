#include "engine/core/Engine.h"

#include <algorithm>

namespace engine {

namespace {
Engine* g_Current = nullptr;
}

Engine::Engine() : m_Scenes(std::make_unique<SceneManager>()) {
    m_Previous = g_Current;
    g_Current = this;
}

Engine::~Engine() {
    m_Scenes->UnloadAll();
    m_Scenes.reset();
    // Modules go last-added first: later modules may use earlier ones.
    while (!m_Modules.empty()) m_Modules.pop_back();
    if (g_Current == this) g_Current = m_Previous;
}

Engine* Engine::Current() { return g_Current; }

void Engine::Frame(float realSeconds) {
    if (!(realSeconds >= 0.0f)) realSeconds = 0.0f;
    m_InFrame = true;
    TimeState& t = m_Time;
    t.unscaledDeltaTime = realSeconds;
    t.realTime += realSeconds;
    float clamped = std::min(realSeconds, t.maximumDeltaTime);
    t.deltaTime = clamped * t.timeScale;
    t.gameTime += t.deltaTime;
    ++t.frameCount;

    for (auto& m : m_Modules) m->BeginFrame();

    // Scenes can change inside a frame (loads finish at its end), so the
    // list is taken again before each phase; no allocation in steady play.
    Scene* list[2];
    int count = m_Scenes->LoadedScenes(list);
    auto each = [&](auto&& fn) {
        for (int i = 0; i < count; ++i) fn(list[i]);
    };
    each([](Scene* s) { s->RunPendingStarts(); });

    // Fixed steps owed by the scaled time; none while paused.
    t.fixedAccumulator += t.deltaTime;
    int steps = 0;
    while (t.fixedAccumulator + 1e-9 >= t.fixedDeltaTime && t.fixedDeltaTime > 0.0f) {
        if (steps >= t.maxFixedStepsPerFrame) {
            t.fixedAccumulator = 0.0; // too far behind: drop the debt
            break;
        }
        t.fixedAccumulator -= t.fixedDeltaTime;
        t.fixedTime += t.fixedDeltaTime;
        t.inFixedStep = true;
        count = m_Scenes->LoadedScenes(list);
        each([](Scene* s) { s->RunPendingStarts(); });
        each([](Scene* s) { s->RunFixedUpdate(); });
        for (auto& m : m_Modules) m->FixedStep(t.fixedDeltaTime);
        t.inFixedStep = false;
        ++steps;
    }

    count = m_Scenes->LoadedScenes(list);
    each([](Scene* s) { s->RunPendingStarts(); });
    each([](Scene* s) { s->RunUpdate(); });
    each([](Scene* s) { s->RunRoutines(); });
    each([](Scene* s) { s->RunLateUpdate(); });

    for (auto& m : m_Modules) m->Render();

    count = m_Scenes->LoadedScenes(list);
    each([](Scene* s) { s->ProcessDestroyed(); });
    m_Scenes->EndOfFrame(true);

    for (auto& m : m_Modules) m->EndFrame();
    m_InFrame = false;
}

void Engine::Run(float seconds, float frameSeconds) {
    if (!(frameSeconds > 0.0f)) return;
    long frames = static_cast<long>(seconds / frameSeconds + 0.5f);
    for (long i = 0; i < frames && !m_QuitRequested; ++i) Frame(frameSeconds);
}

} // namespace engine
