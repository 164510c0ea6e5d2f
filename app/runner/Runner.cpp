#include "app/runner/Runner.h"

#include <chrono>
#include <cmath>
#include <ostream>

#include <nlohmann/json.hpp>

#include "app/runner/Example.h"
#include "app/runner/InputScript.h"
#include "app/runner/Trace.h"
#include "engine/core/Core.h"
#include "engine/data/SceneFile.h"
#include "engine/input/Input.h"

namespace aeroduel {

using namespace engine;

void RegisterAllTypes() {
    RegisterExampleTypes();
}

void RegisterScenes(Engine& e) {
    SceneManager& sm = e.Scenes();
    // A scene from data (shows the file format) and the same built in code.
    AddSceneFileToBuildList(sm, "Example", "Assets/AeroDuel/Scenes/Example");
    sm.AddToBuildList("ExampleCode", BuildExampleScene);
}

namespace {

std::unique_ptr<Engine> CreateEngine(const RunnerOptions&) {
    auto e = std::make_unique<Engine>();
    e->AddModule(std::make_unique<InputModule>());
    return e;
}

int RunHeadless(const RunnerOptions& o, Engine& e, const std::string& sceneName, std::ostream& out,
                std::ostream& err) {
    InputScript script;
    if (!o.inputScript.empty()) {
        std::string error;
        if (!script.LoadFile(o.inputScript, error)) {
            err << "aeroduel: " << error << "\n";
            return 2;
        }
    }
    TraceWriter trace;
    if (!o.traceFile.empty()) {
        std::string error;
        if (!trace.Open(o.traceFile, error)) {
            err << "aeroduel: " << error << "\n";
            return 2;
        }
        trace.SetObjects(o.traceObjects);
    }

    uint64_t errorsBefore = Log::Count(LogLevel::Error);
    auto wallStart = std::chrono::steady_clock::now();
    e.Scenes().LoadScene(sceneName);
    const float dt = 1.0f / static_cast<float>(o.fps);
    const long frames = std::lround(o.seconds * o.fps);
    long frame = 0;
    for (; frame < frames && !e.QuitRequested(); ++frame) {
        script.Feed(static_cast<double>(frame) / o.fps);
        e.Frame(dt);
        trace.WriteFrame(e.Scenes().ActiveScene(), Time::FrameCount(), Time::GameTime());
    }
    double wallMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - wallStart).count();

    nlohmann::json summary;
    Scene* active = e.Scenes().ActiveScene();
    summary["scene"] = active ? active->Name() : sceneName;
    summary["seconds"] = static_cast<double>(frame) / o.fps;
    summary["frames"] = frame;
    summary["errors"] = Log::Count(LogLevel::Error) - errorsBefore;
    summary["wall_ms"] = std::round(wallMs * 10.0) / 10.0;
    out << summary.dump() << "\n";
    return 0;
}

} // namespace

int Run(const RunnerOptions& o, std::ostream& out, std::ostream& err) {
    if (o.help) {
        out << UsageText();
        return 0;
    }
    RegisterAllTypes();
    Random::InitState(o.seed);
    Input::Reset();
    std::unique_ptr<Engine> e = CreateEngine(o);
    RegisterScenes(*e);
    SceneManager& sm = e->Scenes();
    if (o.listScenes) {
        for (size_t i = 0; i < sm.BuildCount(); ++i) out << i << " " << sm.NameOf(static_cast<int>(i)) << "\n";
        return 0;
    }
    std::string sceneName = o.scene.empty() ? sm.NameOf(0) : o.scene;
    if (sm.BuildIndexOf(sceneName) < 0) {
        err << "aeroduel: unknown scene \"" << sceneName << "\"; known scenes:";
        for (size_t i = 0; i < sm.BuildCount(); ++i) err << " " << sm.NameOf(static_cast<int>(i));
        err << "\n";
        return 2;
    }
    if (!o.headless) {
        err << "aeroduel: the desktop window is not available in this build; use --headless\n";
        return 2;
    }
    return RunHeadless(o, *e, sceneName, out, err);
}

int RunMain(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::string error;
    auto o = ParseOptions(args, error);
    if (!o) {
        err << "aeroduel: " << error << "\n" << UsageText();
        return 2;
    }
    return Run(*o, out, err);
}

} // namespace aeroduel
